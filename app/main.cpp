#include "app/MessageBox.h"
#include "app/QtSingleApplication.h"
#include "app/Window_Home.h"

#include <cstdlib>

int main(int argc, char *argv[])
{
    QtSingleApplication app(QStringLiteral("Verodesk"), argc, argv);
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("Verodesk_Active"), 1);
        MessageBox::warning(nullptr, QStringLiteral("Waring"),
                            QStringLiteral("The Verodesk already running!"), QMessageBox::Ok);
        return 0;
    }

    HomePage home;
    // The language could not be decided; the message has been shown.
    if (!home.isReady())
        return EXIT_FAILURE;
    home.showFullScreen();
    return app.exec();
}
