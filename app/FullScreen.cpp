/*
 * Shows a window full screen on its own screen, or on the primary one if it has none; null is
 * ignored.
 */
#include "app/FullScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace FullScreen
{

void show(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->geometry());
    window->showFullScreen();
}

} // namespace FullScreen
