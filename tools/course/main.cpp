// verodesk-course: tools for course makers and teachers; see usage().
// Exit codes: 0 done, 1 failed (check: errors found), 2 wrong use (check:
// the root cannot be read), 3 would overwrite (use --force), 4 a home screen
// runs on the data root (install).

#include "SampleCourse.h"

#include "accounts/ProgressPage.h"
#include "accounts/ProgressReport.h"
#include "app/Settings.h"
#include "course/CourseBuild.h"
#include "course/CourseCheck.h"
#include "course/CourseInstall.h"
#include "course/CourseStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {

enum Exit { Done = 0, Failed = 1, Usage = 2, Exists = 3, Busy = 4 };

// One buffered stream shared by all messages. Text stays in the buffer until a flush, so the
// functions that write here flush when they are done.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

struct Command {
    const char *name;
    const char *synopsis;
    const char *help;
};

const Command kCommands[] = {
    {"encipher", "encipher FILE [--force]", "Writes FILE.et, FILE enciphered with the document key.\n"},
    {"decipher", "decipher FILE.et [--force]", "Writes FILE, FILE.et deciphered.\n"},
    {"sample", "sample DIR [--force]", "Writes a complete sample data root into DIR.\n"},
    {"check", "check ROOT",
     "Reads the course tree of the data root ROOT (or of the course folder ROOT) as the\n"
     "program reads it and prints every problem as \"PATH: problem\", errors first, then\n"
     "\"N errors, M warnings\". Exit status 0 without errors, 1 with errors, 2 when ROOT\n"
     "cannot be read.\n"},
    {"build", "build SOURCE DEST [--force]",
     "Checks SOURCE, a tree laid out like the course tree (or a data root) with plain\n"
     "lesson documents, slides and introduction pictures, and writes the tree the program\n"
     "reads into DEST: those files enciphered, everything else copied. With errors it\n"
     "writes nothing and exits 1; an existing DEST is kept (exit 3). --force builds\n"
     "despite errors and replaces DEST. DEST appears whole or not at all.\n"},
    {"report", "report SOURCE... [--course ROOT] [--csv | --html FILE]",
     "Prints, per learner (administrators left out), subject and part, the classes\n"
     "finished of the classes listed and the classes started in each mode, and the\n"
     "quizzes answered. A SOURCE is a data root or a learner database file copied off a\n"
     "laptop; database files need --course ROOT, the course they share (a data root or a\n"
     "course folder), which also replaces the data roots' own. With several sources each\n"
     "is shown under its name and one line per learner across them follows. Databases\n"
     "are opened read-only (it can run while the program runs); one that cannot be read\n"
     "is named on stderr, the rest is reported, and the exit status is 1.\n"
     "--csv prints one row per laptop, learner and class:\n"
     "laptop,learner,subject,part,mode,class,status,page,quiz\n"
     "(a cell beginning with =, +, -, @, a tab or a carriage return gets a leading ').\n"
     "--html FILE writes one self-contained page with a bar per learner and subject.\n"},
    {"install", "install PACK DATA_ROOT | install --rollback DATA_ROOT",
     "Puts the course tree PACK (a build output, or a .tar of one) in place of\n"
     "DATA_ROOT/course/: checks it as check does and refuses it with errors, copies it\n"
     "beside the live tree, syncs it, then swaps it in by renames, keeping the previous\n"
     "tree as DATA_ROOT/course.previous/. A kill at any moment leaves the old or the new\n"
     "tree whole. Refused (exit 4) while a home screen runs on DATA_ROOT. --rollback\n"
     "swaps the previous tree back. The learner database is not touched.\n"},
};

// The first line carries the usage label and the later ones seven spaces, the same width, so the
// synopses line up.
void printUsage(QTextStream &out)
{
    bool first = true;
    for (const Command &c : kCommands) {
        out << (first ? "usage: " : "       ") << "verodesk-course " << c.synopsis << '\n';
        first = false;
    }
    out << "       verodesk-course COMMAND --help\n";
    out.flush();
}

int usage()
{
    printUsage(err());
    return Usage;
}

// An empty or unknown command falls through to the full list and still counts as success, since
// help was asked for.
int help(const QString &command)
{
    QTextStream out(stdout);
    for (const Command &c : kCommands) {
        if (command == QLatin1String(c.name)) {
            out << "usage: verodesk-course " << c.synopsis << "\n\n" << c.help;
            return Done;
        }
    }
    printUsage(out);
    return Done;
}

// Hands the code back so that a caller can report and leave in one statement.
int fail(const QString &message, int code = Failed)
{
    err() << "verodesk-course: " << message << '\n';
    err().flush();
    return code;
}

