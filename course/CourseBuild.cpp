/*
 * Builds the course tree that gets installed from a tree of plain files. build has the source
 * checked, lets writeTree fill a staging folder beside the destination and then renames that
 * folder into place. isEnciphered decides from a file's position and name whether writeTree
 * enciphers or copies it. An existing destination is moved aside before the last rename and put
 * back if that fails, so the steps must keep their order.
 */
#include "course/CourseBuild.h"

#include "course/CourseStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace CourseBuild {

namespace {

// The name must be longer than its suffix: "a.PNG" passes, a bare ".png" does not.
bool isSlideName(const QString &name)
{
    for (const char *suffix : {".jpg", ".jpeg", ".png", ".bmp"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)
            && name.size() > int(qstrlen(suffix)))
            return true;
    }
    return false;
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString &error)
{
    QFile file(path);
    // The flush brings a full disk to light here, while it can still be reported, and a short
    // write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// Copies the tree of source into target (an empty folder), enciphering what
// the program deciphers.
bool writeTree(const QString &source, const QString &courseDir, const QString &target, char key,
               QString &error)
{
    // The closing slash makes mid(base.size()) a relative path: below "/src/" the file
    // "/src/course/a" becomes "course/a".
    const QString base = QDir(source).absolutePath() + QLatin1Char('/');
    QDirIterator it(QDir(source).absolutePath(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // courseDir ends in "/", so this is the entry directly below it. The test in the loop adds its
    // own slash, which keeps a name like ".temperature" in the copy.
    const QString temp = courseDir + QStringLiteral(".temp");
    while (it.hasNext()) {
        const QString path = it.next();
        // Deciphered copies are the program's business, never part of a course.
        if (path == temp || path.startsWith(temp + QLatin1Char('/')))
            continue;
        const QFileInfo info = it.fileInfo();
        const QString relative = path.mid(base.size());
        const QString out = target + QLatin1Char('/') + relative;
        if (info.isDir()) {
            if (!QDir().mkpath(out)) {
                error = out + QStringLiteral(": cannot create the folder");
                return false;
            }
            continue;
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            error = path + QStringLiteral(": ") + in.errorString();
            return false;
        }
        const QByteArray bytes = in.readAll();
        // Files beside the course folder are copied as they are; isEnciphered expects a path that
        // starts with the language.
        const bool inCourse = path.startsWith(courseDir);
        if (inCourse && isEnciphered(path.mid(courseDir.size()))) {
            QByteArray enciphered;
            CourseStore::xorBytes(bytes, enciphered, key);
            if (!writeBytes(out + QStringLiteral(".et"), enciphered, error))
                return false;
        } else if (!writeBytes(out, bytes, error)) {
            return false;
        }
    }
    // The walk skipped this folder, so an empty one is made for the new tree.
    const QString tempOut = target + QLatin1Char('/') + courseDir.mid(base.size())
                            + QStringLiteral(".temp");
    if (!QDir().mkpath(tempOut)) {
        error = tempOut + QStringLiteral(": cannot create the folder");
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
    // A document or slide lies six parts deep, from language to file name; an introduction picture
    // lies seven deep because of its icon folder.
    if (p.size() < 6)
        return false;
    const QString &mode = p.at(3);
    const QString &c = p.at(4);
    const bool text = mode == CourseStore::textModeDir();
    const bool slides = mode == CourseStore::slideModeDir();
    if (p.size() == 6) {
        // The document must bear the name of its class: in class "loops", "loops.txt" is
        // enciphered and "notes.txt" is not.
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
    // Comes first, so the caller gets the report whatever the outcome.
    report = CourseCheck::check(source, CourseCheck::Layout::Source, options.key);
    if (!report.readable) {
        error = source + QStringLiteral(": cannot be read");
        return Outcome::Failed;
    }
    // Both directions matter: a destination inside the source would be walked as part of it, and a
    // source inside the destination would be moved aside and deleted with the old tree.
    if (isInside(dest, source) || isInside(source, dest)) {
        error = dest + QStringLiteral(": must lie outside ") + source;
        return Outcome::Failed;
    }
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
    // Lies in the destination's parent so that the final step can be a plain rename. Until
    // auto-removal is switched off, each return below deletes the folder and what was written into
    // it.
    QTemporaryDir staging(parent + QStringLiteral("/.") + destInfo.fileName()
                          + QStringLiteral(".build-XXXXXX"));
    if (!staging.isValid()) {
        error = parent + QStringLiteral(": ") + staging.errorString();
        return Outcome::Failed;
    }
    if (!writeTree(source, CourseCheck::courseFolder(source), staging.path(), options.key, error))
        return Outcome::Failed;

    // A temporary folder is private; the tree is read by every learner.
    QFile::setPermissions(staging.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther);
    const QString target = destInfo.absoluteFilePath();
    QString old;
    // The rename does not replace an existing folder, so the old tree has to give way first. The
    // random id keeps its new name from meeting a leftover.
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
    // The staging folder is now the destination, so its clean-up is switched off.
    staging.setAutoRemove(false);
    // A leftover old tree does not undo the build: the outcome stays Built, with error set.
    if (!old.isEmpty() && !QDir(old).removeRecursively())
        error = old + QStringLiteral(": the previous tree could not be removed");
    return Outcome::Built;
}

} // namespace CourseBuild
