#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads a course tree the way the program reads it and lists what would go
// wrong: catalogues, database column names, lesson documents and quizzes,
// the pictures, animations and slides they name. No widgets: the course
// tool and the tests use it.
namespace CourseCheck {

// Installed: lesson documents, slides and introduction pictures are ".et"
// files. Source: the same tree with those files plain (what authors edit).
enum class Layout { Installed, Source };

struct Problem
{
    bool error = true; // false: a warning
    QString path;      // relative to the checked root, "/"-separated
    QString text;
};

struct Result
{
    bool readable = false; // the root could be read at all
    QList<Problem> problems;

    int errors() const;
    int warnings() const;
    // "PATH: problem" lines, errors before warnings, then "N errors, M warnings".
    QStringList lines() const;
};

// Course files above this size are refused.
constexpr qint64 kFileSizeLimit = 64 * 1024 * 1024;

// Why the entry at path must not be read as part of the tree under the
// canonical folder root: a link that leaves root or names a folder, a
// device, FIFO or socket, a file above kFileSizeLimit. Empty when it may.
QString unsafeEntry(const QString &canonicalRoot, const QString &path);

// Reads a regular file inside the canonical folder root (following a link
// only when it stays inside), at most kFileSizeLimit bytes; false with
// error set otherwise.
bool readInside(const QString &canonicalRoot, const QString &path, QByteArray &bytes,
                QString &error);

// A path or text with control characters and "\\" written as C escapes, so
// that a name cannot start a line of its own in the output.
QString escaped(const QString &text);

// The folder holding the language trees: root + "/course" when root is a
// data root, else root itself (a course folder). Empty when root is not a
// readable folder.
QString courseFolder(const QString &root);

// Checks every language tree ("en", "zh") under the course folder of root.
// key deciphers the ".et" files of an installed tree.
Result check(const QString &root, Layout layout, char key);

} // namespace CourseCheck
