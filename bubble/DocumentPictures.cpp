/*
 * Narrows pictures in a rich-text document that would be drawn wider than the room they have.
 * fitToWidth walks every fragment, takes a picture's size from its attributes or its own pixels
 * (shownSize), then asks the document's layout how large it really draws it. Pictures that are too
 * wide are noted during the walk and get explicit width and height attributes afterwards.
 */
#include "bubble/DocumentPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVector>
#include <QtMath>

namespace DocumentPictures
{

namespace
{

// Size in device-independent pixels: a 400-pixel-wide pixmap with ratio 2 counts as 200. Raw bytes
// are decoded just to measure them. An unknown resource type or undecodable data gives a size that
// isEmpty() reports as empty.
QSizeF naturalSize(QTextDocument *document, const QString &name)
{
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
    switch (resource.userType()) {
    case QMetaType::QPixmap: {
        const QPixmap pixmap = resource.value<QPixmap>();
        return QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    }
    case QMetaType::QImage: {
        const QImage image = resource.value<QImage>();
        return QSizeF(image.size()) / image.devicePixelRatio();
    }
    case QMetaType::QByteArray:
        return QSizeF(QImage::fromData(resource.toByteArray()).size());
    default:
        return QSizeF();
    }
}

// What the layout draws: the document scales pictures by the screen's
// resolution, so a picture can be drawn wider than its width attribute.
QSizeF drawnSize(QTextDocument *document, int position, const QTextImageFormat &format,
                 const QSizeF &shown)
{
    QTextObjectInterface *handler =
        document->documentLayout()->handlerForObject(QTextFormat::ImageObject);
    return handler ? handler->intrinsicSize(document, position, format) : shown;
}

} // namespace

QSizeF shownSize(QTextDocument *document, const QTextImageFormat &format)
{
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight)
        return QSizeF(format.width(), format.height());
    const QSizeF natural = naturalSize(document, format.name());
    // Also keeps a zero width or height out of the divisions below.
    if (natural.isEmpty())
        return QSizeF();
    // As the document draws it: one attribute sets the other by the picture's shape.
    if (hasWidth)
        return QSizeF(format.width(), format.width() * natural.height() / natural.width());
    // A 400x200 picture given only height 100 becomes 200x100.
    if (hasHeight)
        return QSizeF(format.height() * natural.width() / natural.height(), format.height());
    return natural;
}

int fitToWidth(QTextDocument *document, qreal room)
{
    if (room <= 0)
        return 0;
    struct Change {
        int position;
        int length;
        QTextImageFormat format;
    };
    QVector<Change> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QSizeF shown = shownSize(document, format);
            if (shown.isEmpty())
                continue;
            const QSizeF drawn = drawnSize(document, fragment.position(), format, shown);
            if (drawn.width() <= room)
                continue;
            // The factor comes from the drawn width but is applied to the attributes, since the
            // layout scales those again. With room 300, shown 400x200 and drawn width 500, the
            // factor is 0.6 and the attributes become 240x120. Rounding down keeps the result
            // within the room.
            const qreal factor = room / drawn.width();
            format.setWidth(qFloor(shown.width() * factor));
            format.setHeight(qFloor(shown.height() * factor));
            changes.append({fragment.position(), fragment.length(), format});
        }
    }
    // Applied after the walk: changing a format can merge or split fragments.
    for (const Change &change : qAsConst(changes)) {
        // The noted positions stay valid through the loop, because a format change adds and
        // removes no characters.
        QTextCursor cursor(document);
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
    return changes.size();
}

} // namespace DocumentPictures
