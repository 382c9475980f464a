/*
 * Tests the launcher's entry buttons, the home page that lists them in tabs, and the icons kept on
 * disk between starts. initTestCase puts stub programs at the front of PATH; one of them appends
 * its working directory to a file that stubRuns reads back, so a start is seen from outside the
 * button. init clears that file and the kept icons before each test row. The fixed icon folder and
 * the desktop theme are process-wide and carry over, so tests that expect a certain colour set
 * them first. Those tests read pixels from the label inside a button.
 */
#include "TestSupport.h"
#include "app/API_MyDataPool.h"
#include "app/Frame_APPButton.h"
#include "app/LauncherIconCache.h"
#include "app/Settings.h"
#include "app/Window_Home.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Pure red all over, so a single centre pixel tells whether this picture was the one drawn.
const char kSvg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
                    "<rect width='48' height='48' fill='#ff0000'/></svg>";

// A label without a picture gives an image of height 0, so the loops do not run and the answer is
// false, the same as for a fully transparent picture.
bool hasVisiblePixel(const QLabel *label)
{
    const QImage image = label->pixmap(Qt::ReturnByValue).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Where two pictures of one size differ by more than 2 in a channel; empty
// when they match.
QString firstDifference(const QImage &shown, const QImage &expected)
{
    // Sizes come first because the loops run over the bounds of shown only and read the same
    // positions in expected.
    if (shown.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            // The largest of the four channel differences counts, not their sum: (18,154,86)
            // against (20,152,88) gives 2 and passes, while a single channel off by 3 fails.
            // Converting between plain and premultiplied alpha can round a channel slightly.
            const int diff = qMax(qMax(qAbs(a.red() - b.red()), qAbs(a.green() - b.green())),
                                  qMax(qAbs(a.blue() - b.blue()), qAbs(a.alpha() - b.alpha())));
            if (diff > 2)
                return QStringLiteral("pixel %1,%2").arg(x).arg(y);
        }
    }
    return QString();
}

} // namespace

