/*
 * Turns an on-disk course tree into names, paths and readable files. Catalogue entries are
 * filtered into folder names, which the path helpers join beneath a course root. Enciphered files
 * are XORed with a one-byte key into dot-prefixed copies in a temporary folder, under names built
 * from the bare file name alone. Because sources in different folders can share such a name, a
 * process-wide table records which source each copy came from, and reuse depends on it. Slide
 * listing and ordering, and the lookup of a slide's animation, work on the enciphered names.
 */
#include "course/CourseStore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace CourseStore {

namespace {

// Which source last wrote each temporary file, for the whole process: every
// window deciphers into the same folder under names that only depend on the
// file name.
QHash<QString, QString> &temporaryOwners()
{
    // Shared by every caller of decipherToTemporary and not locked, so those calls must not run on
    // two threads at once.
    static QHash<QString, QString> owners;
    return owners;
}

// Both letter cases are spelled out because animationPartnerPath matches case-sensitively.
const char *const kPartnerSuffixes[] = {".JPG.et", ".JPEG.et", ".png.et", ".bmp.et",
                                        ".BMP.et", ".PNG.et",  ".jpg.et"};

} // namespace

// Text after the first NUL byte is dropped. A run of CR and LF counts as one break, so
// "a\r\n\r\nb" gives two entries and no blank one. Spaces are not trimmed and stay part of the
// entry.
QStringList parseCatalog(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    static const QRegularExpression lineEnds(QStringLiteral("[\r\n]+"));
    return text.split(lineEnds, Qt::SkipEmptyParts);
}

bool isPlainEntryName(const QString &entry)
{
    if (entry.isEmpty() || entry == QLatin1String(".") || entry == QLatin1String(".."))
        return false;
    return !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\'))
           && !entry.contains(QChar(0));
}

QString displayName(QString entry)
{
    return entry.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// A missing or unreadable catalogue gives the same empty list as an empty one.
QStringList readCatalog(const QString &directory)
{
    QFile file(directory + QStringLiteral("/catalog.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries = parseCatalog(file.readAll());
    // Every entry becomes a folder name (and a column name): one that could
    // leave its folder is treated as not listed.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&file](const QString &entry) {
                                     if (isPlainEntryName(entry))
                                         return false;
                                     qDebug() << "目录项不能用作文件夹名，已忽略：" << entry
                                              << file.fileName();
                                     return true;
                                 }),
                  entries.end());
    return entries;
}

QStringList readCatalog(const QString &directory, const QString &label)
{
    const QStringList entries = readCatalog(directory);
    qDebug() << "读取目录" << label << directory << entries.size();
    return entries;
}

QStringList childFolders(const QDir &dir)
{
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QStringList childFolders(const QString &path)
{
    return childFolders(QDir(path));
}

QStringList languages()
{
    return {englishLanguage(), QStringLiteral("zh")};
}

QString englishLanguage()
{
    return QStringLiteral("en");
}

// A home path whose last component matches wins before the course root is looked at, so it
// succeeds even if that root is absent. On failure the result is empty and error, if given, is
// set; on success error is left untouched.
QString interfaceLanguage(const QString &homePath, const QString &courseRoot, QString *error)
{
    if (homePath.section(QLatin1Char('/'), -1) == QLatin1String("kelbo"))
        return englishLanguage();

    const QDir root(courseRoot);
    if (!root.exists()) {
        if (error)
            *error = QStringLiteral("Open user file error!");
        return QString();
    }
    // Exactly one folder must be present, and it must be a known language: "en" beside "zh" fails
    // just as an empty root does. Hidden folders are not listed and so do not count.
    const QStringList folders = childFolders(root);
    if (folders.size() == 1 && languages().contains(folders.first()))
        return folders.first();
    if (error)
        *error = QStringLiteral("Open language file error!");
    return QString();
}

// XOR undoes itself, so one call with the same key both enciphers and deciphers. The output only
// grows: given 4 bytes, a 10-byte buffer keeps its last 6, so pass an empty one for an exact
// result.
void xorBytes(const QByteArray &input, QByteArray &output, char key)
{
    const int n = input.size();
    if (output.size() < n)
        output.resize(n);
    const char *in = input.constData();
    char *out = output.data(); // detaches; input stays unchanged even if shared
    for (int i = 0; i < n; ++i)
        out[i] = char(in[i] ^ key);
}

QString textModeDir()
{
    return QStringLiteral("Text");
}

QString slideModeDir()
{
    return QStringLiteral("PPT");
}

// The parts are joined unchecked; they should be names that pass isPlainEntryName.
QString partFolder(const QString &courseRoot, const QString &subject, const QString &part)
{
    return courseRoot + QLatin1Char('/') + subject + QLatin1Char('/') + part;
}

QString modeFolder(const QString &courseRoot, const QString &subject, const QString &part,
                   const QString &modeDir)
{
    return partFolder(courseRoot, subject, part) + QLatin1Char('/') + modeDir;
}

QString classFolder(const QString &modeFolder, const QString &className)
{
    return modeFolder + QLatin1Char('/') + className;
}

QString temporaryPrefix()
{
    return QStringLiteral(".temp_");
}

void removeTemporaryFiles(const QString &tempDir)
{
    const QDir dir(tempDir);
    const QString prefix = temporaryPrefix();
    // The prefix starts with a dot, so without the Hidden flag these files would be skipped on
    // Unix.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.startsWith(prefix))
            QFile::remove(dir.filePath(name));
    }
}

