// Processor time of a bubble lesson in a private data root: opening a class
// and revealing ten items, and one reveal once the stream holds 10, 100 and
// 1000 items. Run it under a 1920 x 1080 X server for the real sizes:
//   scripts/with-xvfb.sh 1920x1080 build/bench/lesson/bench_lesson [runs]
#include "accounts/API_MySQLite.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/Settings.h"
#include "bubble/API_MyListWidget.h"
#include "bubble/Learning_BubbleMode.h"
#include "course/CourseStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>

namespace
{

const QString kSubject = QStringLiteral("python");
const QString kPart = QStringLiteral("0-Part");
const QString kClass = QStringLiteral("Lesson");
const QString kLearner = QStringLiteral("kim");
// The longest case opens at item 999 and reveals nine more, up to item 1008, so indices 0 to 1009
// leave one to spare.
constexpr int kItems = 1010;

// Installed by main as the Qt message handler. A qFatal text still passes the test and is printed
// here, after which Qt aborts the program.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// Processor time of the whole process (user + system), in milliseconds.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds are scaled up and microseconds down to the same unit: 1 s and 250000 us give 1000 +
    // 250 = 1250 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Works on its own copy, so the caller's order survives the sort. An even count gives the upper of
// the two middle values (index 2 of 4), and no values give 0.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

void writeFile(const QString &path, const QByteArray &content)
{
    // QFile creates a missing file but not the folders above it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// One class of text items of a few lines each, like an ordinary lesson.
void writeCourse()
{
    // The language folder is appended to the course root without a separator, and "en" has to
    // agree with the language main selects.
    const QString text = CourseStore::modeFolder(Settings::courseRoot() + QStringLiteral("en"),
                                                 kSubject, kPart, CourseStore::textModeDir()) +
                         QLatin1Char('/');
    writeFile(Settings::courseRoot() + QStringLiteral("en/") + kSubject +
                  QStringLiteral("/catalog.txt"),
              kPart.toUtf8() + '\n');
    writeFile(text + QStringLiteral("catalog.txt"), kClass.toUtf8() + '\n');
    QStringList items;
    // Each item opens with its own "<*text" line. The closing marks come from the join below, 1009
    // of them between the items, plus one appended after the last.
    for (int i = 0; i < kItems; ++i)
        items << QStringLiteral("<*text\r\nItem %1: a variable holds a value; print() shows it "
                                "on the screen, one line after another.")
                     .arg(i);
    const QString document =
        items.join(QStringLiteral("\r\n*>\r\n")) + QStringLiteral("\r\n*>\r\n");
    QByteArray enciphered;
    API_MyAPI::XorEncryAndDecry(document.toUtf8(), enciphered, Settings::documentKey());
    writeFile(text + kClass + QLatin1Char('/') + kClass + QStringLiteral(".txt.et"), enciphered);
}

// The account table has to exist before the user is registered. The same name goes into the shared
// user name and into the records storePage updates.
void registerLearner()
{
    API_MySQLite lite;
    if (!lite.OpenDB() || !lite.CreatAccountTable())
        qFatal("no database");
    lite.CreateSubjectTable();
    lite.RegisterUser(kLearner, QStringLiteral("secret"), QStringLiteral("q"), QStringLiteral("a"));
    API_MyDataPool::user_name_G = kLearner;
}

// The page is a zero-based item index: 0 stands for the first item and 9 for the tenth.
void storePage(int page)
{
    API_MySQLite lite;
    lite.UpdateRecord(
        kSubject, kLearner,
        API_MySQLite::progressField(kPart, kClass, API_MySQLite::suffix(API_MySQLite::Page)),
        QString::number(page));
}

// Lets queued work (layout, painting) run until nothing is left.
void drain()
{
    // Handling one batch can queue another, hence several passes. The fixed count also ends when a
    // timer keeps firing.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Both figures are in milliseconds.
struct Opening {
    double cpu = 0;
    double wall = 0;
};

// Opens the class at its first item and reveals ten more.
Opening openAndReveal()
{
    // Each run starts from the first item again, and the database write stays outside the measured
    // time.
    storePage(0);
    Opening result;
    const double cpu0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    auto *window = new BubbleMode(kSubject, kPart, kClass);
    window->show();
    drain();
    // The ten calls follow each other without a drain, so the work they queue is settled together
    // afterwards; revealAt measures one at a time instead.
    for (int i = 0; i < 10; ++i)
        window->on_btn_next_clicked();
    drain();
    result.cpu = cpuMs() - cpu0;
    result.wall = wall.nsecsElapsed() / 1e6;
    // Both clocks have been read by now, so tearing the window down is not counted.
    delete window;
    drain();
    return result;
}

struct Reveal {
    int rows = 0;
    QVector<double> reveals; // one "Next" each
    double olderBatch = 0;   // ten older items at the top
};

// Opens the class on item `rows` - 1, loads every older item by scrolling to
// the top, then reveals a few items at the bottom.
Reveal revealAt(int rows, int reveals)
{
    storePage(rows - 1);
    auto *window = new BubbleMode(kSubject, kPart, kClass);
    window->show();
    drain();
    // The lookup goes by class and object name, and both must match what BubbleMode gives its
    // list.
    auto *list = window->findChild<API_MyListWidget *>(QStringLiteral("bubbleList"));
    QScrollBar *bar = list->verticalScrollBar();
    QVector<double> batches;
    while (window->olderIndex() >= 0) {
        const int before = window->olderIndex();
        const double cpu0 = cpuMs();
        // A scroll bar signals only a change of value. If it already stands at the minimum,
        // stepping to minimum + 1 first makes the return a real change.
        bar->setValue(bar->minimum() + 1);
        bar->setValue(bar->minimum());
        drain();
        batches.append(cpuMs() - cpu0);
        // Without progress the loop would never end, so the program stops here.
        if (window->olderIndex() == before)
            qFatal("older items did not load");
        // Going back to the bottom happens after the sample is taken and gives the next pass a
        // real scroll to the top.
        bar->setValue(bar->maximum());
        drain();
    }
    Reveal result;
    // Counted before the reveals, so it is the stream's length when they begin.
    result.rows = list->count();
    for (int i = 0; i < reveals; ++i) {
        const double cpu0 = cpuMs();
        window->on_btn_next_clicked();
        drain();
        result.reveals.append(cpuMs() - cpu0);
    }
    // Only the last five batches count, loaded when the stream was longest: of 8 batches mid(3)
    // keeps indices 3 to 7. With no batch the median is 0.
    result.olderBatch = median(batches.mid(qMax(0, batches.size() - 5)));
    delete window;
    drain();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // Removed with everything in it when main returns.
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("no temporary directory");
    // Both variables are set before QApplication exists and before a Settings path is asked for,
    // so that nothing is resolved against the real home.
    qputenv("VERODESK_DATA_ROOT", dir.path().toUtf8());
    qputenv("HOME", dir.path().toUtf8());
    QApplication app(argc, argv);
    // Text that is no number converts to 0 and is raised to 1; without an argument there are five
    // runs.
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    qInstallMessageHandler(quiet);

    API_MyDataPool::language_G = QStringLiteral("en");
    // SQLite creates a database file but not its folder, so this comes before registerLearner.
    QDir().mkpath(Settings::sqliteDir());
    QDir().mkpath(Settings::tempDir());
    writeCourse();
    registerLearner();

    QTextStream out(stdout);
    const QSize screen = API_MyDataPool().screenRect().size();
    out << "screen " << screen.width() << " x " << screen.height() << ", " << kItems
        << " text items, median of " << runs << " runs\n";

    QVector<double> cpu;
    QVector<double> wall;
    for (int i = 0; i < runs; ++i) {
        const Opening opening = openAndReveal();
        cpu.append(opening.cpu);
        wall.append(opening.wall);
    }
    out << "open + 10 reveals: processor " << median(cpu) << " ms, wall " << median(wall)
        << " ms (processor " << *std::min_element(cpu.begin(), cpu.end()) << " - "
        << *std::max_element(cpu.begin(), cpu.end()) << ")\n";
    out.flush();

    for (const int rows : {10, 100, 1000}) {
        QVector<double> reveal;
        QVector<double> older;
        int shown = 0;
        // Half the runs, at least one: 5 runs give 2 rounds here and 2 x 9 = 18 reveal samples.
        for (int i = 0; i < qMax(1, runs / 2); ++i) {
            // The class holds ten items past the 1000th.
            const Reveal r = revealAt(rows, 9);
            // Single reveals of all rounds are pooled, while the older batches enter as one median
            // per round.
            reveal += r.reveals;
            older.append(r.olderBatch);
            shown = r.rows;
        }
        out << "stream of " << shown << " items: one reveal " << median(reveal)
            << " ms processor (median of " << reveal.size() << ")";
        if (rows > 10)
            out << ", ten older items at the top " << median(older) << " ms";
        out << "\n";
        out.flush();
    }
    return 0;
}
