/*
 * Supplies the stateless helpers of the update as free functions, which share no data and report
 * failure through return values instead of messages. A download's name comes from its address and
 * must pass the safe-name check before it is joined to a folder. The file is then created fresh,
 * and its content is either parsed as version information or hashed and compared with the
 * published digest. For a package, the unpack check precedes the move of the program, and the
 * restart script is produced as text for the caller to store and run.
 */
#include "update/UpdateLogic.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace UpdateLogic
{

namespace
{

// The placeholders stand without quotes because the inserted literals bring their own. The text
// starts right after the opening delimiter, since "#!" works only as the first two bytes of a
// script.
const char kScriptTemplate[] = R"(#!/usr/bin/env python3
# Replaces the installed program with the unpacked one and starts it again.
import os
import subprocess
import time

UPDATE_DIR = %1
INSTALL_DIR = %2
PROGRAM = %3

source = os.path.join(UPDATE_DIR, PROGRAM)
target = os.path.join(INSTALL_DIR, PROGRAM)

subprocess.call(['killall', PROGRAM])
# The running program must be gone before the new one starts, or the new one
# meets the old single instance and quits.
deadline = time.monotonic() + 10
while time.monotonic() < deadline and subprocess.call(
        ['killall', '-q', '-0', PROGRAM],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0:
    time.sleep(0.1)

# The new program goes in under a temporary name beside the installed one,
# reaches the disk, and is then renamed over it: whatever happens (a power
# cut, a full disk), the old or the new program is there whole, never a part.
temporary = os.path.join(INSTALL_DIR, '.' + PROGRAM + '.new')
subprocess.call(['sudo', 'rm', '-f', '--', temporary])
if (subprocess.call(['sudo', 'cp', '--', source, temporary]) == 0
        and subprocess.call(['sudo', 'chmod', '755', '--', temporary]) == 0
        and subprocess.call(['sudo', 'sync', '--', temporary]) == 0
        and subprocess.call(['sudo', 'mv', '-f', '-T', '--', temporary, target]) == 0):
    subprocess.call(['sudo', 'sync', '--', INSTALL_DIR])
    subprocess.call(['sudo', 'rm', '-f', '--', source])
else:
    subprocess.call(['sudo', 'rm', '-f', '--', temporary])

subprocess.Popen([target], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL, close_fds=True, start_new_session=True)
)";

bool isPlainScriptChar(QChar c)
{
    const ushort u = c.unicode();
    // ASCII ranges instead of QChar::isLetter, so accented letters are escaped and the literal
    // stays pure ASCII.
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return u == '/' || u == '.' || u == '_' || u == '-' || u == '+' || u == ',' || u == ':' ||
           u == '@' || u == '=' || u == ' ';
}

// Removes the file or link (the link itself) at path; a real folder stays and
// makes it fail.
bool clearName(const QString &path)
{
    const QFileInfo entry(path);
    // exists() follows links and is false for a dangling one, so the link test is needed to get
    // that entry removed as well.
    if (!entry.isSymLink() && !entry.exists())
        return true;
    if (entry.isDir() && !entry.isSymLink())
        return false;
    return QFile::remove(path);
}

} // namespace

bool exceedsLimit(qint64 announced, qint64 received, qint64 limit)
{
    // Exactly the limit still passes. The received count covers replies that announce no length
    // (-1) or too small a one.
    return announced > limit || received > limit;
}

bool createFresh(QFile *file, const QString &path)
{
    if (!clearName(path))
        return false;
    file->setFileName(path);
    // NewOnly makes the open fail if an entry reappears at the name after clearName.
    return file->open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

bool isNewerVersion(const QString &localVersion, const QString &remoteVersion)
{
    return localVersion < remoteVersion;
}

QString fileNameFromUrl(const QUrl &url)
{
    // Split the encoded path, so an encoded "/" stays inside the last
    // component; decode only that component.
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    // Without a slash lastIndexOf gives -1, so the whole path is taken. "/a/b%2Fc.zip" yields
    // "b%2Fc.zip" here and "b/c.zip" once decoded.
    const QString last = encodedPath.mid(encodedPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(last.toLatin1());
    return name.isEmpty() ? QStringLiteral("index.html") : name;
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A null character would end the name early in system calls that take C strings.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

bool isInformationFileName(const QString &name)
{
    return name.contains(QLatin1String(".json"));
}

QString programFileNameOf(const QString &packageFileName)
{
    const int underscore = packageFileName.indexOf(QLatin1Char('_'));
    // "prog_1.2_x.zip" gives "prog". A leading "_" gives an empty name, which unpackSucceeded
    // rejects through isSafeFileName.
    return underscore < 0 ? QString() : packageFileName.left(underscore);
}

bool isPackageFileName(const QString &packageFileName)
{
    return packageFileName.contains(QLatin1Char('_'));
}

QString fileMd5Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the device to its end in pieces, so a large package is not held in memory. A read
    // error ends in the same empty result as a failed open.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool digestMatches(const QString &actual, const QString &expected)
{
    // Without the empty test, an unreadable file would match version information that lacks a
    // digest, as both strings would be empty.
    return !actual.isEmpty() && actual == expected;
}

InfoResult parseVersionInfo(const QByteArray &content, VersionInfo *info)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return InfoResult::NotJson;
    // A top-level array makes object() empty, so it ends as NoLaptop and not as NotJson.
    const QJsonValue laptop = document.object().value(QLatin1String("laptop"));
    if (!laptop.isObject())
        return InfoResult::NoLaptop;
    const QJsonObject members = laptop.toObject();
    // A null info asks for the verdict only. Missing or non-string members become empty strings
    // and the result is still Ok, so callers must check the fields they need; "35MB" is stored as
    // "35".
    if (info) {
        info->version = members.value(QLatin1String("software_version")).toString();
        info->link = members.value(QLatin1String("software_link")).toString();
        info->md5 = members.value(QLatin1String("software_md5")).toString();
        info->sizeMB =
            members.value(QLatin1String("software_size")).toString().remove(QLatin1String("MB"));
    }
    return InfoResult::Ok;
}

bool unpackSucceeded(bool normalExit, int exitCode, const QString &updateDir,
                     const QString &programFileName, const QString &installedProgramName)
{
    if (!normalExit || exitCode < 0 || exitCode > 1 || !isSafeFileName(programFileName) ||
        programFileName != installedProgramName)
        return false;
    const QFileInfo program(updateDir + QLatin1Char('/') + programFileName);
    // isFile() follows links, so a link to a regular file has to be excluded separately.
    return program.isFile() && !program.isSymLink();
}

bool moveUnpackedProgram(const QString &unpackDir, const QString &programName,
                         const QString &target)
{
    if (!isSafeFileName(programName))
        return false;
    const QString source = unpackDir + QLatin1Char('/') + programName;
    const QFileInfo program(source);
    if (!program.isFile() || program.isSymLink())
        return false;
    // QFile::rename does not overwrite, so the target is cleared first. This comes after the
    // source checks, so a rejected package leaves the existing target alone.
    return clearName(target) && QFile::rename(source, target);
}

QString pythonStringLiteral(const QString &text)
{
    QString literal = QStringLiteral("'");
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF becomes one escape instead of two
    // halves.
    const QVector<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        if (cp < 0x10000 && isPlainScriptChar(QChar(ushort(cp))))
            literal += QChar(ushort(cp));
        else if (cp < 0x10000)
            literal += QStringLiteral("\\u%1").arg(cp, 4, 16, QLatin1Char('0'));
        else
            literal += QStringLiteral("\\U%1").arg(cp, 8, 16, QLatin1Char('0'));
    }
    literal += QLatin1Char('\'');
    return literal;
}

QString restartScript(const QString &updateDir, const QString &installDir,
                      const QString &programName)
{
    // The three-argument arg() fills all placeholders in one pass, so inserted text is not
    // searched for further placeholders.
    return QString::fromLatin1(kScriptTemplate)
        .arg(pythonStringLiteral(updateDir), pythonStringLiteral(installDir),
             pythonStringLiteral(programName));
}

} // namespace UpdateLogic
