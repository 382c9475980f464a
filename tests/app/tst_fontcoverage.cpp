/*
 * Builds a small course in one language, walks a learner from the home page through login, subject
 * and class selection into a bubble lesson and its quiz, and fails on a character that neither the
 * requested font nor a layout fallback can draw. visibleTexts collects the strings on screen with
 * their fonts, missingCharacters judges them, and check joins the two and keeps what it saw in
 * m_seen, which is searched at the end to show that the course's own texts were reached. The order
 * of the slots matters: the first needs a process without registered fonts, and the second
 * registers them for the walk.
 */
#include "accounts/API_MySQLite.h"
#include "accounts/User_LoginNew.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/BundledFonts.h"
#include "app/Settings.h"
#include "app/Window_Home.h"
#include "bubble/Frame_Bubble.h"
#include "bubble/Learning_BubbleMode.h"
#include "bubble/Learning_QAWindow.h"
#include "course/Window_ClassList.h"
#include "course/Window_SubjectSelect.h"

#include "TestSupport.h"

#include "app/MessageBox.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRawFont>
#include <QTabBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

// Every character of every visible text is in the font that draws it: the
// widget's own font, or the fallback font the text layout picks for it.
namespace {

const QString kUser = QStringLiteral("pupil");
const QString kSubject = QStringLiteral("python");

// The texts one test course is made of. part and className become folder and file names, and part
// also begins a database column name, so neither holds a space.
struct Course
{
    QString part;
    QString className;
    QString heading;
    QString text;
    QString code;
    QString question;
    QStringList options;
};

// Languages other than zh get the English course. Its text has a dash and curly quotes, so
// characters outside ASCII are tried there too. The second line of code is the one the code bubble
// is later recognised by.
Course course(const QString &language)
{
    if (language == QLatin1String("zh"))
        return {QStringLiteral("第一部分"),
                QStringLiteral("你好_世界"),
                QStringLiteral("第一课：打印"),
                QStringLiteral("电脑会照着我们写的话去做。我们先让它说“你好！”"),
                QStringLiteral("# 打招呼\nprint(\"你好，世界！\")"),
                QStringLiteral("这一行会显示什么？"),
                {QStringLiteral("你好"), QStringLiteral("世界"), QStringLiteral("什么也不显示"),
                 QStringLiteral("出错")}};
    return {QStringLiteral("First_steps"),
            QStringLiteral("Hello_world"),
            QStringLiteral("Lesson one: print"),
            QStringLiteral("The computer does what we write — let's say “hello” first!"),
            QStringLiteral("# say hello\nfor i in range(3):\n    print(\"Hello, world!\")"),
            QStringLiteral("What does this line show?"),
            {QStringLiteral("Hello"), QStringLiteral("world"), QStringLiteral("nothing"),
             QStringLiteral("an error")}};
}

// The lesson's files go to disk in enciphered form, under the same document key that the program's
// settings give.
QByteArray enciphered(const QByteArray &plain)
{
    QByteArray out;
    API_MyAPI::XorEncryAndDecry(plain, out, Settings::documentKey());
    return out;
}

// Options are lettered from A by their index: i = 2 gives "C．" and the third option. The header
// says num@4 whatever the size of the list, so a course here needs exactly four options.
QString quizItem(const Course &c)
{
    QString item = QStringLiteral("<*qa_id@1_num@4\r\n<#descpt\r\n") + c.question + "\r\n";
    for (int i = 0; i < c.options.size(); ++i)
        item += QChar('A' + i) + QStringLiteral("．") + c.options.at(i) + "\r\n";
    return item + QStringLiteral("#>\r\n<#answer\r\nA\r\n#>\r\n<#analysis\r\n") + c.text
           + QStringLiteral("\r\n#>");
}

// A course root holding only this language, one part with one bubble class.
bool writeCourse(const QString &language, const Course &c)
{
    // The home page takes its language from the folders in the course root, and two language
    // folders are an error. What the previous row wrote must therefore go before this language is
    // added.
    QDir root(Settings::courseRoot());
    for (const QString &dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(root.filePath(dir)).removeRecursively();
    const QString subject = root.filePath(language + '/' + kSubject);
    const QString text = subject + '/' + c.part + QStringLiteral("/Text");
    // The icon is made in memory: saving through the buffer fills png, which is then enciphered
    // like the document.
    QImage icon(64, 48, QImage::Format_RGB32);
    icon.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    // The document has CRLF line ends. The replacement works on a copy, because c.code is split at
    // plain "\n" again when the code bubble is looked for.
    const QString code = QString(c.code).replace('\n', QStringLiteral("\r\n"));
    // join puts the block end only between the four blocks, so the last one gets its own
    // afterwards.
    const QString document = QStringList{QStringLiteral("<*h1\r\n") + c.heading,
                                         QStringLiteral("<*text\r\n") + c.text,
                                         QStringLiteral("<*code\r\n") + code, quizItem(c)}
                                 .join(QStringLiteral("\r\n*>\r\n"))
                             + QStringLiteral("\r\n*>\r\n");
    const QString folder = text + '/' + c.className + '/';
    // The chain stops at the first write that fails, and the result is true only if everything is
    // in place. For English the document lands in
    // en/python/First_steps/Text/Hello_world/Hello_world.txt.et under the course root.
    return TestSupport::writeFile(subject + QStringLiteral("/catalog.txt"), c.part.toUtf8())
           && TestSupport::writeFile(text + QStringLiteral("/catalog.txt"), c.className.toUtf8())
           && TestSupport::writeFile(folder + QStringLiteral("icon/") + c.className
                                         + QStringLiteral(".png.et"),
                                     enciphered(png))
           && TestSupport::writeFile(folder + c.className + QStringLiteral(".txt.et"),
                                     enciphered(document.toUtf8()))
           && QDir().mkpath(Settings::tempDir());
}

// The order counts: the subject table first, then the learner's row in it, then the change to that
// row. A result of 4040 from AddUserRecord is the one taken as failure here; others go on. For
// English the column set at the end is First_steps_mode.
bool registerLearner(const QString &part)
{
    API_MySQLite db;
    db.CreateSubjectTable();
    if (db.AddUserRecord(kUser, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a"))
        == 4040)
        return false;
    db.AddUserRecordToSubjectTable(kUser, kSubject);
    API_MyDataPool::user_name_G = kUser;
    // Bubble mode, so the class list shows the bubble classes.
    return db.UpdateRecord(kSubject, kUser, part + QStringLiteral("_mode"), QStringLiteral("1"));
}

// One text as it was found. where names window, widget class and object for the failure message;
// font is the font asked for, which may resolve to another family.
struct Shown
{
    QString where;
    QString text;
    QFont font;
};

// A fragment is a run of characters in one format, so a paragraph with one bold word gives several
// entries, each judged by its own font. An empty block adds nothing.
void addDocument(QList<Shown> &out, const QString &where, const QTextDocument *doc)
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                out.append({where, fragment.text(), fragment.charFormat().font()});
        }
    }
}

