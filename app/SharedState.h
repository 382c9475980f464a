#pragma once

#include <QString>

// The plain part of the process-wide state (static members, GUI thread only).
// No Gui types, so the database and other widget-free code can read it;
// API_MyDataPool inherits it, so every window keeps writing
// API_MyDataPool::language_G and friends.
class SharedState
{
public:
    static QString user_name_G;            // stored form; empty: nobody logged in
    static QString current_subject_name_G;
    static QString current_part_name_G;
    static QString language_G;
    static QString g_fontName;
    static QString catalog_font;
    static int g_appName_font_size;
    static QString software_version;
    static QString current_page;           // "home" or "teach"

protected:
    SharedState() = default;
    ~SharedState() = default;
};
