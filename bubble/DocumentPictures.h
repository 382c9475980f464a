#pragma once

#include <QSizeF>

class QTextDocument;
class QTextImageFormat;

// Pictures inside lesson HTML, drawn no wider than the room they are shown in.
namespace DocumentPictures
{

// The size a picture of the document is drawn at: its width and height
// attributes, the picture's own size where they are missing (one given
// attribute keeps the picture's shape), or an empty size when neither is
// known.
QSizeF shownSize(QTextDocument *document, const QTextImageFormat &format);

// Every picture drawn wider than room (in the document's drawn pixels) is
// narrowed to it, keeping its shape; the others are left exactly as they are.
// Returns how many were narrowed.
int fitToWidth(QTextDocument *document, qreal room);

} // namespace DocumentPictures
