#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Launcher icons as drawn, kept between starts in the learner's cache folder.
// Looking an icon up in the desktop's icon theme reads the theme's whole
// index (hundreds of folders) on every start; a kept picture is read instead
// as long as nothing it came from has changed. The key of a picture names
// its sources: the themes (names, search paths and the times of every
// theme's index.theme and icon-theme.cache, which an installed or removed
// program's icons rewrite), or the one file it was drawn from, and the
// program itself (its own pictures).
namespace LauncherIconCache {

// The key of a picture drawn from the desktop's icon theme, or from the
// program's own pictures where the theme has none.
QByteArray themeKey();
// The key of a picture drawn from one file.
QByteArray fileKey(const QString &path);

// The picture kept for that icon name and size under that key, or a null image.
QImage find(const QString &iconName, int size, const QByteArray &key);
void insert(const QString &iconName, int size, const QByteArray &key, const QImage &image);

// Folder of the kept pictures.
QString directory();

// Forgets the theme key worked out in this process (it is worked out once
// per process and theme set-up); the next themeKey() looks at the folders again.
void forgetThemeKey();

} // namespace LauncherIconCache
