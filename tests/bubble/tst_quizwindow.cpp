/*
 * Puts quiz texts through the program's own conversion, opens QAWindow on them and answers by
 * mouse and by keys. A quiz goes from choosing an option, through submit, which locks the options
 * and shows the analysis, to a second press of the same button, which closes the window with a
 * code. Signal spies count submissions and closings, so that a step happening twice or too early
 * is noticed. Other tests cover the title made from the quiz id and an animation named twice in
 * one question.
 */
#include "TestSupport.h"

#include "app/FocusRing.h"

#include "app/API_MyAPIs.h"
#include "bubble/Learning_QAWindow.h"

#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Two 4 x 4 frames, blue then red, 0.3 s each, looping.
const char kBlueRedGif[] =
    "\x47\x49\x46\x38\x39\x61\x04\x00\x04\x00\xf0\x00\x00\x00\x00\xff\x00\x00\x00\x21\xf9\x04\x00"
    "\x1e\x00\x00\x00\x21\xff\x0b\x4e\x45\x54\x53\x43\x41\x50\x45\x32\x2e\x30\x03\x01\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x04\x00\x04\x00\x00\x02\x04\x84\x8f\x09\x05\x00\x21\xf9\x04\x00\x1e\x00"
    "\x00\x00\x2c\x00\x00\x00\x00\x04\x00\x04\x00\x80\xff\x00\x00\x00\x00\x00\x02\x04\x84\x8f\x09"
    "\x05\x00\x3b";

// Builds a quiz in the course's raw form, with lines ending in CR LF and a full-width stop after
// each option letter. The answer is B in each quiz built here. The question is inserted as it
// stands, so markup can be passed in it.
QString rawQuiz(const QString &header, const QString &question)
{
    return QStringLiteral("<*qa") + header + QStringLiteral("\r\n<#descpt\r\n") + question
        + QStringLiteral("\r\nA\uff0eone\r\nB\uff0etwo\r\nC\uff0ethree\r\nD\uff0efour\r\n#>\r\n"
                         "<#answer\r\nB\r\n#>\r\n<#analysis\r\nBecause two.\r\n#>");
}

// Takes its text by value because GetBubbleText changes its argument in place; the caller's string
// stays as it was.
QString converted(QString raw)
{
    API_MyAPI::GetBubbleText(raw);
    return raw;
}

// Matches the whole label and gives null when no option bears it.
QRadioButton *option(QAWindow &window, const QString &label)
{
    const QList<QRadioButton *> options = window.findChildren<QRadioButton *>();
    for (QRadioButton *o : options) {
        if (o->text() == label)
            return o;
    }
    return nullptr;
}

// Finds the button by ruling out the back button, not by its text, because the text changes from
// "submit" to "Continue" during a test.
QPushButton *submitButton(QAWindow &window)
{
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->objectName() != QLatin1String("btn_back"))
            return b;
    }
    return nullptr;
}

} // namespace

class TestQuizWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void submit_data();
    void submit();
    void escapeBeforeSubmitting();
    void answeredByKeys();
    void title_data();
    void title();
    void animationNamedTwiceStartsOnce();

private:
    QString m_classFolder;
};

void TestQuizWindow::initTestCase()
{
    m_classFolder = TestSupport::dataRoot() + QStringLiteral("course/en/python/p1/Text/c1");
    // The length is passed because the data holds zero bytes, which would end a plain C string
    // early. The 1 taken off is the terminator the compiler adds to the literal.
    QVERIFY(TestSupport::writeFile(m_classFolder + QStringLiteral("/picture/spin.gif"),
                                   QByteArray(kBlueRedGif, int(sizeof kBlueRedGif) - 1)));
}

void TestQuizWindow::submit_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("resultLine");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("mark");

    // The quiz's answer is B, so choosing B is right, and choosing C must name B in the result
    // line.
    QTest::newRow("right") << "B" << "It's correct!" << "green"
                           << ":/UI/classPage/option_correct.png";
    QTest::newRow("wrong") << "C" << "Correct Answer: B" << "red"
                           << ":/UI/classPage/option_error.png";
}

void TestQuizWindow::submit()
{
    QFETCH(QString, choice);
    QFETCH(QString, resultLine);
    QFETCH(QString, colour);
    QFETCH(QString, mark);

    QAWindow window(m_classFolder, converted(rawQuiz("_id@4_num@4", "Which one?")));
    QSignalSpy submitted(&window, &QAWindow::signal_sumbit);
    QSignalSpy closed(&window, &QAWindow::signal_close);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // These pointers are used again after submitting, so the window has to keep the same option
    // widgets and only disable them.
    const QList<QRadioButton *> options = window.findChildren<QRadioButton *>();
    QStringList labels;
    for (QRadioButton *o : options)
        labels << o->text();
    QCOMPARE(labels, (QStringList{"A", "B", "C", "D"}));
    QPushButton *submit = submitButton(window);
    QVERIFY(submit);
    QCOMPARE(submit->text(), QStringLiteral("submit"));

    // Nothing chosen: submit does nothing.
    QTest::mouseClick(submit, Qt::LeftButton);
    QCOMPARE(submitted.count(), 0);
    // The state stays -1 until an answer is accepted.
    QCOMPARE(window.answeredState(), -1);

    QRadioButton *chosen = option(window, choice);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(chosen->isChecked());
    QTest::mouseClick(submit, Qt::LeftButton);

    QCOMPARE(submitted.count(), 1);
    // Both rows expect 0, so the value tells that the quiz was answered, not whether the answer
    // was right.
    QCOMPARE(window.answeredState(), 0);
    QCOMPARE(submit->text(), QStringLiteral("Continue"));
    for (QRadioButton *o : options)
        QVERIFY(!o->isEnabled());
    // The mark belongs to the option that was chosen, also when it is the wrong one.
    QVERIFY(chosen->styleSheet().contains(QStringLiteral("indicator:checked {image:url(") + mark));

    const QList<QTextBrowser *> views = window.findChildren<QTextBrowser *>();
    // Once submitted there are two text browsers, the question and the analysis. The analysis is
    // recognised by its text, so their order does not matter.
    QCOMPARE(views.size(), 2);
    QTextBrowser *analysis = nullptr;
    for (QTextBrowser *v : views) {
        if (v->toPlainText().contains(QLatin1String("Because two.")))
            analysis = v;
    }
    QVERIFY(analysis);
    const QString plain = analysis->toPlainText();
    QVERIFY2(plain.startsWith(resultLine), qPrintable(plain));
    // The result line is drawn in its colour.
    QTextCursor cursor(analysis->document());
    // A cursor's charFormat describes the character before it, so one step forward makes it
    // describe the first character of the result line.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(colour));
    QCOMPARE(closed.count(), 0);

    // The same button now closes the window, and the last check makes sure that this press is not
    // counted as a second submission.
    QTest::mouseClick(submit, Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 1110);
    QVERIFY(window.isHidden());
    QCOMPARE(submitted.count(), 1);
}

