/*
 * Reads the learners' progress from a database file, matches it with the course tree on disk and
 * prints the result as text or CSV. collect() opens the database and hands it to collectFrom(),
 * which lists the learners, loads the tables of each subject and lets addClasses() make one
 * ClassProgress per class, mode and learner. The course catalogues decide which classes are
 * listed; the database only supplies their values. text() relies on the order in which
 * addClasses() appended the entries. The quiz ids found in lessons are cached for the life of the
 * process.
 */
#include "accounts/ProgressReport.h"

#include "accounts/API_MySQLite.h"
#include "bubble/LessonMarkup.h"
#include "course/CourseCheck.h"
#include "course/CourseStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCodec>
#include <QTextStream>
#include <QVariant>

#include <algorithm>

namespace ProgressReport {

namespace {

// A connection name of its own keeps this work apart from the program's other connections. As the
// name is fixed, one collect() must end before the next begins: a second addDatabase() with it
// would replace the connection in use.
const QString kConnection = QStringLiteral("verodesk_progress_report");

// Progress values are handled as text. Whatever is not a whole decimal number within the range of
// int, an empty value included, counts as 0, the same as no progress.
int number(const QString &stored)
{
    bool ok = false;
    const int value = stored.toInt(&ok, 10);
    return ok ? value : 0;
}

// user_name -> (column key -> value) of one table.
using TableRows = QHash<QString, QHash<QString, QString>>;

// A table name cannot be bound as a query value, so it goes into the statement as a quoted
// identifier with inner quotes doubled: a"b becomes "a""b".
QString quotedIdentifier(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Loads the whole table at once, so that addClasses() can look values up without a query for each
// class and learner. A NULL becomes an empty string. If a user name occurs twice, the values of
// the later row replace the earlier ones.
bool readTable(QSqlDatabase &db, const QString &table, TableRows &rows, QString &error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM ") + quotedIdentifier(table))) {
        error = table + QStringLiteral(": ") + query.lastError().text();
        return false;
    }
    const QSqlRecord record = query.record();
    const int nameField = record.indexOf(QStringLiteral("user_name"));
    QStringList keys;
    // The columns are stored under identifierKey(), and addClasses() applies it again when it
    // looks one up; both sides have to use the same form.
    for (int i = 0; i < record.count(); ++i)
        keys.append(API_MySQLite::identifierKey(record.fieldName(i)));
    while (query.next()) {
        QHash<QString, QString> &values = rows[query.value(nameField).toString()];
        for (int i = 0; i < keys.size(); ++i)
            values.insert(keys.at(i), query.value(i).toString());
    }
    return true;
}

// The only language folder, else English when it is there, else Chinese.
// Unlike the program, which refuses a tree with two languages, the report
// still reads one of them.
QString languageOf(const QString &courseRoot)
{
    const QStringList folders = CourseStore::childFolders(courseRoot);
    if (folders.size() == 1)
        return folders.first();
    const QString english = CourseStore::englishLanguage();
    return folders.contains(english) ? english : CourseStore::languages().last();
}

// A lesson that cannot be read gives an empty list, not an error, and so counts as having no
// quizzes. The bytes are decoded with the key first and only then turned into text, by the byte
// order mark if there is one, else as UTF-8.
QList<quint8> readQuizIds(const QString &documentPath, char key)
{
    QList<quint8> ids;
    // Only a regular file of bounded size inside the course is read.
    const QString folder = QFileInfo(documentPath).absolutePath();
    QByteArray bytes;
    QString error;
    if (!CourseCheck::readInside(QFileInfo(folder).canonicalFilePath(), documentPath, bytes, error))
        return ids;
    QByteArray plain;
    CourseStore::xorBytes(bytes, plain, key);
    QTextCodec *codec = QTextCodec::codecForUtfText(plain, QTextCodec::codecForName("UTF-8"));
    for (QString item : LessonMarkup::splitItems(codec->toUnicode(plain))) {
        if (LessonMarkup::convertItem(item, QStringLiteral("Nunito")) == BubbleKind::Quiz)
            ids.append(LessonMarkup::questionId(item));
    }
    return ids;
}

// Many laptops share one course: each lesson is read once while it stays
// the same file.
QList<quint8> quizIds(const QString &documentPath, char key)
{
    struct Entry
    {
        // No file has size -1, so a new entry always differs and is filled, even for an empty or
        // missing file, whose size is 0.
        qint64 size = -1;
        QDateTime modified;
        char key = 0;
        QList<quint8> ids;
    };
    static QHash<QString, Entry> cache;
    const QFileInfo info(documentPath);
    Entry &entry = cache[documentPath];
    // Size, change time and key together stand for the content; a difference in one of them reads
    // the lesson again. A failed read is kept too, as an empty list, until one of the three
    // changes. readQuizIds() must not touch the cache, because entry refers into it.
    if (entry.size != info.size() || entry.modified != info.lastModified() || entry.key != key)
        entry = {info.size(), info.lastModified(), key, readQuizIds(documentPath, key)};
    return entry.ids;
}

// The stored name finds the rows in the progress tables, the shown one goes into the report. A
// lookup by the shown name would miss the row wherever displayForm() changes it.
struct Learner
{
    QString stored;
    QString shown;
};

// Classes form the outer loop and learners the inner one, so the entries of one learner do not lie
// together: learners A and B with classes 1 and 2 give A1, B1, A2, B2.
void addClasses(Report &report, const QList<Learner> &learners, const TableRows &rows,
                const QString &subject, const QString &part, const QString &modeDir, bool slides,
                char key)
{
    const QStringList classes = CourseStore::readCatalog(modeDir);
    for (const QString &c : classes) {
        QList<quint8> ids;
        // The class name becomes part of a path, so quizzes are looked up only for a plain entry
        // name. Another class is still listed, with no quizzes.
        if (!slides && CourseStore::isPlainEntryName(c))
            ids = quizIds(modeDir + QLatin1Char('/') + c + QLatin1Char('/') + c
                              + QStringLiteral(".txt.et"),
                          key);
        for (const Learner &learner : learners) {
            ClassProgress p;
            p.learner = learner.shown;
            p.subject = subject;
            p.part = part;
            p.className = c;
            p.slides = slides;
            const auto row = rows.constFind(learner.stored);
            // Gives "0" when the learner has no row in the table, when the subject has no table at
            // all, and when the table lacks the column of this class.
            auto value = [&](const QString &suffix) {
                const QString column = API_MySQLite::progressColumn(part, c, suffix);
                return row == rows.cend()
                           ? QStringLiteral("0")
                           : row->value(API_MySQLite::identifierKey(column), QStringLiteral("0"));
            };
            p.status = value(API_MySQLite::suffix(API_MySQLite::Status));
            p.page = value(API_MySQLite::suffix(API_MySQLite::Page));
            if (!slides) {
                p.quiz = value(API_MySQLite::suffix(API_MySQLite::Quiz));
                // As the lesson window counts them: up to the stored id, or all for -1.
                const int q = number(p.quiz);
                p.quizzes = ids.size();
                // With ids 1, 2 and 5 and a stored 2, two of the three count as answered; with a
                // stored -1 all three do.
                for (quint8 id : qAsConst(ids))
                    p.quizzesAnswered += (q == -1 || q >= int(id)) ? 1 : 0;
            } else {
                // Leaves the quiz cell of csv() empty for slides, which tells it apart from a
                // stored 0.
                p.quiz.clear();
            }
            report.classes.append(p);
        }
    }
}

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 becomes
// "'=1,2". An empty value stays an empty cell.
QString csvField(const QString &value)
{
    // Spreadsheets evaluate a cell that starts like a formula.
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    const QString field = !value.isEmpty() && formulaStart.contains(value.at(0))
                              ? QLatin1Char('\'') + value
                              : value;
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// courseRoot must end in a slash, as collect() passes it. When this returns false, error is set,
// but the report may already hold learners and some of the classes.
bool collectFrom(QSqlDatabase &db, const QString &courseRoot, char key, Report &report,
                 QString &error)
{
    QSqlQuery accounts(db);
    if (!accounts.exec(QStringLiteral("SELECT user_name, user_type FROM account ORDER BY user_id"))) {
        error = QStringLiteral("account: ") + accounts.lastError().text();
        return false;
    }
    QList<Learner> learners;
    while (accounts.next()) {
        // A user_type that is NULL or not a number reads as 0, so such an account is listed as a
        // learner.
        if (accounts.value(1).toInt() > 0)
            continue; // administrators
        const QString stored = accounts.value(0).toString();
        learners.append({stored, API_MySQLite::displayForm(stored)});
        report.learners.append(learners.last().shown);
    }

    // Tables are matched to subject folders by key, while the query uses the name the database
    // itself has.
    const QStringList tables = db.tables(QSql::Tables);
    QHash<QString, QString> tableNames; // key -> name as the database spells it
    for (const QString &table : tables)
        tableNames.insert(API_MySQLite::identifierKey(table), table);

    const QString languageRoot = courseRoot + languageOf(courseRoot);
    const QString languageDir = languageRoot + QLatin1Char('/');
    for (const QString &subject : CourseStore::childFolders(languageDir)) {
        TableRows textRows;
        TableRows slideRows;
        const QString textTable = tableNames.value(API_MySQLite::identifierKey(subject));
        const QString slideTable =
            tableNames.value(API_MySQLite::identifierKey(API_MySQLite::slideTable(subject)));
        // A subject without a table is no error: its rows stay empty and its classes are reported
        // with "0". The test stops at the first table that fails, so error keeps that table's
        // message.
        if ((!textTable.isEmpty() && !readTable(db, textTable, textRows, error))
            || (!slideTable.isEmpty() && !readTable(db, slideTable, slideRows, error)))
            return false;
        const QString subjectDir = languageDir + subject;
        for (const QString &part : CourseStore::readCatalog(subjectDir)) {
            if (!CourseStore::isPlainEntryName(part))
                continue;
            // The two modes of a part are added one after the other. text() needs this grouping,
            // as it prints a heading whenever the subject or part changes.
            addClasses(report, learners, textRows, subject, part,
                       CourseStore::modeFolder(languageRoot, subject, part, CourseStore::textModeDir()),
                       false, key);
            addClasses(report, learners, slideRows, subject, part,
                       CourseStore::modeFolder(languageRoot, subject, part, CourseStore::slideModeDir()),
                       true, key);
        }
    }
    return true;
}

} // namespace

// Every number but 0 counts as finished; text that is not a number reads as 0 and does not.
bool ClassProgress::finished() const
{
    return number(status) != 0;
}

// A finished class is also started, even with page 0. Code that subtracts finished from started
// depends on this.
bool ClassProgress::started() const
{
    return finished() || number(page) > 0 || (!slides && number(quiz) > 0);
}

// Use the report only when this returns true; after a failure it may be incomplete.
bool collect(const QString &databasePath, const QString &courseRoot, char key, Report &report,
             QString &error)
{
    report = Report();
    if (!QFileInfo(databasePath).isFile()) {
        error = databasePath + QStringLiteral(": no such database");
        return false;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(databasePath);
        // Read-only, and waiting out a moment's write lock of the running program.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            error = databasePath + QStringLiteral(": ") + db.lastError().text();
        else
            ok = collectFrom(db, QDir(courseRoot).absolutePath() + QLatin1Char('/'), key, report,
                             error);
        // Errors from collectFrom() name only the table. The path is put in front unless it is
        // there already, so that the message tells which of several databases failed.
        if (!ok && !error.startsWith(databasePath))
            error = databasePath + QStringLiteral(": ") + error;
        db.close();
    }
    // Qt wants the QSqlDatabase and QSqlQuery objects of a connection gone before it is removed.
    // That is why db lives in the inner block and the queries inside the functions called from it.
    QSqlDatabase::removeDatabase(kConnection);
    return ok;
}

QString text(const Report &report)
{
    QString out;
    QTextStream stream(&out);
    if (report.learners.isEmpty())
        stream << "no learners\n";
    for (const QString &learner : report.learners) {
        stream << learner << '\n';
        QString subject;
        QString part;
        // Classes come grouped by subject and part, bubble mode before slides.
        for (int i = 0; i < report.classes.size();) {
            const ClassProgress &first = report.classes.at(i);
            if (first.learner != learner) {
                ++i;
                continue;
            }
            // The heading is printed once per part, above the lines of both modes.
            if (first.subject != subject || first.part != part) {
                subject = first.subject;
                part = first.part;
                stream << "  " << subject << " / " << CourseStore::displayName(part) << '\n';
            }
            int listed = 0;
            int finished = 0;
            int started = 0;
            int quizzes = 0;
            int answered = 0;
            int j = i;
            // The run passes over entries of other learners and ends only where subject, part or
            // mode changes. In A1, B1, A2, B2 the run for B starts at B1, skips A2 and lists 2
            // classes. Ending it at A2 would print a line for each class.
            for (; j < report.classes.size(); ++j) {
                const ClassProgress &p = report.classes.at(j);
                if (p.subject != first.subject || p.part != first.part || p.slides != first.slides)
                    break;
                if (p.learner != learner)
                    continue;
                ++listed;
                finished += p.finished() ? 1 : 0;
                // Finished classes are included here: 3 finished and 2 merely begun print as "5
                // started".
                started += p.started() ? 1 : 0;
                quizzes += p.quizzes;
                answered += p.quizzesAnswered;
            }
            stream << "    " << (first.slides ? "slides" : "bubble") << ": " << finished << " of "
                   << listed << " classes finished, " << started << " started";
            if (!first.slides)
                stream << ", " << answered << " of " << quizzes << " quizzes answered";
            stream << '\n';
            // Continues behind the run. Entry i always matches itself, so j is at least i + 1 and
            // the outer loop moves on.
            i = j;
        }
    }
    stream.flush();
    return out;
}

// Writes a row per laptop, learner, class and mode.
QString csv(const QList<Laptop> &laptops)
{
    QString out = QStringLiteral("laptop,learner,subject,part,mode,class,status,page,quiz\n");
    for (const Laptop &laptop : laptops) {
        for (const QString &learner : laptop.report.learners) {
            for (const ClassProgress &p : laptop.report.classes) {
                if (p.learner != learner)
                    continue;
                // The cells must keep the order of the nine names in the header. Status, page and
                // quiz go out as the stored text, not as number() would read them.
                const QStringList fields{laptop.name,
                                         p.learner,
                                         CourseStore::displayName(p.subject),
                                         CourseStore::displayName(p.part),
                                         p.slides ? QStringLiteral("slides")
                                                  : QStringLiteral("bubble"),
                                         CourseStore::displayName(p.className),
                                         p.status,
                                         p.page,
                                         p.quiz};
                QStringList cells;
                for (const QString &field : fields)
                    cells.append(csvField(field));
                out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
            }
        }
    }
    return out;
}

// The last part of the path, also when it ends in a slash: /data/room1/ gives "room1". A file
// loses its .db ending in either case, so Anna.DB gives "Anna"; a folder keeps it, and so does a
// file named just ".db", which would have no name left.
QString laptopName(const QString &sourcePath)
{
    const QFileInfo info(QDir::cleanPath(QDir(sourcePath).absolutePath()));
    QString name = info.fileName();
    if (!info.isDir() && name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) && name.size() > 3)
        name.chop(3);
    return name;
}

// Adds one class in one mode. A class present in both modes is counted once for each when both
// entries are added.
void Totals::add(const ClassProgress &p)
{
    ++listed;
    finished += p.finished() ? 1 : 0;
    started += p.started() ? 1 : 0;
    quizzes += p.quizzes;
    answered += p.quizzesAnswered;
}

// A single laptop is printed without its name or a summary. Otherwise each laptop gets its name
// and its indented text, and a closing list has one line per learner and laptop. With no laptops
// at all only that list appears, saying "no learners".
QString text(const QList<Laptop> &laptops)
{
    if (laptops.size() == 1)
        return text(laptops.first().report);
    QString out;
    struct Line
    {
        QString learner;
        QString laptop;
        Totals totals;
    };
    QList<Line> lines;
    for (const Laptop &laptop : laptops) {
        out += laptop.name + QLatin1Char('\n');
        // The text of a laptop ends in a newline; skipping empty parts drops the piece after it,
        // which would otherwise print as a line of two spaces.
        const QStringList body = text(laptop.report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : body)
            out += QStringLiteral("  ") + line + QLatin1Char('\n');
        for (const QString &learner : laptop.report.learners) {
            Line line{learner, laptop.name, {}};
            for (const ClassProgress &p : laptop.report.classes) {
                if (p.learner == learner)
                    line.totals.add(p);
            }
            lines.append(line);
        }
    }
    // Sorting by learner first brings the same name on several laptops together; the laptop name
    // then decides, by plain character comparison.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        const int byName = QString::localeAwareCompare(a.learner, b.learner);
        return byName != 0 ? byName < 0 : a.laptop < b.laptop;
    });
    out += QStringLiteral("all laptops\n");
    if (lines.isEmpty())
        out += QStringLiteral("  no learners\n");
    for (const Line &line : qAsConst(lines)) {
        const Totals &t = line.totals;
        out += QStringLiteral("  %1 (%2): %3 of %4 classes finished, %5 started, %6 of %7 quizzes "
                              "answered\n")
                   .arg(line.learner, line.laptop)
                   .arg(t.finished)
                   .arg(t.listed)
                   .arg(t.started)
                   .arg(t.answered)
                   .arg(t.quizzes);
    }
    return out;
}

} // namespace ProgressReport
