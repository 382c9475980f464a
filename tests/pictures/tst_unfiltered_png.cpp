/*
 * Writes generated pictures with pics::writeUnfilteredPng and reads them back with Qt's own
 * reader, which must return the same size, alpha channel, pixels and resolution. The rows cover
 * formats with and without alpha and the smallest picture, one pixel. A second test checks the
 * refusals, for a null picture and for a folder that does not exist.
 */
#include "TestSupport.h"
#include "UnfilteredPng.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

class TestUnfilteredPng : public QObject
{
    Q_OBJECT

private:
    // Gradients in every channel, so a swapped or shifted channel shows.
    static QImage sample(QImage::Format format, const QSize &size)
    {
        QImage image(size, format);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y) * 5 % 256,
                                           (x * 3 + y) % 256));
        }
        // About 96 and 72 dots per inch. The two differ, so a writer that swaps the axes is
        // caught.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(2835);
        return image;
    }

private slots:
    void samePixels_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << QSize(37, 23);
        QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << QSize(40, 9);
        QTest::newRow("RGB32 opaque") << int(QImage::Format_RGB32) << QSize(31, 17);
        QTest::newRow("one pixel") << int(QImage::Format_ARGB32) << QSize(1, 1);
    }

    // Read back through Qt's reader (libpng checks every chunk's CRC), the
    // picture has the pixels, the alpha channel and the resolution it had.
    void samePixels()
    {
        QFETCH(int, format);
        QFETCH(QSize, size);
        const QImage image = sample(QImage::Format(format), size);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(pics::writeUnfilteredPng(image, file));

        QImageReader reader(file);
        const QImage back = reader.read();
        QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(back.size(), size);
        QCOMPARE(back.hasAlphaChannel(), image.hasAlphaChannel());
        // The reader picks its own format, for example plain ARGB32 for a premultiplied original,
        // and images of different formats do not compare equal as they are. Both sides are
        // converted first.
        const QImage::Format common =
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        QCOMPARE(back.convertToFormat(common), image.convertToFormat(common));
        QCOMPARE(back.dotsPerMeterX(), 3780);
        QCOMPARE(back.dotsPerMeterY(), 2835);
    }

    void refusesNothingToWrite()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("none.png"));
        QVERIFY(!pics::writeUnfilteredPng(QImage(), file));
        // A refused picture must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(file));
        QVERIFY(!pics::writeUnfilteredPng(sample(QImage::Format_ARGB32, QSize(2, 2)),
                                          dir.filePath(QStringLiteral("no/such/folder.png"))));
    }
};

VERODESK_TEST_MAIN(TestUnfilteredPng)
#include "tst_unfiltered_png.moc"
