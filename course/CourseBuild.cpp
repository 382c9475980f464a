/*
 * Builds the enciphered copy of a course tree in a staging folder beside the destination and swaps
 * it in by renaming. build() checks the source first and goes on to writeTree only when the
 * report, the paths and the options allow it. writeTree walks the source, asks isEnciphered which
 * files need the XOR step and the ".et" suffix, and sets folder permissions after the contents are
 * written. Failures come back as text in the error argument.
 */
#include "course/CourseBuild.h"

#include "course/CourseStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>

namespace CourseBuild {

namespace {

bool isSlideName(const QString &name)
{
    // Case is ignored, so "1.JPG" passes; a bare ".jpg" has no name before the suffix and does
    // not.
    for (const char *suffix : {".jpg", ".jpeg", ".png", ".bmp"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)
            && name.size() > int(qstrlen(suffix)))
            return true;
    }
    return false;
}

// The permission bits of path (0 when it cannot be read).
mode_t modeOf(const QString &path)
{
    // The mask keeps the nine read, write and execute bits and drops the file type, set-id and
    // sticky bits.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Gives the copy no more access than the original had.
bool copyMode(const QString &from, const QString &to, QString &error)
{
    if (::chmod(QFile::encodeName(to).constData(), modeOf(from)) != 0) {
        error = to + QStringLiteral(": cannot set its permissions");
        return false;
    }
    return true;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString &error)
{
    QFile file(path);
    // A short write is a failure, and flush() brings out errors such as a full disk while they can
    // still be reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// Copies the tree of source into target (an empty private folder),
// enciphering what the program deciphers. Only regular files inside source
// are read; the check reported the rest, which is left out even with force.
bool writeTree(const QString &source, const QString &courseDir, const QString &target, char key,
               QString &error)
{
    // Two forms of the same folder: root has links resolved and serves the link tests, while base
    // matches the start of the paths the iterator returns and is cut off to get relative ones.
    const QString root = QFileInfo(source).canonicalFilePath();
    const QString base = QDir(source).absolutePath() + QLatin1Char('/');
    QDirIterator it(QDir(source).absolutePath(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString temp = courseDir + QStringLiteral(".temp");
    // Folder modes wait until the end, since a folder copied as read-only would refuse the files
    // still to be written into it.
    QStringList folders;
    while (it.hasNext()) {
        const QString path = it.next();
        // Deciphered copies are the program's business, never part of a course.
        if (path == temp || path.startsWith(temp + QLatin1Char('/')))
            continue;
        if (!CourseCheck::unsafeEntry(root, path).isEmpty())
            continue;
        const QFileInfo info = it.fileInfo();
        const QString relative = path.mid(base.size());
        const QString out = target + QLatin1Char('/') + relative;
        if (info.isDir()) {
            if (!QDir().mkpath(out)) {
                error = out + QStringLiteral(": cannot create the folder");
                return false;
            }
            folders.append(relative);
            continue;
        }
        QByteArray bytes;
        // The entry may have changed since unsafeEntry looked at it, so readInside tests what it
        // actually opens.
        if (!CourseCheck::readInside(root, path, bytes, error))
            return false;
        const bool inCourse = path.startsWith(courseDir);
        QString written = out;
        // Files beside the course folder, possible when source is a data root, are copied as they
        // are.
        if (inCourse && isEnciphered(path.mid(courseDir.size()))) {
            QByteArray enciphered;
            CourseStore::xorBytes(bytes, enciphered, key);
            written += QStringLiteral(".et");
            bytes = enciphered;
        }
        if (!writeBytes(written, bytes, error) || !copyMode(path, written, error))
            return false;
    }
    // The walk skips ".temp", so the new tree gets an empty one with the course folder's
    // permissions.
    const QString tempOut = target + QLatin1Char('/') + courseDir.mid(base.size())
                            + QStringLiteral(".temp");
    if (!QDir().mkpath(tempOut)) {
        error = tempOut + QStringLiteral(": cannot create the folder");
        return false;
    }
    if (!copyMode(courseDir, tempOut, error))
        return false;
    // Deepest first is not needed: the whole tree is still private here.
    for (const QString &relative : qAsConst(folders)) {
        if (!copyMode(base + relative, target + QLatin1Char('/') + relative, error))
            return false;
    }
    return true;
}

bool isInside(const QString &path, const QString &folder)
{
    const QString a = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The added slash keeps "/a/course2" from counting as inside "/a/course".
    return a == b || a.startsWith(b + QLatin1Char('/'));
}

} // namespace

bool isEnciphered(const QString &coursePath)
{
    // language/subject/part/mode/class/...
    const QStringList p = coursePath.split(QLatin1Char('/'));
    // Six pieces are a file directly in a class folder, seven a file one folder deeper. A class
    // catalogue has five and stays plain.
    if (p.size() < 6)
        return false;
    const QString &mode = p.at(3);
    const QString &c = p.at(4);
    const bool text = mode == CourseStore::textModeDir();
    const bool slides = mode == CourseStore::slideModeDir();
    if (p.size() == 6) {
        // For a class Loops, "Loops/Loops.txt" is enciphered and "Loops/notes.txt" is not.
        if (text)
            return p.at(5) == c + QStringLiteral(".txt");
        return slides && isSlideName(p.at(5));
    }
    return p.size() == 7 && (text || slides) && p.at(5) == QLatin1String("icon")
           && p.at(6) == c + QStringLiteral(".png");
}

Outcome build(const QString &source, const QString &dest, const Options &options,
              CourseCheck::Result &report, QString &error)
{
    report = CourseCheck::check(source, CourseCheck::Layout::Source, options.key);
    if (!report.readable) {
        error = source + QStringLiteral(": cannot be read");
        return Outcome::Failed;
    }
    // Force does not lift this. A destination inside the source would be walked into its own copy;
    // a source inside the destination would be moved aside and deleted with the old tree.
    if (isInside(dest, source) || isInside(source, dest)) {
        error = dest + QStringLiteral(": must lie outside ") + source;
        return Outcome::Failed;
    }
    // Tested before the destination, so a source with errors is Refused even where a tree already
    // exists.
    if (report.errors() > 0 && !options.force)
        return Outcome::Refused;
    const QFileInfo destInfo(dest);
    if (destInfo.exists() && !options.force)
        return Outcome::Exists;

    const QString parent = destInfo.absolutePath();
    if (!QDir().mkpath(parent)) {
        error = parent + QStringLiteral(": cannot create the folder");
        return Outcome::Failed;
    }
    // Staging shares the destination's parent so that the final step can be a plain rename. Each
    // return before setAutoRemove(false) deletes it.
    QTemporaryDir staging(parent + QStringLiteral("/.") + destInfo.fileName()
                          + QStringLiteral(".build-XXXXXX"));
    if (!staging.isValid()) {
        error = parent + QStringLiteral(": ") + staging.errorString();
        return Outcome::Failed;
    }
    if (!writeTree(source, CourseCheck::courseFolder(source), staging.path(), options.key, error))
        return Outcome::Failed;

    // The temporary folder is private; the tree gets the source's access.
    if (!copyMode(source, staging.path(), error))
        return Outcome::Failed;
    const QString target = destInfo.absoluteFilePath();
    QString old;
    // The existing tree is moved aside rather than deleted, so it can be put back if the second
    // rename fails.
    if (destInfo.exists()) {
        old = parent + QStringLiteral("/.") + destInfo.fileName() + QStringLiteral(".old-")
              + QUuid::createUuid().toString(QUuid::Id128);
        if (!QDir().rename(target, old)) {
            error = dest + QStringLiteral(": cannot be replaced");
            return Outcome::Failed;
        }
    }
    if (!QDir().rename(staging.path(), target)) {
        if (!old.isEmpty())
            QDir().rename(old, target);
        error = dest + QStringLiteral(": cannot be moved into place");
        return Outcome::Failed;
    }
    // The folder now lives under the destination's name, so there is nothing left for staging to
    // remove.
    staging.setAutoRemove(false);
    // Leftovers of the old tree do not undo the build: the outcome stays Built, with error holding
    // a message.
    if (!old.isEmpty() && !QDir(old).removeRecursively())
        error = old + QStringLiteral(": the previous tree could not be removed");
    return Outcome::Built;
}

} // namespace CourseBuild
