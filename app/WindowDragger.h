#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Lets a frameless window be moved by dragging it with the left mouse button.
// Installed as an event filter on the window; it never consumes the events,
// so the window's own mouse handlers still see them.
class WindowDragger : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(WindowDragger)
public:
    // The dragger is a child of the window and filters its events.
    explicit WindowDragger(QWidget *window);

    bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window = nullptr;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_pressTopLeft;
};