// The texts a learner sees in a window, each with the font it is set in.
QList<Shown> visibleTexts(QWidget *window)
{
    QList<Shown> out;
    // findChildren returns descendants at any depth but not the window itself, so that is put in
    // front.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : qAsConst(widgets)) {
        // A widget also counts as invisible when a parent is hidden, as on the pages behind the
        // current tab. That is why the caller selects each tab in turn and checks again.
        if (!w->isVisible())
            continue;
        const QString where = window->metaObject()->className() + QStringLiteral("/")
                              + w->metaObject()->className() + QLatin1Char(' ') + w->objectName();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Taken as it stands, rich text would have its tags judged as if they were drawn. A
            // document made for the moment strips them and gives the font of each run; addDocument
            // copies both, so the document may go at the end of this block.
            if (Qt::mightBeRichText(label->text())) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setHtml(label->text());
                addDocument(out, where, &doc);
            } else {
                out.append({where, label->text(), label->font()});
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            out.append({where, button->text(), button->font()});
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // The placeholder is taken even while the field holds text, since it shows as soon as
            // the field is emptied.
            out.append({where, edit->text(), edit->font()});
            out.append({where, edit->placeholderText(), edit->font()});
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out.append({where, tabs->tabText(i), tabs->font()});
        } else if (auto *text = qobject_cast<QTextEdit *>(w)) {
            // This branch also takes QTextBrowser, a subclass of QTextEdit, which the code bubble
            // and the quiz question use.
            addDocument(out, where, text->document());
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out.append({where, list->item(i)->text(), list->font()});
        }
    }
    return out;
}

