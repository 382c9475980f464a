#include "app/PaintMemory.h"

#include "TestSupport.h"

#include <QBackingStore>
#include <QImage>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

// Pages of the image's memory that are present, and how many it spans.
QPair<int, int> presentPages(const QImage &image)
{
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<quintptr>(image.constBits());
    const quintptr first = begin & ~(page - 1);
    const quintptr length = begin + quintptr(image.sizeInBytes()) - first;
    std::vector<unsigned char> present((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void *>(first), length, present.data()) != 0)
        return {-1, int(present.size())};
    int count = 0;
    for (unsigned char p : present)
        count += p & 1;
    return {count, int(present.size())};
}

} // namespace

class TestPaintMemory : public QObject
{
    Q_OBJECT

private slots:
    void makesTheWholeStorePresent_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("design screen") << QSize(1920, 1080);
        // Larger than any block malloc would hand out again: fresh pages.
        QTest::newRow("beyond the heap") << QSize(4096, 3072);
    }

    void makesTheWholeStorePresent()
    {
        QFETCH(QSize, size);
        QWindow window;
        window.resize(size);
        QBackingStore store(&window);
        store.resize(size);
        QPaintDevice *device = store.paintDevice();
        QVERIFY(device && device->devType() == QInternal::Image);
        const QImage &image = *static_cast<const QImage *>(device);
        QCOMPARE(image.size(), size);
        QVERIFY(PaintMemory::populate(&store));
        const QPair<int, int> pages = presentPages(image);
        QCOMPARE(pages.first, pages.second);
    }

    void keepsWhatTheStoreHolds()
    {
        QWindow window;
        QBackingStore store(&window);
        store.resize(QSize(300, 200));
        auto *image = static_cast<QImage *>(store.paintDevice());
        image->fill(QColor(12, 34, 56));
        QVERIFY(PaintMemory::populate(&store));
        QCOMPARE(image->pixelColor(0, 0), QColor(12, 34, 56));
        QCOMPARE(image->pixelColor(299, 199), QColor(12, 34, 56));
    }

    void bringsTheStoreInAheadOfThePaint_data() { makesTheWholeStorePresent_data(); }

    void bringsTheStoreInAheadOfThePaint()
    {
        QFETCH(QSize, size);
        QWindow window;
        window.resize(size);
        QBackingStore store(&window);
        PaintMemory::populateAhead(&store, size);
        PaintMemory::waitAhead();
        const QImage &image = *static_cast<const QImage *>(store.paintDevice());
        QCOMPARE(image.size(), size);
        const QPair<int, int> pages = presentPages(image);
        QCOMPARE(pages.first, pages.second);
        // The paint then finds nothing left to do, and says so.
        QVERIFY(PaintMemory::populate(&store));
    }

    void aheadKeepsWhatTheStoreHolds()
    {
        QWindow window;
        QBackingStore store(&window);
        const QSize size(1920, 1080);
        store.resize(size);
        auto *image = static_cast<QImage *>(store.paintDevice());
        image->fill(QColor(12, 34, 56));
        image->setPixelColor(1919, 1079, QColor(200, 100, 0));
        // The same size: the store keeps its image, and the worker writes into it.
        PaintMemory::populateAhead(&store, size);
        PaintMemory::waitAhead();
        QCOMPARE(static_cast<QImage *>(store.paintDevice()), image);
        QCOMPARE(image->pixelColor(0, 0), QColor(12, 34, 56));
        QCOMPARE(image->pixelColor(1024, 512), QColor(12, 34, 56));
        QCOMPARE(image->pixelColor(1919, 1079), QColor(200, 100, 0));
    }

    void aStoreMadeAnewAfterwardsIsBroughtInAtThePaint()
    {
        QWindow window;
        QBackingStore store(&window);
        PaintMemory::populateAhead(&store, QSize(300, 200));
        PaintMemory::waitAhead();
        // Shown at another size, the store makes its memory anew.
        store.resize(QSize(4096, 3072));
        QVERIFY(PaintMemory::populate(&store));
        const QImage &image = *static_cast<const QImage *>(store.paintDevice());
        QCOMPARE(image.size(), QSize(4096, 3072));
        const QPair<int, int> pages = presentPages(image);
        QCOMPARE(pages.first, pages.second);
    }

    void aStoreWithoutImageIsLeftAlone()
    {
        QVERIFY(!PaintMemory::populate(nullptr));
        QWindow window;
        QBackingStore store(&window); // never sized: nothing to paint into yet
        QVERIFY(!PaintMemory::populate(&store));
        // Nothing to bring in ahead either, and nothing to wait for.
        PaintMemory::populateAhead(nullptr, QSize(300, 200));
        PaintMemory::populateAhead(&store, QSize());
        PaintMemory::waitAhead();
        QVERIFY(!PaintMemory::populate(&store));
    }
};

VERODESK_TEST_MAIN(TestPaintMemory)
#include "tst_paint_memory.moc"
