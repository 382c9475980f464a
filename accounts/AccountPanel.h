#pragma once

#include "accounts/Frame_LineIcon.h"

#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QPainter;
class QRect;
class QWidget;

// What the login panel and the password reset window share: their look, and
// the waits during which the event loop runs (field flashes, the 1.5 s
// success page). A close asked for during a wait hides the window and is
// finished once the outermost wait has returned, so no handler runs on a
// destroyed window.
class AccountPanel
{
public:
    // finish does the window's own leaving; it runs at most once.
    AccountPanel(QWidget *window, int &sharedFlashSteps, std::function<void()> finish);

    static QString actionButtonStyle();
    static QString transparentStyle();
    // The white page with rounded corners.
    static void paintBackground(QPainter &painter, const QRect &area);
    static bool isReturnKey(const QKeyEvent *event);
    // Drawn for the design screen: on a shorter screen the window becomes as
    // tall as the screen's free area, as far as its layout allows.
    static void fitScreenHeight(QWidget *window);
    // Smaller fields, buttons and gaps for a screen too short for the panel.
    static void compact(QWidget *window);

    // False while the success page shows and once a close was asked for.
    bool accepting() const { return !m_busy && !m_closing && !m_closed; }
    bool closed() const { return m_closed; }

    void flash(QLineEdit *field, const QString &message = QString());
    // Keeps a success page up for ms; no action is taken meanwhile.
    void holdSuccess(int ms);

    // Leaves now, or once the running wait has ended.
    void close();
    // Carries out a close asked for during a wait that has now ended.
    void settle();

private:
    void wait(int ms);

    QWidget *m_window = nullptr;
    std::function<void()> m_finish;
    LineFlash m_flash;
    int m_waits = 0;
    bool m_busy = false;
    bool m_closing = false;
    bool m_closed = false;
};
