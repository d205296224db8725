/*
 * Checks clsDES from the single 8-byte block up to byte arrays, strings and files. Encryption puts
 * two random words and the data length in front of the data, pads with zeros to a multiple of 8
 * and chains the blocks; decryption reads the length back and raises an AppError if it doesn't
 * fit. The key stays in the object between calls, so many tests encrypt with a key and decrypt
 * without naming one. A settable word source makes the output repeatable.
 */
#include "legacy/codecs/clsDES.h"

#include "foundation/AppError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <vector>

namespace {

// Hands out the given words in turn and starts over at the end. The index sits behind a shared
// pointer so that copies of the function object go on counting together.
clsDES::RandomSource fixedWords(std::vector<quint32> words)
{
    auto index = std::make_shared<size_t>(0);
    return [words, index] { return words[(*index)++ % words.size()]; };
}

// The block functions change their 8 bytes in place, so the result is read from the same buffer.
QByteArray blockHex(clsDES& des, const char* plainHex, bool decipher = false)
{
    QByteArray block = QByteArray::fromHex(plainHex);
    if (decipher)
        des.DecipherBlock(reinterpret_cast<quint8*>(block.data()));
    else
        des.CipherBlock(reinterpret_cast<quint8*>(block.data()));
    return block.toHex();
}

// The frame inside a ciphertext, deciphered block by block with a zero chaining value.
QByteArray frameOf(clsDES& des, QByteArray cipher)
{
    QByteArray chain(8, '\0');
    for (qsizetype offset = 0; offset < cipher.size(); offset += 8) {
        // The ciphertext block is saved before it is deciphered in place, because the next block
        // must be XORed with the ciphertext and not with the plaintext.
        const QByteArray kept = cipher.mid(offset, 8);
        des.DecipherBlock(reinterpret_cast<quint8*>(cipher.data() + offset));
        for (int i = 0; i < 8; ++i)
            cipher[offset + i] = char(cipher[offset + i] ^ chain[i]);
        chain = kept;
    }
    return cipher;
}

// Passes only for an AppError with this number and text. ADD_FAILURE records a failure without
// throwing, so a call that returns normally is reported too.
void expectSizeError(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), -2147221504L);
        EXPECT_EQ(e.description(), QStringLiteral("Incorrect size descriptor in DES decryption"));
    }
}

}  // namespace

// Pins the bare block function, without frame or chaining, to known results in both directions.
// DES ignores the lowest bit of each key byte, which is why bytes of 1 serve as filler in the keys
// below.
TEST(ClsDes, BlockFunctionMeetsThePublishedVectors)
{
    clsDES des;  // never keyed: eight zero bytes
    EXPECT_EQ(blockHex(des, "0000000000000000"), "8ca64de9c1b123a7");
    EXPECT_EQ(blockHex(des, "8000000000000000"), "95f8a5e5dd31d900");
    EXPECT_EQ(blockHex(des, "8ca64de9c1b123a7", true), "0000000000000000");
    des.Key(QString(8, QChar(1)));  // 0101010101010101: only parity bits set, the same key
    EXPECT_EQ(blockHex(des, "0000000000000000"), "8ca64de9c1b123a7");
    des.Key(QStringLiteral("@") + QString(7, QChar(1)));  // 4001010101010101
    EXPECT_EQ(blockHex(des, "0000000000000000"), "0eec1487dd8c26d5");
    des.Key(QStringLiteral(" ") + QString(7, QChar(1)));  // 2001010101010101
    EXPECT_EQ(blockHex(des, "0000000000000000"), "7ad16ffb79c45926");
    des.Key(QStringLiteral("12345678"));
    EXPECT_EQ(blockHex(des, "0000000000000000"), "3d7595a98bff809d");
    EXPECT_EQ(blockHex(des, "3d7595a98bff809d", true), "0000000000000000");
}

// The size is 12 bytes of words and length plus the data, rounded up to a multiple of 8: 4 bytes
// of data fill 16 exactly, while 5 make 17 and so take 24.
TEST(ClsDes, TheFrameHoldsTheWordsTheLengthTheDataAndZeroPadding)
{
    const struct { int length; int size; } cases[] = {{0, 16}, {1, 16}, {4, 16}, {5, 24}, {12, 24}, {13, 32}, {20, 32}, {100, 112}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        clsDES des(fixedWords({0x01020304, 0x7FFFFFFF}));
        QByteArray data(c.length, 'x');
        des.EncryptByte(data, QStringLiteral("key"));
        ASSERT_EQ(data.size(), c.size);
        // The key from EncryptByte is still set in the object, so frameOf can decipher with it.
        const QByteArray frame = frameOf(des, data);
        EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData()), 0x01020304u);
        EXPECT_EQ(qFromLittleEndian<quint32>(frame.constData() + 4), 0x7FFFFFFFu);
        EXPECT_EQ(qFromLittleEndian<qint32>(frame.constData() + 8), c.length);
        EXPECT_EQ(frame.mid(12, c.length), QByteArray(c.length, 'x'));
        EXPECT_EQ(frame.mid(12 + c.length), QByteArray(c.size - 12 - c.length, '\0'));
    }
}

