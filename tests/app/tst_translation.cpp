/*
 * Checks that the windows come up in Chinese when the course tree is named zh and in English when
 * it is named en. A small course and a database learner are written once; each window test then
 * renames the language folder, builds a new home page and opens a window by its row name. The
 * window's texts are gathered from the widget tree and sorted into Chinese, kept and wrong ones.
 * Two further tests read the translation catalogue itself, as it stands and after lupdate has run
 * on a copy. The tests share the course folder on disk and the statics of API_MyDataPool, so the
 * language must be chosen before a window is opened.
 */
#include "TestSupport.h"
#include "accounts/API_MySQLite.h"
#include "accounts/User_LoginNew.h"
#include "accounts/User_ResetPasswd.h"
#include "app/API_MyAPIs.h"
#include "app/API_MyDataPool.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/Translation.h"
#include "app/Window_Home.h"
#include "bubble/Learning_BubbleMode.h"
#include "bubble/Learning_QAWindow.h"
#include "course/Window_ClassList.h"
#include "course/Window_SubjectSelect.h"
#include "update/Frame_UpData.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

namespace {

// These serve as folder names, catalogue entries and database values at once, so the fixture and
// the windows opened later must use the same ones.
const QString kSubject = QStringLiteral("python");
const QString kPart = QStringLiteral("Basics");
const QString kClass = QStringLiteral("Hello");
const QString kLearner = QStringLiteral("pupil");

// Texts that are no interface texts: course content of the fixture, the
// learner's name and the names of programs, which stay as they are.
const QStringList kKeptTexts = {
    kSubject, kPart, kClass, kLearner, QStringLiteral("Hello there"), QStringLiteral("Which one?"),
    QStringLiteral("Thonny"), QStringLiteral("Geany"), QStringLiteral("Arduino"),
    QStringLiteral("Chromium"), QStringLiteral("Qourvale"), QStringLiteral("Tambrel"),
};

// One Han character is enough, so a Chinese sentence with a program name in it counts. Full-width
// punctuation alone does not, as it is outside the Han script.
bool hasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return text.contains(han);
}

// Names, numbers, the version ("V1.4", "1/3") and option letters stay in every
// language.
bool isKept(const QString &text)
{
    // The whole text has to match: "V1.4", "1/3" and "50%" are kept, while "NO.1" or a lone "E" is
    // not.
    static const QRegularExpression figures(QStringLiteral("^(V?[\\d./%\\s]*|[A-D])$"));
    return kKeptTexts.contains(text) || figures.match(text).hasMatch();
}

// Reduces a text to what is read on screen, so "&Yes" compares as "Yes". The ampersands go after
// the HTML conversion, because entities such as "&lt;" need theirs to be decoded.
QString plain(const QString &text)
{
    QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                              : text;
    return shown.remove(QLatin1Char('&')).trimmed();
}

// Every text a learner can meet in the widget tree, with where it is.
QList<QPair<QString, QString>> interfaceTexts(QWidget *root)
{
    QList<QPair<QString, QString>> texts;
    // Empty texts are dropped here, so callers may pass any property without checking it. Class
    // and object name go along to locate a failure.
    auto add = [&texts](const QObject *where, const QString &text) {
        const QString shown = plain(text);
        if (!shown.isEmpty())
            texts.append({where->metaObject()->className() + QStringLiteral(" ")
                              + where->objectName(),
                          shown});
    };
    // findChildren returns descendants without the root itself, hence the prepend. Visibility is
    // not asked for, so texts of hidden widgets and of tabs in the background are checked too.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        // The title of an embedded panel is not drawn, so titles count for real windows only.
        if (w->isWindow())
            add(w, w->windowTitle());
        add(w, w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        if (auto *field = qobject_cast<QLineEdit *>(w))
            add(w, field->placeholderText());
        // Goes through every entry, as the ones not selected appear once the list is opened.
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(w, combo->itemText(i));
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(w, tabs->tabText(i));
        }
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            for (const QAction *action : menu->actions())
                add(w, action->text());
        }
    }
    return texts;
}

