/*
 * Breaks or elides a text to a width in pixels. fitLabel() leaves a text that fits on one line
 * alone and passes a longer one to fit(), then sizes the label from the lines it gets back.
 * QTextLayout supplies only the break positions; the lines are cut from the original string.
 */
#include "app/TextFit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>
#include <QTextOption>

namespace TextFit
{

Fitted fit(const QString &text, const QFont &font, int width, int maxLines)
{
    Fitted result;
    const QFontMetrics metrics(font);
    // Without a usable width or line limit the text comes back whole and not marked as shortened.
    if (width <= 0 || maxLines <= 0 || metrics.horizontalAdvance(text) <= width) {
        result.lines.append(text);
        return result;
    }

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the range is
        // read.
        line.setLineWidth(width);
        ranges.append(qMakePair(line.textStart(), line.textLength()));
    }
    layout.endLayout();

    for (int i = 0; i < ranges.size() && i < maxLines; ++i) {
        const bool last = i == maxLines - 1 && ranges.size() > maxLines;
        const QString piece = last ? text.mid(ranges.at(i).first)
                                   : text.mid(ranges.at(i).first, ranges.at(i).second);
        if (last) {
            result.lines.append(metrics.elidedText(piece.trimmed(), Qt::ElideRight, width));
            result.shortened = true;
        } else {
            result.lines.append(piece.trimmed());
        }
    }
    // A single word wider than the room on the one allowed line.
    for (QString &line : result.lines) {
        if (metrics.horizontalAdvance(line) > width) {
            line = metrics.elidedText(line, Qt::ElideRight, width);
            result.shortened = true;
        }
    }
    return result;
}

bool fitLabel(QLabel *label, const QString &text, int width, int maxLines,
              Qt::Alignment multiLineAlignment)
{
    const QFontMetrics metrics(label->font());
    if (metrics.horizontalAdvance(text) <= width) {
        // Drops a tooltip left by an earlier, longer text.
        label->setToolTip(QString());
        return false;
    }
    const Fitted fitted = fit(text, label->font(), width, maxLines);
    label->setText(fitted.lines.join(QLatin1Char('\n')));
    label->setToolTip(fitted.shortened ? text : QString());
    label->setAlignment(fitted.lines.size() > 1 ? multiLineAlignment : Qt::AlignCenter);
    const int lines = fitted.lines.size();
    // With height 20 and line spacing 24, three lines need 20 + 2 * 24 = 68 pixels.
    label->setFixedSize(width, metrics.height() + (lines - 1) * metrics.lineSpacing());
    return true;
}

} // namespace TextFit
