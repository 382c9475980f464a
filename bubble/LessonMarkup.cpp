/*
 * Cuts a lesson document into items and turns each into an HTML fragment or a bare body, keeping
 * no results between calls. splitItems yields the tagged items and convertItem rewrites one in
 * place. The quiz readers expect that converted form, so they search for br tags where the source
 * had line ends. Missing markers lead to empty lists, 0 or untouched outputs instead of errors.
 * gifNames and resolveInFolder then lead from a quiz description to the files of its animations.
 */
#include "bubble/LessonMarkup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace LessonMarkup {

// Ends an item. The line break is part of the marker, so it does not remain at the end of the
// item's text.
const QString kItemSeparator = QStringLiteral("\r\n*>");
const QString kTextFrame = QStringLiteral("<div style='font-size:%1;font-family:%2;'>");
const QString kQuizSectionFrame = QStringLiteral("<div style='font-size:%1;font-family:%2'>");

namespace {

const QString kTagStart = QStringLiteral("<*");
const QString kLineEnd = QStringLiteral("\r\n");

// Links a tag prefix to its kind. The prefix has no line end, so a tag followed by more header
// text, as in a quiz, still matches.
struct TagRule
{
    const char *tag;
    BubbleKind kind;
};

// Tested in this order; the first tag found anywhere decides.
const TagRule kTagRules[] = {
    {"<*text", BubbleKind::Text},       {"<*qa", BubbleKind::Quiz},
    {"<*picture", BubbleKind::Picture}, {"<*gif", BubbleKind::Gif},
    {"<*video", BubbleKind::Video},     {"<*code", BubbleKind::Code},
    {"<*h1", BubbleKind::Heading1},     {"<*h2", BubbleKind::Heading2},
};

// Reads an unsigned decimal field as 8 bits. Numbers too large for uint still
// wrap modulo 256 instead of reading as 0.
quint8 readByte(const QString &field)
{
    bool ok = false;
    // The cast keeps the low 8 bits, so "260" reads as 4.
    const uint value = field.toUInt(&ok, 10);
    if (ok)
        return quint8(value);
    if (field.isEmpty())
        return 0;
    uint rest = 0;
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        // Reducing at each digit gives the same remainder as the full number without overflowing:
        // "4294967297", one above 2 to the power of 32, yields 1. Any character that is not a
        // digit makes the result 0.
        rest = (rest * 10 + uint(c.unicode() - '0')) % 256;
    }
    return quint8(rest);
}

// Header line of a converted quiz, split at "_".
QStringList headerPieces(const QString &convertedQuiz)
{
    const int end = convertedQuiz.indexOf(QLatin1String("<br>"));
    const QString header = end < 0 ? convertedQuiz : convertedQuiz.left(end);
    // Empty parts are kept because the callers pick fields by position. A converted header such as
    // "_id@12_num@4" splits into the opening div, "id@12" and "num@4", so the id is piece 1 and
    // the count piece 2.
    return header.split(QLatin1Char('_'), Qt::KeepEmptyParts);
}

QString wrap(const QString &frame, const QString &size, const QString &family,
             const QString &body)
{
    // Both placeholders at once: the values are not searched again.
    return frame.arg(size, family) + body + QLatin1String("</div>");
}

} // namespace

QStringList splitItems(const QString &document)
{
    QStringList items;
    const QStringList pieces = document.split(kItemSeparator, Qt::KeepEmptyParts);
    for (const QString &piece : pieces) {
        // Pieces without a tag, such as the empty one after the last separator, give no item. The
        // check also guarantees that at(1) exists below.
        if (!piece.contains(kTagStart))
            continue;
        const QStringList parts = piece.split(kTagStart, Qt::KeepEmptyParts);
        // Keeps the text from the first tag up to a second one, if any; what stands before the
        // first tag is dropped.
        items.append(kTagStart + parts.at(1));
    }
    return items;
}

BubbleKind kindOf(const QString &item)
{
    for (const TagRule &rule : kTagRules) {
        if (item.contains(QLatin1String(rule.tag)))
            return rule.kind;
    }
    return BubbleKind::None;
}

// Rewrites the item in place and returns the kind found before the tag was removed. Text and quiz
// items become framed HTML; the other tagged kinds lose only their tag line, and an untagged item
// stays as it is.
BubbleKind convertItem(QString &item, const QString &fontFamily)
{
    const BubbleKind kind = kindOf(item);
    switch (kind) {
    case BubbleKind::Text:
        // The tag must go before line ends are replaced, because the pattern includes the line end
        // and would no longer match afterwards.
        item.remove(QStringLiteral("<*text\r\n"));
        item.replace(QLatin1String("***"), QLatin1String(" "));
        item.replace(kLineEnd, QLatin1String("<br>"));
        item = wrap(kTextFrame, QStringLiteral("25px"), fontFamily, item);
        break;
    case BubbleKind::Quiz:
        // Only the tag itself is removed: the rest of the header line carries the id and the
        // option count that questionId and optionCount read later.
        item.remove(QStringLiteral("<*qa"));
        item.replace(QLatin1String("***"), QLatin1String(" "));
        item.replace(kLineEnd, QLatin1String("<br>"));
        item.replace(QChar(0xFF0E), QLatin1String(".&nbsp;"));
        // The frame comes before the header, and headerPieces splits at underscores, so an
        // underscore in this font name would shift the id and the count to other positions.
        item = wrap(kTextFrame, QStringLiteral("20px"), QStringLiteral("Nunito"), item);
        break;
    case BubbleKind::Picture:
        item.remove(QStringLiteral("<*picture\r\n"));
        break;
    case BubbleKind::Gif:
        item.remove(QStringLiteral("<*gif\r\n"));
        break;
    case BubbleKind::Video:
        item.remove(QStringLiteral("<*video\r\n"));
        break;
    case BubbleKind::Code:
        item.remove(QStringLiteral("<*code\r\n"));
        break;
    case BubbleKind::Heading1:
        item.remove(QStringLiteral("<*h1\r\n"));
        break;
    case BubbleKind::Heading2:
        item.remove(QStringLiteral("<*h2\r\n"));
        break;
    case BubbleKind::None:
        break;
    }
    return kind;
}

