/*
 * Draws the focus ring as a transparent child frame and keeps it in step with its target through
 * an event filter. The filter shows, hides and resizes the frame and turns Return and Enter into
 * clicks on push buttons. Both the filter object and the frame are children of the target, which
 * deletes them with itself.
 */
#include "app/FocusRing.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace
{
const char kRingName[] = "focusRing";
} // namespace

FocusRing::FocusRing(QWidget *target) : QObject(target), m_target(target)
{
    m_ring = new QFrame(target);
    m_ring->setObjectName(QLatin1String(kRingName));
    // Without this the frame on top would take the mouse presses meant for the target.
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->setFocusPolicy(Qt::NoFocus);
    m_ring->setStyleSheet(QStringLiteral(
        "QFrame#focusRing{border:3px solid rgb(255,154,72);border-radius:6px;"
        "background:transparent;}"));
    m_ring->setGeometry(target->rect());
    // A target that already has the focus sends no FocusIn now, so the first state is read
    // directly.
    m_ring->setVisible(target->hasFocus());
    target->installEventFilter(this);
}

void FocusRing::attach(QWidget *target)
{
    // The ring is found by its object name, so attaching twice adds no second one.
    if (target && !ringOf(target))
        new FocusRing(target);
}

QFrame *FocusRing::ringOf(const QWidget *target)
{
    return target ? target->findChild<QFrame *>(QLatin1String(kRingName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_ring->setGeometry(m_target->rect());
            // Raised on each focus, as siblings created later would otherwise cover it.
            m_ring->raise();
            m_ring->show();
            break;
        case QEvent::FocusOut:
            m_ring->hide();
            break;
        case QEvent::Resize:
            m_ring->setGeometry(m_target->rect());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *button = qobject_cast<QPushButton *>(m_target);
            if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                button->click();
                // Consumes the key, so the button does not handle it a second time.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
