#pragma once

#include <QString>

// The program's fixed settings, in one place. Every path under the data root
// is derived from it; VERODESK_DATA_ROOT replaces the data root (tests and the
// demo use it), VERODESK_UPDATE_URL the update information address,
// VERODESK_INSTALL_DIR the install folder (tests only).
namespace Settings {

QString dataRoot();      // always ends in "/"
QString courseRoot();    // dataRoot + "course/"
QString tempDir();       // courseRoot + ".temp/"
QString sqliteDir();     // dataRoot + "sqlite/"
QString databasePath();  // sqliteDir + "info_laptop.db"
QString databaseBackupDir(); // sqliteDir + "backup/"
QString tutorialDir();   // dataRoot + "novice_tutorial/"
QString updateDir();     // dataRoot + "update/"

// The same paths under another data root (the course tool reads copies).
QString courseRootOf(const QString &dataRoot);
QString databasePathOf(const QString &dataRoot);

QString installDir();    // where the restart script puts the new program; ends in "/"
QString programName();   // "Verodesk"
QString learnerHome();   // working directory of programs started by the launcher

QString updateInfoUrl();
QString websiteUrl();
QString forumUrl();

// One byte combined with every byte of a course file; it must match the key
// the installed course files were enciphered with.
char documentKey();

} // namespace Settings
