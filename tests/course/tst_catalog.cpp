/*
 * Builds single catalog entries without a parent and checks their label texts and positions, the
 * look of their button and the signals that mouse input raises. init() sets the font and language
 * in API_MyDataPool again before each test function and each data row, because the entry's texts
 * follow that global and labels() overwrites it. Labels and the button are found by object name,
 * so renaming one in the entry breaks these tests. Tests with mouse input show the entry and wait
 * for exposure first.
 */
#include "TestSupport.h"

#include "course/Frame_Catalog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// Runs on a 1920 x 1080 screen, so design units are pixels.
class TestCatalog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void labels_data();
    void labels();
    void titleShowsSpaces();
    void clickSignalsIndexAndMarks();
    void doubleClick();
    void labelsLetPressesThrough();
};

void TestCatalog::init()
{
    API_MyDataPool::catalog_font = QStringLiteral("DejaVu Sans");
    API_MyDataPool::language_G = QStringLiteral("en");
}

void TestCatalog::labels_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("numberX");
    // The number starts at x 450 with one digit and at 420 with more: index 8 gives "9" at 450,
    // index 9 gives "10" at 420, and three digits move it no further.
    QTest::newRow("zh first") << "zh" << 0 << QStringLiteral("第1节") << "1" << 450;
    QTest::newRow("en first") << "en" << 0 << "NO.1" << "1" << 450;
    QTest::newRow("en ninth") << "en" << 8 << "NO.9" << "9" << 450;
    QTest::newRow("en tenth") << "en" << 9 << "NO.10" << "10" << 420;
    QTest::newRow("zh tenth") << "zh" << 9 << QStringLiteral("第10节") << "10" << 420;
    QTest::newRow("zh 120th") << "zh" << 119 << QStringLiteral("第120节") << "120" << 420;
    // A language other than zh and en leaves the chapter text empty, while the number, index 3
    // plus 1, is still shown.
    QTest::newRow("other language") << "fr" << 3 << "" << "4" << 450;
}

void TestCatalog::labels()
{
    QFETCH(QString, language);
    QFETCH(int, index);
    QFETCH(QString, chapter);
    QFETCH(QString, number);
    QFETCH(int, numberX);
    // Set before the entry is built, since the constructor takes no language argument.
    API_MyDataPool::language_G = language;

    catalog entry(index, QStringLiteral("python"), QStringLiteral("Basics"),
                  QStringLiteral("Lesson"), nullptr);
    auto *chapterLabel = entry.findChild<QLabel *>(QStringLiteral("label_chapter"));
    auto *numberLabel = entry.findChild<QLabel *>(QStringLiteral("label_number"));
    auto *titleLabel = entry.findChild<QLabel *>(QStringLiteral("label_title"));
    // findChild() gives null for an unknown name, so this ends the row before a null label is
    // used.
    QVERIFY(chapterLabel && numberLabel && titleLabel);
    QCOMPARE(chapterLabel->text(), chapter);
    QCOMPARE(numberLabel->text(), number);
    QCOMPARE(numberLabel->pos(), QPoint(numberX, 10));
    QCOMPARE(chapterLabel->pos(), QPoint(30, 12));
    QCOMPARE(titleLabel->text(), QStringLiteral("Lesson"));
    // 75 is QFont::Bold on the weight scale of Qt 5.
    QCOMPARE(numberLabel->font().weight(), 75);
}

void TestCatalog::titleShowsSpaces()
{
    catalog entry(0, QStringLiteral("python"), QStringLiteral("Basics"),
                  QStringLiteral("Loops_and_lists"), nullptr);
    QCOMPARE(entry.findChild<QLabel *>(QStringLiteral("label_title"))->text(),
             QStringLiteral("Loops and lists"));
    // Only the label swaps underscores for spaces; className() stays as given, because the raw
    // name is also the name of the class folder.
    QCOMPARE(entry.className(), QStringLiteral("Loops_and_lists"));
    // The entry is as large as its picture button.
    QCOMPARE(entry.size(), QSize(530, 140));
}

void TestCatalog::clickSignalsIndexAndMarks()
{
    catalog entry(4, QStringLiteral("python"), QStringLiteral("Basics"), QStringLiteral("Lesson"),
                  nullptr);
    auto *button = entry.findChild<QPushButton *>(QStringLiteral("btn_enter"));
    QVERIFY(button);
    QVERIFY(!button->styleSheet().contains(QLatin1String("itemBtn_pressed.png")));
    QSignalSpy clicked(&entry, &catalog::signal_clicked);
    entry.show();
    QVERIFY(QTest::qWaitForWindowExposed(&entry));

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The signal carries the index given to the constructor, not the number on the label, which is
    // 5 here.
    QCOMPARE(clicked.first().first().toInt(), 4);
    QVERIFY(button->styleSheet().contains(QLatin1String("itemBtn_pressed.png")));
    // A marked entry names no hover picture, so moving the pointer over it cannot hide the mark;
    // resetBtnStatus() brings the hover picture back.
    QVERIFY(!button->styleSheet().contains(QLatin1String("itemBtn_hover.png")));

    entry.resetBtnStatus();
    QVERIFY(!button->styleSheet().contains(QLatin1String("itemBtn_pressed.png")));
    QVERIFY(button->styleSheet().contains(QLatin1String("itemBtn_hover.png")));
    QCOMPARE(button->size(), QSize(530, 140));
}

void TestCatalog::doubleClick()
{
    catalog entry(0, QStringLiteral("python"), QStringLiteral("Basics"), QStringLiteral("Lesson"),
                  nullptr);
    QSignalSpy doubled(&entry, &catalog::signal_DoubleClick);
    QSignalSpy clicked(&entry, &catalog::signal_clicked);
    entry.show();
    QVERIFY(QTest::qWaitForWindowExposed(&entry));
    // Through the window, so the second press arrives as a double-click.
    QTest::mouseDClick(entry.windowHandle(), Qt::LeftButton, {}, QPoint(100, 70));
    QCOMPARE(doubled.count(), 1);
    // The first click of the pair selects the entry; the second is consumed.
    QCOMPARE(clicked.count(), 1);
}

void TestCatalog::labelsLetPressesThrough()
{
    catalog entry(0, QStringLiteral("python"), QStringLiteral("Basics"),
                  QStringLiteral("A_rather_long_title"), nullptr);
    QSignalSpy clicked(&entry, &catalog::signal_clicked);
    entry.show();
    QVERIFY(QTest::qWaitForWindowExposed(&entry));
    // A press on the title goes to the button underneath.
    auto *title = entry.findChild<QLabel *>(QStringLiteral("label_title"));
    // Sent to the window, so Qt looks up the widget under the point. A click sent straight to the
    // button would pass even if the title swallowed the mouse.
    QTest::mouseClick(entry.windowHandle(), Qt::LeftButton, {},
                      title->geometry().center());
    QCOMPARE(clicked.count(), 1);
}

VERODESK_TEST_MAIN(TestCatalog)
#include "tst_catalog.moc"
