/*
 * Pins down how lesson text is cut into items, turned into bubble HTML and, for a quiz, read back
 * into its parts. Each row of document_data() sends one document through splitItems(), its items
 * through GetBubbleText(), and a converted quiz on through parseQuiz(), optionLabels() and
 * gifNames(). Results are compared as exact strings, so even a semicolon at the end of a style
 * counts. A second table checks which names resolveInFolder() accepts or refuses.
 */
#include "TestSupport.h"

#include "app/API_MyAPIs.h"
#include "bubble/LessonMarkup.h"

#include <QDir>

// addColumn() and QFETCH identify a column by its metatype, so the list type is declared before
// the table uses it.
Q_DECLARE_METATYPE(QList<BubbleKind>)

namespace {

// A family holding a placeholder shows whether the frame is filled in one go.
const QString kFamily = QStringLiteral("Pi%1boto");

// The body is appended rather than inserted with arg(), which would replace the %1 inside the
// family name.
QString textFrame(const QString &body)
{
    return QStringLiteral("<div style='font-size:25px;font-family:Pi%1boto;'>") + body
        + QStringLiteral("</div>");
}

// The family is fixed here: the font in g_fontName does not reach the outer frame of a quiz, only
// the sections that parseQuiz() frames.
QString quizFrame(const QString &body)
{
    return QStringLiteral("<div style='font-size:20px;font-family:Nunito;'>") + body
        + QStringLiteral("</div>");
}

// Unlike textFrame(), there is no semicolon after the family, and the exact comparison depends on
// that.
QString sectionFrame(const QString &body)
{
    return QStringLiteral("<div style='font-size:20px;font-family:Pi%1boto'>") + body
        + QStringLiteral("</div>");
}

// Expected result for the one quiz a row may hold. A field left at its default means the parser
// must return it empty, as for a missing section.
struct Quiz
{
    int id = -1; // -1: the document holds no quiz
    int count = 0;
    QStringList labels;
    QString description;
    QString answer;
    QString analysis;
    // Names found in the description, in order of appearance.
    QStringList gifs;
};

} // namespace

// Has to come after the complete type and outside the unnamed namespace, because the macro
// specialises a Qt template.
Q_DECLARE_METATYPE(Quiz)

class TestMarkup : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first data table is built. GetBubbleText() takes no font argument, so its
    // font is set through this static, while parseQuiz() is handed kFamily directly.
    void initTestCase() { API_MyDataPool::g_fontName = kFamily; }

    void document_data();
    void document();

    void resolveInFolder_data();
    void resolveInFolder();
};

