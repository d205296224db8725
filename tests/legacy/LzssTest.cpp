#include "legacy/codecs/Lzss.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray randomBytes(qint64 n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray out(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        out[i] = char(gen.bounded(256));
    return out;
}

// Text of sheet rows: repeats at many distances, like the files the codec met in practice.
QByteArray sheetText(qint64 n)
{
    QByteArray out;
    int row = 0;
    while (out.size() < n)
        out += "010101001\t土方开挖\tm3\t" + QByteArray::number(row * 37 % 1000) + "\t12.50\r\n", ++row;
    out.truncate(n);
    return out;
}

void expectRoundTrip(const QByteArray& data)
{
    const QByteArray packed = lzss::encode(data);
    QByteArray back;
    ASSERT_EQ(lzss::decode(packed, data.size(), back), lzss::Status::Ok);
    ASSERT_EQ(back.size(), data.size());
    EXPECT_TRUE(back == data);
}

}  // namespace

TEST(Lzss, EncodesRepeatedTextToTheKnownBytes)
{
    const QByteArray abc = QByteArray("abc").repeated(40);
    EXPECT_EQ(lzss::encode(abc).toHex(' '), hex("0761626300 0F120F240F360F480F005A0F6C06").toHex(' '));
    QByteArray back;
    ASSERT_EQ(lzss::decode(hex("07616263000F120F240F360F480F005A0F6C06"), 120, back), lzss::Status::Ok);
    EXPECT_EQ(back, abc);
}

TEST(Lzss, EncodesSpacesWithMatchesThatOverlapTheirOwnOutput)
{
    const QByteArray spaces(100, ' ');
    EXPECT_EQ(lzss::encode(spaces).toHex(' '), hex("0120000F120F240F360F480F5A06").toHex(' '));
    QByteArray back;
    ASSERT_EQ(lzss::decode(hex("0120000F120F240F360F480F5A06"), 100, back), lzss::Status::Ok);
    EXPECT_EQ(back, spaces);
}

TEST(Lzss, ShortAndOddSizesRoundTrip)
{
    for (int n : {1, 2, 17, 18, 19, 100, 4095, 4096, 4097, 4114, 5000})
        expectRoundTrip(randomBytes(n, quint32(n))), expectRoundTrip(sheetText(n));
}

TEST(Lzss, RepeatsAcrossTheWindowsEndRoundTrip)
{
    // A 3000-byte pattern twice and a half: the second copy's matches reach back across position
    // 4095 to position 0 and beyond.
    const QByteArray pattern = randomBytes(3000, 7);
    QByteArray data = pattern + pattern + pattern.left(1500);
    expectRoundTrip(data);
    // And a repeat whose source sits just before the window's end.
    data = randomBytes(4090, 8) + QByteArray("0123456789abcdefghij").repeated(20);
    expectRoundTrip(data);
}

TEST(Lzss, SizesAtBlockMultiplesAndOneMoreRoundTrip)
{
    for (qint64 n : {qint64(lzss::kBlockSize), qint64(lzss::kBlockSize) + 1, 3 * qint64(lzss::kBlockSize), 3 * qint64(lzss::kBlockSize) + 1}) {
        SCOPED_TRACE(n);
        expectRoundTrip(randomBytes(n, quint32(n)));
        expectRoundTrip(sheetText(n));
    }
}

TEST(Lzss, RandomDataEndsWithItsLastByte)
{
    const QByteArray data = randomBytes(1000, 3);
    const QByteArray packed = lzss::encode(data);
    QByteArray back;
    ASSERT_EQ(lzss::decode(packed, 1000, back), lzss::Status::Ok);
    EXPECT_EQ(back.back(), data.back());
    EXPECT_EQ(back, data);
}

TEST(Lzss, CutDataFailsInsteadOfGivingAShorterResult)
{
    const QByteArray data = sheetText(20000) + randomBytes(3000, 4);
    const QByteArray packed = lzss::encode(data);
    for (qint64 cut : {qint64(0), qint64(1), qint64(2), packed.size() / 2, packed.size() - 2, packed.size() - 1}) {
        SCOPED_TRACE(cut);
        QByteArray back("stale");
        EXPECT_EQ(lzss::decode(packed.constData(), cut, data.size(), back), lzss::Status::Truncated);
        EXPECT_TRUE(back.isEmpty());
    }
}

TEST(Lzss, ALastMatchReachingPastTheLengthWritesNothingBeyondIt)
{
    QByteArray back;
    // A literal and an 18-byte match, but only ten bytes declared.
    ASSERT_EQ(lzss::decode(hex("0161000F"), 10, back), lzss::Status::Ok);
    EXPECT_EQ(back, QByteArray(10, 'a'));
}

