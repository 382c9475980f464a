#pragma once

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/API_myclicktime.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QScopedPointer>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QShowEvent;
class QPropertyAnimation;
class QPushButton;

namespace Ui {
class SubjectSelect;
}

// The parts of the current subject as a sliding row of picture buttons,
// three to a screen; a part opens its class list.
class Window_SubjectSelect : public QMainWindow
{
    Q_OBJECT
public:
    explicit Window_SubjectSelect(QWidget *parent = nullptr);
    // The form class is only forward declared here, so the destructor has to be defined where its
    // full definition is visible, or QScopedPointer could not delete it.
    ~Window_SubjectSelect() override;

    QStringList partNames() const { return m_partNames; }
    QList<QPushButton *> partButtons() const { return m_partButtons; }

public slots:
    void on_btn_back_clicked();
    void slot_back_home();
    void slot_btn_part();
    void on_btn_right_clicked();
    void on_btn_left_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Q_DISABLE_COPY(Window_SubjectSelect)

    // Slides the row so that the card at offset is the first one shown.
    void slideTo(int offset);
    int lastOffset() const;
    void focusCard(int index);

    QScopedPointer<Ui::SubjectSelect> ui;
    clickTime *m_clickGuard = nullptr;
    QString m_subject;
    API_MyAPI m_api;
    API_MyDataPool m_pool;
    QStringList m_partNames;
    QList<QPushButton *> m_partButtons;
    int m_btnWidth = 0;
    int m_btnHeight = 0;
    quint8 m_gap = 0;
    QLabel *m_title = nullptr;
    QList<QPointer<QPropertyAnimation>> m_slides;
    int m_offset = 0; // cards slid out to the left
};
