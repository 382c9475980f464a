/*
 * Holds the storage of the shared static members; the strings start empty, so nobody is logged in
 * at first.
 */
#include "app/SharedState.h"

QString SharedState::user_name_G;
QString SharedState::current_subject_name_G;
QString SharedState::current_part_name_G;
QString SharedState::language_G;
QString SharedState::g_fontName;
QString SharedState::catalog_font;
int SharedState::g_appName_font_size = 0;
QString SharedState::software_version;
QString SharedState::current_page;
