/*
 * Gives account windows a common look, fits them to short screens, and postpones their closing
 * while a wait runs the event loop. Flashes and timed holds raise one wait counter, and close()
 * reads it to choose between finishing now and only hiding the window. Nothing here finishes a
 * postponed close by itself: the action that waited has to call settle() afterwards.
 */
#include "accounts/AccountPanel.h"

#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <utility>

namespace {

// %1 is the button height in pixels; one arg() call fills all three places, so the states keep the
// same size.
const char kActionStyle[] =
    "QPushButton{font-size:30px;color:white;border-radius:4px;background:rgb(19,186,255);"
    "width:500px;height:%1px;border:none;}"
    "QPushButton:hover{font-size:30px;color:white;border-radius:4px;background:rgb(19,186,255);"
    "width:500px;height:%1px;border:none;}"
    "QPushButton:pressed{font-size:30px;color:white;border-radius:4px;background:rgb(19,186,"
    "255);width:500px;height:%1px;border:none;}";

// Heights on a screen too short for the panel as drawn: still a finger's size.
const int kActionHeight = 60;
const int kCompactActionHeight = 44;
const int kCompactFieldHeight = 40;
// Room kept free above and below the panel.
const int kScreenMargin = 8;

const char kTransparentStyle[] = "QWidget{background-color:rgba(255,255,255,0)};";

} // namespace

AccountPanel::AccountPanel(QWidget *window, int &sharedFlashSteps, std::function<void()> finish)
    : m_window(window), m_finish(std::move(finish)), m_flash(sharedFlashSteps)
{
}

QString AccountPanel::actionButtonStyle()
{
    return QString::fromLatin1(kActionStyle).arg(kActionHeight);
}

QString AccountPanel::transparentStyle()
{
    // The children's own style sheets set sizes; the family comes from here
    // for every one of them, however a style sheet resolves its font.
    return QString::fromLatin1(kTransparentStyle)
           + QStringLiteral("QWidget{font-family:\"%1\";}").arg(API_MyDataPool::g_fontName);
}

void AccountPanel::paintBackground(QPainter &painter, const QRect &area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(area, 8, 8);
}

bool AccountPanel::isReturnKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void AccountPanel::flash(QLineEdit *field, const QString &message)
{
    // A counter, not a flag, because a handler run during one wait can start another: 0, 1, 2,
    // then back to 1, which still holds off the close.
    ++m_waits;
    m_flash.run(field, message);
    --m_waits;
}

void AccountPanel::holdSuccess(int ms)
{
    m_busy = true;
    wait(ms);
    m_busy = false;
}

void AccountPanel::wait(int ms)
{
    ++m_waits;
    API_MyAPI::msleep(ms);
    --m_waits;
}

void AccountPanel::close()
{
    if (m_closed)
        return;
    if (m_waits > 0) {
        // Finished by the action whose wait is running.
        m_closing = true;
        m_window->hide();
        return;
    }
    // Set before m_finish() runs, so a close() made from inside it returns at once.
    m_closed = true;
    m_closing = false;
    m_finish();
}

void AccountPanel::settle()
{
    if (m_closing && m_waits == 0)
        close();
}

void AccountPanel::compact(QWidget *window)
{
    for (QWidget *field : window->findChildren<QWidget *>()) {
        // Only lowers a minimum: 50 becomes 40, while 30 stays.
        if ((qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field))
            && field->minimumHeight() > kCompactFieldHeight)
            field->setMinimumHeight(kCompactFieldHeight);
    }
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // Action buttons are recognised by their exact style text, so a button with any other
        // style keeps its height.
        if (button->styleSheet() == actionButtonStyle())
            button->setStyleSheet(QString::fromLatin1(kActionStyle).arg(kCompactActionHeight));
    }
    for (QLayout *layout : window->findChildren<QLayout *>()) {
        // Halves whatever is set now, so a second call would shrink the gaps again. Side margins
        // stay, as only height is short.
        layout->setSpacing(layout->spacing() / 2);
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(m.left(), m.top() / 2, m.right(), m.bottom() / 2);
    }
    // The layouts keep their children's old sizes until told.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->updateGeometry();
}

void AccountPanel::fitScreenHeight(QWidget *window)
{
    const int room = API_MyDataPool().availableRect().height() - 2 * kScreenMargin;
    if (window->minimumSizeHint().height() > room)
        compact(window);
    // The hint is read again because compact() may have lowered it. With 464 free and a hint of
    // 500, the window becomes 500 tall.
    if (window->height() > room)
        window->resize(window->width(), qMax(room, window->minimumSizeHint().height()));
}
