#pragma once

#include <QString>

// The interface language follows the installed course tree: "zh" installs
// the Chinese catalogue compiled into the program, any other language
// removes it again, so the texts are the English ones of the sources.
class Translation
{
public:
    // Returns false when "zh" was asked for and the catalogue did not load.
    static bool install(const QString &language);
    static bool isChinese();
};
