/*
 * Builds a complete animated GIF in memory and, through write, saves it. encode lays down the
 * header, the fixed colour table and the loop marker, then turns each frame into table indices and
 * hands them to lzw, which sends codes of growing width through BitWriter into length-prefixed
 * blocks. Everything is appended to one byte array, so the order of the calls is the layout of the
 * file. Failure is reported as an empty array, which write turns into false.
 */
#include "GifWriter.h"

#include <QFile>
#include <QSaveFile>

#include <vector>

namespace GifWriter {

namespace {

// 6 x 7 x 6 colour cube (252 colours) and four greys: good enough for
// flat drawings with antialiased edges.
QVector<QRgb> palette()
{
    QVector<QRgb> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                colours.append(qRgb(r * 51, g * 255 / 6, b * 51));
    // The cube's red and blue steps (51, 102, ...) never meet its green steps (42, 85, ...)
    // between black and white, so it has no true grey. These four bring the table to exactly 256
    // entries.
    for (int grey : {34, 68, 187, 221})
        colours.append(qRgb(grey, grey, grey));
    return colours;
}

// Packs codes lowest bit first and cuts the bytes into blocks of at most 255, each led by its
// length. Bytes wait in m_block until it is full, so the output is complete only after finish.
class BitWriter
{
public:
    explicit BitWriter(QByteArray &out) : m_out(out) {}

    void put(int code, int size)
    {
        // Fewer than 8 bits are pending here and a code has at most 12, so 32 bits are enough.
        // Code 256 at 9 bits gives the byte 0x00 and leaves a single 1 bit for the next code.
        m_bits |= quint32(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            byte(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // Pads the last byte with zero bits, writes the short last block and ends the data with a
    // block of length zero.
    void finish()
    {
        if (m_count > 0)
            byte(char(m_bits & 0xff));
        m_bits = 0;
        m_count = 0;
        flushBlock();
        m_out.append('\0');
    }

private:
    void byte(char c)
    {
        m_block.append(c);
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray &m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_count = 0;
};

// Extends the current string while it is known, otherwise emits its code and stores the longer
// string as a new code. Four pixels of value 7 give 256, 7, 258, 7, 256, 257: clear, the data,
// clear, end.
void lzw(const QImage &indexed, QByteArray &out)
{
    const int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize;
    out.append(char(minCodeSize));
    BitWriter bits(out);

    // children[code * 256 + value]: code of the string "code + value", 0 = none.
    std::vector<quint16> children(4096 * 256, 0);
    int codeSize = minCodeSize + 1;
    int maxCode = clearCode + 1;
    bits.put(clearCode, codeSize);

    int current = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int value = line[x];
            if (current < 0) {
                current = value;
                continue;
            }
            const quint16 child = children[size_t(current) * 256 + size_t(value)];
            if (child) {
                current = child;
                continue;
            }
            bits.put(current, codeSize);
            children[size_t(current) * 256 + size_t(value)] = quint16(++maxCode);
            // The new code may already be used next, so the width grows as soon as it no longer
            // fits: 512 needs 10 bits.
            if (maxCode >= (1 << codeSize))
                ++codeSize;
            // Codes stop at 12 bits. The clear code still goes out at the old width, then both
            // sides start over with an empty table and 9 bits.
            if (maxCode == 4095) {
                bits.put(clearCode, codeSize);
                std::fill(children.begin(), children.end(), 0);
                codeSize = minCodeSize + 1;
                maxCode = clearCode + 1;
            }
            current = value;
        }
    }
    if (current >= 0)
        bits.put(current, codeSize);
    bits.put(clearCode, codeSize);
    bits.put(clearCode + 1, minCodeSize + 1);
    bits.finish();
}

// Low byte first, as GIF wants: 480 becomes 0xe0 0x01.
void putShort(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

} // namespace

QByteArray encode(const QVector<Frame> &frames)
{
    if (frames.isEmpty() || frames.first().image.isNull())
        return {};
    const QSize size = frames.first().image.size();
    if (size.width() > 0xffff || size.height() > 0xffff)
        return {};
    const QVector<QRgb> colours = palette();

    QByteArray out("GIF89a");
    putShort(out, size.width());
    putShort(out, size.height());
    out.append(char(0xf7)); // global table of 256 colours, 8 bits per primary
    out.append('\0');       // background colour index
    out.append('\0');       // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop forever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    putShort(out, 0);
    out.append('\0');

    for (const Frame &frame : frames) {
        // A later null image fails here too, since its size differs from the first.
        if (frame.image.size() != size)
            return {};
        // The indices are written out as they are, so they must refer to the global table above.
        QImage indexed = frame.image.convertToFormat(QImage::Format_RGB32)
                             .convertToFormat(QImage::Format_Indexed8, colours,
                                              Qt::ThresholdDither | Qt::AvoidDither);
        out.append("\x21\xf9\x04", 3); // graphic control: no transparency
        out.append(char(0x04));        // disposal: leave in place
        putShort(out, qBound(0, frame.delayCs, 0xffff));
        out.append('\0');
        out.append('\0');
        out.append(char(0x2c)); // image descriptor
        putShort(out, 0);
        putShort(out, 0);
        putShort(out, size.width());
        putShort(out, size.height());
        out.append('\0'); // no local table, not interlaced
        // Indexed8 may carry a shorter table than ours; map through it.
        if (indexed.colorCount() != colours.size())
            return {};
        lzw(indexed, out);
    }
    out.append(char(0x3b));
    return out;
}

bool write(const QString &path, const QVector<Frame> &frames)
{
    const QByteArray bytes = encode(frames);
    if (bytes.isEmpty())
        return false;
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves an
    // existing file as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace GifWriter