// The same exclusive-or enciphers and deciphers.
int convert(const QString &source, const QString &target, bool force)
{
    if (!QFileInfo(source).isFile())
        return fail(source + QStringLiteral(": no such file"));
    if (QFileInfo::exists(target) && !force)
        return fail(target + QStringLiteral(": already exists (use --force to overwrite)"), Exists);
    if (QFileInfo(source).size() > CourseCheck::kFileSizeLimit)
        return fail(source + QStringLiteral(": larger than %1 MiB")
                                 .arg(CourseCheck::kFileSizeLimit / (1024 * 1024)));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": ") + in.errorString());
    const QByteArray plain = in.read(CourseCheck::kFileSizeLimit);
    QByteArray out;
    CourseStore::xorBytes(plain, out, Settings::documentKey());
    struct stat st;
    const mode_t mode = ::fstat(in.handle(), &st) == 0 ? st.st_mode & 0777 : mode_t(0600);
    QSaveFile file(target);
    // The copy is readable by no more users than the original.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), mode) != 0
        || file.write(out) != out.size() || !file.commit())
        return fail(target + QStringLiteral(": ") + file.errorString());
    QTextStream(stdout) << target << '\n';
    return Done;
}

int check(const QString &root)
{
    const CourseCheck::Result result =
        CourseCheck::check(root, CourseCheck::Layout::Installed, Settings::documentKey());
    // An unreadable root gets status 2, which lets scripts tell it from a tree that was read and
    // has errors, status 1.
    if (!result.readable)
        return fail(root + QStringLiteral(": cannot be read"), Usage);
    QTextStream(stdout) << result.lines().join(QLatin1Char('\n')) << '\n';
    return result.errors() > 0 ? Failed : Done;
}

int build(const QString &source, const QString &dest, bool force)
{
    CourseBuild::Options options;
    options.key = Settings::documentKey();
    options.force = force;
    CourseCheck::Result report;
    QString error;
    const CourseBuild::Outcome outcome = CourseBuild::build(source, dest, options, report, error);
    // Problems go to the error stream whatever the outcome, warnings of a successful build
    // included. Standard output is left with nothing but the destination path.
    if (report.readable && !report.problems.isEmpty()) {
        err() << report.lines().join(QLatin1Char('\n')) << '\n';
        err().flush();
    }
    switch (outcome) {
    case CourseBuild::Outcome::Built:
        // A message that comes with a finished build is shown as a notice; the code from fail() is
        // dropped and the status stays 0.
        if (!error.isEmpty())
            fail(error);
        QTextStream(stdout) << QFileInfo(dest).absoluteFilePath() << '\n';
        return Done;
    case CourseBuild::Outcome::Refused:
        return fail(source + QStringLiteral(": has errors, nothing written (use --force to build "
                                            "anyway)"));
    case CourseBuild::Outcome::Exists:
        return fail(dest + QStringLiteral(": already exists (use --force to replace it)"), Exists);
    // Leaves the switch for the return at the end, where error holds the reason.
    case CourseBuild::Outcome::Failed:
        break;
    }
    return fail(error);
}

int report(const QStringList &sources, const QString &course, bool asCsv, const QString &htmlFile)
{
    const QString sharedCourse = course.isEmpty() ? QString() : CourseCheck::courseFolder(course);
    if (!course.isEmpty() && sharedCourse.isEmpty())
        return fail(course + QStringLiteral(": cannot be read"), Usage);
    QList<ProgressReport::Laptop> laptops;
    QList<ProgressPage::Unread> unread;
    QStringList names;
    for (const QString &source : sources) {
        ProgressReport::Laptop laptop;
        laptop.name = ProgressReport::laptopName(source);
        // Two sources of the same name are told apart by their paths.
        if (names.contains(laptop.name) || sources.count(source) > 1)
            laptop.name = source;
        names.append(laptop.name);
        const bool isRoot = QFileInfo(source).isDir();
        const QString database = isRoot ? Settings::databasePathOf(source) : source;
        const QString courseRoot = !sharedCourse.isEmpty() ? sharedCourse
                                   : isRoot                ? Settings::courseRootOf(source)
                                                           : QString();
        QString error;
        if (courseRoot.isEmpty())
            error = source + QStringLiteral(": a database file needs --course ROOT");
        else if (ProgressReport::collect(database, courseRoot, Settings::documentKey(),
                                         laptop.report, error)) {
            laptops.append(laptop);
            continue;
        }
        err() << "verodesk-course: " << error << '\n';
        unread.append({laptop.name, error});
    }
    err().flush();
    if (!htmlFile.isEmpty()) {
        QSaveFile file(htmlFile);
        const QByteArray page = ProgressPage::html(laptops, unread).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit())
            return fail(htmlFile + QStringLiteral(": ") + file.errorString());
        QTextStream(stdout) << QFileInfo(htmlFile).absoluteFilePath() << '\n';
    } else {
        QTextStream out(stdout);
        out.setCodec("UTF-8");
        out << (asCsv ? ProgressReport::csv(laptops) : ProgressReport::text(laptops));
    }
    return unread.isEmpty() ? Done : Failed;
}

