// Starts a QtSingleApplication and reports on stdout what it found:
//   singleapp_probe ID            "primary" (then serves messages until "quit") or "running"
//   singleapp_probe ID MESSAGE    as above; a second instance sends MESSAGE, prints "sent:1|0"
#include "app/QtSingleApplication.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const QString id = QString::fromLocal8Bit(argv[1]);
    const QString message = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QtSingleApplication app(id, argc, argv);
    if (app.isRunning()) {
        std::printf("running\n");
        if (!message.isEmpty())
            std::printf("sent:%d\n", app.sendMessage(message, 5000) ? 1 : 0);
        std::fflush(stdout);
        return 0;
    }
    QObject::connect(&app, &QtSingleApplication::messageReceived, &app, [](const QString &text) {
        std::printf("message:%s\n", text.toUtf8().constData());
        std::fflush(stdout);
        if (text == QLatin1String("quit"))
            QCoreApplication::quit();
    });
    std::printf("primary\n");
    std::fflush(stdout);
    return app.exec();
}
