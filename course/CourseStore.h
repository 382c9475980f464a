#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

// The course tree on disk: catalogue files, ".et" enciphered files and their
// deciphered temporary copies, and the order of slide pictures. No widgets,
// so the course tool and the tests use it directly.
namespace CourseStore {

// Entries of a catalogue's bytes: up to the first NUL, UTF-8, split at every
// run of CR/LF, empty lines dropped, nothing trimmed.
QStringList parseCatalog(const QByteArray &bytes);
// Entries of directory + "/catalog.txt" that may name a folder (the others
// are logged and left out); empty when the file cannot be read.
QStringList readCatalog(const QString &directory);
// readCatalog, with a debug line naming label, directory and the count.
QStringList readCatalog(const QString &directory, const QString &label);

// Immediate subfolders of dir, hidden ones left out, in dir's own sort order
// (by name ignoring case for a QDir made from a path).
QStringList childFolders(const QDir &dir);
QStringList childFolders(const QString &path);

// Whether a catalogue entry may be used as a folder name: not empty, no "/",
// "\\" or NUL in it, not "." or "..". Anything else could reach outside the
// folder the catalogue lists.
bool isPlainEntryName(const QString &entry);

// An entry as the learner sees it: every "_" shown as a space.
QString displayName(QString entry);

// output[i] = input[i] ^ key for every i of input; output grows as needed.
void xorBytes(const QByteArray &input, QByteArray &output, char key);

// The language folders a course root may hold, English first.
QStringList languages();
QString englishLanguage();
// The language the program shows: English when the home folder is named
// "kelbo", else the course root's only folder when it is a language; empty
// otherwise, with the message to show in *error.
QString interfaceLanguage(const QString &homePath, const QString &courseRoot, QString *error);

// Folders of the course tree under a course root (root + language):
// subject/part, then a mode folder, then a class.
// The mode folders: bubble mode "Text", slide mode "PPT" (the key names of
// the learning modes).
QString textModeDir();
QString slideModeDir();
QString partFolder(const QString &courseRoot, const QString &subject, const QString &part);
QString modeFolder(const QString &courseRoot, const QString &subject, const QString &part,
                   const QString &modeDir);
QString classFolder(const QString &modeFolder, const QString &className);

// What every temporary copy's name starts with.
QString temporaryPrefix();
// Removes every temporary copy from tempDir; other files and folders stay.
void removeTemporaryFiles(const QString &tempDir);

// temporaryPrefix() + the source's file name with every ".et" removed.
QString temporaryName(const QString &sourcePath);
// temporaryName inside tempDir (which ends in "/").
QString temporaryPath(const QString &sourcePath, const QString &tempDir);

// Deciphers source into a fresh file beside target and renames it over
// target, so a link placed at target is replaced, never written through.
// False when the source cannot be read or the copy cannot be written
// completely; target is then left as it was.
bool decipherFile(const QString &sourcePath, const QString &targetPath, char key,
                  QString *error = nullptr);

// Text returned for an empty source path ("file does not exist").
QString missingSourceText();

// Deciphers source into its temporary copy in tempDir and returns that path,
// or an empty string on failure (missingSourceText() for an empty path).
// memo holds the sources this caller has deciphered successfully; a source
// found there is not deciphered again as long as its temporary file still
// exists and was last written from this source. Several sources share one
// temporary name, so a process-wide record of who wrote each temporary file
// decides that. Failures are not remembered, so the next request tries again.
QString decipherToTemporary(const QString &sourcePath, QStringList &memo, const QString &tempDir,
                            char key);

// Whole text file decoded with the locale's codec; a BOM selects the
// encoding. Empty when the file cannot be opened.
QString readTextFile(const QString &path);

// Groups names of equal length so numbered names sharing prefix and suffix
// come out in numeric order (see the slide ordering rule).
void resortFiles(QStringList &names);
// The order slides are shown in: by name ignoring case, by character code
// (so "10" comes before "2"), then resortFiles.
void sortSlides(QStringList &names);
// Slide picture names of a slide-class directory: "*.JPG.et", "*.JPEG.et",
// "*.PNG.et", "*.BMP.et" (any case), sorted case-insensitively, resorted.
QStringList slideList(const QString &slideDirectory);
// The slide path with every slide suffix replaced by ".gif"; empty when the
// path carries none of them.
QString animationPartnerPath(const QString &slidePath);

} // namespace CourseStore
