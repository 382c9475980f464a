#pragma once

#include <functional>

class QBackingStore;
class QPainter;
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

// What a worker may paint into a store ahead of the window's first paint:
// prepare() may wait (for a picture, say); paint() then draws, unless the
// first paint has come first and taken the store back.
struct Painting {
    std::function<void()> prepare;
    std::function<void(QPainter &)> paint;
};

// For a window made but not yet shown: sizes its store now and has a worker
// thread bring in the store's pages while the window's set-up goes on, then
// carry out the painting, if one is given. Call waitAhead() before anything
// may make the store anew (a resize, the window's end) and paintedAhead() at
// the first paint.
void populateAhead(QBackingStore *store, const QSize &size, Painting painting = {});

// Calls off a painting not yet begun and waits for the worker.
void waitAhead();

// At the window's first paint: waits for the worker, and says whether the
// store's present image holds the painting, so that the paint can leave out
// what it holds. False where the painting was called off, never given or
// painted into an image the store has since made anew.
bool paintedAhead(QBackingStore *store);

} // namespace PaintMemory