// The columns items, kinds and converted are parallel lists: document() indexes all three with one
// counter, so they need equal lengths in every row.
void TestMarkup::document_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<BubbleKind>>("kinds");
    QTest::addColumn<QStringList>("converted");
    QTest::addColumn<Quiz>("quiz");

    const Quiz noQuiz;

    // The closing mark and the line end before it are not part of the item. Conversion then
    // removes the tag line and turns the inner line end into <br>.
    QTest::newRow("text of two lines")
        << QStringLiteral("<*text\r\nHello\r\nWorld\r\n*>")
        << QStringList{QStringLiteral("<*text\r\nHello\r\nWorld")}
        << QList<BubbleKind>{BubbleKind::Text}
        << QStringList{textFrame(QStringLiteral("Hello<br>World"))} << noQuiz;

    // "*>" closes an item only after CRLF. Here the item therefore runs on to "<*h1", and the
    // heading yields no item of its own. Conversion finds no CRLF either, so it keeps the tag and
    // merely adds the frame.
    QTest::newRow("LF only: one item cut at the second tag")
        << QStringLiteral("<*text\nHello\n*>\n<*h1\nTitle\n*>\n")
        << QStringList{QStringLiteral("<*text\nHello\n*>\n")}
        << QList<BubbleKind>{BubbleKind::Text}
        << QStringList{textFrame(QStringLiteral("<*text\nHello\n*>\n"))} << noQuiz;

    // "Intro line" and "stray" both lie outside an item and vanish. The last item has no closing
    // mark and runs to the end of the document. Headings come back without a frame.
    QTest::newRow("text ahead of a tag is dropped")
        << QStringLiteral("Intro line\r\n<*h1\r\nChapter 1\r\n*>\r\nstray\r\n*>\r\n<*h2\r\nSection")
        << QStringList{QStringLiteral("<*h1\r\nChapter 1"), QStringLiteral("<*h2\r\nSection")}
        << QList<BubbleKind>{BubbleKind::Heading1, BubbleKind::Heading2}
        << QStringList{QStringLiteral("Chapter 1"), QStringLiteral("Section")} << noQuiz;

    // "<*" counts as a tag start even inside a string literal, so the rest of the code up to the
    // closing mark is lost. Code keeps its CRLF line ends.
    QTest::newRow("second tag start cuts a code item")
        << QStringLiteral("<*code\r\nx = 1\r\ns = '<*text'\r\n*>")
        << QStringList{QStringLiteral("<*code\r\nx = 1\r\ns = '")}
        << QList<BubbleKind>{BubbleKind::Code}
        << QStringList{QStringLiteral("x = 1\r\ns = '")} << noQuiz;

    // Each "***" becomes one space, while the no-break space and U+FF0E pass unchanged. In a quiz
    // the same stop turns into ".&nbsp;".
    QTest::newRow("*** and fullwidth stop in text")
        << QStringLiteral("<*text\r\na***b\u00a0c***d\uff0ee\r\n*>")
        << QStringList{QStringLiteral("<*text\r\na***b\u00a0c***d\uff0ee")}
        << QList<BubbleKind>{BubbleKind::Text}
        << QStringList{textFrame(QStringLiteral("a b\u00a0c d\uff0ee"))} << noQuiz;

    // For these kinds only the tag line is removed, leaving the bare file name or code. "<*note"
    // matches no kind, so its text comes back untouched, with tag and "***".
    QTest::newRow("file names, video, code, unknown tag")
        << QStringLiteral("<*picture\r\npic.png\r\n*>\r\n<*gif\r\nanim.gif\r\n*>\r\n"
                          "<*video\r\nclip.mp4\r\n*>\r\n<*code\r\nfor i in x:\r\n    print(i)"
                          "\r\n*>\r\n<*note\r\nplain***text\r\n*>")
        << QStringList{QStringLiteral("<*picture\r\npic.png"), QStringLiteral("<*gif\r\nanim.gif"),
                       QStringLiteral("<*video\r\nclip.mp4"),
                       QStringLiteral("<*code\r\nfor i in x:\r\n    print(i)"),
                       QStringLiteral("<*note\r\nplain***text")}
        << QList<BubbleKind>{BubbleKind::Picture, BubbleKind::Gif, BubbleKind::Video,
                             BubbleKind::Code, BubbleKind::None}
        << QStringList{QStringLiteral("pic.png"), QStringLiteral("anim.gif"),
                       QStringLiteral("clip.mp4"), QStringLiteral("for i in x:\r\n    print(i)"),
                       QStringLiteral("<*note\r\nplain***text")}
        << noQuiz;

    // The kind is read from the start of the item, but the tag goes only together with its line
    // end. The result is therefore the whole line and not the bare file name.
    QTest::newRow("tag line without line end keeps its tag")
        << QStringLiteral("<*picture pic.png\r\n*>")
        << QStringList{QStringLiteral("<*picture pic.png")}
        << QList<BubbleKind>{BubbleKind::Picture}
        << QStringList{QStringLiteral("<*picture pic.png")} << noQuiz;

    // With no items the loop in document() does not run, and the empty convertedQuiz agrees with
    // the id of -1.
    QTest::newRow("no tag at all") << QStringLiteral("just words\r\n*>\r\nmore")
                                   << QStringList{} << QList<BubbleKind>{} << QStringList{}
                                   << noQuiz;

    {
        Quiz q;
        q.id = 3;
        q.count = 4;
        q.labels = QStringList{"A", "B", "C", "D"};
        // The line ends next to the section marks are not part of the description; the four
        // between its lines become <br>.
        q.description = sectionFrame(QStringLiteral(
            "Which one?<br>A.&nbsp;one<br>B.&nbsp;two<br>C.&nbsp;three<br>D.&nbsp;four"));
        q.answer = QStringLiteral("B");
        q.analysis = sectionFrame(QStringLiteral("Two is right"));
        // Conversion strips just "<*qa", so "_id@3_num@4" stays at the head of the body, where
        // parseQuiz() can still read id and count.
        QTest::newRow("quiz: four options, *** and fullwidth stops")
            << QStringLiteral("<*text\r\nfirst\r\n*>\r\n<*qa_id@3_num@4\r\n<#descpt\r\nWhich "
                              "one?\r\nA\uff0eone\r\nB\uff0etwo\r\nC\uff0ethree\r\nD\uff0efour"
                              "\r\n#>\r\n<#answer\r\nB\r\n#>\r\n<#analysis\r\nTwo***is right"
                              "\r\n#>\r\n*>")
            << QStringList{QStringLiteral("<*text\r\nfirst"),
                           QStringLiteral("<*qa_id@3_num@4\r\n<#descpt\r\nWhich one?\r\nA\uff0eone"
                                          "\r\nB\uff0etwo\r\nC\uff0ethree\r\nD\uff0efour\r\n#>"
                                          "\r\n<#answer\r\nB\r\n#>\r\n<#analysis\r\nTwo***is "
                                          "right\r\n#>")}
            << QList<BubbleKind>{BubbleKind::Text, BubbleKind::Quiz}
            << QStringList{textFrame(QStringLiteral("first")),
                           quizFrame(QStringLiteral(
                               "_id@3_num@4<br><#descpt<br>Which one?<br>A.&nbsp;one<br>B.&nbsp;"
                               "two<br>C.&nbsp;three<br>D.&nbsp;four<br>#><br><#answer<br>B<br>#>"
                               "<br><#analysis<br>Two is right<br>#>"))}
            << q;
    }
    {
        Quiz q;
        // The id wraps at 256: 300 - 256 = 44.
        q.id = 44;
        q.count = 2;
        q.labels = QStringList{"A", "B"};
        q.description = sectionFrame(QStringLiteral("A.&nbsp;x B.&nbsp;y"));
        q.answer = QStringLiteral("b");
        q.analysis = sectionFrame(QStringLiteral("why"));
        // Sections are found by name and not by position. The answer keeps its lower case.
        QTest::newRow("quiz: id 300 reads 44, sections in another order")
            << QStringLiteral("<*qa_id@300_num@2\r\n<#analysis\r\nwhy\r\n#>\r\n<#answer\r\nb"
                              "\r\n#>\r\n<#descpt\r\nA\uff0ex B\uff0ey\r\n#>")
            << QStringList{QStringLiteral("<*qa_id@300_num@2\r\n<#analysis\r\nwhy\r\n#>\r\n"
                                          "<#answer\r\nb\r\n#>\r\n<#descpt\r\nA\uff0ex B\uff0ey"
                                          "\r\n#>")}
            << QList<BubbleKind>{BubbleKind::Quiz}
            << QStringList{quizFrame(QStringLiteral(
                   "_id@300_num@2<br><#analysis<br>why<br>#><br><#answer<br>b<br>#><br>"
                   "<#descpt<br>A.&nbsp;x B.&nbsp;y<br>#>"))}
            << q;
    }
    {
        // Each file name stands twice in its anchor, in href and in src, yet gifNames() must list
        // it once per anchor. The markup itself passes through conversion unchanged.
        const QString anchors =
            QStringLiteral("<a href='a.gif'><img src='a.gif'></a> then <a "
                           "href='b.gif'><img src='b.gif'></a>");
        Quiz q;
        q.id = 7;
        q.count = 1;
        q.labels = QStringList{"A"};
        q.description = sectionFrame(anchors + QStringLiteral("<br>A.&nbsp;see"));
        q.answer = QStringLiteral("A");
        q.gifs = QStringList{"a.gif", "b.gif"};
        QTest::newRow("quiz: two GIF anchors in order")
            << QStringLiteral("<*qa_id@7_num@1\r\n<#descpt\r\n") + anchors
                + QStringLiteral("\r\nA\uff0esee\r\n#>\r\n<#answer\r\nA\r\n#>\r\n*>")
            << QStringList{QStringLiteral("<*qa_id@7_num@1\r\n<#descpt\r\n") + anchors
                           + QStringLiteral("\r\nA\uff0esee\r\n#>\r\n<#answer\r\nA\r\n#>")}
            << QList<BubbleKind>{BubbleKind::Quiz}
            << QStringList{quizFrame(QStringLiteral("_id@7_num@1<br><#descpt<br>") + anchors
                                     + QStringLiteral("<br>A.&nbsp;see<br>#><br><#answer<br>A"
                                                      "<br>#>"))}
            << q;
    }
    {
        Quiz q;
        q.id = 9;
        q.count = 0;
        q.description = sectionFrame(QStringLiteral("q"));
        // Without a "_num@" part the count is 0 and the label list is empty. The missing answer
        // and analysis sections give empty strings, not empty frames.
        QTest::newRow("quiz: short header, option count reads 0")
            << QStringLiteral("<*qa_id@9\r\n<#descpt\r\nq\r\n#>")
            << QStringList{QStringLiteral("<*qa_id@9\r\n<#descpt\r\nq\r\n#>")}
            << QList<BubbleKind>{BubbleKind::Quiz}
            << QStringList{quizFrame(QStringLiteral("_id@9<br><#descpt<br>q<br>#>"))} << q;
    }
    {
        Quiz q;
        q.id = 0;
        q.count = 0;
        q.description = sectionFrame(QStringLiteral("q"));
        q.answer = QStringLiteral("C");
        // The id "x" and the empty count both read as 0. An id of 0 is still a quiz, since
        // document() takes only negative ids as none. Of two answer sections the later one wins,
        // so C and not A.
        QTest::newRow("quiz: letters in the header, an answer given twice")
            << QStringLiteral("<*qa_id@x_num@\r\n<#descpt\r\nq\r\n#>\r\n<#answer\r\nA\r\n#>\r\n"
                              "<#answer\r\nC\r\n#>")
            << QStringList{QStringLiteral("<*qa_id@x_num@\r\n<#descpt\r\nq\r\n#>\r\n<#answer\r\nA"
                                          "\r\n#>\r\n<#answer\r\nC\r\n#>")}
            << QList<BubbleKind>{BubbleKind::Quiz}
            << QStringList{quizFrame(QStringLiteral(
                   "_id@x_num@<br><#descpt<br>q<br>#><br><#answer<br>A<br>#><br><#answer<br>C"
                   "<br>#>"))}
            << q;
    }
}

