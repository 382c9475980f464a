/*
 * Answers the help and version options by printing to the given stream, and leaves ending the
 * program to the caller. Help is looked at first, so both options together print only the help.
 */
#include "app/CommandLine.h"
#include "app/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace CommandLine {

int handle(const QStringList &arguments, QTextStream &out)
{
    QCommandLineParser parser;
    // Qt's own options such as -platform are single-dash words, not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Verodesk, the full-screen home screen of the learning laptop: lessons, "
        "the learner's account, a launcher of the installed programs and software updates.\n"
        "\n"
        "Environment:\n"
        "  VERODESK_DATA_ROOT  folder of the courses, the learner database and the update "
        "files (default /usr/share/laptop/.user/)"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Unknown options are Qt's or nobody's: they never stop the start.
    parser.parse(arguments);

    // helpText() only returns the text, whereas the parser's showHelp() would end the process
    // itself.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        out << parser.helpText();
        // The stream may buffer its text, so it is written out before the caller ends the program.
        out.flush();
        return 0;
    }
    if (parser.isSet(version)) {
        out << QStringLiteral("Verodesk ") << QString::fromLatin1(Version::kNumber) << '\n';
        out.flush();
        return 0;
    }
    // Not 0, which is the exit status after printing.
    return -1;
}

} // namespace CommandLine
