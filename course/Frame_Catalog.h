#pragma once

#include "app/API_MyAPIs.h"

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ui {
class catalog;
}

// One class of the class list: a picture button with the chapter label,
// the title and the big number. A click selects, a double-click starts.
class catalog : public QWidget
{
    Q_OBJECT
public:
    catalog(int index, const QString &subject, const QString &part, const QString &className,
            QWidget *parent = nullptr);
    ~catalog() override;

    // How far the learner got in the class, as the entry marks it.
    enum class Progress { None, Started, Finished };

    int index() const { return m_index; }
    QString className() const { return m_className; }
    Progress progress() const { return m_progress; }
    void setProgress(Progress progress);
    // Shows the entry as the selected one (the pressed picture) or not.
    void setSelected(bool selected);

    // Stored "status" and "page" of a class as a mark: administrators store -1
    // and see none.
    static Progress progressFor(int status, int page);

    // "第N节", "NO.N" or empty, for the given language and index.
    static QString chapterText(const QString &language, int index);

signals:
    void signal_clicked(int index);
    void signal_DoubleClick();

public slots:
    void on_btn_enter_clicked();
    void resetBtnStatus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Q_DISABLE_COPY(catalog)

    void setButtonPictures(const QString &normal, const QString &hover, const QString &pressed);

    QScopedPointer<Ui::catalog> ui;
    QLabel *m_mark = nullptr;
    Progress m_progress = Progress::None;
    API_MyAPI m_api;
    QString m_subject;
    QString m_part;
    QString m_className;
    int m_index = 0;
};
