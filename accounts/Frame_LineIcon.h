#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace Ui {
class LineIcon;
}

// An icon drawn inside the left end of a line edit (as its leading action).
class LineIcon : public QWidget
{
    Q_OBJECT
public:
    LineIcon(const QString &iconPath, QWidget *parent);
    ~LineIcon() override;

    // Border styles of the account fields.
    static QString plainBorder();
    static QString redBorder();

    // The account windows' field look: style, font, a leading LineIcon.
    static void decorate(QLineEdit *field, const QString &iconPath);

private:
    Q_DISABLE_COPY(LineIcon)

    Ui::LineIcon *m_ui = nullptr;
};

// Error feedback on one field: the field is emptied, the message becomes its
// placeholder, five 50 ms steps alternate the plain and the red border, and
// the red border stays until the learner types. The step counter is shared by
// all flashes of one window class; the phase belongs to one window and is
// never reset, so consecutive flashes start on alternating styles.
class LineFlash
{
public:
    explicit LineFlash(int &sharedSteps) : m_steps(sharedSteps) {}

    void run(QLineEdit *field, const QString &message);
    bool phase() const { return m_phase; }

    static constexpr int kStepMs = 50;
    static constexpr int kLastStep = 4;

private:
    int &m_steps;
    bool m_phase = true;
};
