#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QLabel;

// Fits a title into a room of a given width: whole on up to maxLines lines,
// otherwise shortened with "…" on the last line (the whole text then goes
// into the tooltip). Lines break at word boundaries where they can.
namespace TextFit
{

struct Fitted {
    QStringList lines;
    bool shortened = false;
};

Fitted fit(const QString &text, const QFont &font, int width, int maxLines);

// For a label already sized to its single line of text (setlabelText): a text
// that fits is left as it is; a longer one is laid out on its lines inside
// the room and the label's fixed size follows them. Returns true when the
// text did not fit on one line.
bool fitLabel(QLabel *label, const QString &text, int width, int maxLines,
              Qt::Alignment multiLineAlignment = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace TextFit