// Characters of text that no font draws: neither the font itself nor the
// fallback the layout uses for them (a missing glyph draws as a box).
QString missingCharacters(const QString &text, const QFont &font)
{
    // glyphRuns has nothing to return until the text is laid out, so lines are created until none
    // is left. The loop needs no body.
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    const QFontMetrics metrics(font);
    QString missing;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // These leave no glyph to look for. A low surrogate was already judged together with the
        // high one before it, and the object replacement character holds the place of an embedded
        // object such as an image.
        if (c.isSpace() || c.category() == QChar::Other_Control || c.isLowSurrogate()
            || c == QChar::ObjectReplacementCharacter)
            continue;
        // text is indexed in UTF-16 units, so a character beyond U+FFFF takes two. D83D DE00, for
        // example, becomes U+1F600, and its glyphs are asked for with a length of 2 rather than 1.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size();
        const uint ucs4 = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        if (metrics.inFontUcs4(ucs4))
            continue;
        // Starting from false makes a character without any glyph run count as missing. Glyph
        // index 0 is a font's missing-glyph box, so a run containing it does not count as drawn,
        // and the run's own font must also know the character.
        bool drawn = false;
        for (const QGlyphRun &run : layout.glyphRuns(i, pair ? 2 : 1)) {
            const QVector<quint32> glyphs = run.glyphIndexes();
            drawn = !glyphs.isEmpty() && !glyphs.contains(0)
                    && run.rawFont().supportsCharacter(ucs4);
            if (!drawn)
                break;
        }
        if (!drawn)
            missing += pair ? text.mid(i, 2) : QString(c);
    }
    return missing;
}

} // namespace

class TestFontCoverage : public QObject
{
    Q_OBJECT

    QList<Shown> m_seen;

    // A failed QVERIFY2 returns from this helper only: the test is marked as failed, but the
    // caller goes on to the next window. The texts of the failed window are then not added to
    // m_seen.
    void check(QWidget *window)
    {
        const QList<Shown> texts = visibleTexts(window);
        QVERIFY2(!texts.isEmpty(), window->metaObject()->className());
        for (const Shown &shown : texts) {
            const QString missing = missingCharacters(shown.text, shown.font);
            QVERIFY2(missing.isEmpty(),
                     qPrintable(shown.where + QStringLiteral(": \"") + missing
                                + QStringLiteral("\" not in any font drawing \"") + shown.text
                                + QStringLiteral("\" (") + QFontInfo(shown.font).family() + ')'));
        }
        m_seen += texts;
    }