void TestQuizWindow::escapeBeforeSubmitting()
{
    QAWindow window(m_classFolder, converted(rawQuiz("_id@4_num@4", "Which one?")));
    QSignalSpy submitted(&window, &QAWindow::signal_sumbit);
    QSignalSpy closed(&window, &QAWindow::signal_close);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QRadioButton *chosen = option(window, "B");
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(chosen->isChecked());

    // Escape reaches the window from the focused option.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                    Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 1110);
    QCOMPARE(submitted.count(), 0);
    QVERIFY(window.isHidden());

    // Back right after leaving is refused by the click guard.
    window.show();
    // No wait stands between showing the window and this click, since the refusal depends on the
    // click coming right after leaving.
    QTest::mouseClick(window.findChild<QPushButton *>("btn_back"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(window.isVisible());

    // The window system closing it reports its own code and leaves it alive.
    window.close();
    QCOMPARE(closed.count(), 2);
    QCOMPARE(closed.at(1).at(0).toInt(), 1111);
    QVERIFY(window.isHidden());
}

void TestQuizWindow::answeredByKeys()
{
    QAWindow window(m_classFolder, converted(rawQuiz("_id@4_num@4", "Which one?")));
    QSignalSpy submitted(&window, &QAWindow::signal_sumbit);
    QSignalSpy closed(&window, &QAWindow::signal_close);
    window.show();
    // Being exposed is not enough here: focusWidget() stays null until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first option has the focus at once, and shows it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(option(window, "A")));
    QVERIFY(FocusRing::ringOf(option(window, "A"))->isVisible());

    // Two steps lead from A over B to C. The focus widget is asked for again before each key,
    // because the key before may have moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(option(window, "C")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(option(window, "C")->isChecked());
    // Return on an option submits. The focus must then pass to the button, as the options are
    // disabled, and that lets the next Return close the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(submitted.count(), 1);
    QCOMPARE(submitButton(window)->text(), QStringLiteral("Continue"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(submitButton(window)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 1110);
}

void TestQuizWindow::title_data()
{
    QTest::addColumn<QString>("quizText");
    QTest::addColumn<QString>("title");

    const QString seven = converted(rawQuiz("_id@7_num@4", "q"));
    QTest::newRow("id 7") << seven << "Q7";
    // Puts the opening mark back in front of text that was already converted and converts it
    // again; the quiz must still read the same.
    QTest::newRow("id 7 converted twice") << converted(QStringLiteral("<*qa") + seven) << "Q7";
    // The title shows the id modulo 256: 300 - 256 = 44.
    QTest::newRow("id 300") << converted(rawQuiz("_id@300_num@4", "q")) << "Q44";
}

void TestQuizWindow::title()
{
    QFETCH(QString, quizText);
    QFETCH(QString, title);

    // The window is never shown, so title, answer and options must be ready when the constructor
    // returns.
    QAWindow window(m_classFolder, quizText);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.answer(), QStringLiteral("B"));
    QCOMPARE(window.findChildren<QRadioButton *>().size(), 4);
}

void TestQuizWindow::animationNamedTwiceStartsOnce()
{
    const QString anchor = QStringLiteral("<a href='spin.gif'><img src='spin.gif'></a>");
    QAWindow window(m_classFolder,
                    converted(rawQuiz("_id@5_num@4", anchor + QStringLiteral(" and ") + anchor)));
    window.show();

    const QList<QMovie *> movies = window.findChildren<QMovie *>();
    // The question names spin.gif four times in two anchors, yet only one movie may be created for
    // it.
    QCOMPARE(movies.size(), 1);
    QMovie *movie = movies.first();
    QCOMPARE(movie->state(), QMovie::Running);

    // The red second frame reaches the question's document under the name.
    QTextBrowser *question = nullptr;
    for (QTextBrowser *v : window.findChildren<QTextBrowser *>())
        question = v;
    QVERIFY(question);
    // Frames count from 0, so 1 is the red one. The event loop runs only inside this wait, so the
    // movie cannot move on to blue before the pixel is read.
    QTRY_COMPARE(movie->currentFrameNumber(), 1);
    // The document finds pictures by name, so the key has to be spelled like the src in the
    // question.
    const QVariant resource =
        question->document()->resource(QTextDocument::ImageResource, QUrl("spin.gif"));
    QCOMPARE(resource.value<QPixmap>().toImage().pixelColor(1, 1), QColor(Qt::red));
}

VERODESK_TEST_MAIN(TestQuizWindow)
#include "tst_quizwindow.moc"
