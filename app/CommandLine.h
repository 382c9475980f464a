#pragma once

#include <QStringList>

class QTextStream;

// The options the program answers before anything else starts: --version and
// --help print and end the program; every other argument is left to Qt.
namespace CommandLine {

// Needs an application object (the help names the program by it).
// Returns the exit status when the program should end after printing to out,
// or -1 when it should start.
int handle(const QStringList &arguments, QTextStream &out);

} // namespace CommandLine
