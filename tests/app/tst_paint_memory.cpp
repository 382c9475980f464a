/*
 * Checks that the memory behind a backing store's image is present before painting, and that
 * bringing it in leaves the pixels as they were. The tests give a QBackingStore to PaintMemory,
 * either directly through populate() or ahead of time through populateAhead(), and then look at
 * the store's own QImage. presentPages() asks the kernel which pages are resident, so the answer
 * does not depend on what PaintMemory reports. After populateAhead() a test calls waitAhead() or
 * paintedAhead() before it reads the image, because until then the worker may still be writing
 * there. Promises and futures hold the worker at a known point where the order matters.
 */
#include "app/PaintMemory.h"

#include "TestSupport.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Pages of the image's memory that are present, and how many it spans.
QPair<int, int> presentPages(const QImage &image)
{
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    // constBits() does not detach, so this is the address of the store's own memory and not of a
    // fresh copy.
    const auto begin = reinterpret_cast<quintptr>(image.constBits());
    // mincore() takes only a page-aligned address, and the pixels may start in the middle of a
    // page. The start is rounded down and the length grows by the same amount. With 4096-byte
    // pages, 8192 bytes at 0x10010 give first = 0x10000, length = 8208 and, rounded up, 3 pages.
    const quintptr first = begin & ~(page - 1);
    const quintptr length = begin + quintptr(image.sizeInBytes()) - first;
    std::vector<unsigned char> present((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void *>(first), length, present.data()) != 0)
        return {-1, int(present.size())};
    // The lowest bit of each byte says whether the page is resident; the other bits are reserved
    // and must not be counted.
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
        // At four bytes a pixel this is about 8 MB and the next row 48 MiB. glibc does not raise
        // its mmap threshold above 32 MiB on 64-bit systems, so the larger image gets newly mapped
        // pages that nothing has touched yet.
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
        // The cast below is valid only for a QImage, so the device type is checked first; a null
        // device stops here too.
        QVERIFY(device && device->devType() == QInternal::Image);
        const QImage &image = *static_cast<const QImage *>(device);
        QCOMPARE(image.size(), size);
        QVERIFY(PaintMemory::populate(&store));
        const QPair<int, int> pages = presentPages(image);
        // Equal counts mean that no page is missing, the partly used first and last ones included.
        // A failed mincore() gives -1 and cannot match.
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
        // The last pixel of a 300 x 200 image, so both ends of the memory are checked.
        QCOMPARE(image->pixelColor(299, 199), QColor(12, 34, 56));
    }

    void bringsTheStoreInAheadOfThePaint_data() { makesTheWholeStorePresent_data(); }

    void bringsTheStoreInAheadOfThePaint()
    {
        QFETCH(QSize, size);
        QWindow window;
        window.resize(size);
        QBackingStore store(&window);
        // The store has no size yet: populateAhead() has to give it one, which the size comparison
        // below confirms.
        PaintMemory::populateAhead(&store, size);
        PaintMemory::waitAhead();
        const QImage &image = *static_cast<const QImage *>(store.paintDevice());
        QCOMPARE(image.size(), size);
        const QPair<int, int> pages = presentPages(image);
        QCOMPARE(pages.first, pages.second);
        // Nothing was painted; the paint then finds nothing left to do, and says so.
        QVERIFY(!PaintMemory::paintedAhead(&store));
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
        // The last pixel differs from the rest, so a worker that wrote one fixed value everywhere
        // would be noticed.
        image->setPixelColor(1919, 1079, QColor(200, 100, 0));
        // The same size: the store keeps its image, and the worker writes into it.
        PaintMemory::populateAhead(&store, size);
        PaintMemory::waitAhead();
        // The checks below read through the pointer taken earlier, so it must still be the store's
        // image.
        QCOMPARE(static_cast<QImage *>(store.paintDevice()), image);
        QCOMPARE(image->pixelColor(0, 0), QColor(12, 34, 56));
        // At four bytes a pixel, (1024, 512) lies 512 x 7680 + 4096 = 3,936,256 bytes in, which is
        // exactly 961 pages of 4096 bytes: a place where a write once per page would land.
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

    void paintsIntoTheStoreAhead()
    {
        QWindow window;
        QBackingStore store(&window);
        const QSize size(1920, 1080);
        // Both closures hold the shared pointer by value, so the colour lives as long as either of
        // them. The promise is captured by reference and must stay alive until the painting has
        // set it.
        auto colour = std::make_shared<QColor>();
        std::promise<void> painted;
        std::future<void> done = painted.get_future();
        // What prepare() makes ready, paint() draws with.
        PaintMemory::populateAhead(&store, size,
                                   {[colour] { *colour = QColor(12, 34, 56); },
                                    [colour, &painted](QPainter &painter) {
                                        painter.fillRect(QRect(0, 0, 1920, 1080), *colour);
                                        // Drawn over the first fill, this square covers x 1900 to
                                        // 1919 and y 1060 to 1079, so the last pixel turns red
                                        // only if both fills ran in order.
                                        painter.fillRect(QRect(1900, 1060, 20, 20), Qt::red);
                                        painted.set_value();
                                    }});
        // Asked once the painting has begun, the first paint waits for it.
        done.wait();
        QVERIFY(PaintMemory::paintedAhead(&store));
        const auto *image = static_cast<const QImage *>(store.paintDevice());
        QCOMPARE(image->pixelColor(0, 0), QColor(12, 34, 56));
        QCOMPARE(image->pixelColor(960, 540), QColor(12, 34, 56));
        QCOMPARE(image->pixelColor(1919, 1079), QColor(Qt::red));
        QVERIFY(PaintMemory::populate(&store));
        const QPair<int, int> pages = presentPages(*image);
        QCOMPARE(pages.first, pages.second);
        // Only the first paint finds it: the next one draws for itself.
        QVERIFY(!PaintMemory::paintedAhead(&store));
    }

    // The first paint comes while the worker still waits for what it needs:
    // the worker paints nothing, and the paint draws for itself.
    void aPaintingNotBegunIsCalledOff()
    {
        QWindow window;
        QBackingStore store(&window);
        store.resize(QSize(300, 200));
        static_cast<QImage *>(store.paintDevice())->fill(QColor(12, 34, 56));
        // "waiting" tells the test that prepare() has begun, and "gate" keeps it there until the
        // test lets it go.
        std::promise<void> waiting;
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        PaintMemory::populateAhead(&store, QSize(300, 200),
                                   {[&waiting, opened] {
                                        waiting.set_value();
                                        opened.wait();
                                    },
                                    [](QPainter &painter) {
                                        painter.fillRect(QRect(0, 0, 300, 200), Qt::red);
                                    }});
        // From here on the worker is inside prepare(), so paintedAhead() below is sure to ask
        // before the painting starts.
        waiting.get_future().wait();
        // Opened well after the paint has asked; the paint waits for the worker.
        std::thread opener([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            gate.set_value();
        });
        const bool painted = PaintMemory::paintedAhead(&store);
        // Joined before the checks: a failing QVERIFY returns at once, and destroying a thread
        // that is still joinable ends the program.
        opener.join();
        QVERIFY(!painted);
        const auto *image = static_cast<const QImage *>(store.paintDevice());
        QCOMPARE(image->pixelColor(150, 100), QColor(12, 34, 56));
    }

    void aPaintingInAStoreMadeAnewIsNotTaken()
    {
        QWindow window;
        QBackingStore store(&window);
        std::promise<void> painted;
        std::future<void> done = painted.get_future();
        PaintMemory::populateAhead(&store, QSize(300, 200),
                                   {{}, [&painted](QPainter &painter) {
                                        painter.fillRect(QRect(0, 0, 300, 200), Qt::red);
                                        painted.set_value();
                                    }});
        // The red has really been painted into the first image, so the refusal below is due to the
        // new image and not to a painting that never ran.
        done.wait();
        PaintMemory::waitAhead();
        // Shown at another size: the store's image is a new one.
        store.resize(QSize(640, 480));
        QVERIFY(!PaintMemory::paintedAhead(&store));
        QVERIFY(PaintMemory::populate(&store));
    }

    void aStoreWithoutImageIsLeftAlone()
    {
        QVERIFY(!PaintMemory::populate(nullptr));
        QWindow window;
        QBackingStore store(&window); // never sized: nothing to paint into yet
        QVERIFY(!PaintMemory::populate(&store));
        // Nothing to bring in ahead either, and nothing to wait for.
        PaintMemory::populateAhead(nullptr, QSize(300, 200));
        // A default QSize is -1 x -1, which is no valid size, so the store must still be without
        // an image afterwards.
        PaintMemory::populateAhead(&store, QSize());
        PaintMemory::waitAhead();
        QVERIFY(!PaintMemory::populate(&store));
        QVERIFY(!PaintMemory::paintedAhead(nullptr));
        QVERIFY(!PaintMemory::paintedAhead(&store));
    }
};

VERODESK_TEST_MAIN(TestPaintMemory)
#include "tst_paint_memory.moc"