// Problems of a catalogue: entries without a finished translation.
QStringList unfinishedEntries(const QString &path)
{
    // An empty result means the catalogue is in order. A file that cannot be opened is therefore
    // reported as a problem and cannot pass as a clean one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + path};
    QStringList problems;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Context and source are remembered as they go by, since they precede the translation they
        // belong to and are needed for its message.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // With IncludeChildElements, markup nested in the text is read through; the default
            // mode would raise a parse error on it.
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Any type attribute counts as a problem, whether unfinished, vanished or another. A
            // finished entry has none and a text that is not empty.
            if (!type.isEmpty() || text.isEmpty())
                problems.append(context + QStringLiteral(": \"") + source + QStringLiteral("\" ")
                                + (type.isEmpty() ? QStringLiteral("empty") : type));
        }
    }
    // A parse error also ends the loop above, so without this check a file cut off halfway would
    // pass on its first half.
    if (xml.hasError())
        problems.append(xml.errorString());
    // A well-formed catalogue without messages would otherwise yield no problems.
    if (messages == 0)
        problems.append(QStringLiteral("no entries"));
    return problems;
}

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test function and each of its
// data rows. A slot ending in _data supplies the rows for the slot of the same name.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void catalogueHasNoUnfinishedEntry();
    void catalogueFollowsTheSources();
    void windowTextsAreChinese_data();
    void windowTextsAreChinese();
    void messageBoxesAreChinese();
    void runTimeTexts_data();
    void runTimeTexts();
    void englishCourseKeepsEnglishTexts_data();
    void englishCourseKeepsEnglishTexts();

private:
    void useLanguage(const QString &language);
    QWidget *openWindow(const QString &name);
    QString classFolder() const;

    // Parent of the panels that openWindow creates; deleting it deletes them.
    QWidget *m_host = nullptr;
    // Becomes null when the page is deleted, so useLanguage and cleanup can delete it without
    // further checks.
    QPointer<HomePage> m_home;
    // Windows created without a parent, which cleanup has to delete itself. The QPointer turns
    // null if a window has gone before that.
    QList<QPointer<QWidget>> m_topLevels;
};

// Reads the language at the time of the call, so it is right only after useLanguage; with zh it
// gives "zh/python/Basics/Text/Hello" below the course root.
QString TestTranslation::classFolder() const
{
    return Settings::courseRoot() + API_MyDataPool::language_G + QLatin1Char('/') + kSubject
        + QLatin1Char('/') + kPart + QStringLiteral("/Text/") + kClass;
}

void TestTranslation::useLanguage(const QString &language)
{
    // One language tree at a time, as on a laptop.
    const QString root = Settings::courseRoot();
    // The fixture starts as en. Asking for zh renames it; asking for zh again finds no en folder
    // and leaves the disk alone, so rows can run in any order.
    const QString other = language == QLatin1String("zh") ? QStringLiteral("en")
                                                           : QStringLiteral("zh");
    if (QFileInfo::exists(root + other))
        QVERIFY(QDir(root).rename(other, language));
    // The home page is rebuilt after the rename. Nothing here assigns language_G: the comparison
    // below expects it to match the folder once the page exists.
    delete m_home;
    m_home = new HomePage;
    QVERIFY(m_home->isReady());
    QCOMPARE(API_MyDataPool::language_G, language);
}

