/*
 * Loads the compiled-in .ttf files into Qt's font database and builds the code font. registerAll
 * initialises the resource before listing it, since an unregistered resource would list as empty,
 * and installs the code family's substitution last.
 */
#include "app/BundledFonts.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

// Defined outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initFontResources()
{
    // The resource lives in a static library: pull it into the program.
    Q_INIT_RESOURCE(fonts);
}

namespace BundledFonts {

QString codeFamily() { return QStringLiteral("Source code pro"); }

QStringList registerAll()
{
    initFontResources();
    QStringList families;
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString &name : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        // A negative id means Qt rejected the file; it is logged and skipped, so the remaining
        // fonts still load.
        if (id < 0) {
            qWarning() << "bundled font not added:" << name;
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            // Several files can belong to one family, whose name is returned once.
            if (!families.contains(family))
                families << family;
        }
    }
    installFallbacks();
    return families;
}

void installFallbacks()
{
    // Only used when the code family itself is missing.
    QFont::insertSubstitution(codeFamily(),
                              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

QFont codeFont(int pointSize)
{
    QFont font(codeFamily(), pointSize, QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

} // namespace BundledFonts
