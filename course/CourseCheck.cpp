/*
 * Checks a course tree, plain or installed, and collects problems with their path and severity
 * instead of stopping at the first. check() finds the course folder, settles the canonical root
 * and hands both to a Checker, which scans for entries that must not be read and then walks
 * languages, subjects, parts and classes. During the walk, TableModel imitates the progress tables
 * so that colliding names and a full table show up here. The build shares unsafeEntry, readInside
 * and courseFolder, so both agree on what may be read. Problems keep the order in which they were
 * found until Result::lines puts errors first.
 */
#include "course/CourseCheck.h"

#include "accounts/API_MySQLite.h"
#include "bubble/LessonMarkup.h"
#include "course/CourseStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CourseCheck {

namespace {

const QString kText = CourseStore::textModeDir();
const QString kSlides = CourseStore::slideModeDir();
const QString kCatalog = QStringLiteral("catalog.txt");
// Any font family: the checks only look at what the frames hold.
const QString kFamily = QStringLiteral("Nunito");

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// One database table being filled the way the start-up fills it, to find
// names that collide and the class from which the columns run out.
class TableModel
{
public:
    TableModel(const QString &name, const QString &path) : m_name(name), m_path(path) {}

    // Owner of the column when it is already there (another part or class).
    QString ownerOf(const QString &column) const
    {
        // Empty for an unknown column but also for user_name, which no part or class owns; has()
        // tells the two apart. All lookups go through identifierKey, so spelling alone does not
        // make a column new.
        return m_owners.value(API_MySQLite::identifierKey(column));
    }

    bool has(const QString &column) const
    {
        return m_owners.contains(API_MySQLite::identifierKey(column));
    }

    // False once the table has no room left for the column.
    bool add(const QString &column, const QString &owner)
    {
        const QString key = API_MySQLite::identifierKey(column);
        // A column already present takes no room and keeps its first owner, so this succeeds even
        // in a full table.
        if (m_owners.contains(key))
            return true;
        if (m_count >= API_MySQLite::kColumnLimit)
            return false;
        m_owners.insert(key, owner);
        ++m_count;
        return true;
    }

    const QString &name() const { return m_name; }
    const QString &path() const { return m_path; }
    // Set at the first overflow, so that a full table gives one error rather than one for each
    // class after it.
    bool overflowReported = false;

private:
    QString m_name;
    QString m_path;
    // user_name fills the first place from the start, which is why m_count begins at 1: under a
    // limit of N, N - 1 more columns fit.
    QHash<QString, QString> m_owners{{QStringLiteral("user_name"), QString()}};
    int m_count = 1;
};

// Walks one course folder. Within the walk, paths are relative to m_courseDir and folder paths end
// in "/", so names are joined by appending; add() puts the prefix in front for the report. The
// caller runs scanEntries() and run(), then takes problems.
class Checker
{
public:
    Checker(const QString &courseDir, const QString &prefix, const QString &canonicalRoot,
            Layout layout, char key)
        : m_courseDir(courseDir), m_prefix(prefix), m_root(canonicalRoot), m_layout(layout),
          m_key(key)
    {
    }

    // Every entry that must not be read, reported once at its own path; the
    // deciphered copies of ".temp/" are the program's and are skipped.
    void scanEntries(const QString &folder, const QString &relativePrefix)
    {
        // Hidden and System bring in dot files, dangling links and devices, which the default
        // listing would leave out. Linked folders are listed but not entered.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System
                                    | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QString temp = m_courseDir + QStringLiteral(".temp");
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == temp || path.startsWith(temp + QLatin1Char('/')))
                continue;
            const QString why = unsafeEntry(m_root, path);
            if (!why.isEmpty())
                problems.append({true, relativePrefix + path.mid(folder.size() + 1), why});
        }
    }

    QList<Problem> problems;

    void run()
    {
        const QStringList folders = CourseStore::childFolders(m_courseDir);
        QStringList languages;
        // Unlike the program, which starts only with one of them, every
        // language tree present is checked.
        for (const QString &language : CourseStore::languages()) {
            if (folders.contains(language))
                languages.append(language);
        }
        if (languages.isEmpty()) {
            error(QString(), QStringLiteral("no language folder (en or zh)"));
            return;
        }
        // A single en or zh folder passes silently. With en beside zh, or beside some other
        // folder, the warning is given and the language trees are still checked.
        if (folders.size() != 1)
            warning(QString(), QStringLiteral("holds %1: the program starts only with one "
                                              "language folder, en or zh")
                                   .arg(folders.join(QStringLiteral(", "))));
        for (const QString &language : languages)
            checkLanguage(language);
    }

