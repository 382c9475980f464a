/*
 * Unpacks the bundled WOFF fonts with WoffFont::toSfnt and compares the result with the source,
 * first table by table and then glyph by glyph through QRawFont. A second test feeds it damaged
 * copies of one font and expects an empty result with a fitting reason. Both tests reach into the
 * files by byte offset through the big-endian helpers at the top. The font folder is fixed at
 * compile time by VERODESK_FONT_DIR.
 */
#include "TestSupport.h"
#include "WoffFont.h"

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

namespace {

// A font that can't be opened comes back empty, so callers check for that before they read any
// field.
QByteArray readFont(const QString &name)
{
    QFile file(QStringLiteral(VERODESK_FONT_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Neither reader checks bounds: the caller makes sure that the four or two bytes from at on lie
// inside the data.
quint32 be32(const QByteArray &data, int at) { return qFromBigEndian<quint32>(data.constData() + at); }
quint16 be16(const QByteArray &data, int at) { return qFromBigEndian<quint16>(data.constData() + at); }

// data() detaches the array, so patching a copy leaves the font it was copied from unchanged.
void setBe32(QByteArray &data, int at, quint32 value) { qToBigEndian(value, data.data() + at); }

// An sfnt table's checksum: the sum of its big-endian words, zero-padded.
quint32 tableChecksum(QByteArray table)
{
    // A length of 5 gets (4 - 1) % 4 = 3 zero bytes. The outer % 4 matters for a length of 8,
    // where 4 - 0 would otherwise add a whole word. The table is taken by value, so the caller's
    // bytes stay as they are.
    table.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    // Unsigned on purpose: the sum is meant to wrap modulo 2^32.
    quint32 sum = 0;
    for (int i = 0; i < table.size(); i += 4)
        sum += be32(table, i);
    return sum;
}

} // namespace

class TestWoffFont : public QObject
{
    Q_OBJECT

private slots:
    void bundledFontsUnpack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("Nunito regular") << "nunito-latin-400-normal.woff";
        QTest::newRow("Nunito bold") << "nunito-latin-700-normal.woff";
        QTest::newRow("Source Code Pro regular") << "source-code-pro-latin-400-normal.woff";
        QTest::newRow("Source Code Pro bold") << "source-code-pro-latin-700-normal.woff";
    }

    // Every table comes out whole (its checksum from the WOFF directory
    // holds), the font has the size the WOFF header promises, and FreeType
    // draws the same glyphs from it as from the WOFF file.
    void bundledFontsUnpack()
    {
        QFETCH(QString, file);
        const QByteArray woff = readFont(file);
        QVERIFY2(!woff.isEmpty(), qPrintable(file));
        QString error;
        const QByteArray sfnt = WoffFont::toSfnt(woff, &error);
        QVERIFY2(!sfnt.isEmpty(), qPrintable(error));
        QCOMPARE(quint32(sfnt.size()), be32(woff, 16)); // totalSfntSize
        QCOMPARE(be32(sfnt, 0), be32(woff, 4));         // the font's own version

        const int count = be16(sfnt, 4);
        QCOMPARE(count, int(be16(woff, 12)));
        quint32 previousTag = 0;
        for (int i = 0; i < count; ++i) {
            // The sfnt header takes 12 bytes and each record 16: tag, checksum, offset and length,
            // four bytes each. Record 2 thus starts at 12 + 32 = 44.
            const int record = 12 + 16 * i;
            const quint32 tag = be32(sfnt, record);
            const quint32 offset = be32(sfnt, record + 8);
            const quint32 length = be32(sfnt, record + 12);
            // Strictly rising tags rule out both a wrong order and a table listed twice.
            QVERIFY(tag > previousTag);
            previousTag = tag;
            QCOMPARE(offset % 4, 0u);
            QVERIFY(offset + length <= quint32(sfnt.size()));
            QByteArray table = sfnt.mid(int(offset), int(length));
            if (tag == 0x68656164) // "head": its checksum counts checkSumAdjustment as zero
                setBe32(table, 8, 0);
            QCOMPARE(tableChecksum(table), be32(sfnt, record + 4));
        }

        const QRawFont fromWoff(woff, 24);
        const QRawFont fromSfnt(sfnt, 24);
        QVERIFY(fromWoff.isValid());
        QVERIFY(fromSfnt.isValid());
        QCOMPARE(fromSfnt.familyName(), fromWoff.familyName());
        QCOMPARE(fromSfnt.styleName(), fromWoff.styleName());
        const QString text = QStringLiteral("Hamburgefonstiv 0123 {}[]();");
        // The indexes come from the unpacked font and are used on both fonts below. That is valid
        // only because the next check proves the two map the text alike.
        const QVector<quint32> glyphs = fromSfnt.glyphIndexesForString(text);
        QCOMPARE(glyphs, fromWoff.glyphIndexesForString(text));
        QCOMPARE(fromSfnt.advancesForGlyphIndexes(glyphs), fromWoff.advancesForGlyphIndexes(glyphs));
        for (quint32 glyph : glyphs)
            QVERIFY(fromSfnt.pathForGlyph(glyph) == fromWoff.pathForGlyph(glyph));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("zlibWarns");

        const QByteArray woff = readFont(QStringLiteral("nunito-latin-400-normal.woff"));
        QVERIFY(woff.size() > 100);
        // The WOFF header takes 44 bytes, and each directory entry 20: tag, offset, packed length,
        // unpacked length and checksum. Hence e + 4, e + 8 and e + 12 in the rows below.
        const int firstEntry = 44;
        // The first table that is stored deflated.
        int packed = -1;
        for (int i = 0; i < be16(woff, 12) && packed < 0; ++i) {
            const int e = firstEntry + 20 * i;
            // A table is deflated only if that makes it smaller; equal lengths mean it is stored
            // as it is.
            if (be32(woff, e + 8) < be32(woff, e + 12))
                packed = e;
        }
        QVERIFY(packed > 0);

        QTest::newRow("empty") << QByteArray() << "shorter than a WOFF header" << false;
        QTest::newRow("header cut short") << woff.left(43) << "shorter than a WOFF header" << false;
        QByteArray other = woff;
        other.replace(0, 4, "OTTO");
        QTest::newRow("not WOFF") << other << "not a WOFF file" << false;
        QTest::newRow("file cut short") << woff.left(woff.size() - 1) << "its header gives" << false;
        QByteArray noTables = woff;
        noTables[12] = 0;
        noTables[13] = 0;
        QTest::newRow("no tables") << noTables << "no tables" << false;
        QByteArray reserved = woff;
        reserved[15] = 1;
        QTest::newRow("reserved field") << reserved << "reserved header field" << false;
        // Header and one entry, 44 + 20 = 64 bytes. The length field is set to 64 too, or the row
        // would be refused as a file cut short before the directory is looked at.
        QByteArray directory = woff.left(64);
        setBe32(directory, 8, 64);
        directory[12] = char(0xff); // 65535 tables
        QTest::newRow("directory past the end") << directory << "table directory runs past the end" << false;
        QByteArray beyond = woff;
        // The table starts two bytes before the end of the file, so its start is valid and only
        // its end is not.
        setBe32(beyond, packed + 4, quint32(woff.size()) - 2);
        QTest::newRow("table past the end") << beyond << "runs past the end" << false;
        QByteArray larger = woff;
        setBe32(larger, packed + 8, be32(woff, packed + 12) + 1);
        QTest::newRow("packed larger than unpacked") << larger << "larger packed than unpacked" << false;
        QByteArray corrupt = woff;
        // Where the packed data starts. The flipping begins at byte 2 to keep the two-byte zlib
        // header whole, so that the stream itself is what fails.
        const int at = int(be32(woff, packed + 4));
        for (int i = 2; i < 12; ++i)
            corrupt[at + i] = char(~corrupt.at(at + i));
        QTest::newRow("corrupt deflate stream") << corrupt << "does not inflate" << true;
        QByteArray shorter = woff;
        // The stream is intact but yields 7 bytes fewer than the entry promises, so zlib has
        // nothing to warn about and the size comparison has to catch it.
        setBe32(shorter, packed + 12, be32(woff, packed + 12) + 7);
        QTest::newRow("unpacked size wrong") << shorter << "does not inflate" << false;
        QByteArray twice = woff;
        // Copies only the tag of the first entry over that of the second.
        twice.replace(firstEntry + 20, 4, twice.mid(firstEntry, 4));
        QTest::newRow("table twice") << twice << "appears twice" << false;
        QByteArray huge = woff;
        // Still above the packed length, so this row meets the size limit and not the check for
        // tables larger packed than unpacked.
        setBe32(huge, packed + 12, 0x7fffffff);
        QTest::newRow("too large") << huge << "larger than" << false;
    }

    void refused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QFETCH(bool, zlibWarns);
        QString error;
        // Has to come before the call. QtTest also fails a row whose announced message never
        // arrives, so the flag must be true only where qUncompress does warn.
        if (zlibWarns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^qUncompress")));
        const QByteArray sfnt = WoffFont::toSfnt(data, &error);
        QVERIFY(sfnt.isEmpty());
        // Matching the reason shows that a row was refused for its own damage and not by some
        // other check.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

VERODESK_TEST_MAIN(TestWoffFont)
#include "tst_woff_font.moc"