void TestMarkup::document()
{
    QFETCH(QString, document);
    QFETCH(QStringList, items);
    QFETCH(QList<BubbleKind>, kinds);
    QFETCH(QStringList, converted);
    QFETCH(Quiz, quiz);

    // Compared first because a failed QCOMPARE leaves the function; past this line the indexes
    // below fit the list that was really produced.
    QCOMPARE(LessonMarkup::splitItems(document), items);

    QString convertedQuiz;
    for (int i = 0; i < items.size(); ++i) {
        // A copy, since GetBubbleText() rewrites its argument in place.
        QString text = items.at(i);
        QCOMPARE(API_MyAPI::GetBubbleText(text), kinds.at(i));
        QCOMPARE(text, converted.at(i));
        if (kinds.at(i) == BubbleKind::Quiz)
            convertedQuiz = text;
    }
    // Checks both directions: a row with a quiz must have produced one, and a row without must
    // not.
    QCOMPARE(convertedQuiz.isEmpty(), quiz.id < 0);
    if (quiz.id < 0)
        return;

    // The lesson window puts "<*qa" in front of a converted quiz again.
    QString twice = QStringLiteral("<*qa") + convertedQuiz;
    QCOMPARE(API_MyAPI::GetBubbleText(twice), BubbleKind::Quiz);
    // The second conversion wraps a second frame around the first and changes nothing inside, as
    // no CRLF, "***" or fullwidth stop is left to replace.
    QCOMPARE(twice, quizFrame(convertedQuiz));

    // The parser must give the same parts whether the header stands behind one opening div or two.
    for (const QString &form : {convertedQuiz, twice}) {
        const LessonMarkup::QuizContent content = LessonMarkup::parseQuiz(form, kFamily);
        // QCOMPARE wants the same type on both sides, hence the casts to int.
        QCOMPARE(int(content.questionId), quiz.id);
        QCOMPARE(int(content.optionCount), quiz.count);
        QCOMPARE(LessonMarkup::optionLabels(content.optionCount), quiz.labels);
        QCOMPARE(content.description, quiz.description);
        QCOMPARE(content.answer, quiz.answer);
        QCOMPARE(content.analysis, quiz.analysis);
        QCOMPARE(LessonMarkup::gifNames(content.description), quiz.gifs);
    }
}

void TestMarkup::resolveInFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the folder; empty: refused

    QTest::newRow("plain name") << "a.png" << "a.png";
    QTest::newRow("sub folder") << "x/a.png" << "x/a.png";
    QTest::newRow("parent folder") << "../a.png" << QString();
    // Reduces to "../a.png", so looking only at the start of the name would not catch it.
    QTest::newRow("back out through a sub folder") << "x/../../a.png" << QString();
    // Lies within the folder but names no file in it, so it is refused as well.
    QTest::newRow("the folder itself") << "." << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestMarkup::resolveInFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    const QString folder = TestSupport::dataRoot() + QStringLiteral("lesson/picture");
    const QString resolved = LessonMarkup::resolveInFolder(folder, name);
    // An accepted name comes back as a cleaned path below the folder. A refused one comes back
    // empty.
    QCOMPARE(resolved, expected.isEmpty() ? QString() : QDir::cleanPath(folder) + '/' + expected);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file.
VERODESK_TEST_MAIN(TestMarkup)
#include "tst_markup.moc"