    // Matches inside one collected entry, so a letter or other words around the text do no harm,
    // but a text split over two fragments would not be found.
    bool seen(const QString &text) const
    {
        for (const Shown &shown : m_seen) {
            if (shown.text.contains(text))
                return true;
        }
        return false;
    }

private slots:
    void codeFallsBackToMonospaceWithoutBundledFonts()
    {
        // Runs first: nothing is registered yet.
        QVERIFY(QFontDatabase::applicationFontFamilies(0).isEmpty());
        // With no bundled font registered, the code family can only resolve through the substitute
        // set here.
        BundledFonts::installFallbacks();
        // A size used nowhere else: Qt keeps what a font resolved to per size.
        const QFontInfo code(BundledFonts::codeFont(7));
        // The family fontconfig names for "monospace", whatever its pitch
        // says: fontconfig calls some monospace families "dual".
        const TestSupport::ProgramRun match = TestSupport::runProgram(
            QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"),
                                         QStringLiteral("monospace")});
        QCOMPARE(match.code, 0);
        QCOMPARE(code.family(), match.out);
        // If Source Code Pro itself were resolved here, the fallback would not have been tried at
        // all.
        QVERIFY(code.family() != QLatin1String("Source Code Pro"));
    }

    // QFontInfo tells what a request resolved to, while QFont only repeats the request. The
    // registration made here stays for the rest of the process, and the walk below relies on it.
    void bundledFamilies()
    {
        const QStringList families = BundledFonts::registerAll();
        QCOMPARE(families, QStringList({"Nunito", "Source Code Pro"}));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Nunito"), 12)).family(), QStringLiteral("Nunito"));
        const QFontInfo code(BundledFonts::codeFont(20));
        QCOMPARE(code.family(), QStringLiteral("Source Code Pro"));
        QVERIFY(code.fixedPitch());
        QVERIFY(QFontInfo(QFont(QStringLiteral("Nunito"), 12, QFont::Bold)).bold());
    }

    void everyVisibleTextIsInItsFont_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    void everyVisibleTextIsInItsFont()
    {
        QFETCH(QString, language);
        const Course c = course(language);
        QVERIFY(writeCourse(language, c));
        // Each row must find its texts anew; entries left from the other language would blur what
        // this walk saw.
        m_seen.clear();
        // A box that came up would be answered by this plan and counted.
        MessageBox::reset();
        MessageBox::setNextAnswer(QMessageBox::Ok);

        // The page detects its language while it is built, so the course has to be on disk by now.
        HomePage home;
        QVERIFY(home.isReady());
        QCOMPARE(API_MyDataPool::language_G, language);
        home.show();
        home.finishStartup();
        QVERIFY(registerLearner(c.part));
        auto *tabs = home.findChild<QTabWidget *>(QStringLiteral("tabW_APP"));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            check(&home);
        }
        // The glyph check would also accept a fallback font, so the family is asked for
        // separately.
        QCOMPARE(QFontInfo(home.findChild<QLabel *>(QStringLiteral("label_name"))->font()).family(),
                 QStringLiteral("Nunito"));

        auto *login = new LoginNew(&home);
        login->show();
        check(login);
        delete login;

        // Neither window is passed a subject or part, so these globals are set before the window
        // that needs them is built.
        API_MyDataPool::current_subject_name_G = kSubject;
        auto *selection = new Window_SubjectSelect(&home);
        selection->show();
        check(selection);
        API_MyDataPool::current_part_name_G = c.part;
        auto *classes = new ClassList(selection);
        classes->show();
        check(classes);

        BubbleMode lesson(kSubject, c.part, c.className);
        lesson.show();
        auto *next = lesson.findChild<QPushButton *>(QStringLiteral("btn_next"));
        QVERIFY(next);
        // Item by item; the lesson window makes way for the quiz window.
        check(&lesson);
        // The quiz window has no parent; it is found by its object name.
        const auto quizWindow = [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("QAWindow"))
                    return qobject_cast<QAWindow *>(widget);
            }
            return static_cast<QAWindow *>(nullptr);
        };
        // The document has four blocks, so four clicks are the limit, and the loop ends sooner if
        // the quiz window exists. A hidden lesson is not checked, because check fails on a window
        // without visible text.
        for (int i = 0; i < 4 && !quizWindow(); ++i) {
            QTest::mouseClick(next, Qt::LeftButton);
            if (lesson.isVisible())
                check(&lesson);
        }
        QTRY_VERIFY(quizWindow());
        QAWindow *quiz = quizWindow();
        QTRY_VERIFY(quiz->isVisible());
        // The question is an item widget of the quiz's list: shown once laid out.
        QTRY_VERIFY(!quiz->findChildren<QTextBrowser *>().isEmpty()
                    && quiz->findChildren<QTextBrowser *>().first()->isVisible());
        check(quiz);

        // The code bubble is in the code font, a fixed-pitch one.
        const QString firstCodeLine = c.code.section('\n', 1, 1);
        // section('\n', 1, 1) is the second line, "for i in range(3):" in English. codeShown keeps
        // the loop from passing merely because no bubble held it.
        bool codeShown = false;
        for (Bubble *bubble : lesson.findChildren<Bubble *>()) {
            auto *code = qobject_cast<QTextBrowser *>(bubble->contentWidget());
            if (!code || !code->toPlainText().contains(firstCodeLine))
                continue;
            codeShown = true;
            QVERIFY(QFontInfo(code->font()).fixedPitch());
            QCOMPARE(QFontInfo(code->font()).family(), QStringLiteral("Source Code Pro"));
        }
        QVERIFY(codeShown);

        // The walk saw the course's own texts, not only the interface's.
        QVERIFY(seen(c.heading));
        QVERIFY(seen(c.text));
        QVERIFY(seen(c.question));
        QVERIFY(seen(c.options.at(2)));
        // No box came up, so the answer planned above is still waiting; the reset drops it.
        QCOMPARE(MessageBox::count(), 0);
        MessageBox::reset();

        // The quiz window has no parent to delete it, so it is deleted here. classes was given
        // selection as its parent and has no delete of its own.
        delete quiz;
        delete selection;
        API_MyDataPool::user_name_G.clear();
    }
};

VERODESK_TEST_MAIN(TestFontCoverage)
#include "tst_fontcoverage.moc"