TEST(ClsDes, RandomWordsComeFromTheSystemAndChangeEveryCall)
{
    clsDES des;
    QByteArray a("same data"), b("same data");
    des.EncryptByte(a, QStringLiteral("k"));
    des.EncryptByte(b, QStringLiteral("k"));
    EXPECT_NE(a, b);
    EXPECT_NE(a.right(8), b.right(8));  // the chaining carries the change to the last block
    for (QByteArray* c : {&a, &b}) {
        // frameOf works on its own copy, so the ciphertext is still whole for DecryptByte below.
        // Both random words stay under 2^31.
        const QByteArray frame = frameOf(des, *c);
        EXPECT_LT(qFromLittleEndian<quint32>(frame.constData()), 0x80000000u);
        EXPECT_LT(qFromLittleEndian<quint32>(frame.constData() + 4), 0x80000000u);
        des.DecryptByte(*c);
        EXPECT_EQ(*c, QByteArray("same data"));
    }
    // With fixed words the output is fixed.
    clsDES x(fixedWords({7, 9})), y(fixedWords({7, 9}));
    QByteArray p("abc"), q("abc");
    x.EncryptByte(p, QStringLiteral("k"));
    y.EncryptByte(q, QStringLiteral("k"));
    EXPECT_EQ(p, q);
}