int install(const QString &pack, const QString &dataRoot)
{
    CourseCheck::Result report;
    QString error;
    const CourseInstall::Outcome outcome =
        CourseInstall::install(pack, dataRoot, Settings::documentKey(), report, error);
    if (report.readable && report.errors() > 0) {
        err() << report.lines().join(QLatin1Char('\n')) << '\n';
        err().flush();
    }
    switch (outcome) {
    case CourseInstall::Outcome::Done:
        QTextStream(stdout) << QDir(dataRoot).absoluteFilePath(QStringLiteral("course")) << '\n';
        return Done;
    case CourseInstall::Outcome::Refused:
        return fail(pack + QStringLiteral(": has errors, nothing installed"));
    case CourseInstall::Outcome::Busy:
        return fail(error, Busy);
    case CourseInstall::Outcome::Failed:
        break;
    }
    return fail(error);
}

int rollback(const QString &dataRoot)
{
    QString error;
    switch (CourseInstall::rollback(dataRoot, error)) {
    case CourseInstall::Outcome::Done:
        QTextStream(stdout) << QDir(dataRoot).absoluteFilePath(QStringLiteral("course")) << '\n';
        return Done;
    case CourseInstall::Outcome::Busy:
        return fail(error, Busy);
    default:
        return fail(error);
    }
}

// Takes "--name VALUE" out of args; false when the value is missing.
bool takeOption(QStringList &args, const QString &name, QString &value)
{
    const int i = args.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= args.size())
        return false;
    value = args.at(i + 1);
    args.erase(args.begin() + i, args.begin() + i + 2);
    return args.indexOf(name) < 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool wantsHelp = args.removeAll(QStringLiteral("--help")) > 0;
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    const bool asCsv = args.removeAll(QStringLiteral("--csv")) > 0;
    const bool toRollback = args.removeAll(QStringLiteral("--rollback")) > 0;
    QString course;
    QString htmlFile;
    if (!takeOption(args, QStringLiteral("--course"), course)
        || !takeOption(args, QStringLiteral("--html"), htmlFile))
        return usage();
    if (wantsHelp)
        return help(args.value(0));
    if (args.isEmpty())
        return usage();
    const QString command = args.at(0);
    const bool isReport = command == QLatin1String("report");
    if ((asCsv || !course.isEmpty() || !htmlFile.isEmpty()) && !isReport)
        return usage();
    if (toRollback && command != QLatin1String("install"))
        return usage();

    if (isReport) {
        if (args.size() < 2 || (asCsv && !htmlFile.isEmpty()))
            return usage();
        QCoreApplication app(argc, argv);
        return report(args.mid(1), course, asCsv, htmlFile);
    }
    if (command == QLatin1String("install")) {
        if (args.size() != (toRollback ? 2 : 3))
            return usage();
        QCoreApplication app(argc, argv);
        return toRollback ? rollback(args.at(1)) : install(args.at(1), args.at(2));
    }

    if (command == QLatin1String("build")) {
        if (args.size() != 3)
            return usage();
        QCoreApplication app(argc, argv);
        return build(args.at(1), args.at(2), force);
    }
    if (args.size() != 2)
        return usage();
    const QString path = args.at(1);

    if (command == QLatin1String("check")) {
        QCoreApplication app(argc, argv);
        return check(path);
    }
    if (command == QLatin1String("encipher")) {
        QCoreApplication app(argc, argv);
        return convert(path, path + QStringLiteral(".et"), force);
    }
    if (command == QLatin1String("decipher")) {
        QCoreApplication app(argc, argv);
        if (!path.endsWith(QLatin1String(".et")) || QFileInfo(path).fileName() == ".et")
            return fail(path + QStringLiteral(": the name must end in .et"), Usage);
        return convert(path, path.left(path.size() - 3), force);
    }
    if (command == QLatin1String("sample")) {
        // Drawing needs fonts, not a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        if (QFileInfo::exists(path + QStringLiteral("/course/en")) && !force)
            return fail(path + QStringLiteral("/course/en: already exists (use --force to "
                                              "overwrite)"),
                        Exists);
        QString error;
        if (!SampleCourse::write(path, Settings::documentKey(), &error))
            return fail(error);
        QTextStream(stdout) << QDir(path).absolutePath() << '\n';
        return Done;
    }
    return usage();
}
