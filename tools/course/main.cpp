// verodesk-course: tools for course makers.
//   verodesk-course encipher FILE [--force]    FILE -> FILE.et
//   verodesk-course decipher FILE.et [--force] FILE.et -> FILE
//   verodesk-course sample DIR [--force]       a complete sample data root
// Exit codes: 0 done, 1 failed, 2 wrong use, 3 would overwrite (use --force).

#include "SampleCourse.h"

#include "app/Settings.h"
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

enum Exit { Done = 0, Failed = 1, Usage = 2, Exists = 3 };

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage: verodesk-course encipher FILE [--force]\n"
             "       verodesk-course decipher FILE.et [--force]\n"
             "       verodesk-course sample DIR [--force]\n";
    err().flush();
    return Usage;
}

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
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return fail(target + QStringLiteral(": ") + file.errorString());
    QTextStream(stdout) << target << '\n';
    return Done;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.size() != 2)
        return usage();
    const QString command = args.at(0);
    const QString path = args.at(1);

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
