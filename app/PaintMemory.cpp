#include "app/PaintMemory.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cstdint>
#include <future>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const QImage *storeImage(QBackingStore *store)
{
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(device);
    // constBits(): bits() could copy the image to detach it.
    if (!image->constBits() || image->sizeInBytes() == 0)
        return nullptr;
    return image;
}

// Who has the store's pixels: the worker may begin its painting only while
// nobody has called it off, and the first paint may call it off only before
// it begins.
enum class Turn { Open, Painting, Painted, CalledOff };

struct Ahead {
    std::future<void> worker;
    std::atomic<Turn> turn{Turn::Open};
    // The memory the worker brought in, until populate() finds it again.
    const uchar *bits = nullptr;
    qsizetype bytes = 0;
};

Ahead &ahead()
{
    static Ahead a;
    return a;
}

// One write per page that leaves its byte as it was. Each write faults its
// page alone, holding the address space's lock for a moment at most, so the
// GUI thread's own allocations and libraries go on meanwhile; madvise() on
// the worker held that lock for the whole range, and the first frame came no
// sooner.
void touchPages(uchar *begin, qsizetype bytes)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t end = first + std::uintptr_t(bytes);
    for (std::uintptr_t at = first; at < end; at = (at & ~(page - 1)) + page)
        __atomic_fetch_or(reinterpret_cast<uchar *>(at), uchar(0), __ATOMIC_RELAXED);
}

void paintAhead(std::atomic<Turn> &turn, QImage &view, const PaintMemory::Painting &painting)
{
    if (!painting.paint)
        return;
    if (painting.prepare)
        painting.prepare();
    Turn open = Turn::Open;
    if (!turn.compare_exchange_strong(open, Turn::Painting))
        return;
    const uchar *bits = view.constBits();
    {
        QPainter painter(&view);
        painting.paint(painter);
    }
    // A view shared with another image would have been copied to be painted.
    turn = view.constBits() == bits ? Turn::Painted : Turn::CalledOff;
}

} // namespace

bool PaintMemory::populate(QBackingStore *store)
{
    waitAhead();
    const QImage *image = storeImage(store);
    if (!image)
        return false;
    Ahead &a = ahead();
    if (a.bits && image->constBits() == a.bits && image->sizeInBytes() == a.bytes) {
        a.bits = nullptr;
        return true;
    }
#ifdef MADV_POPULATE_WRITE
    const auto begin = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto size = std::uintptr_t(image->sizeInBytes());
    // madvise() wants whole pages; the image need not start on one.
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = begin & ~(page - 1);
    return ::madvise(reinterpret_cast<void *>(first), begin + size - first, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

void PaintMemory::populateAhead(QBackingStore *store, const QSize &size, Painting painting)
{
    waitAhead();
    Ahead &a = ahead();
    a.bits = nullptr;
    if (!store || size.isEmpty())
        return;
    store->resize(size);
    const QImage *image = storeImage(store);
    if (!image)
        return;
    a.bits = image->constBits();
    a.bytes = image->sizeInBytes();
    a.turn = Turn::Open;
    // The worker's own view of the store's pixels: the store keeps its image.
    QImage view(const_cast<uchar *>(a.bits), image->width(), image->height(),
                image->bytesPerLine(), image->format());
    // The page writes change nothing the image holds.
    a.worker = std::async(std::launch::async, [&turn = a.turn, view = std::move(view),
                                               painting = std::move(painting)]() mutable {
        touchPages(const_cast<uchar *>(view.constBits()), view.sizeInBytes());
        paintAhead(turn, view, painting);
    });
}

void PaintMemory::waitAhead()
{
    Ahead &a = ahead();
    Turn open = Turn::Open;
    a.turn.compare_exchange_strong(open, Turn::CalledOff);
    if (a.worker.valid())
        a.worker.get();
}

bool PaintMemory::paintedAhead(QBackingStore *store)
{
    waitAhead();
    Ahead &a = ahead();
    const QImage *image = storeImage(store);
    return a.turn == Turn::Painted && image && a.bits && image->constBits() == a.bits
           && image->sizeInBytes() == a.bytes;
}
