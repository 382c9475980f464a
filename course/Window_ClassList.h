#pragma once

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/API_myclicktime.h"
#include "accounts/API_MySQLite.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

class BubbleMode;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace Ui {
class ClassList;
}

// The classes of one part in the learner's mode, with the introduction of
// the selected class, the mode switch and the way into a lesson.
class ClassList : public QMainWindow
{
    Q_OBJECT
public:
    explicit ClassList(QWidget *parent = nullptr);
    ~ClassList() override;

    QStringList classCatalogue() const { return m_catalog; }
    bool bubbleModeShown() const { return m_bubbleShown; }
    int storedMode() const { return m_storedMode; }
    // True once the learner has left the list with its back button.
    bool isLeaving() const { return m_leaving; }
    QString currentClass() const { return m_currentClass; }
    int currentIndex() const { return m_currentIndex; }

signals:
    void signal_updateClass(QString subjectName, QString partName, QString className);
    void sigal_resetListButton();

public slots:
    void slot_switchTrigger();
    void on_btn_back_clicked();
    void slot_btn_enter_clicked();
    void slot_itemClicked(int index);
    void slot_LearningWindowClose(bool classFinished);
    void slot_enterNextClass();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Q_DISABLE_COPY(ClassList)

    QString partPath() const;
    QString modePath(bool bubble) const;
    bool hasBubbleCatalogue() const;
    void setupWidgets();
    void showSwitchPicture();
    void buildEntries();
    // Marks every entry with the learner's stored progress of its class.
    void refreshProgress();
    void showIntroduce(int index);
    // Selects an entry as its click does, and keeps it in view.
    void selectEntry(int index);
    // Opens the lesson window of the current class in the stored mode;
    // false when the class could not be opened.
    bool openLessonWindow(bool bubble);

    QScopedPointer<Ui::ClassList> ui;
    QString m_subject;
    QString m_part;
    QString m_currentClass;
    int m_currentIndex = 0;
    QStringList m_catalog;
    int m_storedMode = 0;
    bool m_bubbleShown = false;
    QString m_coursePath;
    QPointer<BubbleMode> m_bubbleWindow;
    clickTime *m_clickGuard = nullptr;
    bool m_leaving = false;
    API_MyAPI m_api;
    API_MyDataPool m_pool;
    API_MySQLite m_lite;
    QPushButton *m_btnEnter = nullptr;
    QLabel *m_partTitle = nullptr;
    QPixmap m_background;
};
