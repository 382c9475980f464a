/*
 * Checks that pictures decoded ahead end up in QPixmapCache under the key that QPixmap::load()
 * looks for, so later loads, style sheets included, reuse them. The tests call decodeAhead(), then
 * takeDecoded(), and only then search the cache with loadKey(). Two pixmaps count as the same one
 * when their cacheKey() matches, which tells a reused pixmap from an equal but newly decoded one.
 * The cache is shared by the whole process, so init() empties it before each test.
 */
#include "app/PixmapsAhead.h"

#include "TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QTemporaryDir>

// Pictures decoded on a worker and handed to Qt's pixmap cache, where the
// style sheets' QPixmap::load() must find them.
class TestPixmapsAhead : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString pictureOnDisk()
    {
        const QString path = m_dir.filePath(QStringLiteral("tile.png"));
        // Written once and then reused by the other tests, since the folder lives as long as the
        // test object.
        if (!QFile::exists(path)) {
            QImage image(37, 23, QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgba(x * 7, y * 11, 90, (x + y) * 5));
            image.save(path);
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        // The home page's pictures, from the library that holds them.
        Q_INIT_RESOURCE(HomePageUI);
        // A failure in initTestCase() stops the whole run, so missing resources show here and not
        // as a puzzling failure in each test.
        QVERIFY(QFile::exists(QStringLiteral(":/UI/homePage/desktop.png")));
    }

    // Without this a picture cached by an earlier test would be found even if the test at hand had
    // put nothing there.
    void init() { QPixmapCache::clear(); }

    void loadKeyIsTheKeyQtLoadsUnder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("compiled-in picture") << QStringLiteral(":/UI/homePage/desktop.png");
        QTest::newRow("name with a space") << QStringLiteral(":/UI/homePage/Python .png");
        QTest::newRow("picture on disk") << pictureOnDisk();
    }

    void loadKeyIsTheKeyQtLoadsUnder()
    {
        QFETCH(QString, path);
        QPixmap loaded;
        // Qt's own load fills the cache first; the look-up below then succeeds only if loadKey()
        // builds the very same key.
        QVERIFY(loaded.load(path));
        QPixmap found;
        QVERIFY(QPixmapCache::find(PixmapsAhead::loadKey(path), &found));
        QCOMPARE(found.cacheKey(), loaded.cacheKey());
    }

    void styleSheetsFindTheDecodedPictures()
    {
        const QStringList paths = {QStringLiteral(":/UI/homePage/quorvale.png"), pictureOnDisk()};
        PixmapsAhead::decodeAhead(paths);
        PixmapsAhead::takeDecoded();
        for (const QString &path : paths) {
            QPixmap ahead;
            QVERIFY2(QPixmapCache::find(PixmapsAhead::loadKey(path), &ahead), qPrintable(path));
            // What a style sheet loads is that very pixmap, not a new decode.
            QCOMPARE(QPixmap(path).cacheKey(), ahead.cacheKey());
            // With the pixels and form of Qt's own load.
            QPixmapCache::remove(PixmapsAhead::loadKey(path));
            const QImage own = QPixmap(path).toImage();
            QCOMPARE(ahead.toImage().format(), own.format());
            QCOMPARE(ahead.toImage(), own);
        }

        // A button styled with one of them polishes without decoding it again.
        QPixmapCache::clear();
        PixmapsAhead::decodeAhead({paths.first()});
        PixmapsAhead::takeDecoded();
        QPixmap ahead;
        QVERIFY(QPixmapCache::find(PixmapsAhead::loadKey(paths.first()), &ahead));
        QPushButton button;
        button.setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1);}").arg(paths.first()));
        // A border image is stretched over the button, so the button takes the picture's size and
        // its centre pixel can be compared directly.
        button.resize(ahead.size());
        const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown.pixel(shown.width() / 2, shown.height() / 2),
                 ahead.toImage().pixel(ahead.width() / 2, ahead.height() / 2));
        QPixmap still;
        QVERIFY(QPixmapCache::find(PixmapsAhead::loadKey(paths.first()), &still));
        // Had the style sheet decoded the picture again, the entry would now be another pixmap
        // with another key.
        QCOMPARE(still.cacheKey(), ahead.cacheKey());
    }

    void unreadablePicturesAreLeftOut()
    {
        const QString broken = m_dir.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The PNG signature followed by plain text: the file is recognised as a PNG, but decoding
        // it fails.
        file.write("\x89PNG\r\n\x1a\n not a picture");
        file.close();
        const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
        const QString good = QStringLiteral(":/UI/homePage/update.png");

        // The good picture comes last, so the two failures before it must not end the work on the
        // list.
        PixmapsAhead::decodeAhead({missing, broken, good});
        PixmapsAhead::takeDecoded();
        QPixmap found;
        QVERIFY(!QPixmapCache::find(PixmapsAhead::loadKey(missing), &found));
        QVERIFY(!QPixmapCache::find(PixmapsAhead::loadKey(broken), &found));
        QVERIFY(QPixmapCache::find(PixmapsAhead::loadKey(good), &found));
        QCOMPARE(found.size(), QSize(40, 40));

        // Nothing pending: nothing happens.
        QPixmapCache::clear();
        PixmapsAhead::takeDecoded();
        QVERIFY(!QPixmapCache::find(PixmapsAhead::loadKey(good), &found));
    }
};

VERODESK_TEST_MAIN(TestPixmapsAhead)
#include "tst_pixmaps_ahead.moc"
