/*
 * Moves a window with the mouse: a left press records where the cursor and the window's corner
 * are, and later moves place the window relative to both.
 */
#include "WindowDragger.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

WindowDragger::WindowDragger(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_pressGlobal = mouse->globalPos();
            m_pressTopLeft = m_window->frameGeometry().topLeft();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Measured from the press, so rounding or skipped events add no drift: pressed at
        // (500,300) with the corner at (100,50), moving to (520,310) gives (120,60).
        if (m_dragging && (mouse->buttons() & Qt::LeftButton))
            m_window->move(m_pressTopLeft + mouse->globalPos() - m_pressGlobal);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
