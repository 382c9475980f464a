/*
 * Drives the home page as a user would, through its buttons, menus, tray icon and Tab key, and
 * checks what it shows, hides or opens. The page shares its state with the program through the
 * globals of API_MyDataPool, so tests set the user name or current page there and then trigger an
 * action. Tests that need the tray icon or the database first go through showAndSettle, because
 * that work follows the page's first frame. Boxes are answered by a plan made with MessageBox
 * before the action that raises them.
 */
#include "TestSupport.h"
#include "accounts/API_MySQLite.h"
#include "accounts/User_LoginNew.h"
#include "app/API_MyDataPool.h"
#include "app/Frame_APPButton.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/Version.h"
#include "app/Window_Home.h"
#include "app/FocusRing.h"
#include "app/Window_NoviceTutorial.h"
#include "course/Window_SubjectSelect.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QAccessible>
#include <QTabWidget>
#include <QTemporaryDir>


namespace {

// Keeps the order of the menu, which the tests depend on when they trigger entries by index.
QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private:
    QLabel *nameLabel(HomePage &page) { return page.findChild<QLabel *>(QStringLiteral("label_name")); }

    // Start-up goes on after the page is exposed, so both waits are needed. A failed wait returns
    // from this helper only; the calling test is marked as failed but continues.
    void showAndSettle(HomePage &page)
    {
        page.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(page.isStartupFinished());
    }

private slots:
    // Runs before every test function and data row. The globals outlive the page of the previous
    // test, and a name left there would make the next page look logged in.
    void init()
    {
        API_MyDataPool::user_name_G.clear();
        API_MyDataPool::current_page.clear();
    }

    void languageDetection_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("courseRoot");
        QTest::addColumn<QStringList>("entries"); // ending in "/": folder
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("error");