// "a/b/3.JPG.et" becomes ".temp_3.JPG"; the folder is lost, so "a/c/3.JPG.et" gets the same name.
QString temporaryName(const QString &sourcePath)
{
    QString name = QFileInfo(sourcePath).fileName();
    name.remove(QStringLiteral(".et"), Qt::CaseSensitive);
    return temporaryPrefix() + name;
}

QString temporaryPath(const QString &sourcePath, const QString &tempDir)
{
    // No separator is added, so tempDir must already end in a slash for the file to land inside
    // it.
    return tempDir + temporaryName(sourcePath);
}

bool decipherFile(const QString &sourcePath, const QString &targetPath, char key, QString *error)
{
    auto fail = [error](const QFile &file) {
        if (error)
            *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    };
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(source);
    const QByteArray enciphered = source.readAll();
    // readAll reports no failure itself; without this test a partly read file would be deciphered
    // as if whole.
    if (source.error() != QFileDevice::NoError)
        return fail(source);
    source.close();

    // Must start empty, since xorBytes would keep any longer tail.
    QByteArray plain;
    xorBytes(enciphered, plain, key);

    // A fresh name of our own (made with O_EXCL), then rename(2), which
    // replaces whatever sits at the target name, a link included, and
    // leaves a half-written copy only under a name the cleanup removes.
    QTemporaryFile fresh(QFileInfo(targetPath).absolutePath() + QLatin1Char('/') +
                         temporaryPrefix() + QStringLiteral("write-XXXXXX"));
    if (!fresh.open())
        return fail(fresh);
    // Flushing here brings out write errors, such as a full disk, while the old target is still in
    // place.
    if (fresh.write(plain) != plain.size() || !fresh.flush())
        return fail(fresh);
    fresh.close();
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(),
                    QFile::encodeName(targetPath).constData()) != 0) {
        if (error)
            *error = targetPath + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing left for the destructor to
    // remove. On the earlier returns auto-removal is still on and clears the partial copy.
    fresh.setAutoRemove(false);
    return true;
}

QString missingSourceText()
{
    return QStringLiteral("文件不存在");
}

// Has three outcomes: the path of the copy, an empty string when deciphering fails, or the
// missing-source message when sourcePath is empty. That message is not a path, so callers must
// tell it apart.
QString decipherToTemporary(const QString &sourcePath, QStringList &memo, const QString &tempDir,
                            char key)
{
    if (sourcePath.isEmpty())
        return missingSourceText();

    const QString target = temporaryPath(sourcePath, tempDir);
    QHash<QString, QString> &owners = temporaryOwners();
    const bool remembered = memo.contains(sourcePath);
    // The memo alone is not enough: if "a/3.JPG.et" and then "b/3.JPG.et" are deciphered, the
    // shared target holds b's picture although a is still remembered. The existence test covers
    // copies deleted by removeTemporaryFiles, which does not update the owners.
    if (remembered && owners.value(target) == sourcePath && QFileInfo::exists(target))
        return target;

    // The target is about to change; until it is complete nobody owns it.
    owners.remove(target);
    if (!decipherFile(sourcePath, target, key)) {
        memo.removeAll(sourcePath);
        return QString();
    }
    owners.insert(target, sourcePath);
    if (!remembered)
        memo.append(sourcePath);
    qDebug() << "解密文件" << target;
    return target;
}

// Decodes with the locale's codec unless a byte order mark shows Unicode. An unreadable file
// yields an empty string, like an empty file.
QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForLocale());
    stream.setAutoDetectUnicode(true);
    return stream.readAll();
}

// Gathers names of equal length behind the first of that length, keeping their order. Sorted input
// "1.x", "10.x", "2.x" becomes "1.x", "2.x", "10.x". The walk ends at the first name that has no
// later name of its length, and the rest stays as it was.
void resortFiles(QStringList &names)
{
    const int n = names.size();
    int i = 0;
    while (true) {
        int j = i + 1;
        if (j >= n)
            return;
        bool moved = false;
        for (; j < n; ++j) {
            if (names.at(j).size() == names.at(i).size()) {
                // i now marks the end of the group, whose members share one length, so the
                // comparison above still holds. The move shifts only names already passed, so j
                // can go on.
                ++i;
                names.move(j, i);
                moved = true;
            }
        }
        if (!moved)
            return;
        ++i;
        if (i >= n)
            return;
    }
}

void sortSlides(QStringList &names)
{
    // Case-insensitive by character code (so "10" sorts before "2"); the
    // case-sensitive order only settles names that differ in case alone.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // Has to follow the sort, because it relies on the order within each length.
    resortFiles(names);
}

QStringList slideList(const QString &slideDirectory)
{
    QDir dir(slideDirectory);
    // QDir name filters ignore case by default, so "3.jpg.et" is listed too. The results are bare
    // file names without the folder.
    QStringList names = dir.entryList({QStringLiteral("*.JPG.et"), QStringLiteral("*.JPEG.et"),
                                       QStringLiteral("*.PNG.et"), QStringLiteral("*.BMP.et")},
                                      QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    sortSlides(names);
    return names;
}

// "a/3.JPG.et" gives "a/3.gif". Empty means that no listed suffix occurs in the path; a returned
// path is not checked for existence.
QString animationPartnerPath(const QString &slidePath)
{
    QString partner = slidePath;
    bool matched = false;
    for (const char *suffix : kPartnerSuffixes) {
        const QString s = QString::fromLatin1(suffix);
        if (partner.contains(s)) {
            matched = true;
            partner.replace(s, QStringLiteral(".gif"));
        }
    }
    return matched ? partner : QString();
}

} // namespace CourseStore
