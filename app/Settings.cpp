/*
 * Built-in defaults sit in one constant, and the accessors turn them into strings on request.
 * Folder paths grow by appending to the data root, so each piece must end in a slash. The data
 * root is fixed at its first use, while the install folder and update address look at the
 * environment on every call.
 */
#include "app/Settings.h"

#include <QtGlobal>

namespace {

// The texts are read as Latin-1, so a default with other characters would come out garbled.
struct Values {
    const char *dataRoot = "/usr/share/laptop/.user/";
    const char *installDir = "/usr/local/sbin/";
    const char *programName = "Verodesk";
    const char *learnerHome = "/home/pi/";
    const char *updateInfoUrl = "https://update.tambrel.com/laptop/version_info.json";
    const char *websiteUrl = "https://www.tambrel.com/";
    const char *forumUrl = "https://forum.tambrel.com/";
    char documentKey = char(0x5A);
};

const Values kValues;

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

namespace Settings {

QString dataRoot()
{
    // Set VERODESK_DATA_ROOT before the first call; later changes have no effect.
    static const QString root = [] {
        const QString fromEnv = qEnvironmentVariable("VERODESK_DATA_ROOT");
        // A variable set to nothing counts as unset. With "/tmp/demo" the root is "/tmp/demo/" and
        // the database "/tmp/demo/sqlite/info_laptop.db".
        return withTrailingSlash(fromEnv.isEmpty() ? QString::fromLatin1(kValues.dataRoot)
                                                   : fromEnv);
    }();
    return root;
}

// "/mnt/copy" and "/mnt/copy/" both give "/mnt/copy/course/".
QString courseRootOf(const QString &root) { return withTrailingSlash(root) + QStringLiteral("course/"); }
QString databasePathOf(const QString &root)
{
    return withTrailingSlash(root) + QStringLiteral("sqlite/info_laptop.db");
}
QString courseRoot() { return courseRootOf(dataRoot()); }
QString tempDir() { return courseRoot() + QStringLiteral(".temp/"); }
QString sqliteDir() { return dataRoot() + QStringLiteral("sqlite/"); }
QString databasePath() { return databasePathOf(dataRoot()); }
QString databaseBackupDir() { return sqliteDir() + QStringLiteral("backup/"); }
QString tutorialDir() { return dataRoot() + QStringLiteral("novice_tutorial/"); }
QString updateDir() { return dataRoot() + QStringLiteral("update/"); }

QString installDir()
{
    // Only tests replace it, so they never write to the real install folder.
    const QString fromEnv = qEnvironmentVariable("VERODESK_INSTALL_DIR");
    // The default is returned unchanged, so the constant itself must keep its final slash.
    return fromEnv.isEmpty() ? QString::fromLatin1(kValues.installDir) : withTrailingSlash(fromEnv);
}
QString programName() { return QString::fromLatin1(kValues.programName); }
QString learnerHome() { return QString::fromLatin1(kValues.learnerHome); }

QString updateInfoUrl()
{
    const QString fromEnv = qEnvironmentVariable("VERODESK_UPDATE_URL");
    return fromEnv.isEmpty() ? QString::fromLatin1(kValues.updateInfoUrl) : fromEnv;
}

QString websiteUrl() { return QString::fromLatin1(kValues.websiteUrl); }
QString forumUrl() { return QString::fromLatin1(kValues.forumUrl); }
char documentKey() { return kValues.documentKey; }

} // namespace Settings