        const QString userError = QStringLiteral("Open user file error!");
        const QString languageError = QStringLiteral("Open language file error!");
        QTest::newRow("en") << "pi" << true << QStringList{"en/"} << "en" << "";
        QTest::newRow("zh") << "pi" << true << QStringList{"zh/"} << "zh" << "";
        QTest::newRow("hidden folders ignored") << "pi" << true << QStringList{".temp/", "zh/"} << "zh" << "";
        QTest::newRow("files ignored") << "pi" << true << QStringList{"en/", "zh"} << "en" << "";
        QTest::newRow("en and zh") << "pi" << true << QStringList{"en/", "zh/"} << "" << languageError;
        QTest::newRow("other name") << "pi" << true << QStringList{"fr/"} << "" << languageError;
        QTest::newRow("upper case") << "pi" << true << QStringList{"EN/"} << "" << languageError;
        QTest::newRow("no language") << "pi" << true << QStringList{".temp/"} << "" << languageError;
        QTest::newRow("no course root") << "pi" << false << QStringList{} << "" << userError;
        // A home folder named kelbo gives "en" whatever the course root holds, even if it is
        // absent or has only zh. The name must be the last part of the path, as the row after next
        // shows.
        QTest::newRow("kelbo without course root") << "kelbo" << false << QStringList{} << "en" << "";
        QTest::newRow("kelbo with zh") << "kelbo" << true << QStringList{"zh/"} << "en" << "";
        QTest::newRow("kelbo inside a path") << "kelbo/pi" << false << QStringList{} << "" << userError;
    }

    void languageDetection()
    {
        QFETCH(QString, home);
        QFETCH(bool, courseRoot);
        QFETCH(QStringList, entries);
        QFETCH(QString, language);
        QFETCH(QString, error);

        // Every row builds its own tree, removed with dir at the end, so no folder carries over to
        // the next.
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/course/");
        if (courseRoot)
            QVERIFY(QDir().mkpath(root));
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(root + entry));
            else
                QVERIFY(TestSupport::writeFile(root + entry, "x"));
        }
        // The marker shows whether the error text was written at all: on success detectLanguage
        // must leave it alone, which an empty string could not tell from being cleared.
        QString seen = QStringLiteral("unset");
        QCOMPARE(HomePage::detectLanguage(dir.path() + QStringLiteral("/home/") + home, root, &seen),
                 language);
        QCOMPARE(seen, error.isEmpty() ? QStringLiteral("unset") : error);
    }

    void startUpState()
    {
        HomePage page;
        QVERIFY(page.isReady());
        QCOMPARE(API_MyDataPool::language_G, QStringLiteral("en"));
        QCOMPARE(API_MyDataPool::current_page, QStringLiteral("home"));
        QCOMPARE(API_MyDataPool::software_version, QString::fromLatin1(Version::kNumber));
        QCOMPARE(API_MyDataPool::g_fontName, QStringLiteral("Nunito"));
        QCOMPARE(API_MyDataPool::catalog_font, QStringLiteral("Piboto"));
        QVERIFY(API_MyDataPool::user_name_G.isEmpty());
        QCOMPARE(page.objectName(), QStringLiteral("Home"));
        QVERIFY(page.windowFlags() & Qt::FramelessWindowHint);
        // This wording belongs to a fresh start; after a logout the label reads "Login" instead.
        QCOMPARE(nameLabel(page)->text(), QStringLiteral("Please Login!"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("label_version"))->text(),
                 QStringLiteral("V") + QString::fromLatin1(Version::kNumber));
        QCOMPARE(page.findChild<QTabWidget *>(QStringLiteral("tabW_APP"))->currentIndex(), 0);
        // The database start-up work follows the first frame.
        showAndSettle(page);
        QVERIFY(API_MySQLite().GetTableList().contains(QStringLiteral("account")));
    }

    void twoLanguagesStopStartUp()
    {
        // The course root already offers en, as the other tests rely on, so adding zh makes the
        // choice ambiguous.
        const QString zh = Settings::courseRoot() + QStringLiteral("zh");
        QVERIFY(QDir().mkpath(zh));
        MessageBox::reset();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        {
            HomePage page;
            QVERIFY(!page.isReady());
        }
        // Removed before the comparisons, because a failed one returns at once and a leftover zh
        // would stop the start-up of the pages in later tests.
        QDir(zh).removeRecursively();
        QCOMPARE(MessageBox::count(), 1);
        // Nothing left in the plan means that the box really took its answer.
        QCOMPARE(MessageBox::plannedAnswers(), 0);
        QCOMPARE(MessageBox::lastIcon(), QMessageBox::Critical);
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Error"));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Open language file error!"));
    }

    void oneTrayIconWithItsMenu()
    {
        HomePage page;
        QVERIFY(!page.trayIcon()); // it follows the first frame
        showAndSettle(page);
        // Start-up has already finished here; running it again must not add a second icon.
        page.finishStartup();
        QCOMPARE(page.findChildren<QSystemTrayIcon *>().size(), 1);
        QVERIFY(page.trayIcon()->isVisible());
        QCOMPARE(page.trayIcon()->contextMenu(), page.trayMenu());
        QCOMPARE(actionTexts(page.trayMenu()),
                 (QStringList{QStringLiteral("Open"), QStringLiteral("update"), QStringLiteral("Exit")}));
    }

    void showRequestHonoursCurrentPage_data()
    {
        QTest::addColumn<QString>("currentPage");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("shown");
        // Trigger is a plain click, and it brings the page back only while the current page is
        // "home". The other reasons leave it hidden even there.
        QTest::newRow("click at home") << "home" << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("click while teaching") << "teach" << int(QSystemTrayIcon::Trigger) << false;
        QTest::newRow("double click") << "home" << int(QSystemTrayIcon::DoubleClick) << false;
        QTest::newRow("context") << "home" << int(QSystemTrayIcon::Context) << false;
        QTest::newRow("middle click") << "home" << int(QSystemTrayIcon::MiddleClick) << false;
    }

    void showRequestHonoursCurrentPage()
    {
        QFETCH(QString, currentPage);
        QFETCH(int, reason);
        QFETCH(bool, shown);
        HomePage page;
        showAndSettle(page);
        page.hide();
        // Set after the page is built, since its construction writes "home" into this global.
        API_MyDataPool::current_page = currentPage;
        // The signal is emitted by hand, so no click on a real tray is needed.
        emit page.trayIcon()->activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(page.isVisible(), shown);
        if (shown)
            QVERIFY(page.isFullScreen());
    }

    void openEntryShowsPageAgainAfterTeaching()
    {
        HomePage page;
        showAndSettle(page);
        page.hide();
        API_MyDataPool::current_page = QStringLiteral("teach");
        // Entry 0 is "Open". While a lesson is running it must do nothing; the same entry works
        // again once the current page is back to "home".
        page.trayMenu()->actions().at(0)->trigger();
        QVERIFY(!page.isVisible());
        API_MyDataPool::current_page = QStringLiteral("home");
        page.trayMenu()->actions().at(0)->trigger();
        QVERIFY(page.isVisible());
    }

    void accountMenuEntries()
    {
        HomePage page;
        QCOMPARE(actionTexts(page.accountMenu()),
                 (QStringList{QStringLiteral("Reset Password"), QStringLiteral("Exit")}));
        const QRect button = page.findChild<QPushButton *>(QStringLiteral("btn_account"))->geometry();
        // QRect::bottomRight is the last pixel inside the rectangle, so one more each way is the
        // first point outside. A 40 by 40 button at (0, 0) ends at (39, 39), and its menu opens at
        // (40, 40).
        QCOMPARE(page.accountMenuPosition(), button.bottomRight() + QPoint(1, 1));

        // In the interface's family, each entry clear of the menu's right edge.
        QMenu *menu = page.accountMenu();
        QCOMPARE(menu->font().family(), API_MyDataPool::g_fontName);
        // popup returns at once, unlike exec, and showing the menu gives its entries their final
        // geometry.
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (QAction *action : menu->actions()) {
            // The size is set by hand, so that the text is measured as the style sheet draws it
            // and not in the menu's own font size.
            QFont itemFont = menu->font();
            itemFont.setPointSize(12); // the style sheet's size
            const QFontMetrics metrics(itemFont);
            // A text 100 pixels wide, for example, needs an entry of at least 50 + 100 + 10 = 160
            // pixels.
            const QRect entry = menu->actionGeometry(action);
            // 50 pixels of padding on the left, some on the right.
            QVERIFY2(50 + metrics.horizontalAdvance(action->text()) + 10 <= entry.width(),
                     qPrintable(action->text() + QStringLiteral(" in %1").arg(entry.width())));
        }
        menu->hide();
    }

    void loginShowsNameAndExitLogsOut()
    {
        HomePage page;
        showAndSettle(page);
        QPushButton *account = page.findChild<QPushButton *>(QStringLiteral("btn_account"));
        QTest::mouseClick(account, Qt::LeftButton);
        auto *login = page.findChild<LoginNew *>();
        QVERIFY(login);
        QVERIFY(login->isVisible());
        QVERIFY(page.dimmingOverlay()->isVisible());

        // The stored name holds marks in place of quote characters: #mySymbol1 is shown as an
        // apostrophe and #mySymbol2 as a double quote, which makes this one Ann's "Q".
        API_MyDataPool::user_name_G = QStringLiteral("Ann#mySymbol1s #mySymbol2Q#mySymbol2");
        // The signals stand for a completed login. They carry no name, so the global has to be set
        // first. The cancel that follows must not undo the login: the name stays on show.
        emit login->signal_login_success();
        emit login->signal_login_cancel();
        QVERIFY(!page.dimmingOverlay()->isVisible());
        QCOMPARE(nameLabel(page)->text(), QStringLiteral("Ann's \"Q\""));
        QVERIFY(account->styleSheet().contains(QLatin1String("accounted.png")));

        // Entry 1 of the account menu is "Exit", which here ends the login and not the program.
        page.accountMenu()->actions().at(1)->trigger();
        QVERIFY(API_MyDataPool::user_name_G.isEmpty());
        QCOMPARE(nameLabel(page)->text(), QStringLiteral("Login"));
        QVERIFY(!account->styleSheet().contains(QLatin1String("accounted.png")));
    }

    // The overlay must dim the page exactly as its picture would.
    void overlayDimsPageLikeItsPicture()
    {
        HomePage page;
        showAndSettle(page);
        QLabel *overlay = page.dimmingOverlay();
        QVERIFY(overlay);
        QCOMPARE(overlay->geometry(), page.rect());
        // Both grabs are brought to RGB32, so that their rows can be read as QRgb and compared
        // channel by channel.
        const QImage plain = page.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // grab leaves hidden children out, and raise puts the overlay above its siblings, so that
        // it covers them as well.
        overlay->show();
        overlay->raise();
        const QImage dimmed = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        overlay->hide();

        // The expected image is the plain page with the picture stretched over it. The inner block
        // ends the painter before the pixels are read.
        QImage expected = plain;
        {
            QPainter painter(&expected);
            painter.drawPixmap(expected.rect(), QPixmap(QStringLiteral(":/UI/homePage/black.png")));
        }
        QCOMPARE(dimmed.size(), expected.size());
        // Keeps the largest difference of any colour channel. One step is allowed for rounding:
        // 100 against 101 passes, 100 against 102 fails. The size comparison above comes first
        // because both images are read with the bounds of dimmed.
        int worst = 0;
        for (int y = 0; y < dimmed.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(dimmed.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
            for (int x = 0; x < dimmed.width(); ++x) {
                worst = qMax(worst, qAbs(qRed(a[x]) - qRed(b[x])));
                worst = qMax(worst, qAbs(qGreen(a[x]) - qGreen(b[x])));
                worst = qMax(worst, qAbs(qBlue(a[x]) - qBlue(b[x])));
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
        // And it does dim: the page is not left as it was.
        QVERIFY(dimmed != plain);
    }

    // The page paints opaquely; where it is larger than the screen it was laid
    // out for, the part beyond the picture is cleared, not left as it was.
    void pageBeyondItsPictureIsCleared()
    {
        HomePage page;
        QVERIFY(page.isReady());
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // On a 1920 by 1080 screen the page becomes 1960 by 1110, and the two points read below,
        // (1940, 540) and (960, 1095), lie in the strips to the right of and below the picture.
        page.resize(screen + QSize(40, 30));
        QPixmap canvas(page.size());
        const QColor stale(Qt::magenta);
        // Magenta stands for old screen content: a pixel that the page does not paint keeps this
        // colour and gives itself away.
        canvas.fill(stale);
        page.render(&canvas);
        const QImage image = canvas.toImage();
        const QRgb cleared = page.palette().window().color().rgb();
        QCOMPARE(image.pixel(screen.width() + 20, screen.height() / 2), cleared);
        QCOMPARE(image.pixel(screen.width() / 2, screen.height() + 15), cleared);
        // The picture itself is drawn over the rest.
        QVERIFY(image.pixel(screen.width() / 2, screen.height() / 2) != stale.rgb());
        QVERIFY(image.pixel(screen.width() / 2, screen.height() / 2) != cleared);
    }

    void tileAsksForLoginThenOpensOneSubjectSelection()
    {
        HomePage page;
        showAndSettle(page);
        QPushButton *python = page.findChild<QPushButton *>(QStringLiteral("btn_python"));
        QTest::mouseClick(python, Qt::LeftButton);
        QVERIFY(page.findChild<LoginNew *>());
        QVERIFY(page.findChildren<Window_SubjectSelect *>().isEmpty());

        API_MyDataPool::user_name_G = QStringLiteral("ann");
        QTest::qWait(1100); // let the click guard's second pass
        // The first click opens the selection. The second comes 300 ms later, within the guard's
        // second, and must not open another.
        QTest::mouseClick(python, Qt::LeftButton);
        QTest::qWait(300);
        QTest::mouseClick(python, Qt::LeftButton);
        QCOMPARE(page.findChildren<Window_SubjectSelect *>().size(), 1);
        QCOMPARE(API_MyDataPool::current_subject_name_G, QStringLiteral("python"));
        QVERIFY(!page.isVisible());
    }

    void firstLoginOffersTutorial_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("firstLogin");
        QTest::addColumn<bool>("offered");
        QTest::newRow("new account") << true << true << true;
        QTest::newRow("tutorial already seen") << true << false << false;
        QTest::newRow("no pictures") << false << true << false;
    }

    void firstLoginOffersTutorial()
    {
        QFETCH(bool, picture);
        QFETCH(bool, firstLogin);
        QFETCH(bool, offered);
        // Only the presence of this file matters for the offer, so its content need not be an
        // image. It is removed first in case an earlier row left it.
        const QString picturePath = Settings::tutorialDir() + QStringLiteral("1.png");
        QFile::remove(picturePath);
        if (picture)
            QVERIFY(TestSupport::writeFile(picturePath, "not really a picture"));

        HomePage page;
        showAndSettle(page);
        // The names differ from row to row (kid11, kid10, kid01), because the accounts stay in the
        // database and each must be added as new.
        const QString name = QStringLiteral("kid%1%2").arg(picture).arg(firstLogin);
        API_MySQLite db;
        QCOMPARE(db.AddUserRecord(name, QStringLiteral("pw"), QStringLiteral("q"), QStringLiteral("a")), 0);
        // A new account counts as a first login by itself; only the row for a tutorial already
        // seen has to change the record.
        if (!firstLogin)
            db.UpdateRecord(QStringLiteral("account"), name, QStringLiteral("user_first_login"),
                            QStringLiteral("0"));

        // The short delay must be set before slot_loginSuccess, which does the scheduling. The
        // name is set before it too, as the slot takes no argument.
        page.setTutorialDelay(10);
        API_MyDataPool::user_name_G = name;
        page.slot_loginSuccess();
        QCOMPARE(page.isTutorialScheduled(), offered);
        if (offered) {
            // The tutorial appears after the delay and the page hides, so both are waited for and
            // not tested at once.
            QTRY_VERIFY(page.findChild<NoviceTutorial *>());
            QVERIFY(page.findChild<NoviceTutorial *>()->isVisible());
            QTRY_VERIFY(!page.isVisible());
        }
        QFile::remove(picturePath);
    }

    void powerBoxNoKeepsPage()
    {
        HomePage page;
        showAndSettle(page);
        MessageBox::reset();
        // The answer is planned before the click, since the box is asked and answered while the
        // click is still being handled.
        MessageBox::setNextAnswer(QMessageBox::No);
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btn_poweroff")), Qt::LeftButton);
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::plannedAnswers(), 0);
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Exit"));
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Whether to close the Verodesk?"));
        QVERIFY(page.isVisible());
        QVERIFY(page.isReady());
    }

    void onlyThePowerQuestionEndsTheProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("closed by the window manager") << "close";
        QTest::newRow("tray Exit") << "tray";
    }

    void onlyThePowerQuestionEndsTheProgram()
    {
        QFETCH(QString, how);
        HomePage page;
        showAndSettle(page);
        // A lesson window closed while every other window is hidden must not end it.
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        MessageBox::reset();
        MessageBox::setNextAnswer(QMessageBox::No);
        // close returns false when the window refuses the close event, which is how a "No" reaches
        // the caller. Entry 2 of the tray menu is "Exit" and has to ask the same question.
        if (how == QLatin1String("close"))
            QVERIFY(!page.close());
        else
            page.trayMenu()->actions().at(2)->trigger();
        QCOMPARE(MessageBox::count(), 1);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Whether to close the Verodesk?"));
        QVERIFY(page.isVisible());

        MessageBox::setNextAnswer(QMessageBox::Yes);
        if (how == QLatin1String("close"))
            page.close();
        else
            page.trayMenu()->actions().at(2)->trigger();
        // The counter was not reset between the two attempts, so 2 means that each asked exactly
        // once.
        QCOMPARE(MessageBox::count(), 2);
        QVERIFY(!page.isVisible());
    }

    void pictureButtonsAreNamed_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << "btn_desktop" << "Desktop";
        QTest::newRow("account") << "btn_account" << "Account";
        QTest::newRow("update") << "btn_update" << "Update";
        QTest::newRow("power") << "btn_poweroff" << "Power off";
        QTest::newRow("Python tile") << "btn_python" << "Python Lessons";
        QTest::newRow("Quorvale tile") << "btn_quorvale" << "Quorvale Lessons";
    }

    void pictureButtonsAreNamed()
    {
        QFETCH(QString, object);
        QFETCH(QString, name);
        HomePage page;
        showAndSettle(page);
        auto *button = page.findChild<QPushButton *>(object);
        QVERIFY(button);
        // The name is read through the accessibility interface, as a screen reader would get it,
        // because these buttons show a picture and no text.
        QAccessibleInterface *said = QAccessible::queryAccessibleInterface(button);
        QVERIFY(said);
        QCOMPARE(said->text(QAccessible::Name), name);
        QCOMPARE(said->role(), QAccessible::Button);
        // Reached with Tab, and the focus shows.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        button->setFocus();
        QVERIFY(FocusRing::ringOf(button)->isVisible());
        // Every launcher entry says the program it starts.
        const QList<APPButton *> entries = page.findChildren<APPButton *>();
        QVERIFY(!entries.isEmpty());
        for (APPButton *entry : entries)
            QCOMPARE(QAccessible::queryAccessibleInterface(entry)->text(QAccessible::Name),
                     entry->name());
    }

    // Tab goes round the page through the entries of the launcher's shown
    // tab too, and each shows its focus.
    void tabReachesTheLaunchersEntries()
    {
        HomePage page;
        showAndSettle(page);
        // Without an active window there is no focus widget, and the key clicks below would have
        // no target.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto *tabs = page.findChild<QTabWidget *>(QStringLiteral("tabW_APP"));
        const QList<APPButton *> entries = tabs->currentWidget()->findChildren<APPButton *>();
        QCOMPARE(entries.size(), 4);
        page.findChild<QPushButton *>(QStringLiteral("btn_desktop"))->setFocus();
        QSet<APPButton *> reached;
        // Thirty steps are meant to go round the page more than once. The set takes each entry a
        // single time, so repeated visits do no harm.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (auto *entry = qobject_cast<APPButton *>(QApplication::focusWidget())) {
                reached.insert(entry);
                QVERIFY(FocusRing::ringOf(entry)->isVisible());
            }
        }
        // Equality works both ways: all four entries of the shown tab were reached, and none from
        // a hidden tab.
        QCOMPARE(reached, QSet<APPButton *>(entries.begin(), entries.end()));
    }

    void desktopButtonHidesPage()
    {
        HomePage page;
        showAndSettle(page);
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("btn_desktop")), Qt::LeftButton);
        QVERIFY(!page.isVisible());
    }
};

VERODESK_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
