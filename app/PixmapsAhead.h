#pragma once

#include <QString>
#include <QStringList>

// Pictures that a window's style sheets name, decoded on a worker thread
// while the window is still being built. The style sheets load their
// pictures through QPixmap::load(), which first looks in Qt's pixmap cache;
// takeDecoded() puts the worker's pictures there under the key it looks up,
// so the style sheets find them instead of decoding them on the GUI thread.
// Should the cache not give a picture back under that key (another Qt), the
// pictures are left out and decoded where they are needed, as without this.
namespace PixmapsAhead {

// Starts decoding the pictures; call it on the GUI thread.
void decodeAhead(const QStringList &paths);

// Waits for the worker and hands its pictures to the pixmap cache; call it
// on the GUI thread before the style sheets are applied.
void takeDecoded();

// The key QPixmap::load() stores and finds a picture file under.
QString loadKey(const QString &path);

} // namespace PixmapsAhead