// Records what the launcher hands to the web browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in order of arrival and with repeats, so comparing with a one-element list also catches
    // an address opened twice.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it must stay a slot
    // called "open" that takes one QUrl; the compiler does not notice a rename.
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row, with init before each row.
class TestLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Full path of the file the stub writes to; the stub learns it from VD_STUB_OUT.
    QString m_output;

    // The label belongs to the button, so the pointer must not be used after the button is gone.
    // The lookup goes by object name.
    QLabel *icon(APPButton &button) { return button.findChild<QLabel *>(QStringLiteral("label")); }

    // One entry per start of the stub, each the directory it ran in. A file that does not exist
    // yet means no starts, which is the state init leaves. Skipping empty parts drops the piece
    // after the last newline, so "/a\n" counts as one run and not two.
    QStringList stubRuns() const
    {
        QFile file(m_output);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        API_MyDataPool::g_fontName = QStringLiteral("Nunito");
        API_MyDataPool::g_appName_font_size = 12;
        // A program on PATH that writes its working directory.
        m_output = m_dir.path() + QStringLiteral("/runs.txt");
        const QString bin = m_dir.path() + QStringLiteral("/bin");
        const QString stub = bin + QStringLiteral("/vdstub");
        // The append keeps one line per start, so a second start shows up as a second line. pwd -P
        // prints the path with symbolic links resolved, which is why the tests compare it with
        // canonicalPath().
        QVERIFY(TestSupport::writeFile(stub, "#!/bin/sh\npwd -P >> \"$VD_STUB_OUT\"\n"));
        // The file needs the execute bit to be started. setPermissions replaces the whole set, so
        // reading and writing are named again.
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // This one exits without doing anything, so pressing the "quorvale" entry starts a
        // harmless script and leaves no line in the output file.
        QVERIFY(TestSupport::writeFile(bin + QStringLiteral("/quorvale"), "#!/bin/sh\n"));
        QFile::setPermissions(bin + QStringLiteral("/quorvale"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // In front of the old value, so a stub is found before an installed program of the same
        // name. Started programs inherit both variables.
        qputenv("PATH", (bin + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        qputenv("VD_STUB_OUT", m_output.toUtf8());
    }

    void init()
    {
        // On the first run there is no file yet; remove then just returns false, which does not
        // matter here.
        QFile::remove(m_output);
        // Every test draws its icons unless it keeps them itself.
        QDir(LauncherIconCache::directory()).removeRecursively();
        // The key is remembered between calls, so it is dropped together with the files; otherwise
        // a row could work with the key of the theme an earlier test had set.
        LauncherIconCache::forgetThemeKey();
    }

    void entrySplitting_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("iconName");
        // Qt Test stores a string literal in the table as a QString, so it fits the QString
        // columns.
        QTest::newRow("plain") << "geany_Geany_geany" << "geany" << "Geany" << "geany";
        QTest::newRow("spaces") << "lxtask_Task Manager_utilities-system-monitor" << "lxtask"
                                << "Task Manager" << "utilities-system-monitor";
        QTest::newRow("dash in id") << "chromium-browser_Chromium_chromium" << "chromium-browser"
                                    << "Chromium" << "chromium";
        // "a__c" splits at each underscore into "a", "" and "c". If empty parts were skipped, "c"
        // would move up and become the name.
        QTest::newRow("empty field kept") << "a__c" << "a" << "" << "c";
        QTest::newRow("extra field ignored") << "a_b_c_d" << "a" << "b" << "c";
        // Fields that are not there read as empty strings, so a lone id is still a valid entry.
        QTest::newRow("missing fields") << "solo" << "solo" << "" << "";
    }

    void entrySplitting()
    {
        QFETCH(QString, entry);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, iconName);
        // With false as the last argument the icon is not loaded, so this test depends only on the
        // splitting.
        APPButton button(entry, nullptr, false);
        QCOMPARE(button.id(), id);
        QCOMPARE(button.name(), name);
        QCOMPARE(button.iconName(), iconName);
    }

    void tabsAndEntries()
    {
        HomePage page;
        auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("tabW_APP"));
        // Tabs not shown yet get their lists and buttons after the first frame.
        QVERIFY(!tabs->widget(1)->findChild<QListWidget *>());
        // The first tab has its four entries as soon as the page is constructed, before any event
        // is handled.
        QCOMPARE(tabs->widget(0)->findChild<QListWidget *>()->count(), 4);
        page.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The other lists are made from the event loop, so this has to wait. The loop further down
        // reads every tab without waiting and relies on the last tab being filled last.
        QTRY_VERIFY(tabs->widget(3)->findChild<QListWidget *>());
        QTRY_COMPARE(tabs->widget(3)->findChild<QListWidget *>()->count(), 2);
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"Programing", "Accessories", "Multimedia", "Link"}));

        // The outer index is the tab and the inner one the row, so both the grouping and the order
        // of the entries are checked.
        const QList<QStringList> expected = {
            {"quorvale", "thonny", "geany", "arduino"},
            {"lxterminal", "lxtask", "xarchiver", "galculator", "pcmanfm", "mousepad"},
            {"vlc", "chromium-browser"},
            {"forum", "tambrel"},
        };
        for (int i = 0; i < tabs->count(); ++i) {
            auto *list = tabs->widget(i)->findChild<QListWidget *>();
            QVERIFY(list);
            QStringList ids;
            for (int row = 0; row < list->count(); ++row) {
                // The list item itself can be neither selected nor enabled; presses and keys are
                // for the button placed on its row.
                QCOMPARE(list->item(row)->flags(), Qt::NoItemFlags);
                ids << qobject_cast<APPButton *>(list->itemWidget(list->item(row)))->id();
            }
            QCOMPARE(ids, expected.at(i));
        }
    }

    // A tab chosen before its list was made gets the list on a page already shown.
    void tabChosenBeforeFirstFrame()
    {
        HomePage page;
        auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("tabW_APP"));
        page.showFullScreen();
        // No event has been handled since the page was shown, so the list cannot come from the
        // later filling: changing the tab has to make it within this very call.
        tabs->setCurrentIndex(2);
        auto *list = tabs->widget(2)->findChild<QListWidget *>();
        QVERIFY(list);
        // A child widget added to a parent that is already visible stays hidden until it is shown,
        // which is what this would reveal.
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The page's area less the layout's margins is the room the list should take up, so this
        // shows that the layout has placed it.
        QCOMPARE(list->geometry(), tabs->widget(2)->rect().marginsRemoved(
                                       tabs->widget(2)->layout()->contentsMargins()));
    }

    void icons_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("fromTheme"); // the desktop theme's own file is shown
        QTest::newRow("program picture") << "quorvale_Qourvale_my-quorvale" << true << false;
        QTest::newRow("theme folder") << "geany_Geany_geany" << true << false;
        QTest::newRow("desktop icon theme") << "thonny_Thonny_thonny" << true << true;
        // A picture found nowhere leaves the label blank, yet the icon still counts as loaded,
        // since the test asks for isIconLoaded() in this row as well.
        QTest::newRow("no picture anywhere") << "vdstub_Stub_no-such-icon" << false << false;
    }

    void icons()
    {
        QFETCH(QString, entry);
        QFETCH(bool, visible);
        QFETCH(bool, fromTheme);
        const QString folder = m_dir.path() + QStringLiteral("/numix/");
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("geany.svg"), kSvg));
        // The folder is set for the whole class, not for one button, and must be in place before
        // the button below is made. The path ends in a slash.
        APPButton::setIconThemeDirectory(folder);

        // The desktop's own theme knows "thonny" only.
        const QString themes = m_dir.path() + QStringLiteral("/icons");
        QVERIFY(TestSupport::writeFile(themes + QStringLiteral("/vdtest/index.theme"),
                                       "[Icon Theme]\nName=vdtest\nDirectories=48/apps\n\n"
                                       "[48/apps]\nSize=48\nType=Fixed\n"));
        // A colour of its own, so neither the fixed folder's red nor a
        // drawing of the program's can pass for it.
        QImage themed(48, 48, QImage::Format_ARGB32);
        themed.fill(QColor(18, 154, 86));
        const QString themeFile = themes + QStringLiteral("/vdtest/48/apps/thonny.png");
        // QImage::save does not create folders, so the path has to exist first.
        QVERIFY(QDir().mkpath(themes + QStringLiteral("/vdtest/48/apps")));
        QVERIFY(themed.save(themeFile));
        // The search paths are replaced rather than extended, so themes in the machine's usual
        // icon folders do not affect the result.
        QIcon::setThemeSearchPaths({themes});
        QIcon::setThemeName(QStringLiteral("vdtest"));

        APPButton button(entry);
        QVERIFY(button.isIconLoaded());
        QCOMPARE(hasVisiblePixel(icon(button)), visible);
        const int m = int(button.findChild<QLabel *>(QStringLiteral("label"))->width());
        // The side of the label is the scale times 150 with the fraction cut off: a scale of 1.25
        // gives 187.5 and so 187.
        QCOMPARE(m, int(API_MyAPI().fx * 150));
        if (fromTheme) {
            const QImage shown = icon(button)->pixmap(Qt::ReturnByValue).toImage();
            QCOMPARE(shown.size(), QSize(m, m));
            // Scaled the same way as the launcher is expected to do it, from 48 to m pixels, so
            // that all pixels can be compared and not just one.
            const QImage expected = QImage(themeFile).scaled(m, m, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation);
            const QString difference = firstDifference(shown, expected);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // The program's own pictures come last: the fixed folder (here with
    // "geany") and the desktop's theme (here with "thonny", in red) first.
    void ownIconWhenNoThemeHasOne_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("own");
        QTest::newRow("fixed folder first") << "geany_Geany_geany" << false;
        QTest::newRow("desktop theme second") << "thonny_Thonny_thonny" << false;
        const char *const entries[] = {
            "arduino_Arduino_arduino", "lxterminal_Terminal_lxterminal",
            "lxtask_Task Manager_utilities-system-monitor", "xarchiver_Archiver_xarchiver",
            "galculator_Calculator_galculator", "pcmanfm_File Manager_user-file-manager",
            "mousepad_Text Editor_mousepad", "vlc_VLC Player_vlc",
            "chromium-browser_Chromium_chromium"};
        for (const char *entry : entries)
            QTest::newRow(entry) << entry << true;
    }

    void ownIconWhenNoThemeHasOne()
    {
        QFETCH(QString, entry);
        QFETCH(bool, own);
        const QString folder = m_dir.path() + QStringLiteral("/fixed/");
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("geany.svg"), kSvg));
        APPButton::setIconThemeDirectory(folder);
        const QString themes = m_dir.path() + QStringLiteral("/own-themes");
        QVERIFY(TestSupport::writeFile(themes + QStringLiteral("/vdown/index.theme"),
                                       "[Icon Theme]\nName=vdown\nDirectories=48/apps\n\n"
                                       "[48/apps]\nSize=48\nType=Fixed\n"));
        QImage red(48, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(QDir().mkpath(themes + QStringLiteral("/vdown/48/apps")));
        QVERIFY(red.save(themes + QStringLiteral("/vdown/48/apps/thonny.png")));
        QIcon::setThemeSearchPaths({themes});
        QIcon::setThemeName(QStringLiteral("vdown"));

        APPButton button(entry);
        const QImage shown = icon(button)->pixmap(Qt::ReturnByValue).toImage();
        const int m = int(API_MyAPI().fx * 150);
        QCOMPARE(shown.size(), QSize(m, m));
        const QColor centre = shown.pixelColor(m / 2, m / 2);
        // Both earlier places hold a plain red picture, so the centre pixel is enough for these
        // two rows.
        if (!own) {
            QCOMPARE(centre, QColor(Qt::red));
            return;
        }
        // The pixmap is null when the path cannot be loaded; the message then names the path.
        const QPixmap picture(APPButton::ownIconPath(button.id()));
        QVERIFY2(!picture.isNull(), qPrintable(APPButton::ownIconPath(button.id())));
        const QImage expected =
            picture.scaled(m, m, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
        // Red here would mean that the picture came from the fixed folder or the theme.
        QVERIFY(centre != QColor(Qt::red));
        // Drawn whole: every pixel as in the program's picture.
        const QString difference = firstDifference(shown, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A start reads a kept icon instead of looking it up again, until a
    // program brings its icon into the theme, takes it away again, or the
    // desktop's theme changes. A theme with an icon cache is known by it (the
    // package manager rewrites it with every installed icon), one without by
    // its folders.
    void keptIconsFollowTheTheme_data()
    {
        QTest::addColumn<bool>("iconCache");
        QTest::newRow("icon cache") << true;
        QTest::newRow("no icon cache") << false;
    }

    void keptIconsFollowTheTheme()
    {
        QFETCH(bool, iconCache);
        APPButton::setIconThemeDirectory(m_dir.path() + QStringLiteral("/no-fixed-folder/"));
        // The flag becomes part of the path, "kept-themes-1" or "kept-themes-0", so the row
        // without an icon cache does not find the cache file of the other row.
        const QString themes =
            m_dir.path() + QStringLiteral("/kept-themes-") + QString::number(iconCache);
        const QString cache = themes + QStringLiteral("/vdkeep/icon-theme.cache");
        int cacheWrites = 0;
        // What the trigger does after a package brought or took icons.
        const auto updateCache = [&] {
            if (iconCache)
                QVERIFY(TestSupport::writeFile(cache, QByteArray(++cacheWrites, 'c')));
        };
        updateCache();
        for (const char *theme : {"vdkeep", "vdother"})
            QVERIFY(TestSupport::writeFile(
                themes + QLatin1Char('/') + QLatin1String(theme) + QStringLiteral("/index.theme"),
                "[Icon Theme]\nName=x\nDirectories=48/apps\n\n[48/apps]\nSize=48\nType=Fixed\n"));
        QVERIFY(QDir().mkpath(themes + QStringLiteral("/vdkeep/48/apps")));
        QVERIFY(QDir().mkpath(themes + QStringLiteral("/vdother/48/apps")));
        QImage red(48, 48, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // Only "vdother" has an icon at first. "vdkeep" starts empty, so the program's own picture
        // has to be used there.
        QVERIFY(red.save(themes + QStringLiteral("/vdother/48/apps/thonny.png")));
        // What a new start does: the theme read afresh, the key worked out again.
        const auto restart = [&](const char *theme) {
            QIcon::setThemeSearchPaths({themes});
            QIcon::setThemeName(QLatin1String(theme));
            // Forgotten after the theme is set, so the next key is worked out for the new theme.
            LauncherIconCache::forgetThemeKey();
        };
        const QString entry = QStringLiteral("thonny_Thonny_thonny");
        const int m = int(API_MyAPI().fx * 150);
        // Builds a new button on each call, so every call goes through the whole choice of an icon
        // again.
        const auto centre = [&] {
            APPButton button(entry);
            return icon(button)->pixmap(Qt::ReturnByValue).toImage().pixelColor(m / 2, m / 2);
        };
        // Scaled as the launcher does it, so the centre pixel can be compared exactly.
        const QImage own(APPButton::ownIconPath(QStringLiteral("thonny")));
        const QColor ownCentre = own.scaled(m, m, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     .pixelColor(m / 2, m / 2);

        restart("vdkeep");
        QCOMPARE(centre(), ownCentre);
        QVERIFY(!QDir(LauncherIconCache::directory()).isEmpty());
        // Kept under the same key, a picture of another colour shows: the
        // next start read it instead of drawing.
        QImage blue(m, m, QImage::Format_ARGB32_Premultiplied);
        blue.fill(Qt::blue);
        // Name, size and key must all match what the button asks for. The name is the id and the
        // icon name joined, so "thonny_Thonny_thonny" becomes "thonny_thonny" without the title in
        // the middle.
        LauncherIconCache::insert(QStringLiteral("thonny_thonny"), m, LauncherIconCache::themeKey(),
                                  blue);
        restart("vdkeep");
        QCOMPARE(centre(), QColor(Qt::blue));

        // An installed program's icon in the theme replaces the kept picture.
        QImage green(48, 48, QImage::Format_ARGB32);
        green.fill(QColor(18, 154, 86));
        const QString installed = themes + QStringLiteral("/vdkeep/48/apps/thonny.png");
        QVERIFY(green.save(installed));
        updateCache();
        restart("vdkeep");
        QCOMPARE(centre(), QColor(18, 154, 86));
        // The first start after the change draws the new icon and keeps it; this second one shows
        // that the kept copy has the same colour.
        restart("vdkeep");
        QCOMPARE(centre(), QColor(18, 154, 86));

        // Removed again: the program's own picture is back.
        QVERIFY(QFile::remove(installed));
        updateCache();
        // The theme now holds the same icons as at the beginning, but the blue picture put in back
        // then must not turn up again.
        restart("vdkeep");
        QCOMPARE(centre(), ownCentre);

        // Another theme of the desktop.
        restart("vdother");
        QCOMPARE(centre(), QColor(Qt::red));
    }

    // A picture from the fixed folder is kept until that file changes.
    void keptIconFollowsItsFile()
    {
        const QString folder = m_dir.path() + QStringLiteral("/kept-fixed/");
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("geany.svg"), kSvg));
        APPButton::setIconThemeDirectory(folder);
        const int m = int(API_MyAPI().fx * 150);
        const auto centre = [&] {
            APPButton button(QStringLiteral("geany_Geany_geany"));
            return icon(button)->pixmap(Qt::ReturnByValue).toImage().pixelColor(m / 2, m / 2);
        };
        QCOMPARE(centre(), QColor(Qt::red));
        QImage blue(m, m, QImage::Format_ARGB32_Premultiplied);
        blue.fill(Qt::blue);
        // The key is made from the file itself and not from the theme, as this picture comes from
        // the fixed folder.
        LauncherIconCache::insert(QStringLiteral("geany_geany"), m,
                                  LauncherIconCache::fileKey(folder + QStringLiteral("geany.svg")),
                                  blue);
        QCOMPARE(centre(), QColor(Qt::blue));

        // The new text is exactly as long as kSvg, since only "#ff0000" became "#00ff00". A key
        // made from the file's size alone would miss the change.
        QVERIFY(TestSupport::writeFile(
            folder + QStringLiteral("geany.svg"),
            "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48'>"
            "<rect width='48' height='48' fill='#00ff00'/></svg>"));
        // Nothing was forgotten or restarted in between: a button made in the same process has to
        // notice the changed file.
        QCOMPARE(centre(), QColor(Qt::green));
    }

    // A kept file that is cut short is not shown.
    void damagedKeptIconIsDrawnAgain_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("cut short") << 100;
        // An empty file is a case of its own, because it exists and can be opened but holds
        // nothing to read.
        QTest::newRow("empty") << 0;
    }

    void damagedKeptIconIsDrawnAgain()
    {
        QFETCH(int, cut);
        const QString folder = m_dir.path() + QStringLiteral("/damaged-fixed/");
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("geany.svg"), kSvg));
        APPButton::setIconThemeDirectory(folder);
        const int m = int(API_MyAPI().fx * 150);
        { APPButton first(QStringLiteral("geany_Geany_geany")); }
        const QStringList kept = QDir(LauncherIconCache::directory()).entryList(QDir::Files);
        // init emptied the folder and only one button has been made since, so the single file must
        // be the one for "geany".
        QCOMPARE(kept.size(), 1);
        QFile file(LauncherIconCache::directory() + QLatin1Char('/') + kept.first());
        QVERIFY(file.resize(cut));
        // The source file is unchanged, so the damaged copy still belongs to it; the button has to
        // notice that the content is unusable and draw from the source again.
        APPButton button(QStringLiteral("geany_Geany_geany"));
        QCOMPARE(icon(button)->pixmap(Qt::ReturnByValue).toImage().pixelColor(m / 2, m / 2),
                 QColor(Qt::red));
    }

    // One own picture per program, each its own drawing.
    void ownIconsDiffer()
    {
        const QStringList ids = {"thonny", "geany", "arduino", "lxterminal", "lxtask", "xarchiver",
                                 "galculator", "pcmanfm", "mousepad", "vlc", "chromium-browser"};
        QSet<QByteArray> seen;
        for (const QString &id : ids) {
            const QImage image(APPButton::ownIconPath(id));
            QVERIFY2(!image.isNull(), qPrintable(id));
            // 150 is the side of the label at a scale of 1, where the picture needs no resizing.
            QCOMPARE(image.size(), QSize(150, 150));
            // QByteArray copies the pixels, so the set stays valid after the image is gone. Two
            // equal drawings would fall together into one element and leave the set smaller than
            // the list of ids.
            seen.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                   int(image.sizeInBytes())));
        }
        QCOMPARE(seen.size(), ids.size());
    }

    void iconsWaitWhenAsked()
    {
        APPButton button(QStringLiteral("quorvale_Qourvale_my-quorvale"), nullptr, false);
        // The label is there from the start but stays blank until loadIcon is called.
        QVERIFY(!hasVisiblePixel(icon(button)));
        button.loadIcon();
        QVERIFY(hasVisiblePixel(icon(button)));
    }

    void leftPressStartsProgramInWorkingDirectory_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("folder") << true;
        QTest::newRow("missing folder keeps ours") << false;
    }

    void leftPressStartsProgramInWorkingDirectory()
    {
        QFETCH(bool, folderExists);
        APPButton button(QStringLiteral("vdstub_Stub_no-such-icon"));
        // Without a call to setWorkingDirectory, programs start in the learner's home folder.
        QCOMPARE(button.workingDirectory(), Settings::learnerHome());

        const QString work = m_dir.path() + QStringLiteral("/work");
        QVERIFY(QDir().mkpath(work));
        button.setWorkingDirectory(folderExists ? work : m_dir.path() + QStringLiteral("/gone"));
        QSignalSpy entered(&button, &APPButton::signal_appEnter);
        // Only a press is sent, never a release, so the start must not wait for a full click.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // The signal has already been sent when the press returns, so it is checked at once. The
        // stub runs as a separate process and needs the waiting check below.
        QCOMPARE(entered.count(), 1);
        QTRY_COMPARE(stubRuns().size(), 1);
        // When the folder is missing, the program still starts and inherits the directory of this
        // test process.
        const QString expected = folderExists ? QDir(work).canonicalPath() : QDir::current().canonicalPath();
        QCOMPARE(stubRuns().first(), expected);
    }

    // A child without a mouse reaches an entry with Tab and starts it.
    void keysStartProgramLikeAPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void keysStartProgramLikeAPress()
    {
        QFETCH(int, key);
        APPButton button(QStringLiteral("vdstub_Stub_no-such-icon"));
        button.setWorkingDirectory(m_dir.path());
        // The policy is a set of flags, so the bit is tested instead of comparing for equality; a
        // policy that also accepts clicks passes too.
        QVERIFY(button.focusPolicy() & Qt::TabFocus);
        QSignalSpy entered(&button, &APPButton::signal_appEnter);
        // An ordinary letter key must not start anything. Sent first, it would raise the count
        // before the real key arrives.
        QTest::keyClick(&button, Qt::Key_A);
        QCOMPARE(entered.count(), 0);
        QTest::keyClick(&button, Qt::Key(key));
        QCOMPARE(entered.count(), 1);
        QTRY_COMPARE(stubRuns().size(), 1);
    }

    void rightPressDoesNothing()
    {
        APPButton button(QStringLiteral("vdstub_Stub_no-such-icon"));
        button.setWorkingDirectory(m_dir.path());
        QSignalSpy entered(&button, &APPButton::signal_appEnter);
        QTest::mousePress(&button, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(entered.count(), 0);
        // A left press afterwards is the only start.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(stubRuns().size(), 1);
        // The check above ends as soon as one line is there. The pause gives a late second start
        // time to write its own line before the runs are counted again.
        QTest::qWait(300);
        QCOMPARE(stubRuns().size(), 1);
        QCOMPARE(entered.count(), 1);
    }

    void linksOpenWebAddresses_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("url");
        QTest::newRow("forum") << "forum_Forum_my-forum" << Settings::forumUrl();
        QTest::newRow("tambrel") << "tambrel_Tambrel_my-tambrel" << Settings::websiteUrl();
    }

    void linksOpenWebAddresses()
    {
        QFETCH(QString, entry);
        QFETCH(QString, url);
        UrlRecorder recorder;
        // Both schemes are taken over, so the address reaches the recorder and no browser opens,
        // whichever of the two the setting uses.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        APPButton button(entry);
        QSignalSpy entered(&button, &APPButton::signal_appEnter);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        // Unset before the comparisons: a failing QCOMPARE leaves the function at once and would
        // skip this, with the handlers still registered for later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl(url)});
        QCOMPARE(entered.count(), 1);
    }

    void hoverShowsFrame()
    {
        APPButton button(QStringLiteral("geany_Geany_geany"));
        // A child counts as visible only when its parent is shown, so without this the frame could
        // never pass the check below.
        button.show();
        auto *frame = button.findChild<QLabel *>(QStringLiteral("label_hover"));
        auto *name = button.findChild<QLabel *>(QStringLiteral("appName"));
        QVERIFY(!frame->isVisible());
        // The event is sent straight to the button and handled before sendEvent returns, so the
        // real position of the mouse pointer plays no part.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        QVERIFY(frame->isVisible());
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor(197, 239, 254));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QVERIFY(!frame->isVisible());
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    }

    void launcherPressHidesHomePage()
    {
        HomePage page;
        page.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        APPButton *quorvale = nullptr;
        // The search goes through all levels below the page. "quorvale" is on the first tab, which
        // is filled on construction, so there is no need to wait for it.
        for (APPButton *button : page.findChildren<APPButton *>())
            if (button->id() == QLatin1String("quorvale"))
                quorvale = button;
        QVERIFY(quorvale);
        QTest::mousePress(quorvale, Qt::LeftButton, {}, QPoint(5, 5));
        // The page may hide some time after the press, so this waits instead of checking once.
        QTRY_VERIFY(!page.isVisible());
    }
};

VERODESK_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