void TestTranslation::initTestCase()
{
    // The tree is written under en, the name useLanguage later swaps with zh. Each level has a
    // catalog.txt naming the entries below it.
    const QString subject = Settings::courseRoot() + QStringLiteral("en/") + kSubject;
    QVERIFY(TestSupport::writeFile(subject + QStringLiteral("/catalog.txt"), kPart.toUtf8() + '\n'));
    const QString text = subject + QLatin1Char('/') + kPart + QStringLiteral("/Text/");
    QVERIFY(TestSupport::writeFile(text + QStringLiteral("catalog.txt"), kClass.toUtf8() + '\n'));
    QByteArray lesson;
    // The lesson passes through the cipher with the document key before it is stored under the
    // .txt.et ending.
    API_MyAPI::XorEncryAndDecry(
        QByteArrayLiteral("<*text\r\nHello there\r\n*>\r\n<*text\r\nBye\r\n*>\r\n"), lesson,
        Settings::documentKey());
    QVERIFY(TestSupport::writeFile(text + kClass + QLatin1Char('/') + kClass
                                       + QStringLiteral(".txt.et"),
                                   lesson));

    API_MyDataPool::language_G = QStringLiteral("en");
    API_MySQLite lite;
    QVERIFY(lite.OpenDB());
    QVERIFY(lite.CreatAccountTable());
    lite.CreateSubjectTable();
    QCOMPARE(lite.AddUserRecord(kLearner, QStringLiteral("secret"), QStringLiteral("Pet?"),
                                QStringLiteral("cat")),
             0);
    // Gives the learner a row in each subject table; the update below changes the one for python,
    // so the rows come first.
    for (const QString &table : lite.GetSubjectTableList())
        QCOMPARE(lite.AddUserRecordToSubjectTable(kLearner, table), 0);
    // The class list shows the bubble-mode classes.
    QVERIFY(lite.UpdateRecord(kSubject, kLearner, API_MySQLite::modeField(kPart),
                              QString::number(API_MyDataPool::Text)));
}

void TestTranslation::init()
{
    // Each data row gets a fresh host and the same learner, subject and part, whatever the row
    // before left in the shared statics.
    m_host = new QWidget;
    API_MyDataPool::user_name_G = kLearner;
    API_MyDataPool::current_subject_name_G = kSubject;
    API_MyDataPool::current_part_name_G = kPart;
}

void TestTranslation::cleanup()
{
    // Deleting a null pointer does nothing, so windows that are already gone need no test.
    for (const QPointer<QWidget> &w : qAsConst(m_topLevels))
        delete w.data();
    m_topLevels.clear();
    delete m_host;
    // Unlike the QPointer members, this raw pointer does not clear itself.
    m_host = nullptr;
    delete m_home;
    // messageBoxesAreChinese counts boxes from zero, so none may carry over from one test to the
    // next.
    MessageBox::reset();
}

