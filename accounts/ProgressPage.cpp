/*
 * Builds the class report page by appending to one string. html() writes the head, a count line
 * and the unread sources, then a section for each laptop, and calls learnerCard() for each learner
 * in it. learnerCard() sums the report's class entries into Totals per subject and per part, and
 * bar() and figures() turn these sums into a coloured bar and its wording. No state is kept
 * between calls; names and messages from the arguments have to pass through escaped() on their way
 * into the page.
 */
#include "accounts/ProgressPage.h"

#include "course/CourseStore.h"

#include <QStringList>

#include <algorithm>

namespace ProgressPage {

namespace {

// toHtmlEscaped() covers the angle brackets, the ampersand and the double quote; the single quote
// is added so that the result also fits an attribute in single quotes. It has to be replaced
// afterwards, since the ampersand of its entity would otherwise be escaped again.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// The colours are custom properties because html() uses the same names for the swatches of the
// key. A bar shows the classes not started through its own background, so only the finished and
// begun shares need an element. print-color-adjust asks the browser to keep these backgrounds on
// paper.
const char kStyle[] = R"(
:root { --done: #1b7a3a; --begun: #8fd19e; --rest: #e4e7eb; --ink: #1d2228; --soft: #5b6570; }
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body { margin: 0; padding: 1rem; color: var(--ink); background: #fff;
  font: 16px/1.4 "Noto Sans", "DejaVu Sans", "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif;
  -webkit-print-color-adjust: exact; print-color-adjust: exact; }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
.key { color: var(--soft); margin: 0 0 1rem; font-size: .9rem; }
.swatch { display: inline-block; width: .9em; height: .9em; vertical-align: -.1em;
  border-radius: 2px; margin: 0 .25em 0 .6em; }
.unread { border: 2px solid #b3261e; border-radius: 6px; padding: .5rem 1rem; margin-bottom: 1rem; }
.unread h2 { color: #b3261e; font-size: 1.1rem; margin: 0 0 .25rem; }
.laptop { margin: 0 0 1.5rem; }
.laptop > h2 { font-size: 1.25rem; margin: 0 0 .5rem; padding-bottom: .25rem;
  border-bottom: 2px solid var(--ink); }
.learners { display: grid; grid-template-columns: repeat(auto-fill, minmax(19rem, 1fr)); gap: .75rem; }
.learner { border: 1px solid #c9ced4; border-radius: 6px; padding: .6rem .8rem;
  break-inside: avoid; page-break-inside: avoid; min-width: 0; }
.learner h3 { font-size: 1.1rem; margin: 0 0 .4rem; overflow-wrap: anywhere; }
.subject { margin: 0 0 .6rem; }
.subject h4 { font-size: 1rem; margin: 0 0 .2rem; overflow-wrap: anywhere; }
.figures { font-size: .9rem; margin: .15rem 0 0; color: var(--soft); }
.bar { display: flex; height: 1rem; background: var(--rest); border-radius: 3px; overflow: hidden; }
.bar.small { height: .55rem; }
.bar .done { background: var(--done); }
.bar .begun { background: var(--begun); }
.parts { list-style: none; margin: .35rem 0 0; padding: 0; }
.parts li { margin: 0 0 .3rem; font-size: .85rem; }
.parts .name { display: block; overflow-wrap: anywhere; }
.empty { color: var(--soft); font-style: italic; }
@page { size: A4; margin: 12mm; }
@media print {
  body { padding: 0; font-size: 8.5pt; }
  h1 { font-size: 14pt; }
  .laptop { margin-bottom: 4mm; }
  .laptop > h2 { font-size: 11pt; break-after: avoid; page-break-after: avoid; }
  .learners { grid-template-columns: repeat(3, minmax(0, 1fr)); gap: 3mm; }
  .learner { padding: 2mm 2.5mm; }
  .learner h3 { font-size: 10pt; }
  .subject h4 { font-size: 9pt; }
  .figures, .parts li { font-size: 7.5pt; }
  .parts li { margin-bottom: 1mm; }
  .bar { height: 2.5mm; } .bar.small { height: 1.5mm; }
}
@media (max-width: 30rem) { body { padding: .6rem; } .learners { grid-template-columns: 1fr; } }
)";

// Width for a style attribute, with a point as decimal sign whatever the locale, as CSS needs it:
// 1 of 3 gives 33.33. A whole of zero gives 0 instead of a division by zero.
QString percent(int part, int whole)
{
    return whole <= 0 ? QStringLiteral("0") : QString::number(100.0 * part / whole, 'f', 2);
}

// The two spans lie side by side, so the second takes only started minus finished. With 10 listed,
// 4 finished and 6 started they are 40.00% and 20.00% wide, and the background shows through the
// last 40%. The difference cannot fall below zero, because ClassProgress::started() is true for a
// finished class too.
QString bar(const ProgressReport::Totals &t, bool small)
{
    // Each arg() fills the lowest numbered marker left, so the calls must follow the order of the
    // numbers. The percent sign after markers 5 and 6 is the CSS unit and stays.
    return QStringLiteral("<div class=\"bar%1\" role=\"img\" aria-label=\"%2 of %3 finished, %4 in "
                          "progress\"><span class=\"done\" style=\"width:%5%\"></span><span "
                          "class=\"begun\" style=\"width:%6%\"></span></div>")
        .arg(small ? QStringLiteral(" small") : QString())
        .arg(t.finished)
        .arg(t.listed)
        .arg(t.started - t.finished)
        .arg(percent(t.finished, t.listed), percent(t.started - t.finished, t.listed));
}

// Returns plain text, which learnerCard() escapes.
QString figures(const ProgressReport::Totals &t)
{
    QString out = QStringLiteral("%1 of %2 classes finished, %3 in progress")
                      .arg(t.finished)
                      .arg(t.listed)
                      .arg(t.started - t.finished);
    // Without quizzes the wording is left out rather than reading "0 of 0".
    if (t.quizzes > 0)
        out += QStringLiteral(" · %1 of %2 quizzes answered").arg(t.answered).arg(t.quizzes);
    return out;
}

// The report keeps the classes of all its learners in one flat list, so the card picks its own by
// the shown name. One pass finds the subjects in the order of their first appearance; each subject
// then gets a pass of its own.
QString learnerCard(const QString &learner, const ProgressReport::Report &report)
{
    QString out = QStringLiteral("<article class=\"learner\"><h3>") + escaped(learner)
                  + QStringLiteral("</h3>");
    QStringList subjects;
    for (const ProgressReport::ClassProgress &p : report.classes) {
        if (p.learner == learner && !subjects.contains(p.subject))
            subjects.append(p.subject);
    }
    if (subjects.isEmpty())
        out += QStringLiteral("<p class=\"empty\">The course lists no classes.</p>");
    for (const QString &subject : qAsConst(subjects)) {
        ProgressReport::Totals all;
        QStringList parts;
        // Runs parallel to parts: perPart[i] holds the sums of parts[i], so the two lists must
        // grow together.
        QList<ProgressReport::Totals> perPart;
        for (const ProgressReport::ClassProgress &p : report.classes) {
            if (p.learner != learner || p.subject != subject)
                continue;
            // Bubble and slide entries go into the same sums: a part with 4 classes in each mode
            // counts as 8 listed.
            all.add(p);
            int i = parts.indexOf(p.part);
            if (i < 0) {
                parts.append(p.part);
                perPart.append(ProgressReport::Totals());
                i = parts.size() - 1;
            }
            perPart[i].add(p);
        }
        out += QStringLiteral("<section class=\"subject\"><h4>") + escaped(subjectTitle(subject))
               + QStringLiteral("</h4>") + bar(all, false) + QStringLiteral("<p class=\"figures\">")
               + escaped(figures(all)) + QStringLiteral("</p><ul class=\"parts\">");
        for (int i = 0; i < parts.size(); ++i) {
            out += QStringLiteral("<li><span class=\"name\">")
                   + escaped(CourseStore::displayName(parts.at(i))) + QStringLiteral(" — ")
                   + escaped(figures(perPart.at(i))) + QStringLiteral("</span>")
                   + bar(perPart.at(i), true) + QStringLiteral("</li>");
        }
        out += QStringLiteral("</ul></section>");
    }
    return out + QStringLiteral("</article>");
}

} // namespace

// Returns plain text, so a caller that puts it into a page has to escape it. The comparisons are
// case-sensitive: "Python" would get its display name, not the bilingual title.
QString subjectTitle(const QString &subject)
{
    // As the home page's course tiles name them in the two languages.
    if (subject == QLatin1String("python"))
        return QStringLiteral("Python Lessons · Python 课程");
    if (subject == QLatin1String("quorvale"))
        return QStringLiteral("Quorvale Lessons · Quorvale 课程");
    return CourseStore::displayName(subject);
}

QString html(const QList<ProgressReport::Laptop> &laptops, const QList<Unread> &unread)
{
    // The policy blocks everything a page could load. Inline styles must stay allowed, since the
    // style element and the width attributes of the bars depend on them.
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">"
        "<title>Class progress</title><style>");
    // Appended apart from the literal that takes arg(), so the percent signs of the style sheet
    // cannot be taken for markers.
    out += QString::fromUtf8(kStyle);
    // The count tells whether the report is complete: 5 laptops give "5 laptops", and with 2
    // unread sources besides "5 laptops read, 2 not".
    out += QStringLiteral("</style></head><body><h1>Class progress</h1><p class=\"key\">"
                          "%1.<span class=\"swatch\" style=\"background:var(--done)\"></span>"
                          "finished<span class=\"swatch\" style=\"background:var(--begun)\"></span>"
                          "in progress<span class=\"swatch\" style=\"background:var(--rest)\"></span>"
                          "not started</p>\n")
               .arg(unread.isEmpty() ? QStringLiteral("%1 laptops").arg(laptops.size())
                                     : QStringLiteral("%1 laptops read, %2 not")
                                           .arg(laptops.size())
                                           .arg(unread.size()));
    if (!unread.isEmpty()) {
        out += QStringLiteral("<section class=\"unread\"><h2>Not read</h2><ul>");
        for (const Unread &u : unread)
            out += QStringLiteral("<li><b>") + escaped(u.first) + QStringLiteral("</b>: ")
                   + escaped(u.second) + QStringLiteral("</li>");
        out += QStringLiteral("</ul></section>\n");
    }
    for (const ProgressReport::Laptop &laptop : laptops) {
        out += QStringLiteral("<section class=\"laptop\"><h2>") + escaped(laptop.name)
               + QStringLiteral("</h2>");
        // Sorts a copy, as the laptops are const. Names that compare equal keep the order they
        // have in the report.
        QStringList learners = laptop.report.learners;
        std::stable_sort(learners.begin(), learners.end(), [](const QString &a, const QString &b) {
            return QString::localeAwareCompare(a, b) < 0;
        });
        // The grid element is opened here and closed below under the same condition; the two tests
        // must stay alike.
        if (learners.isEmpty())
            out += QStringLiteral("<p class=\"empty\">No learners.</p>");
        else
            out += QStringLiteral("<div class=\"learners\">");
        for (const QString &learner : qAsConst(learners))
            out += learnerCard(learner, laptop.report);
        if (!learners.isEmpty())
            out += QStringLiteral("</div>");
        out += QStringLiteral("</section>\n");
    }
    return out + QStringLiteral("</body></html>\n");
}

} // namespace ProgressPage
