#pragma once

#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QAWindow;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPaintEvent;
class QScrollBar;
class QShowEvent;
class clickTime;

namespace Ui
{
class BubbleMode;
}

// One class studied in bubble mode: each "Next" reveals one more lesson item
// at the bottom of a chat-like stream; progress is stored per learner.
class BubbleMode : public QMainWindow
{
    Q_OBJECT
public:
    BubbleMode(const QString &subjectName, const QString &partName, const QString &className,
               QWidget *parent = nullptr);
    ~BubbleMode() override;

    // False while a class is loading and after a load that found no items.
    bool loaded = false;

    // Appends the items of a deciphered lesson document; true when any.
    bool GetUsefulContent(const QString &path);

    // Read-only views for the class list and for tests.
    const QStringList &itemList() const { return m_itemList; }
    int currentIndex() const { return m_currentIndex; }
    int olderIndex() const { return m_olderIndex; }
    bool isFinished() const { return m_finished; }
    QString classFolder() const { return m_classFolder; }

signals:
    void signal_close(const bool &finished);
    void signal_enterNextClass();

public slots:
    void slot_updateClass(const QString &subjectName, const QString &partName,
                          const QString &className);
    void on_btn_next_clicked();
    void on_btn_back_clicked();
    void slot_QASubmit();
    void slot_QAClose();
    void slot_timeout();
    bool slot_ScrollBarValue_Changed(int value);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Q_DISABLE_COPY(BubbleMode)

    void initialise();
    void centreTitle();
    void setUpWindow();
    void loadClass(const QString &subjectName, const QString &partName, const QString &className);
    void createItem(const QString &mode, const QString &text);
    void openQuizWindow();
    // Reports the close and goes; save stores the reached item as the back button does.
    void leave(bool save);
    void settleStream();
    void SaveProgress(const QString &suffix, const QString &value);
    int readProgress(int suffixIndex);

    QScopedPointer<Ui::BubbleMode> ui;
    API_MyAPI api;
    API_MyDataPool pool;
    API_MySQLite lite;
    QPointer<QAWindow> m_quizWindow;
    QScrollBar *m_scrollBar = nullptr;
    QTimer *m_releaseTimer = nullptr;
    bool m_finished = false;
    clickTime *m_clickGuard = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_title;
    int m_questionId = 0;
    int m_currentIndex = 0;
    int m_olderIndex = -1;
    int m_savedScrollMax = 0;
    QStringList m_itemList;
    QString m_classFolder;
    QString m_currentItem;
    QStringList m_classIdentity;
    bool m_loadingOlder = false;
    bool m_leaving = false;
    bool m_settlePending = false; // loaded while hidden: measure once shown
    QPixmap m_background;
};
