/*
 * Sets up a throwaway environment for a test program and offers helpers for files, child processes
 * and random seeds. One temporary directory, held in a global, carries the data root, the home and
 * the runtime folder, and environment variables point at them. prepareEnvironment() has to run
 * first, since dataRoot() and homeDir() dereference that global; the other helpers do not depend
 * on it.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

namespace {
// Removed with everything in it when the test program ends.
std::unique_ptr<QTemporaryDir> g_dir;
} // namespace

void prepareEnvironment()
{
    g_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/verodesk-test-XXXXXX"));
    if (!g_dir->isValid())
        qFatal("cannot create a temporary directory");
    const QString root = dataRoot();
    for (const char *sub : {"course/en", "course/.temp", "sqlite", "update", "novice_tutorial"})
        QDir().mkpath(root + QLatin1String(sub));
    QDir().mkpath(homeDir());
    qputenv("VERODESK_DATA_ROOT", root.toUtf8());
    qputenv("HOME", homeDir().toUtf8());
    // Caches follow HOME too.
    qunsetenv("XDG_CACHE_HOME");
    qputenv("XDG_RUNTIME_DIR", (g_dir->path() + QStringLiteral("/runtime")).toUtf8());
    QDir().mkpath(g_dir->path() + QStringLiteral("/runtime"));
    // The XDG specification wants the runtime directory accessible to its owner alone.
    QFile::setPermissions(g_dir->path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A platform chosen by the caller wins; otherwise no display is needed. QApplication reads
    // this when constructed, so it must be set earlier.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString dataRoot() { return g_dir->path() + QStringLiteral("/data/"); }
QString homeDir() { return g_dir->path() + QStringLiteral("/home/pupil"); }

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // Failure to start, a timeout and a crash all end here with code -1 and empty texts; after a
    // timeout, QProcess's destructor kills the child.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void seedReplayably(QRandomGenerator &generator)
{
    bool fixed = false;
    // Read unsigned: half of the printed seeds are past the range of an int.
    quint32 seed = qgetenv("VERODESK_KILL_SEED").toUInt(&fixed);
    // An unset or non-numeric variable leaves fixed false, so a fresh seed is drawn.
    if (!fixed)
        seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u (VERODESK_KILL_SEED=%u replays them)", seed, seed);
    generator.seed(seed);
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keeps the part below the source folder: copying "/a" to "/b" turns "/a/x/y.txt" into
        // "/b/x/y.txt". Both arguments must agree on having a trailing slash or not.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !writeFile(target, readAll(path)))
            return false;
    }
    return true;
}

} // namespace TestSupport
