// Draws every picture of the program's resource collections and writes them,
// together with the three .qrc files, into the given resources directory.
#include "Painter.h"
#include "UnfilteredPng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// The picture's path is relative to root and may hold subfolders, so these are made before the
// write. The return value is the only sign of failure; main then stops.
bool savePicture(const QString &root, const pics::Picture &pic)
{
    const QString file = root + QLatin1Char('/') + pic.path;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // JPEG stores no alpha channel, so the image goes to RGB32 first; 92 is the quality on a scale
    // to 100.
    if (pic.jpeg)
        return pic.image.convertToFormat(QImage::Format_RGB32).save(file, "JPEG", 92);
    return pics::writeUnfilteredPng(pic.image, file);
}

bool writeQrc(const QString &root, const QString &collection, QStringList paths)
{
    // The list was passed by value, so sorting leaves the caller's copy alone and makes the file
    // independent of the order of drawing.
    std::sort(paths.begin(), paths.end());
    QFile f(root + QLatin1Char('/') + collection + QStringLiteral(".qrc"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << "<RCC>\n    <qresource prefix=\"/\">\n";
    for (const QString &p : paths)
        out << "        <file>" << p << "</file>\n";
    out << "    </qresource>\n</RCC>\n";
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    // QGuiApplication loads its platform plugin while it is constructed, so the variable must be
    // set before that. Offscreen needs no display; a value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: verodesk-pictures <resources-dir>\n");
        return 2;
    }
    const QString root = QDir(args.at(1)).absolutePath();

    pics::Sheet sheet;
    pics::addHomePictures(sheet);
    pics::addOtherPictures(sheet);
    pics::addLauncherIcons(sheet);

    QMap<QString, QStringList> collections;
    qint64 total = 0;
    for (const pics::Picture &pic : sheet.all()) {
        // The first failure ends the run before any .qrc file is written; pictures saved so far
        // stay.
        if (!savePicture(root, pic)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pic.path));
            return 1;
        }
        const qint64 size = QFileInfo(root + QLatin1Char('/') + pic.path).size();
        total += size;
        std::printf("%-8lld %4dx%-4d %s\n", size, pic.image.width(), pic.image.height(),
                    qPrintable(pic.path));
        // The map creates an empty list for a new collection name, and each collection becomes one
        // .qrc file below.
        collections[pic.collection] << pic.path;
    }
    for (auto it = collections.cbegin(); it != collections.cend(); ++it) {
        if (!writeQrc(root, it.key(), it.value())) {
            std::fprintf(stderr, "cannot write %s.qrc\n", qPrintable(it.key()));
            return 1;
        }
    }
    std::printf("%d pictures, %lld bytes\n", int(sheet.all().size()), total);
    return 0;
}
