#include "app/BundledFonts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <future>

static void initFontResources()
{
    // The resource lives in a static library: pull it into the program.
    Q_INIT_RESOURCE(fonts);
}

namespace BundledFonts {

QString codeFamily() { return QStringLiteral("Source code pro"); }

namespace {

// The database's filling, then the registration, on one worker: the wait
// is for the registration, the join for the worker.
struct Ahead {
    std::promise<QStringList> added;
    std::future<QStringList> registration;
    std::future<void> worker;
};

Ahead &ahead()
{
    static Ahead a;
    return a;
}

// Before the application object goes: the worker uses its font database.
void finishAhead()
{
    if (ahead().worker.valid())
        ahead().worker.get();
}

} // namespace

static QStringList addAll()
{
    QStringList families;
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString &name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        if (id < 0) {
            qWarning() << "bundled font not added:" << name;
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}

QStringList registerAll()
{
    initFontResources();
    QStringList families = addAll();
    installFallbacks();
    return families;
}

void registerAhead()
{
    Ahead &a = ahead();
    if (a.worker.valid())
        return;
    initFontResources();
    a.added = std::promise<QStringList>();
    a.registration = a.added.get_future();
    a.worker = std::async(std::launch::async, [&a] {
        // The database lists the system's fonts first: fonts added to a
        // database not yet filled make it drop everything, and the first
        // text measured then fills it again and adds the fonts once more.
        QFontDatabase().families();
        a.added.set_value(addAll());
    });
    qAddPostRoutine(finishAhead);
}

void registerWithApplication()
{
    // Called inside the application object's constructor, once the
    // platform integration and so the font database can be used; should
    // another Qt call it sooner, main's own registerAhead() starts the worker.
    qAddPreRoutine([] {
        if (!QGuiApplication::platformName().isEmpty())
            registerAhead();
    });
}

void waitRegistered()
{
    Ahead &a = ahead();
    if (!a.registration.valid())
        return;
    a.registration.get();
    installFallbacks();
}

void installFallbacks()
{
    // Only used when the code family itself is missing.
    QFont::insertSubstitution(codeFamily(),
                              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

QFont codeFont(int pointSize)
{
    QFont font(codeFamily(), pointSize, QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace BundledFonts
