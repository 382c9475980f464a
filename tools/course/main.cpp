// verodesk-course: tools for course makers and teachers; see usage().
// Exit codes: 0 done, 1 failed (check: errors found), 2 wrong use (check:
// the root cannot be read), 3 would overwrite (use --force).

#include "SampleCourse.h"

#include "accounts/ProgressReport.h"
#include "app/Settings.h"
#include "course/CourseBuild.h"
#include "course/CourseCheck.h"
#include "course/CourseStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Left unscoped so that the values convert to the int that main() returns.
enum Exit { Done = 0, Failed = 1, Usage = 2, Exists = 3 };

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

// Feeds the usage and help texts alone, in this order. main() picks the command by its own
// comparisons, so a new command needs an entry here and a branch there.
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
    {"report", "report DATA_ROOT [--csv]",
     "Prints, per learner (administrators left out), subject and part, the classes\n"
     "finished of the classes listed and the classes started in each mode, and the\n"
     "quizzes answered. Opens the learner database read-only; it can run while the\n"
     "program runs. --csv prints one row per learner and class:\n"
     "learner,subject,part,mode,class,status,page,quiz\n"},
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": ") + in.errorString());
    const QByteArray plain = in.readAll();
    QByteArray out;
    CourseStore::xorBytes(plain, out, Settings::documentKey());
    // The target is replaced on commit() and not before, so a failed write keeps the old file even
    // with --force.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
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

// Must run before anything in the process reads the settings, or the data root set here comes too
// late. main() therefore gets here without calling Settings first.
int report(const QString &dataRoot, bool asCsv)
{
    // Every path under the data root comes from the settings, which read it once.
    qputenv("VERODESK_DATA_ROOT", QFile::encodeName(QDir(dataRoot).absolutePath()));
    ProgressReport::Report result;
    QString error;
    if (!ProgressReport::collect(Settings::databasePath(), Settings::courseRoot(),
                                 Settings::documentKey(), result, error))
        return fail(error);
    QTextStream(stdout) << (asCsv ? ProgressReport::csv(result) : ProgressReport::text(result));
    return Done;
}

} // namespace

// Takes the options out first, then chooses by command name and argument count. Each command that
// runs creates its own application object, because sample needs the GUI kind and Qt allows one
// instance at a time.
int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // removeAll() finds an option at any position and tolerates repeats, so "--force build a b"
    // leaves build, a, b. The counts checked below cover just the command and its paths.
    const bool wantsHelp = args.removeAll(QStringLiteral("--help")) > 0;
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    const bool asCsv = args.removeAll(QStringLiteral("--csv")) > 0;
    // Comes before the argument checks, so help works without the paths. With no command left,
    // value(0) gives an empty string and the full list is printed.
    if (wantsHelp)
        return help(args.value(0));
    if (args.isEmpty())
        return usage();
    const QString command = args.at(0);
    if (asCsv && command != QLatin1String("report"))
        return usage();

    // Handled ahead of the others because it takes two paths, three arguments in all; the
    // remaining commands take one path.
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
    if (command == QLatin1String("report")) {
        QCoreApplication app(argc, argv);
        return report(path, asCsv);
    }
    if (command == QLatin1String("encipher")) {
        QCoreApplication app(argc, argv);
        return convert(path, path + QStringLiteral(".et"), force);
    }
    if (command == QLatin1String("decipher")) {
        QCoreApplication app(argc, argv);
        // A file named just .et is refused as well: dir/.et would leave dir/ with no file name.
        if (!path.endsWith(QLatin1String(".et")) || QFileInfo(path).fileName() == ".et")
            return fail(path + QStringLiteral(": the name must end in .et"), Usage);
        // Drops the three characters of the suffix, so a.txt.et becomes a.txt.
        return convert(path, path.left(path.size() - 3), force);
    }
    if (command == QLatin1String("sample")) {
        // Drawing needs fonts, not a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt picks the platform plugin while this object is constructed, so the variable has to be
        // set before it. A value already in the environment wins.
        QGuiApplication app(argc, argv);
        // Looks for the course/en folder alone, so a directory that holds other things is accepted
        // without --force.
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
    // Reached by an unknown command followed by one argument; other counts were turned away above.
    return usage();
}
