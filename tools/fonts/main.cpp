// verodesk-woff-to-sfnt IN.woff OUT.ttf: the build's font converter.
#include "WoffFont.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exit status 2 means wrong usage, 1 a failed read, conversion or write.
    if (args.size() != 3) {
        err << "usage: verodesk-woff-to-sfnt IN.woff OUT.ttf\n";
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        err << args.at(1) << ": " << in.errorString() << '\n';
        return 1;
    }
    QString error;
    const QByteArray sfnt = WoffFont::toSfnt(in.readAll(), &error);
    // An empty result is how toSfnt signals failure; error then holds the reason.
    if (sfnt.isEmpty()) {
        err << args.at(1) << ": " << error << '\n';
        return 1;
    }
    QSaveFile out(args.at(2));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed run leaves
    // an earlier output as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(sfnt) != sfnt.size() || !out.commit()) {
        err << args.at(2) << ": " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}
