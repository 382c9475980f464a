#pragma once

#include <QFont>
#include <QStringList>

// The fonts compiled into the program (Nunito for ordinary text, Source Code
// Pro for code) and the fallbacks of the families the interface names.
namespace BundledFonts {

// Adds every compiled-in font to the application's font database and makes
// the code family fall back to the system's monospace family. Call it once,
// after the application object exists and before the first window is built.
// Returns the families Qt reports for the added fonts.
QStringList registerAll();

// The code family's fallback alone (registerAll installs it too).
void installFallbacks();

// Family name the interface uses for code.
QString codeFamily(); // "Source code pro"

// The code font: never a proportional one, whatever fonts the machine has.
QFont codeFont(int pointSize);

} // namespace BundledFonts