// Fills the three outputs from the sections of a converted quiz. An output whose section is absent
// keeps its former value, and of repeated sections the last one wins.
void parseQuizSections(const QString &convertedQuiz, const QString &fontFamily,
                       QString &description, QString &answer, QString &analysis)
{
    const QString frame = QString(kQuizSectionFrame).arg(QStringLiteral("20px")).arg(fontFamily);
    const QString sectionStart = QStringLiteral("<#");
    const QStringList pieces = convertedQuiz.split(QStringLiteral("<br>#>"), Qt::KeepEmptyParts);
    for (const QString &piece : pieces) {
        if (!piece.contains(sectionStart))
            continue;
        QString s = sectionStart + piece.split(sectionStart, Qt::KeepEmptyParts).at(1);
        if (s.contains(QLatin1String("<#descpt"))) {
            s.remove(QStringLiteral("<#descpt<br>"));
            description = frame + s + QLatin1String("</div>");
        } else if (s.contains(QLatin1String("<#answer"))) {
            s.remove(QStringLiteral("<#answer<br>"));
            // Left without a frame, unlike the other two, because the quiz window compares it with
            // an option label. A section holding "B" between its markers gives exactly "B".
            answer = s;
        } else if (s.contains(QLatin1String("<#analysis"))) {
            s.remove(QStringLiteral("<#analysis<br>"));
            analysis = frame + s + QLatin1String("</div>");
        }
    }
}

quint8 questionId(const QString &convertedQuiz)
{
    const QStringList pieces = headerPieces(convertedQuiz);
    if (pieces.size() < 2)
        return 0;
    // Without the prefix the piece is a bare number: "id@12" gives 12. A result of 0 can also mean
    // a short header or an unreadable field.
    return readByte(QString(pieces.at(1)).remove(QStringLiteral("id@")));
}

quint8 optionCount(const QString &convertedQuiz)
{
    const QStringList pieces = headerPieces(convertedQuiz);
    if (pieces.size() < 3)
        return 0;
    return readByte(QString(pieces.at(2)).remove(QStringLiteral("num@")));
}

QuizContent parseQuiz(const QString &convertedQuiz, const QString &fontFamily)
{
    QuizContent content;
    parseQuizSections(convertedQuiz, fontFamily, content.description, content.answer,
                      content.analysis);
    content.questionId = questionId(convertedQuiz);
    content.optionCount = optionCount(convertedQuiz);
    return content;
}

QStringList optionLabels(quint8 count)
{
    QStringList labels;
    // Labels count up from A, so 4 gives A, B, C and D, and 0 gives an empty list.
    for (int i = 0; i < count; ++i)
        labels.append(QString(QChar(ushort('A' + i))));
    return labels;
}

QStringList gifNames(const QString &description)
{
    static const QRegularExpression anchor(QStringLiteral("href=.*.gif'>"));
    QStringList names;
    // The match is greedy: it runs from the first href to the last gif ending on that line, so m
    // spans all the animation links at once.
    QString m = anchor.match(description).captured(0);
    if (m.isEmpty())
        return names;

    // Every match start inside m counts, overlapping ones too. m is one line
    // ending in "gif'>", so a match starts at every "href=" that leaves at
    // least one character before that ending: counted without the regex,
    // which would rescan m once per anchor.
    quint8 n = 0;
    const QString hrefStart = QStringLiteral("href=");
    const int lastStart = m.size() - 11; // "href=" + one character + "gif'>"
    for (int pos = m.indexOf(hrefStart); pos >= 0 && pos <= lastStart;
         pos = m.indexOf(hrefStart, pos + 1))
        ++n;

    const QString open = QStringLiteral("href='");
    const QString nameEnd = QStringLiteral(".gif'>");
    const QString close = QStringLiteral("</a>");
    // Each round takes the first name and removes its link up to the closing tag. With links to
    // a.gif and b.gif, round one yields a.gif and cuts it out; round two yields b.gif and stops,
    // since m ends before the last closing tag.
    for (int round = 0; round < n; ++round) {
        const int i = m.indexOf(open);
        if (i < 0)
            break;
        const int j = m.indexOf(nameEnd, i + open.size());
        if (j < 0)
            break;
        names.append(m.mid(i + open.size(), j - i - open.size()) + QLatin1String(".gif"));
        const int k = m.indexOf(close, j);
        if (k < 0)
            break; // nothing left to remove: the next round would repeat this name
        m.remove(i, k + close.size() - i);
    }
    return names;
}

QString resolveInFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    // A relative folder is resolved against the current directory. Both paths are cleaned as text,
    // so the result need not exist on disk.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // The slash in the comparison keeps a sibling such as "picture2" from passing as "picture".
    // For "/c/picture", the name "../x.gif" becomes "/c/x.gif" and gives an empty string, while
    // "a/../b.gif" gives "/c/picture/b.gif".
    if (!path.startsWith(base + QLatin1Char('/')))
        return QString();
    return path;
}

} // namespace LessonMarkup
