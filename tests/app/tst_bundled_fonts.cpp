#include "app/BundledFonts.h"
#include "app/Settings.h"
#include "app/Window_Home.h"

#include "TestSupport.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QResource>

// The bundled fonts as main adds them before the home page is built: a
// process of its own, since the application's fonts cannot be removed again.
class TestBundledFonts : public QObject
{
    Q_OBJECT

private slots:
    // The program carries the fonts as plain sfnt files, not compressed by
    // the resource compiler either: nothing is inflated when a face opens.
    void fontsAreStoredUnpacked()
    {
        const QDir dir(QStringLiteral(":/fonts"));
        const QStringList files = dir.entryList(QDir::Files);
        QCOMPARE(files.size(), 4);
        for (const QString &name : files) {
            QVERIFY2(name.endsWith(QLatin1String(".ttf")), qPrintable(name));
            const QResource resource(dir.filePath(name));
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(resource.data()), 4),
                     QByteArray("\0\1\0\0", 4)); // TrueType outlines
        }
    }

    void homePageMeasuresInTheBundledFonts()
    {
        QVERIFY(QDir().mkpath(Settings::courseRoot() + QStringLiteral("/en")));
        BundledFonts::registerAll();
        HomePage home;
        QVERIFY(home.isReady());
        QCOMPARE(QFont::substitutes(BundledFonts::codeFamily()),
                 QStringList{QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toLower()});
        for (int id = 0; id < 4; ++id)
            QVERIFY2(!QFontDatabase::applicationFontFamilies(id).isEmpty(), qPrintable(QString::number(id)));
        QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList{QStringLiteral("Nunito")});
        auto *name = home.findChild<QLabel *>(QStringLiteral("label_name"));
        QVERIFY(name);
        QCOMPARE(QFontInfo(name->font()).family(), QStringLiteral("Nunito"));
        // The label was sized by Nunito's metrics, not by a fallback's.
        QCOMPARE(name->width(), QFontMetrics(name->font()).horizontalAdvance(name->text()));

        const QFontInfo code(BundledFonts::codeFont(20));
        QCOMPARE(code.family(), QStringLiteral("Source Code Pro"));
        QVERIFY(code.fixedPitch());
    }
};

VERODESK_TEST_MAIN(TestBundledFonts)
#include "tst_bundled_fonts.moc"
