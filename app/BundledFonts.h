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

// registerAll's fonts added on a worker thread beside the first window's
// set-up, once that worker has filled the font database with the system's
// fonts; waitRegistered() waits for both and installs the fallback. The
// window calls it before anything measures text. The worker is joined before
// the application object goes.
void registerAhead();
void waitRegistered();

// registerAhead() from within the application object's constructor, as soon
// as the font database can be used there; call it before that constructor.
// The constructor's remaining set-up then runs beside the worker.
void registerWithApplication();

// The code family's fallback alone (registerAll installs it too).
void installFallbacks();

// Family name the interface uses for code.
QString codeFamily(); // "Source code pro"

// The code font: never a proportional one, whatever fonts the machine has.
QFont codeFont(int pointSize);

} // namespace BundledFonts
