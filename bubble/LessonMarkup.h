#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Kind of a lesson item, recognised from its tag. 8 to 10 are unused.
enum class BubbleKind : quint8 {
    None = 0,
    Text = 1,
    Quiz = 2,
    Picture = 3,
    Gif = 4,
    Video = 5,
    Heading1 = 6,
    Heading2 = 7,
    Code = 11,
};

// Lesson markup of bubble-mode documents: splitting a document into items,
// recognising and converting an item, and taking a converted quiz apart.
// Pure string work on QString (no widgets, no shared state), so it can be
// tested and fuzzed alone. Every search is exact and case-sensitive and every
// replacement replaces all occurrences.
namespace LessonMarkup {

// Item separator: CR LF followed by "*>".
extern const QString kItemSeparator;
// Frame of a converted text item: %1 font size ("25px"), %2 font family.
extern const QString kTextFrame;
// Frame of a quiz section (no ";" after the family): %1 "20px", %2 family.
extern const QString kQuizSectionFrame;

// Splits a whole lesson document (as read by API_MyAPI::ReadFileContent)
// into items. Each item begins with "<*"; text ahead of a tag is dropped, a
// second "<*" cuts an item off, the last item needs no separator.
// BubbleMode::GetUsefulContent appends this to its item list.
QStringList splitItems(const QString &document);

// Kind of an item: the first of the tags "<*text", "<*qa", "<*picture",
// "<*gif", "<*video", "<*code", "<*h1", "<*h2" found anywhere in it.
BubbleKind kindOf(const QString &item);

// Detects the kind and converts the item in place (API_MyAPI::GetBubbleText
// is this with fontFamily = API_MyDataPool::g_fontName). Text items get the
// 25px frame in fontFamily, quiz items the 20px frame in "Nunito", the other
// kinds only lose their tag line. A converted quiz with "<*qa" put in front
// converts to the same quiz inside a second frame.
BubbleKind convertItem(QString &item, const QString &fontFamily);

// Quiz content of a converted quiz (once or twice converted).
struct QuizContent
{
    quint8 questionId = 0;
    quint8 optionCount = 0;
    QString description; // wrapped in kQuizSectionFrame; empty if missing
    QString answer;      // unwrapped, normally one letter
    QString analysis;    // wrapped in kQuizSectionFrame; empty if missing
};

// Sections of a converted quiz (logic of QAWindow::GetUsefulContent); the
// section frames use fontFamily (API_MyDataPool::g_fontName). Sections
// missing from the text leave the given strings untouched.
void parseQuizSections(const QString &convertedQuiz, const QString &fontFamily,
                       QString &description, QString &answer, QString &analysis);

// Question id from the header ("_id@N_num@M" before the first "<br>"), as
// an 8-bit value (300 reads as 44). A missing or invalid field reads as 0.
// Logic of QAWindow::GetQuestionID.
quint8 questionId(const QString &convertedQuiz);

// Option count from the header, 8-bit, missing or invalid reads as 0.
// Logic of QAWindow::GetOptionCount.
quint8 optionCount(const QString &convertedQuiz);

// All of the above at once.
QuizContent parseQuiz(const QString &convertedQuiz, const QString &fontFamily);

// Option labels "A", "B", ... for an option count (4 gives "A" to "D").
QStringList optionLabels(quint8 count);

// Animation file names ("name.gif") of the GIF anchors of a description,
// in order (logic of QAWindow::GetGIFList). Names are only ever taken from
// inside the description.
QStringList gifNames(const QString &description);

// folder + "/" + name as a clean absolute path when it stays inside folder,
// otherwise an empty string (names in lesson items must not leave their
// folder).
QString resolveInFolder(const QString &folder, const QString &name);

} // namespace LessonMarkup
