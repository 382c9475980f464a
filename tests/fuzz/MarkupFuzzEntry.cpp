/*
 * Takes arbitrary bytes as lesson markup and aborts as soon as LessonMarkup breaks one of the
 * properties listed here. The input is first split into items, which are converted and, if they
 * are quizzes, parsed, converted again and compared. Then the whole input goes unsplit through the
 * same functions, and last it serves as a file name for resolveInFolder.
 */
#include "MarkupFuzzEntry.h"

#include "bubble/LessonMarkup.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what)
{
    // Unlike assert, this stays active in release builds, and the abort is what a fuzzer sees as a
    // crash.
    if (!condition) {
        std::fprintf(stderr, "markup property violated: %s\n", what);
        std::abort();
    }
}

const QString kFamily = QStringLiteral("Piboto");

void checkGifNames(const QString &description)
{
    const QStringList names = LessonMarkup::gifNames(description);
    for (const QString &name : names) {
        require(name.endsWith(QLatin1String(".gif")), "gif name without .gif");
        // Earlier anchors are cut out, so only the name and its end are
        // known to stand together in the description.
        const QString stem = name.left(name.size() - 4);
        require(description.contains(stem + QLatin1String(".gif'>")),
                "gif name not taken from the description");
    }
}

void checkQuiz(const QString &converted, bool fromItem)
{
    const LessonMarkup::QuizContent once = LessonMarkup::parseQuiz(converted, kFamily);
    checkGifNames(once.description);
    require(LessonMarkup::optionLabels(once.optionCount).size() == once.optionCount,
            "one label per option");
    // Input that did not come from convertItem only has to parse and give sound gif names and
    // labels. The comparisons below hold for the converter's own output.
    if (!fromItem)
        return;

    // The lesson window converts a converted quiz again before it becomes a bubble.
    QString again = QStringLiteral("<*qa") + converted;
    require(LessonMarkup::convertItem(again, kFamily) == BubbleKind::Quiz, "reconverted quiz kind");
    const LessonMarkup::QuizContent twice = LessonMarkup::parseQuiz(again, kFamily);
    require(twice.questionId == once.questionId, "question id changed by a second frame");
    require(twice.optionCount == once.optionCount, "option count changed by a second frame");
    // Without this ending only the question id and the option count have to survive a second
    // frame; the three texts are compared only when it is there.
    if (converted.endsWith(QLatin1String("<br>#></div>"))) {
        require(twice.description == once.description, "description changed by a second frame");
        require(twice.answer == once.answer, "answer changed by a second frame");
        require(twice.analysis == once.analysis, "analysis changed by a second frame");
    }
}

} // namespace

int markupFuzzOne(const uint8_t *data, size_t size)
{
    // At most 1 << 20 = 1048576 bytes are read, which also keeps the size within int. fromUtf8
    // replaces invalid sequences, so any bytes make a usable string.
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 1 << 20)));

    const QStringList items = LessonMarkup::splitItems(input);
    for (const QString &item : items) {
        require(item.startsWith(QLatin1String("<*")), "item without tag start");
        // The search starts at 2 to skip the item's own tag start.
        require(item.indexOf(QLatin1String("<*"), 2) < 0, "item holds a second tag start");
        require(!item.contains(LessonMarkup::kItemSeparator), "item holds a separator");

        // convertItem rewrites its argument, so the item itself is kept for the comparisons.
        QString converted = item;
        const BubbleKind kind = LessonMarkup::convertItem(converted, kFamily);
        require(kind == LessonMarkup::kindOf(item), "kind differs from detection");
        if (kind == BubbleKind::None)
            require(converted == item, "unknown item changed");
        if (kind == BubbleKind::Quiz)
            checkQuiz(converted, true);
    }

    // The same input taken as a single item, a converted quiz and a description.
    QString whole = input;
    LessonMarkup::convertItem(whole, kFamily);
    checkQuiz(input, false);
    checkGifNames(input);

    const QString folder = QStringLiteral("/lesson/picture");
    const QString resolved = LessonMarkup::resolveInFolder(folder, input);
    // The slash is part of the check: without it a neighbour such as /lesson/picture2 would pass.
    // An empty result means the name was refused.
    require(resolved.isEmpty() || resolved.startsWith(folder + QLatin1Char('/')),
            "resolved name leaves its folder");
    return 0;
}