void TestTranslation::catalogueHasNoUnfinishedEntry()
{
    const QStringList problems = unfinishedEntries(QStringLiteral(VERODESK_TS_FILE));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestTranslation::catalogueFollowsTheSources()
{
    // lupdate on a copy: a text new in the sources comes out unfinished, one
    // gone from them vanished.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("verodesk_zh.ts"));
    QVERIFY(QFile::copy(QStringLiteral(VERODESK_TS_FILE), copy));
    // QFile::copy takes over the permissions, so a read-only source tree would give a copy that
    // lupdate cannot write.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // The folder names passed below are relative to the source tree.
    lupdate.setWorkingDirectory(QStringLiteral(VERODESK_SOURCE_TREE));
    lupdate.start(QStringLiteral(VERODESK_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-I"), QStringLiteral("."), QStringLiteral("app"),
                   QStringLiteral("accounts"), QStringLiteral("course"), QStringLiteral("bubble"),
                   QStringLiteral("slides"), QStringLiteral("update"), QStringLiteral("forms"),
                   QStringLiteral("-ts"), copy});
    // Also false if lupdate could not be started, so the exit code is read only from a finished
    // run.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QStringList problems = unfinishedEntries(copy);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// The caller must not delete the result: it belongs to m_home, to m_host or to the m_topLevels
// list. An unknown name gives null, which the window tests check for.
QWidget *TestTranslation::openWindow(const QString &name)
{
    if (name == QLatin1String("home page")) {
        // Makes each tab current once, so that content filled in on a tab change is there before
        // the texts are read. The last tab stays selected.
        auto *tabs = m_home->findChild<QTabWidget *>(QStringLiteral("tabW_APP"));
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);
        return m_home;
    }
    if (name == QLatin1String("login panel"))
        return new LoginNew(m_host);
    if (name == QLatin1String("registration")) {
        auto *login = new LoginNew(m_host);
        QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("btn_register")),
                          Qt::LeftButton);
        return login;
    }
    if (name == QLatin1String("reset window"))
        return new User_ResetPasswd(kLearner, m_host);
    // Also built for the bubble lesson and the quiz, where it is not returned; it stays alive
    // under m_host until cleanup.
    auto *selection = new Window_SubjectSelect(m_host);
    if (name == QLatin1String("subject selection"))
        return selection;
    if (name == QLatin1String("class list"))
        return new ClassList(selection);
    QWidget *window = nullptr;
    if (name == QLatin1String("bubble lesson")) {
        window = new BubbleMode(kSubject, kPart, kClass);
    } else if (name == QLatin1String("quiz window")) {
        QString quiz = QStringLiteral("<*qa_id@4_num@4\r\n<#descpt\r\nWhich one?\r\nA\uff0e1\r\n"
                                      "B\uff0e2\r\nC\uff0e3\r\nD\uff0e4\r\n#>\r\n<#answer\r\nB\r\n"
                                      "#>\r\n<#analysis\r\n2\r\n#>");
        // Works on the string that the window then receives, so it has to run first.
        API_MyAPI::GetBubbleText(quiz);
        window = new QAWindow(classFolder(), quiz);
    }
    m_topLevels.append(window);
    return window;
}