private:
    void add(bool isError, const QString &relative, const QString &text)
    {
        // With the prefix "course/" and an empty relative path the report says "course"; when the
        // prefix is empty too, it says ".".
        QString path = m_prefix + relative;
        if (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path.isEmpty())
            path = QStringLiteral(".");
        problems.append({isError, path, text});
    }
    void error(const QString &relative, const QString &text) { add(true, relative, text); }
    void warning(const QString &relative, const QString &text) { add(false, relative, text); }

    QString absolute(const QString &relative) const { return m_courseDir + relative; }

    // Stored name of a file that the program reads deciphered.
    QString enciphered(const QString &name) const
    {
        return m_layout == Layout::Installed ? name + QStringLiteral(".et") : name;
    }

    bool readFile(const QString &relative, QByteArray &bytes) const
    {
        // The detailed reason is dropped; callers report a short error under the path relative to
        // the checked root.
        QString error;
        return readInside(m_root, absolute(relative), bytes, error);
    }

    // Entries of folder + "catalog.txt", its lines checked on the way;
    // exists tells whether there is a catalogue at all.
    QStringList readCatalogue(const QString &folder, bool &exists)
    {
        const QString relative = folder + kCatalog;
        QByteArray bytes;
        // Set before reading, so a catalogue that is present but unreadable is reported as such
        // and not as missing too.
        exists = QFileInfo(absolute(relative)).isFile();
        if (!exists)
            return {};
        if (!readFile(relative, bytes)) {
            error(relative, QStringLiteral("cannot be read"));
            return {};
        }
        const int nul = bytes.indexOf('\0');
        if (nul >= 0) {
            warning(relative, QStringLiteral("holds a NUL byte: the lines after it are not read"));
            bytes.truncate(nul);
        }
        // The two-character line end comes first in the pattern; otherwise it would count as two
        // ends and shift the line numbers in the messages.
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = QString::fromUtf8(bytes).split(lineEnd, Qt::KeepEmptyParts);
        int last = lines.size() - 1;
        while (last >= 0 && lines.at(last).isEmpty())
            --last;
        bool seenEntry = false;
        QStringList entries;
        QSet<QString> seen;
        for (int i = 0; i <= last; ++i) {
            const QString &line = lines.at(i);
            const QString where = QStringLiteral("line %1: ").arg(i + 1);
            if (line.isEmpty()) {
                if (seenEntry)
                    error(relative, where + QStringLiteral("empty line in the middle of the list"));
                continue;
            }
            seenEntry = true;
            if (!CourseStore::isPlainEntryName(line))
                error(relative, where + quotedName(line) + QStringLiteral(" is not a plain folder name"));
            else if (seen.contains(line))
                warning(relative, where + quotedName(line) + QStringLiteral(" is listed twice"));
            seen.insert(line);
            // Repeated and unfit names stay in the result. listedFolders filters both, and
            // addClassColumns skips repeats by itself.
            entries.append(line);
        }
        return entries;
    }

    // Listed entries whose folder exists; reports the others and the folders
    // that no line lists.
    QStringList listedFolders(const QString &folder, const QStringList &entries)
    {
        const QStringList present = CourseStore::childFolders(absolute(folder));
        QStringList usable;
        for (const QString &entry : entries) {
            // readCatalogue has already reported an unfit name, and a folder that is listed twice
            // is to be checked once.
            if (!CourseStore::isPlainEntryName(entry) || usable.contains(entry))
                continue;
            if (present.contains(entry))
                usable.append(entry);
            else
                error(folder + kCatalog,
                      QStringLiteral("lists %1, which has no folder").arg(quotedName(entry)));
        }
        for (const QString &name : present) {
            // Compared with the raw entries, so a folder counts as listed as soon as a line names
            // it.
            if (!entries.contains(name))
                warning(folder + name, QStringLiteral("no catalogue lists this folder"));
        }
        return usable;
    }

    void checkLanguage(const QString &language)
    {
        const QString languageDir = language + QLatin1Char('/');
        // Shared by the subjects of one language, so the later of two that clash is reported with
        // the name of the earlier. Each language starts with an empty map.
        QHash<QString, QString> tables; // identifier key -> subject that uses it
        for (const QString &subject : CourseStore::childFolders(absolute(languageDir))) {
            const QString subjectDir = languageDir + subject + QLatin1Char('/');
            checkTableNames(tables, subject, subjectDir);
            checkSubject(subject, subjectDir);
        }
    }

    void checkTableNames(QHash<QString, QString> &tables, const QString &subject,
                         const QString &subjectDir)
    {
        // Such a subject claims no table names, but checkSubject still looks at its contents.
        if (!API_MySQLite::isSubjectName(subject)) {
            error(subjectDir, QStringLiteral("the database cannot keep progress under this name"));
            return;
        }
        // A subject claims two names, its own and that of its slide table. This also catches a
        // subject named like the slide table of another.
        for (const QString &table : QStringList{subject, API_MySQLite::slideTable(subject)}) {
            const QString tableKey = API_MySQLite::identifierKey(table);
            const QString other = tables.value(tableKey);
            if (!other.isEmpty())
                error(subjectDir, QStringLiteral("its database table %1 is also a table of "
                                                 "subject %2")
                                      .arg(quotedName(table), quotedName(other)));
            else
                tables.insert(tableKey, subject);
        }
    }

    void checkSubject(const QString &subject, const QString &subjectDir)
    {
        bool hasCatalogue = false;
        const QStringList parts = readCatalogue(subjectDir, hasCatalogue);
        if (!hasCatalogue)
            error(subjectDir + kCatalog, QStringLiteral("missing: the subject shows no parts"));
        // Runs without a catalogue too; the empty list then yields a warning for each part folder.
        const QStringList listed = listedFolders(subjectDir, parts);

        // One model for each table, kept across the parts because their columns add up over the
        // whole subject.
        TableModel text(subject, subjectDir);
        TableModel slides(API_MySQLite::slideTable(subject), subjectDir);
        // The start-up adds the columns of every part folder, listed or not.
        for (const QString &part : CourseStore::childFolders(absolute(subjectDir))) {
            const QString partDir = subjectDir + part + QLatin1Char('/');
            const bool isListed = listed.contains(part);
            if (isListed)
                checkPartIcons(partDir);
            // Goes into the text table only, and before the part's class columns, so it is counted
            // when they look for room.
            addModeColumn(text, part, partDir);

            bool hasText = false;
            bool hasSlides = false;
            const QStringList textClasses = readCatalogue(partDir + kText + QLatin1Char('/'), hasText);
            const QStringList slideClasses =
                readCatalogue(partDir + kSlides + QLatin1Char('/'), hasSlides);
            // For a listed part, neither catalogue is an error and text alone is a warning, while
            // slides alone pass without a message.
            if (!hasText && !hasSlides && isListed)
                error(partDir, QStringLiteral("has no class catalogue (Text/catalog.txt or "
                                              "PPT/catalog.txt)"));
            else if (!hasSlides && isListed)
                warning(partDir + kSlides + QLatin1Char('/') + kCatalog,
                        QStringLiteral("missing: slide mode lists no classes"));

            // Columns are taken from the catalogue lines, whether or not the class has a folder.
            // The content checks below need the folder and go through listedFolders.
            addClassColumns(text, part, partDir + kText + QLatin1Char('/'), textClasses,
                            API_MySQLite::classSuffixes(false));
            addClassColumns(slides, part, partDir + kSlides + QLatin1Char('/'), slideClasses,
                            API_MySQLite::classSuffixes(true));

            if (hasText) {
                const QString dir = partDir + kText + QLatin1Char('/');
                for (const QString &c : listedFolders(dir, textClasses))
                    checkLessonClass(dir + c + QLatin1Char('/'), c);
            }
            if (hasSlides) {
                const QString dir = partDir + kSlides + QLatin1Char('/');
                for (const QString &c : listedFolders(dir, slideClasses))
                    checkSlideClass(dir + c + QLatin1Char('/'), c);
            }
        }
    }

    void checkPartIcons(const QString &partDir)
    {
        for (const char *icon : {"icon/icon.png", "icon/icon_hover.png"}) {
            const QString relative = partDir + QLatin1String(icon);
            if (!QFileInfo(absolute(relative)).isFile())
                warning(relative, QStringLiteral("missing part icon"));
        }
    }

    void addModeColumn(TableModel &table, const QString &part, const QString &partDir)
    {
        const QString column = API_MySQLite::modeColumn(part);
        const QString owner = QStringLiteral("part ") + quotedName(part);
        if (table.has(column)) {
            error(partDir, QStringLiteral("has the same database column %1 as %2")
                               .arg(quotedName(column), table.ownerOf(column)));
            return;
        }
        // A full table is not reported here; the first new class column that finds no room does
        // that.
        table.add(column, owner);
    }

    void addClassColumns(TableModel &table, const QString &part, const QString &catalogueDir,
                         const QStringList &classes, const QStringList &suffixes)
    {
        QSet<QString> done;
        for (const QString &c : classes) {
            if (done.contains(c))
                continue; // listed twice: reported with the catalogue
            done.insert(c);
            const QString owner =
                QStringLiteral("class %1 of part %2").arg(quotedName(c), quotedName(part));
            bool collided = false;
            // All suffixes are tested before the first is added, so a class is not held against
            // columns of its own. A class that collides gives one error and adds nothing.
            for (const QString &suffix : suffixes) {
                const QString column = API_MySQLite::progressColumn(part, c, suffix);
                if (!table.has(column))
                    continue;
                error(catalogueDir + kCatalog,
                      QStringLiteral("%1 has the same database column %2 as %3")
                          .arg(owner, quotedName(column), table.ownerOf(column)));
                collided = true;
                break;
            }
            if (collided)
                continue;
            for (const QString &suffix : suffixes) {
                if (table.add(API_MySQLite::progressColumn(part, c, suffix), owner))
                    continue;
                // Columns that still fitted stay counted. The rest of this class is left out, and
                // later classes that find no room do so silently.
                if (!table.overflowReported) {
                    table.overflowReported = true;
                    error(table.path(),
                          QStringLiteral("table %1 passes SQLite's %2-column limit: progress of "
                                         "%3 and the classes after it is not stored")
                              .arg(quotedName(table.name()))
                              .arg(API_MySQLite::kColumnLimit)
                              .arg(owner));
                }
                break;
            }
        }
    }

    void checkIntroduction(const QString &classDir, const QString &c)
    {
        // For a class Loops this is "icon/Loops.png", or "icon/Loops.png.et" in an installed tree.
        const QString relative = classDir + QStringLiteral("icon/") + enciphered(c + ".png");
        if (!QFileInfo(absolute(relative)).isFile())
            warning(relative, QStringLiteral("missing introduction picture"));
    }

    // The lesson document as text the way the program decodes it; false
    // (and an error) when it is missing or not text.
    bool readLesson(const QString &relative, QString &text)
    {
        QByteArray bytes;
        if (!QFileInfo(absolute(relative)).isFile()) {
            error(relative, QStringLiteral("missing lesson document"));
            return false;
        }
        if (!readFile(relative, bytes)) {
            error(relative, QStringLiteral("cannot be read"));
            return false;
        }
        // Source documents are still plain. For installed ones the XOR step is its own inverse, so
        // the key used by the build gives the text back, and a wrong key tends to show up below as
        // invalid characters.
        if (m_layout == Layout::Installed) {
            QByteArray plain;
            CourseStore::xorBytes(bytes, plain, m_key);
            bytes = plain;
        }
        // A byte order mark decides the encoding; without one the text is taken as UTF-8.
        QTextCodec *codec =
            QTextCodec::codecForUtfText(bytes, QTextCodec::codecForName("UTF-8"));
        QTextCodec::ConverterState state;
        text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
        // Bytes the codec cannot convert and NUL characters are both taken as a sign that this is
        // not text.
        if (state.invalidChars > 0 || text.contains(QChar(0))) {
            error(relative, m_layout == Layout::Installed
                                ? QStringLiteral("cannot be deciphered to text")
                                : QStringLiteral("cannot be read as text"));
            return false;
        }
        return true;
    }

    void checkLessonClass(const QString &classDir, const QString &c)
    {
        checkIntroduction(classDir, c);
        const QString document = classDir + enciphered(c + QStringLiteral(".txt"));
        QString text;
        if (!readLesson(document, text))
            return;

        // An item cut off by the next tag: its separator is missing.
        const QStringList pieces = text.split(LessonMarkup::kItemSeparator, Qt::KeepEmptyParts);
        int itemNumber = 0;
        for (const QString &piece : pieces) {
            // A piece is what lies between two separators, so two tag openings in it mean the
            // first item was never closed. Pieces without a tag are not counted: with 1, 0 and 2
            // openings, the error names item 2.
            const int tags = piece.count(QLatin1String("<*"));
            if (tags == 0)
                continue;
            ++itemNumber;
            if (tags > 1)
                error(document, QStringLiteral("item %1 has no end (\"\\r\\n*>\") before the next "
                                               "tag: the rest of that piece is not shown")
                                    .arg(itemNumber));
        }

        const QStringList items = LessonMarkup::splitItems(text);
        if (items.isEmpty()) {
            error(document, QStringLiteral("has no items"));
            return;
        }
        const QString folder = absolute(classDir);
        // Starting below zero lets the first question have id 0. checkQuiz raises the value as it
        // goes through the document.
        int lastQuizId = -1;
        for (int i = 0; i < items.size(); ++i)
            checkItem(document, folder, i + 1, items.at(i), lastQuizId);
    }

    void checkItem(const QString &document, const QString &folder, int number,
                   const QString &item, int &lastQuizId)
    {
        static const QStringList plainTags{
            QStringLiteral("<*text"), QStringLiteral("<*picture"), QStringLiteral("<*gif"),
            QStringLiteral("<*video"), QStringLiteral("<*code"),   QStringLiteral("<*h1"),
            QStringLiteral("<*h2")};
        const QString where = QStringLiteral("item %1: ").arg(number);
        // Without a line end the whole item is the tag line. That is an error for the plain tags,
        // whose content starts on the next line; a quiz goes on to its own header check.
        const int lineEnd = item.indexOf(QLatin1String("\r\n"));
        const QString tagLine = lineEnd < 0 ? item : item.left(lineEnd);
        // A quiz tag carries its id and option count on the same line, so only its start is
        // compared. The other tags must match the whole line, and even a trailing blank makes them
        // unknown.
        const bool quiz = tagLine.startsWith(QLatin1String("<*qa"));
        if (!quiz && !plainTags.contains(tagLine)) {
            // Cut to 40 characters, since an item with a broken tag may be one very long line.
            error(document, where + QStringLiteral("unknown tag %1").arg(quotedName(tagLine.left(40))));
            return;
        }
        if (!quiz && lineEnd < 0) {
            error(document, where + tagLine + QStringLiteral(" has no line after its tag"));
            return;
        }
        // convertItem rewrites its argument, so it gets a copy. For a picture or animation the
        // result is the file name; for a quiz it is the text that checkQuiz takes apart.
        QString converted = item;
        const BubbleKind kind = LessonMarkup::convertItem(converted, kFamily);
        if (kind == BubbleKind::Picture)
            checkNamedFile(document, where, folder, QStringLiteral("picture"), converted);
        else if (kind == BubbleKind::Gif)
            checkNamedFile(document, where, folder, QStringLiteral("gif"), converted);
        else if (kind == BubbleKind::Quiz)
            checkQuiz(document, where, folder, converted, lastQuizId);
    }

    void checkNamedFile(const QString &document, const QString &where, const QString &folder,
                        const QString &subfolder, const QString &name)
    {
        // An empty path means the name would lead out of the subfolder, which is reported
        // differently from a file that is merely absent.
        const QString path =
            LessonMarkup::resolveInFolder(folder + QLatin1Char('/') + subfolder, name);
        if (path.isEmpty())
            error(document, where + QStringLiteral("%1 leaves the %2 folder")
                                        .arg(quotedName(name), subfolder));
        else if (!QFileInfo(path).isFile())
            error(document, where + QStringLiteral("%1 is missing from %2/")
                                        .arg(quotedName(name), subfolder));
    }

    void checkQuiz(const QString &document, const QString &where, const QString &folder,
                   const QString &converted, int &lastQuizId)
    {
        // The conversion turns line ends into break marks, so the header runs up to the first
        // mark, or over the whole text when there is none.
        const int headerEnd = converted.indexOf(QLatin1String("<br>"));
        const QStringList header =
            (headerEnd < 0 ? converted : converted.left(headerEnd)).split(QLatin1Char('_'));
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        // An id of 12 with 4 options splits into pieces holding "id@12" and "num@4"; mid(3) and
        // mid(4) leave the digits. The size test has to come first, because at() needs those
        // pieces to exist.
        const bool headerOk = header.size() >= 3
                              && header.at(1).startsWith(QLatin1String("id@"))
                              && header.at(2).startsWith(QLatin1String("num@"))
                              && digits.match(header.at(1).mid(3)).hasMatch()
                              && digits.match(header.at(2).mid(4)).hasMatch();
        if (!headerOk) {
            error(document, where + QStringLiteral("quiz header is not \"<*qa_id@N_num@M\""));
            return;
        }
        const LessonMarkup::QuizContent quiz = LessonMarkup::parseQuiz(converted, kFamily);
        // Read again from the header, because the message shows the written number beside the
        // parsed one. The length test allows "id@" and three digits; it also catches numbers too
        // long for toULongLong, which returns 0 for them.
        const qulonglong writtenId = header.at(1).mid(3).toULongLong();
        if (writtenId > 255 || header.at(1).size() > 6) {
            error(document, where + QStringLiteral("question id %1 is above 255 (read as %2)")
                                        .arg(header.at(1).mid(3))
                                        .arg(quiz.questionId));
        } else if (int(quiz.questionId) <= lastQuizId) {
            warning(document, where + QStringLiteral("question id %1 does not follow %2: it counts "
                                                     "as answered with the quiz before")
                                          .arg(quiz.questionId)
                                          .arg(lastQuizId));
        }
        // The highest id so far is kept, not the latest: with 1, 5, 3, 4 the questions 3 and 4
        // both get the warning. A gap, as from 1 to 5, gets none.
        lastQuizId = qMax(lastQuizId, int(quiz.questionId));

        const QString count = header.at(2).mid(4);
        // There are 26 labels at most, one for each letter from A to Z. A count written with more
        // than two digits is refused by its length, whatever number the parser made of it.
        if (quiz.optionCount == 0 || quiz.optionCount > 26 || count.size() > 2) {
            error(document, where + QStringLiteral("option count %1 is not 1 to 26").arg(count));
            return;
        }
        // The option checks below need the question text, so they stop here. A missing analysis is
        // reported without ending the check.
        if (quiz.description.isEmpty()) {
            error(document, where + QStringLiteral("quiz has no <#descpt section"));
            return;
        }
        if (quiz.analysis.isEmpty())
            error(document, where + QStringLiteral("quiz has no <#analysis section"));

        const QStringList labels = LessonMarkup::optionLabels(quiz.optionCount);
        // Option lines are written "A．…", which the conversion makes "A.&nbsp;".
        static const QRegularExpression marker(QStringLiteral("(?<![A-Za-z])([A-Z])\\.&nbsp;"));
        // Option letters found in the question, each held once. The look-behind in the pattern
        // skips a capital that ends a word, so "USA." does not list an option A.
        QSet<QString> written;
        auto it = marker.globalMatch(quiz.description);
        while (it.hasNext())
            written.insert(it.next().captured(1));
        // The two loops compare in both directions: with 4 options and A, B, C and E written, the
        // first reports D and the second E.
        for (const QString &label : labels) {
            if (!written.contains(label))
                error(document, where + QStringLiteral("option %1 is not in the question").arg(label));
        }
        for (const QString &letter : qAsConst(written)) {
            if (!labels.contains(letter))
                error(document, where + QStringLiteral("the question lists option %1 but the "
                                                       "header has %2 options")
                                            .arg(letter)
                                            .arg(quiz.optionCount));
        }

        // The answer has to equal one label exactly; a longer text that merely contains the letter
        // is refused, and the message shows its first 20 characters.
        if (quiz.answer.isEmpty())
            error(document, where + QStringLiteral("quiz has no <#answer section"));
        else if (!labels.contains(quiz.answer))
            error(document, where + QStringLiteral("answer %1 is not one of the options %2")
                                        .arg(quotedName(quiz.answer.left(20)),
                                             labels.join(QLatin1Char(','))));

        // Images inside a question are looked up in the picture folder, unlike an animation item,
        // which uses the gif folder.
        for (const QString &name : LessonMarkup::gifNames(quiz.description))
            checkNamedFile(document, where, folder, QStringLiteral("picture"), name);
    }

    // Slide names as the program lists them (with ".et", also for a source
    // tree, so that ordering and partners follow the same rules).
    QStringList slideNames(const QString &classDir) const
    {
        if (m_layout == Layout::Installed)
            return CourseStore::slideList(absolute(classDir));
        // Name filters ignore case by default, so "a.jpg" is found by "*.JPG".
        QStringList names = QDir(absolute(classDir))
                                .entryList({QStringLiteral("*.JPG"), QStringLiteral("*.JPEG"),
                                            QStringLiteral("*.PNG"), QStringLiteral("*.BMP")},
                                           QDir::Files, QDir::NoSort);
        for (QString &name : names)
            name += QStringLiteral(".et");
        CourseStore::sortSlides(names);
        return names;
    }

    void checkSlideClass(const QString &classDir, const QString &c)
    {
        checkIntroduction(classDir, c);
        const QStringList slides = slideNames(classDir);
        if (slides.isEmpty()) {
            error(classDir, QStringLiteral("has no slides"));
            return;
        }
        // Takes the digits right before the extension: "slide12.png.et" gives 12. A slide without
        // such digits is left out of the number checks but still counts as a partner for
        // animations.
        static const QRegularExpression number(QStringLiteral("([0-9]+)\\.[^.]+\\.et$"));
        QList<int> numbers;
        QSet<QString> partners;
        for (const QString &slide : slides) {
            const QRegularExpressionMatch m = number.match(slide);
            if (m.hasMatch())
                numbers.append(m.captured(1).toInt());
            partners.insert(QFileInfo(CourseStore::animationPartnerPath(slide)).fileName());
        }
        // Has to run before the sort below, while the numbers are still in display order. Numbers
        // met as 1, 10, 2 give the warning.
        if (!std::is_sorted(numbers.cbegin(), numbers.cend()))
            warning(classDir, QStringLiteral("slides are not shown in the order of their numbers"));
        std::sort(numbers.begin(), numbers.end());
        // Once sorted, neighbours show repeats and gaps: 1, 2, 2, 5 reports two slides numbered 2
        // and a jump from 2 to 5. A series that starts above 1 is not reported.
        for (int i = 1; i < numbers.size(); ++i) {
            if (numbers.at(i) == numbers.at(i - 1))
                warning(classDir, QStringLiteral("two slides are numbered %1").arg(numbers.at(i)));
            else if (numbers.at(i) != numbers.at(i - 1) + 1)
                warning(classDir, QStringLiteral("slide numbers jump from %1 to %2")
                                      .arg(numbers.at(i - 1))
                                      .arg(numbers.at(i)));
        }
        const QStringList animations =
            QDir(absolute(classDir)).entryList({QStringLiteral("*.gif")}, QDir::Files);
        // Checked from animation to slide only, since a slide may well have no animation.
        for (const QString &animation : animations) {
            if (!partners.contains(animation))
                warning(classDir + animation, QStringLiteral("animation partner without its slide"));
        }
    }

    QString m_courseDir; // ends in "/"
    QString m_prefix;    // m_courseDir relative to the checked root
    QString m_root;      // the checked root, canonical
    // Decides the stored names the checks look for and whether a lesson document is deciphered
    // first.
    Layout m_layout;
    // Used for the lesson documents of an installed tree only; checking a source tree does not
    // depend on it.
    char m_key;
};

} // namespace

