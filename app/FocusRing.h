#pragma once

#include <QObject>

class QFrame;
class QWidget;

// A visible keyboard focus for widgets drawn by pictures or style sheets,
// which draw no focus of their own: an orange ring over the widget while it
// has the focus. The ring is a child of the widget, so it moves with it.
// A push button with a ring is pressed by Return and Enter as by Space,
// outside dialogs too.
class FocusRing : public QObject
{
    Q_OBJECT
public:
    static void attach(QWidget *target);
    // The ring over target, or null; for tests.
    static QFrame *ringOf(const QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QWidget *target);
    Q_DISABLE_COPY(FocusRing)

    QWidget *m_target = nullptr;
    QFrame *m_ring = nullptr;
};