// The lengths lie around the padding edges: 3 needs one zero byte, 4 and 12 need none, 13 needs
// seven.
TEST(ClsDes, AnyDataRoundTrips)
{
    clsDES des;
    for (int n : {1, 3, 4, 7, 8, 12, 13, 255, 4096}) {
        QByteArray data(n, '\0');
        for (int i = 0; i < n; ++i)
            data[i] = char(i * 31 + 7);
        QByteArray copy = data;
        des.EncryptByte(copy, QStringLiteral("工程造价"));
        des.DecryptByte(copy);
        EXPECT_EQ(copy, data) << n;
    }
    // Empty data becomes a full 16-byte frame with length 0, and so it can be decrypted to empty
    // again.
    QByteArray empty;
    des.EncryptByte(empty);
    des.DecryptByte(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ClsDes, TheKeyCountsCharactersAtMostEightAndIgnoresParityBits)
{
    // Uses two objects so that the second can't profit from a key kept by the first. A different
    // key shows up either as an error or as different data, and both count as not the same.
    const auto sameKey = [](const QString& a, const QString& b) {
        clsDES x, y;
        QByteArray data("plain text");
        x.EncryptByte(data, a);
        try {
            y.DecryptByte(data, b);
        } catch (const AppError&) {
            return false;
        }
        return data == QByteArray("plain text");
    };
    EXPECT_TRUE(sameKey(QStringLiteral("abcdefgh"), QStringLiteral("abcdefghXYZ")));
    EXPECT_TRUE(sameKey(QStringLiteral("a"), QStringLiteral("`")));  // 0x61 and 0x60
    // The number of characters decides how many bytes of the encoded key are used. 密 alone fills
    // two bytes, so in a two-character key the second character has no effect.
    EXPECT_TRUE(sameKey(QStringLiteral("密钥"), QStringLiteral("密a")));  // two characters: two bytes
    EXPECT_TRUE(sameKey(QStringLiteral("一二三四五六七八"), QStringLiteral("一二三四abcd")));  // the first eight bytes
    // One character takes only the first byte of 密, so the second key byte differs.
    EXPECT_FALSE(sameKey(QStringLiteral("密钥"), QStringLiteral("密")));
    EXPECT_FALSE(sameKey(QStringLiteral("abc"), QStringLiteral("abd")));
    EXPECT_TRUE(sameKey(QString(), QString(8, QChar(1))));  // no key: eight zero bytes

    // An empty key argument leaves the key in force.
    clsDES des;
    QByteArray data("x");
    des.EncryptByte(data, QStringLiteral("first"));
    des.DecryptByte(data, QString());
    EXPECT_EQ(data, QByteArray("x"));
}

// A ciphertext must be at least 16 bytes and a multiple of 8: 0 and 8 are too short, 20 and 23 are
// not multiples. The caller's data must come through each refusal unchanged.
TEST(ClsDes, BadLengthsAndBadDescriptorsRaiseTheErrorAndLeaveTheData)
{
    clsDES des;
    for (int n : {0, 8, 20, 23}) {
        QByteArray data(n, 'q');
        expectSizeError([&] { des.DecryptByte(data); });
        EXPECT_EQ(data, QByteArray(n, 'q'));
    }
    QByteArray cipher("secret");
    des.EncryptByte(cipher, QStringLiteral("right"));
    const QByteArray kept = cipher;
    // A wrong key is noticed by the deciphered length, which then doesn't fit the size of the
    // data.
    expectSizeError([&] { des.DecryptByte(cipher, QStringLiteral("wrong")); });
    EXPECT_EQ(cipher, kept);

    // A 16-byte frame whose descriptor is -1, -2 or -3.
    for (qint32 bad : {-1, -2, -3}) {
        clsDES k;
        QByteArray frame(16, '\0');
        qToLittleEndian<qint32>(bad, frame.data() + 8);
        k.CipherBlock(reinterpret_cast<quint8*>(frame.data()));
        // Chains by hand as encryption does: the second block is XORed with the first ciphertext
        // block before it is enciphered. The first block needs no XOR, since its chaining value is
        // zero.
        for (int i = 0; i < 8; ++i)
            frame[8 + i] = char(frame[8 + i] ^ frame[i]);
        k.CipherBlock(reinterpret_cast<quint8*>(frame.data() + 8));
        expectSizeError([&] { k.DecryptByte(frame); });
    }
}

// Reports are whole percentages rounded down, starting at 0. Two blocks give 0, 50, 100 and three
// give 0, 33, 66, 100.
TEST(ClsDes, ProgressReportsAboutEachPercentEndingAtAHundred)
{
    clsDES des;
    std::vector<int> reports;
    des.setProgressHandler([&](int p) { reports.push_back(p); });
    QByteArray data(4, 'a');  // 16 bytes
    des.EncryptByte(data);
    EXPECT_EQ(reports, (std::vector<int>{0, 50, 100}));
    reports.clear();
    des.DecryptByte(data);
    EXPECT_EQ(reports, (std::vector<int>{0, 50, 100}));
    reports.clear();
    data = QByteArray(12, 'a');  // 24 bytes
    des.EncryptByte(data);
    EXPECT_EQ(reports, (std::vector<int>{0, 33, 66, 100}));
    reports.clear();
    data = QByteArray(100000, 'a');
    des.EncryptByte(data);
    // The 100016 bytes make 12502 blocks, yet there is room for only the 101 values from 0 to 100,
    // so blocks that don't advance the percentage are not reported.
    EXPECT_LE(reports.size(), 101u);
    EXPECT_EQ(reports.back(), 100);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

// The ciphertext is carried as Base64 text, and text that isn't valid Base64 raises an AppError.
TEST(ClsDes, ChineseStringsTravelAsBase64InCodePage936)
{
    clsDES des;
    const QString text = QStringLiteral("分部分项工程量清单 ¥1,234.50");
    const QString b64 = des.EncryptString(text, QStringLiteral("墨凡"));
    EXPECT_TRUE(QByteArray::fromBase64Encoding(b64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
    EXPECT_EQ(des.DecryptString(b64), text);
    // An empty string still yields a 16-byte frame, which is 24 characters in Base64.
    EXPECT_EQ(des.EncryptString(QString()).size(), 24);
    EXPECT_THROW(des.DecryptString(QStringLiteral("not*base64")), AppError);
}

// Source and destination may be the same path, so the source has to be read before it is
// overwritten. The 20 bytes grow to 12 + 20 = 32, and after decryption the shorter plaintext must
// leave no ciphertext behind it.
TEST(ClsDes, FilesRoundTripAndTheSamePathHoldsOnlyThePlaintext)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789abcdefghij");
    // Closing flushes the bytes to disk before EncryptFile opens the same path.
    f.close();
    clsDES des;
    des.EncryptFile(path, path, QStringLiteral("k"));
    EXPECT_EQ(QFileInfo(path).size(), 32);
    des.DecryptFile(path, path, QStringLiteral("k"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0123456789abcdefghij"));
    f.close();

    // A wrong key writes no destination; a missing source touches nothing.
    const QString other = dir.filePath(QStringLiteral("b.bin"));
    des.EncryptFile(path, other, QStringLiteral("k"));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    expectSizeError([&] { des.DecryptFile(other, out, QStringLiteral("wrong")); });
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_THROW(des.EncryptFile(dir.filePath(QStringLiteral("none")), out), AppError);
    EXPECT_FALSE(QFile::exists(out));
}
