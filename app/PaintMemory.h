#pragma once

class QBackingStore;
class QSize;

// The first paint of a full-screen window writes every page of its freshly
// made backing store, and each first write of a page traps into the kernel
// on its own. Asking the kernel to make all of them present in one call
// spares those traps; the pages and what they hold are the same.
namespace PaintMemory {

// Makes the memory the store paints into present and writable, before the
// paint that fills it. Returns true with nothing left to do where
// populateAhead() already did it for the store's present memory. Returns
// false, having changed nothing, where the store paints into no image of its
// own or the system has no such call (kernels before 5.14); the pages then
// come in one by one as they are written.
bool populate(QBackingStore *store);

// For a window made but not yet shown: sizes its store now and has a worker
// thread bring in the store's pages while the window's set-up goes on, so
// that the first paint finds them present. Call waitAhead() before the window
// is shown or the store is used otherwise: showing may make the store anew.
void populateAhead(QBackingStore *store, const QSize &size);
void waitAhead();

} // namespace PaintMemory