int Result::errors() const
{
    return int(std::count_if(problems.cbegin(), problems.cend(),
                             [](const Problem &p) { return p.error; }));
}

int Result::warnings() const
{
    return problems.size() - errors();
}

QStringList Result::lines() const
{
    QStringList out;
    // Two passes put errors before warnings and keep the order of discovery within each group,
    // without changing the list itself.
    for (bool wantErrors : {true, false}) {
        for (const Problem &p : problems) {
            // Escaping keeps a problem on one line even when a file name holds a line break.
            if (p.error == wantErrors)
                out.append(escaped(p.path) + QStringLiteral(": ") + escaped(p.text));
        }
    }
    out.append(QStringLiteral("%1 errors, %2 warnings").arg(errors()).arg(warnings()));
    return out;
}

// Gives the reason why an entry must not be read, or an empty string when it may be. Folders pass.
QString unsafeEntry(const QString &canonicalRoot, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // lstat describes the link itself; stat would already show the target and hide that there is a
    // link.
    if (::lstat(native.constData(), &st) != 0)
        return QStringLiteral("cannot be read");
    if (S_ISLNK(st.st_mode)) {
        const QString target = QFileInfo(path).canonicalFilePath();
        if (target.isEmpty())
            return QStringLiteral("is a link to nothing");
        // The slash is part of the test: with the root "/a/en", a target below "/a/en2" is
        // outside.
        if (!target.startsWith(canonicalRoot + QLatin1Char('/')))
            return QStringLiteral("is a link out of the tree");
        // st now describes the target, so the type and size tests further down apply to the file
        // behind the link.
        if (::stat(native.constData(), &st) != 0)
            return QStringLiteral("cannot be read");
        // Refused even within the tree: the walks do not enter linked folders, so their contents
        // would go missing unnoticed.
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("is a link to a folder");
    }
    if (S_ISDIR(st.st_mode))
        return QString();
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("is not a regular file (a device, FIFO or socket)");
    // A file of exactly the limit still passes, as it does in readInside.
    if (st.st_size > kFileSizeLimit)
        return QStringLiteral("is larger than %1 MiB").arg(kFileSizeLimit / (1024 * 1024));
    return QString();
}

