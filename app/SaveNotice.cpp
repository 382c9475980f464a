/*
 * One label serves repeated failures: the first builds it, and later ones place it again and
 * restart its timer while it exists. Closing deletes the label, which clears the guarded pointer,
 * so the next failure builds a new one.
 */
#include "app/SaveNotice.h"

#include "app/API_MyDataPool.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace
{

QPointer<QLabel> g_notice;

QLabel *makeNotice()
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("label_saveNotice"));
    label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral(
        "QLabel{color:rgb(255,255,255);background:rgba(200,40,40,230);padding:12px 24px;}"));
    label->setFont(QFont(API_MyDataPool::g_fontName, 16));
    auto *timer = new QTimer(label);
    timer->setObjectName(QStringLiteral("saveNoticeTimer"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QLabel::close);
    return label;
}

} // namespace

void SaveNotice::showSaveFailed()
{
    if (!g_notice)
        g_notice = makeNotice();
    g_notice->setText(tr("Progress could not be saved!"));
    // The size must follow the text before the position is worked out from it.
    g_notice->adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // On a 1920x1080 area at 0,0, a 400x50 notice lands at x 760, y 1079 - 135 - 50 = 894.
        g_notice->move(area.left() + (area.width() - g_notice->width()) / 2,
                       area.bottom() - area.height() / 8 - g_notice->height());
    }
    g_notice->show();
    g_notice->raise();
    g_notice->findChild<QTimer *>(QStringLiteral("saveNoticeTimer"))->start(kShownMs);
}

QLabel *SaveNotice::current()
{
    // A closed label is deleted only later, by the event loop, so a set pointer alone doesn't mean
    // it is showing.
    return g_notice && g_notice->isVisible() ? g_notice.data() : nullptr;
}
