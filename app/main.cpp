#include "app/BundledFonts.h"
#include "app/FullScreen.h"
#include "app/CommandLine.h"
#include "app/DataRootLock.h"
#include "app/MessageBox.h"
#include "app/QtSingleApplication.h"
#include "app/Settings.h"
#include "app/Translation.h"
#include "app/Window_Home.h"

#include <QDir>
#include <QTextStream>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // Nothing here draws with OpenGL; without this Qt loads GLX, Mesa and
    // LLVM for every top-level window, the largest part of start-up.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);

    // --version and --help answer before the single-instance lock is taken
    // and without a display; a plain start skips even this.
    if (argc > 1) {
        const QCoreApplication probe(argc, argv);
        QTextStream out(stdout);
        const int status = CommandLine::handle(QCoreApplication::arguments(), out);
        if (status >= 0)
            return status;
    }

    QtSingleApplication app(QStringLiteral("Verodesk"), argc, argv);
    BundledFonts::registerAll();
    if (app.isRunning()) {
        app.sendMessage(QStringLiteral("Verodesk_Active"), 1);
        // No home page here: the warning takes the language of the course tree itself.
        Translation::install(
            HomePage::detectLanguage(QDir::homePath(), Settings::courseRoot(), nullptr));
        MessageBox::warning(nullptr, QCoreApplication::translate("main", "Waring"),
                            QCoreApplication::translate("main", "The Verodesk already running!"),
                            QMessageBox::Ok);
        return 0;
    }

    // While it is held, the course tool does not swap the course tree.
    DataRootLock dataRootLock;
    dataRootLock.holdWhileRunning(Settings::dataRoot());

    HomePage home;
    // The language could not be decided; the message has been shown.
    if (!home.isReady())
        return EXIT_FAILURE;
    FullScreen::show(&home);
    return app.exec();
}
