// A full-screen window that paints one colour: what any Qt program costs
// before it does anything of its own.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(40, 120, 200));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.showFullScreen();
    return app.exec();
}
