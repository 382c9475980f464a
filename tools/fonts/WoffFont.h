#pragma once

#include <QByteArray>
#include <QString>

// WOFF 1.0 wraps an OpenType/TrueType font with each table deflated on its
// own. FreeType inflates every table again for each face it opens, so the
// program carries the fonts as plain sfnt files, converted at build time.
namespace WoffFont
{

// The sfnt font inside a WOFF file: the same tables, each inflated, at
// 4-byte boundaries in tag order. Empty, with the reason in *error, when the
// data is not a well-formed WOFF 1.0 file.
QByteArray toSfnt(const QByteArray &woff, QString *error = nullptr);

} // namespace WoffFont