// Reads a whole file whose real path lies below the root. On failure bytes is empty and error
// starts with the path as it was given.
bool readInside(const QString &canonicalRoot, const QString &path, QByteArray &bytes,
                QString &error)
{
    bytes.clear();
    // Resolving first means that a link is judged by where it ends; a path that does not exist
    // resolves to an empty string.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + QLatin1Char('/'))) {
        error = path + QStringLiteral(": ")
                + (canonical.isEmpty() ? QStringLiteral("cannot be read")
                                       : QStringLiteral("is a link out of the tree"));
        return false;
    }
    // No following of a link swapped in meanwhile, no waiting on a FIFO;
    // what was opened is tested, not the name.
    const int fd = ::open(QFile::encodeName(canonical).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + QStringLiteral(": cannot be read");
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kFileSizeLimit) {
        ::close(fd);
        error = path + QStringLiteral(": ") + unsafeEntry(canonicalRoot, path);
        return false;
    }
    QFile file;
    // With AutoCloseHandle the descriptor belongs to file once open() succeeds. Until then each
    // early return has to close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = path + QStringLiteral(": cannot be read");
        return false;
    }
    // Asking for one byte above the limit reveals a file that grew after fstat, without reading
    // all of it.
    bytes = file.read(kFileSizeLimit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kFileSizeLimit) {
        error = path + QStringLiteral(": cannot be read whole");
        bytes.clear();
        return false;
    }
    return true;
}

