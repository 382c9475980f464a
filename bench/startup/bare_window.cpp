// A full-screen window that paints one colour: what any Qt program costs
// before it does anything of its own. With the argument "raster" its widgets
// are drawn in software only, the cheapest window Qt can show.
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "raster") == 0)
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(40, 120, 200));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // Without a window manager "full screen" keeps the default size; the
    // floor must fill the screen as Verodesk's page does.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return app.exec();
}