TEST(Lzss, DeclaredLengthsOutsideTheBoundsAreRefusedBeforeAnyAllocation)
{
    QByteArray back;
    EXPECT_EQ(lzss::decode(hex("0161"), -1, back), lzss::Status::TooLong);
    EXPECT_EQ(lzss::decode(hex("0161"), lzss::kMaxOriginalLength + 1, back), lzss::Status::TooLong);
    // A few bytes can never make 2 GB: refused as cut data without taking the memory.
    EXPECT_EQ(lzss::decode(hex("0161"), 0x7FFFFFFF, back), lzss::Status::TooLong);
    EXPECT_EQ(lzss::decode(hex("0161"), lzss::kMaxOriginalLength, back), lzss::Status::Truncated);
    EXPECT_EQ(lzss::decode(QByteArray(), 0, back), lzss::Status::Ok);
    EXPECT_TRUE(back.isEmpty());
}

TEST(Lzss, ProgressComesOncePerBlockAndAStopEndsTheRun)
{
    const QByteArray data = randomBytes(100000, 5);
    std::vector<qint64> steps;
    lzss::Status status;
    const QByteArray packed = lzss::encode(data, [&](qint64 done) { steps.push_back(done); return true; }, &status);
    EXPECT_EQ(status, lzss::Status::Ok);
    EXPECT_EQ(steps, (std::vector<qint64>{40960, 81920}));

    steps.clear();
    QByteArray back;
    EXPECT_EQ(lzss::decode(packed, data.size(), back, [&](qint64 done) { steps.push_back(done); return true; }), lzss::Status::Ok);
    EXPECT_EQ(steps, (std::vector<qint64>{40960, 81920}));

    EXPECT_EQ(lzss::decode(packed, data.size(), back, [](qint64) { return false; }), lzss::Status::Stopped);
    EXPECT_TRUE(back.isEmpty());
    lzss::encode(data, [](qint64) { return false; }, &status);
    EXPECT_EQ(status, lzss::Status::Stopped);
}

TEST(Lzss, HeadWritesAndReadsTwelveLittleEndianBytes)
{
    lzss::CompressHead head;
    head.originalLength = 398;
    head.revision = 3;
    const QByteArray bytes = lzss::writeHead(head);
    EXPECT_EQ(bytes.toHex(), QByteArray("464d580c00008e0100000300"));
    lzss::CompressHead read;
    ASSERT_TRUE(lzss::readHead(bytes + "data", read));
    EXPECT_EQ(read.kind, "FMX");
    EXPECT_EQ(read.headLength, 12);
    EXPECT_EQ(read.originalLength, 398);
    EXPECT_TRUE(lzss::readHead(QByteArray("FMZ") + bytes.mid(3), read));
    EXPECT_EQ(read.kind, "FMZ");
    EXPECT_FALSE(lzss::readHead(QByteArray("FMY") + bytes.mid(3), read));
    EXPECT_FALSE(lzss::readHead(bytes.left(11), read));
}

namespace {

// The decoder as the format describes it, with its own 4096-byte window of zeros.
QByteArray referenceDecode(const QByteArray& in, qint64 length)
{
    QByteArray out;
    std::vector<quint8> window(4096, 0);
    int c = 0;
    qsizetype pos = 0;
    unsigned flags = 0;
    int bits = 0;
    while (out.size() < length) {
        if (bits == 0) {
            if (pos >= in.size())
                return {};
            flags = quint8(in[pos++]);
            bits = 8;
        }
        const bool literal = flags & 1u;
        flags >>= 1;
        --bits;
        if (literal) {
            if (pos >= in.size())
                return {};
            window[size_t(c)] = quint8(in[pos++]);
            out.append(char(window[size_t(c)]));
            c = (c + 1) % 4096;
        } else {
            if (pos + 2 > in.size())
                return {};
            const int q = quint8(in[pos]) + (quint8(in[pos + 1]) & 0xF0) * 16;
            const int n = (quint8(in[pos + 1]) & 0x0F) + 3;
            pos += 2;
            for (int j = 0; j < n && out.size() < length; ++j) {
                window[size_t(c)] = window[size_t((q + j) % 4096)];
                out.append(char(window[size_t(c)]));
                c = (c + 1) % 4096;
            }
        }
    }
    return out;
}

}  // namespace

TEST(Lzss, DecodingAnyDataMatchesTheWindowedDecoder)
{
    // Arbitrary compressed data reaches into the window's initial zeros and ahead of the output.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QByteArray in = randomBytes(3000 + seed * 97, seed);
        const qint64 length = 5000 + seed * 131;
        const QByteArray expected = referenceDecode(in, length);
        QByteArray out;
        const lzss::Status status = lzss::decode(in, length, out);
        EXPECT_EQ(status == lzss::Status::Ok, !expected.isEmpty()) << seed;
        EXPECT_TRUE(out == expected) << seed;
    }
    // A literal, then four bytes from window position 4094: two initial zeros, then the literal
    // and the first byte the match itself wrote.
    QByteArray out;
    ASSERT_EQ(lzss::decode(hex("0161FEF1"), 5, out), lzss::Status::Ok);
    EXPECT_EQ(out, QByteArray("a\0\0a\0", 5));
}