void TestTranslation::windowTextsAreChinese_data()
{
    // The names are row tags and values at once and must match the strings compared in openWindow.
    // The English test reuses these rows.
    QTest::addColumn<QString>("window");
    for (const char *name : {"home page", "login panel", "registration", "reset window",
                             "subject selection", "class list", "bubble lesson", "quiz window"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestTranslation::windowTextsAreChinese()
{
    QFETCH(QString, window);
    useLanguage(QStringLiteral("zh"));
    QWidget *w = openWindow(window);
    QVERIFY(w);
    const auto texts = interfaceTexts(w);
    QVERIFY(!texts.isEmpty());
    // "Thonny" or "1/3" is neither Chinese nor an error; a text such as "Cancel" lands in this
    // list. All offenders are collected first, so one failure names them all.
    QStringList english;
    int chinese = 0;
    for (const auto &t : texts) {
        if (hasChinese(t.second))
            ++chinese;
        else if (!isKept(t.second))
            english.append(t.first + QStringLiteral(": ") + t.second);
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    // Without this, a window showing nothing but kept texts would pass.
    QVERIFY(chinese > 0);
}

void TestTranslation::messageBoxesAreChinese()
{
    useLanguage(QStringLiteral("zh"));

    // The answer has to be planned before the click, because the click raises the box.
    MessageBox::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(m_home->findChild<QPushButton *>(QStringLiteral("btn_poweroff")),
                      Qt::LeftButton);
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("退出"));
    QVERIFY(hasChinese(MessageBox::lastText()));
    QVERIFY(MessageBox::lastText().contains(QLatin1String("Verodesk")));

    // A package address without a file name: the window refuses it at once.
    qputenv("VERODESK_UPDATE_URL", "https://127.0.0.1:9/");
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::setNextAnswer(QMessageBox::Ok);
    // The window may be gone again after its error, so the pointer is tested before its own texts
    // are compared.
    QPointer<updata> update = new updata(m_host);
    QVERIFY(MessageBox::count() > 1);
    // Three answers were planned in all, one No and two Ok. If the update raised one box, the
    // count is 2 and one answer is left; if it raised two, the count is 3 and none is left.
    QCOMPARE(MessageBox::plannedAnswers(), 3 - MessageBox::count());
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("出错了"));
    // Only the fixed beginning is compared, as the rest depends on the error.
    QVERIFY(MessageBox::lastText().startsWith(QStringLiteral("错误代码：")));
    if (update) {
        QCOMPARE(update->windowTitle(), QStringLiteral("更新"));
        QCOMPARE(update->findChild<QLabel *>(QStringLiteral("label"))->text(),
                 QStringLiteral("正在下载"));
    }

    // The standard buttons of every box.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    for (QMessageBox::StandardButton b :
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        QVERIFY2(hasChinese(box.button(b)->text()), qPrintable(box.button(b)->text()));
}

void TestTranslation::runTimeTexts_data()
{
    // Covers texts put together at run time with a number or a name, giving the exact wording for
    // each language.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("quizTitle");
    QTest::newRow("zh") << "zh" << "第1节" << "计算器" << "第4题";
    QTest::newRow("en") << "en" << "NO.1" << "Calculator" << "Q4";
}

void TestTranslation::runTimeTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, chapter);
    QFETCH(QString, program);
    QFETCH(QString, quizTitle);
    useLanguage(language);

    QWidget *list = openWindow(QStringLiteral("class list"));
    QStringList chapters;
    for (const QLabel *label : list->findChildren<QLabel *>(QStringLiteral("label_chapter")))
        chapters.append(label->text());
    // The fixture has a single class, so exactly one chapter label is expected, for example "NO.1"
    // in English.
    QCOMPARE(chapters, QStringList{chapter});

    QStringList names;
    // Called for its walk through the tabs; the labels are then looked up in m_home.
    openWindow(QStringLiteral("home page"));
    for (const QLabel *label : m_home->findChildren<QLabel *>(QStringLiteral("appName")))
        names.append(label->text());
    QVERIFY2(names.contains(program), qPrintable(names.join(QLatin1Char(','))));
    // A program name that must be the same in both languages.
    QVERIFY(names.contains(QStringLiteral("Thonny")));

    QCOMPARE(openWindow(QStringLiteral("quiz window"))->windowTitle(), quizTitle);
}

void TestTranslation::englishCourseKeepsEnglishTexts_data()
{
    windowTextsAreChinese_data();
}

void TestTranslation::englishCourseKeepsEnglishTexts()
{
    QFETCH(QString, window);
    // Chinese first, so the English run shows the catalogue is gone again.
    useLanguage(QStringLiteral("zh"));
    useLanguage(QStringLiteral("en"));
    QVERIFY(!Translation::isChinese());
    QWidget *w = openWindow(window);
    QVERIFY(w);
    // Only the reset window's title, which no window shows (it is a panel
    // inside the home page), is Chinese in the sources.
    const QStringList chineseSources = {QStringLiteral("忘记密码")};
    QStringList translated;
    for (const auto &t : interfaceTexts(w)) {
        // Looks for Chinese left behind and does not judge the wording of the other texts.
        if (hasChinese(t.second) && !chineseSources.contains(t.second))
            translated.append(t.first + QStringLiteral(": ") + t.second);
    }
    QVERIFY2(translated.isEmpty(), qPrintable(translated.join(QLatin1Char('\n'))));
    // These are compared letter for letter, so a changed string in the home page has to be changed
    // here as well.
    if (window == QLatin1String("home page")) {
        QCOMPARE(m_home->findChild<QLabel *>(QStringLiteral("label_name"))->text(),
                 QStringLiteral("Please Login!"));
        QCOMPARE(m_home->windowTitle(), QStringLiteral("home"));
        QCOMPARE(m_home->findChild<QTabWidget *>(QStringLiteral("tabW_APP"))->tabText(0),
                 QStringLiteral("Programing"));
    }
}

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
VERODESK_TEST_MAIN(TestTranslation)
#include "tst_translation.moc"
