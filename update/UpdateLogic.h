#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>

class QFile;

// The parts of the software update that need no window: version comparison,
// naming of downloaded files, the digest check, reading the version
// information, the unpack check and the restart script.
namespace UpdateLogic
{

// No real information file or package comes near these sizes; a download
// past them is refused, so an endless or huge reply cannot fill the disk or
// the memory.
constexpr qint64 kMaxInformationBytes = qint64(1) << 20;
constexpr qint64 kMaxPackageBytes = qint64(512) << 20;

// A transfer is too large once it has brought, or announced (announced < 0:
// no length given), more than the limit.
bool exceedsLimit(qint64 announced, qint64 received, qint64 limit);

// Creates an empty file at path and opens it for writing. Whatever non-folder
// entry is at the name goes first, and the file is created exclusively, so
// nothing is ever written through a link left there.
bool createFresh(QFile *file, const QString &path);

// True when the installed version is lower than the published one. Versions
// are compared as plain text, so "1.10" is not newer than "1.4".
bool isNewerVersion(const QString &localVersion, const QString &remoteVersion);

// Last component of the address's path, fully decoded; "index.html" when the
// path ends in "/". The result may hold "/" or ".." (from "%2F", "%2E%2E"):
// check it with isSafeFileName before using it as a path.
QString fileNameFromUrl(const QUrl &url);

// A name that stays inside the folder it is joined to.
bool isSafeFileName(const QString &name);

// The downloaded file is the version information (rather than a package).
bool isInformationFileName(const QString &name);

// Program file name of a package: the text before the first "_"; empty when
// there is no "_" (not a package name).
QString programFileNameOf(const QString &packageFileName);
bool isPackageFileName(const QString &packageFileName);

// MD5 of the whole file as 32 lower-case hex digits; empty when unreadable.
QString fileMd5Hex(const QString &path);
// Exact, case-sensitive: the published digest is lower-case.
bool digestMatches(const QString &actual, const QString &expected);

struct VersionInfo {
    QString version;
    QString link;
    QString md5;
    QString sizeMB; // "software_size" without "MB"
};

enum class InfoResult { Ok, NotJson, NoLaptop };

// Reads the version information. NotJson for anything that does not parse
// (also an empty file); NoLaptop when the top-level object has no "laptop"
// object.
InfoResult parseVersionInfo(const QByteArray &content, VersionInfo *info);

// After "unzip": it ended normally with success or warnings only (exit code 0
// or 1; 1 is what it gives when it declined to replace another file), the
// package names the program the restart script installs, and that program
// is now a regular file (not a link) in the update folder.
bool unpackSucceeded(bool normalExit, int exitCode, const QString &updateDir,
                     const QString &programFileName, const QString &installedProgramName);

// Moves the unpacked program (a regular file, never a link or a folder) from
// the package's own unpack folder to target, replacing the file or link at
// target without following it.
bool moveUnpackedProgram(const QString &unpackDir, const QString &programName,
                         const QString &target);

// A Python string literal for any text: only plain characters are kept, the
// rest is written as escapes, so nothing in a path can end the literal.
QString pythonStringLiteral(const QString &text);

// The restart script: ends every process named programName, installs
// updateDir/programName into installDir as superuser (copied under a
// temporary name there, made 755, synced, renamed into place) and starts the
// installed program detached.
QString restartScript(const QString &updateDir, const QString &installDir,
                      const QString &programName);

} // namespace UpdateLogic
