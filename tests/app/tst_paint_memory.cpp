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

    void aStoreWithoutImageIsLeftAlone()
    {
        QVERIFY(!PaintMemory::populate(nullptr));
        QWindow window;
        QBackingStore store(&window); // never sized: nothing to paint into yet
        QVERIFY(!PaintMemory::populate(&store));
    }
};

VERODESK_TEST_MAIN(TestPaintMemory)
#include "tst_paint_memory.moc"
