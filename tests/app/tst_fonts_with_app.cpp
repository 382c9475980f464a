#include "app/BundledFonts.h"

#include "TestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>

// The bundled fonts started from within the application object's
// constructor: a main of its own, since the request must come before it.
class TestFontsWithApplication : public QObject
{
    Q_OBJECT

private slots:
    void startedByTheApplicationsConstructor()
    {
        // Nothing here started the worker; the wait only finds it pending
        // if the constructor did.
        BundledFonts::waitRegistered();
        QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList{QStringLiteral("Nunito")});
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Nunito"), 20)).family(), QStringLiteral("Nunito"));
    }

    void laterRequestsAddNothingTwice()
    {
        BundledFonts::registerAhead();
        BundledFonts::waitRegistered();
        for (int id = 0; id < 4; ++id)
            QVERIFY2(!QFontDatabase::applicationFontFamilies(id).isEmpty(), qPrintable(QString::number(id)));
        QVERIFY(QFontDatabase::applicationFontFamilies(4).isEmpty());
    }
};

int main(int argc, char *argv[])
{
    TestSupport::prepareEnvironment();
    BundledFonts::registerWithApplication();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFontsWithApplication tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_fonts_with_app.moc"
