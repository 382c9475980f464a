/*
 * Unwraps a WOFF 1.0 file into the plain sfnt font it carries, working wholly in memory. toSfnt
 * checks the header, then reads the directory into Table records, whose ranges and total size are
 * checked before a table body is touched. The sorted records then drive two passes in the same
 * order: one writes the sfnt directory with computed offsets, the other appends the bodies. Small
 * big-endian helpers read and write the numbers, and a failed check leaves through fail with a
 * reason and an empty result.
 */
#include "WoffFont.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace WoffFont {

namespace {

constexpr int kHeaderSize = 44;
constexpr int kEntrySize = 20;
constexpr quint32 kSignature = 0x774F4646; // "wOFF"
// Far above any font the program bundles; keeps a hostile header from asking
// for gigabytes.
constexpr quint32 kMaxSfntSize = 64u << 20;

struct Table {
    quint32 tag;
    quint32 offset;
    quint32 compLength;
    quint32 origLength;
    quint32 checksum;
};

quint32 u32(const char *p) { return qFromBigEndian<quint32>(p); }
quint16 u16(const char *p) { return qFromBigEndian<quint16>(p); }

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

QString tagName(quint32 tag)
{
    char b[4];
    qToBigEndian(tag, b);
    return QString::fromLatin1(b, 4);
}

// Hands back an empty array so that a check can report and leave in one return statement; error
// may be null.
QByteArray fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

} // namespace

QByteArray toSfnt(const QByteArray &woff, QString *error)
{
    const char *data = woff.constData();
    const quint32 size = quint32(woff.size());
    if (size < quint32(kHeaderSize))
        return fail(error, QStringLiteral("shorter than a WOFF header"));
    if (u32(data) != kSignature)
        return fail(error, QStringLiteral("not a WOFF file"));
    if (u32(data + 8) != size)
        return fail(error, QStringLiteral("its header gives %1 bytes, the file has %2")
                               .arg(u32(data + 8)).arg(size));
    const quint16 count = u16(data + 12);
    if (count == 0)
        return fail(error, QStringLiteral("no tables"));
    if (u16(data + 14) != 0)
        return fail(error, QStringLiteral("the reserved header field is not zero"));
    if (quint64(kHeaderSize) + quint64(count) * kEntrySize > size)
        return fail(error, QStringLiteral("the table directory runs past the end"));

    std::vector<Table> tables;
    tables.reserve(count);
    quint64 sfntSize = 12 + 16 * quint64(count);
    for (int i = 0; i < count; ++i) {
        const char *e = data + kHeaderSize + i * kEntrySize;
        const Table t {u32(e), u32(e + 4), u32(e + 8), u32(e + 12), u32(e + 16)};
        // The sum is taken in 64 bits, since two 32-bit fields could wrap round and pass. The
        // reads from offset further down rely on this check.
        if (quint64(t.offset) + t.compLength > size)
            return fail(error, QStringLiteral("table %1 runs past the end").arg(tagName(t.tag)));
        if (t.compLength > t.origLength)
            return fail(error, QStringLiteral("table %1 is larger packed than unpacked")
                                   .arg(tagName(t.tag)));
        // Lengths round up to a multiple of 4, so 10 counts as 12. Testing the running total keeps
        // it within int for the reserve below.
        sfntSize += (quint64(t.origLength) + 3) & ~quint64(3);
        if (sfntSize > kMaxSfntSize)
            return fail(error, QStringLiteral("the font would be larger than %1 bytes")
                                   .arg(kMaxSfntSize));
        tables.push_back(t);
    }
    // An sfnt's table records are sorted by tag; so is a WOFF's directory,
    // but nothing here relies on it.
    std::sort(tables.begin(), tables.end(),
              [](const Table &a, const Table &b) { return a.tag < b.tag; });
    for (size_t i = 1; i < tables.size(); ++i) {
        if (tables[i].tag == tables[i - 1].tag)
            return fail(error, QStringLiteral("table %1 appears twice").arg(tagName(tables[i].tag)));
    }

    QByteArray out;
    out.reserve(int(sfntSize));
    put32(out, u32(data + 4)); // the wrapped font's own version ("flavor")
    put16(out, count);
    quint16 selector = 0;
    // Finds the largest power of two not above count: 10 tables give selector 3, searchRange 128
    // and a last field of 160 - 128 = 32.
    while ((2u << selector) <= count)
        ++selector;
    const quint16 searchRange = quint16(16u << selector);
    put16(out, searchRange);
    put16(out, selector);
    put16(out, quint16(count * 16 - searchRange));

    // Bodies start right after the 12-byte header and the 16-byte records. The rounding here must
    // match the zero padding appended below, or later offsets would miss their tables.
    quint32 offset = 12 + 16 * quint32(count);
    for (const Table &t : tables) {
        put32(out, t.tag);
        put32(out, t.checksum);
        put32(out, offset);
        put32(out, t.origLength);
        offset += (t.origLength + 3) & ~3u;
    }
    for (const Table &t : tables) {
        QByteArray body;
        // Equal lengths mark a table that is stored without compression.
        if (t.compLength == t.origLength) {
            body = woff.mid(int(t.offset), int(t.compLength));
        } else {
            // qUncompress wants the unpacked size in front, big-endian.
            QByteArray packed;
            packed.reserve(int(t.compLength) + 4);
            put32(packed, t.origLength);
            packed.append(data + t.offset, int(t.compLength));
            body = qUncompress(packed);
            // A failed qUncompress returns an empty array, so this one test catches broken data as
            // well as a wrong length.
            if (quint32(body.size()) != t.origLength)
                return fail(error, QStringLiteral("table %1 does not inflate to its %2 bytes")
                                       .arg(tagName(t.tag)).arg(t.origLength));
        }
        out.append(body);
        out.append(QByteArray(int((4 - t.origLength % 4) % 4), '\0'));
    }
    return out;
}

} // namespace WoffFont
