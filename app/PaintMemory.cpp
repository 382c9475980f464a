#include "app/PaintMemory.h"

#include <QBackingStore>
#include <QImage>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

bool PaintMemory::populate(QBackingStore *store)
{
#ifdef MADV_POPULATE_WRITE
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto *image = static_cast<const QImage *>(device);
    // constBits(): bits() could copy the image to detach it.
    const auto begin = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto size = std::uintptr_t(image->sizeInBytes());
    if (!begin || size == 0)
        return false;
    // madvise() wants whole pages; the image need not start on one.
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = begin & ~(page - 1);
    return ::madvise(reinterpret_cast<void *>(first), begin + size - first, MADV_POPULATE_WRITE) == 0;
#else
    Q_UNUSED(store)
    return false;
#endif
}