// Makes text fit for one line of output. Backslashes are doubled, so an escape written here cannot
// be confused with the same characters in a name. Control characters become hexadecimal: 0x1b
// gives "\x1b", and the line separator 0x2028 gives four digits, "\x2028".
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\x%1").arg(u, u > 0xff ? 4 : 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Accepts either a data root that holds a "course" folder or the course folder itself. "/data"
// gives "/data/course/" if that folder exists and "/data/" otherwise. The result ends in "/", or
// is empty when the folder cannot be read; an unreadable "course" does not fall back to the root.
QString courseFolder(const QString &root)
{
    const QFileInfo info(root);
    if (!info.isDir() || !info.isReadable())
        return QString();
    const QString base = QDir(root).absolutePath() + QLatin1Char('/');
    const QFileInfo course(base + QStringLiteral("course"));
    if (course.isDir())
        return course.isReadable() ? course.absoluteFilePath() + QLatin1Char('/') : QString();
    return base;
}

Result check(const QString &root, Layout layout, char key)
{
    Result result;
    const QString courseDir = courseFolder(root);
    if (courseDir.isEmpty())
        return result;
    // Set only once a course folder is found, so that build() can tell a tree it cannot read from
    // one without problems.
    result.readable = true;
    const QString base = QDir(root).absolutePath() + QLatin1Char('/');
    QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // A data root whose course folder is itself a link: the tree is the
    // folder it names.
    const QString canonicalCourse = QFileInfo(courseDir).canonicalFilePath();
    if (canonicalCourse != canonicalRoot && !canonicalCourse.startsWith(canonicalRoot + '/'))
        canonicalRoot = canonicalCourse;
    // The prefix is "course/" or empty, so the scan and the walk both name paths from the checked
    // root.
    Checker checker(courseDir, courseDir.mid(base.size()), canonicalRoot, layout, key);
    // A source tree is copied whole by the build; an installed tree is read
    // only below its course folder.
    if (layout == Layout::Source)
        checker.scanEntries(QDir(root).absolutePath(), QString());
    else
        checker.scanEntries(QDir(courseDir).absolutePath(), courseDir.mid(base.size()));
    // The walk runs whatever the scan found, because its file reads go through readInside, which
    // refuses unfit entries by itself.
    checker.run();
    result.problems = checker.problems;
    return result;
}

} // namespace CourseCheck
