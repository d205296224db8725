#include "legacy/codecs/clsDES.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <cmath>

namespace {

constexpr const char* kCodec = "GB18030";
constexpr const char* kSource = "clsDES";
const char* const kSizeText = "Incorrect size descriptor in DES decryption";

constexpr int IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22,
                        14, 6,  64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
                        27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr int FP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22,
                        62, 30, 37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11,
                        51, 19, 59, 27, 34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25};
constexpr int E[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                       12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                       22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr int P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
                       2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6, 22, 11, 4,  25};
constexpr int PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                         35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                         46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr int PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                         26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                         51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr int kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr quint8 S[8][64] = {
    {14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7, 0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0, 15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13},
    {15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10, 3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15, 13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8, 13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7, 1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12},
    {7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15, 13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4, 3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14},
    {2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9, 14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14, 11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3},
    {12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11, 10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6, 4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13},
    {4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1, 13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2, 6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12},
    {13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8, 2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}};

// Bit i of the result (counted from the most significant of outBits) is bit table[i] of the input
// (counted from 1 at the most significant of inBits), as the standard numbers them.
quint64 permute(quint64 in, int inBits, const int* table, int outBits)
{
    quint64 out = 0;
    for (int i = 0; i < outBits; ++i)
        out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

quint32 feistel(quint32 r, quint64 subkey)
{
    const quint64 x = permute(r, 32, E, 48) ^ subkey;
    quint32 s = 0;
    for (int box = 0; box < 8; ++box) {
        const int six = int((x >> (42 - 6 * box)) & 0x3F);
        const int row = ((six >> 4) & 2) | (six & 1);
        const int column = (six >> 1) & 0x0F;
        s = (s << 4) | S[box][row * 16 + column];
    }
    return quint32(permute(s, 32, P, 32));
}

quint64 load(const char* p) { return qFromBigEndian<quint64>(p); }
void store(quint64 v, char* p) { qToBigEndian<quint64>(v, p); }

AppError sizeError() { return AppError(clsDES::kSizeError, QString::fromLatin1(kSource), QString::fromLatin1(kSizeText)); }

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(53, QString::fromLatin1(kSource), QStringLiteral("File not found: %1").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError(75, QString::fromLatin1(kSource), QStringLiteral("Path/File access error: %1").arg(path));
    return bytes;
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(75, QString::fromLatin1(kSource), QStringLiteral("Path/File access error: %1").arg(path));
}

// About one report per percent: the last percentage and the offset at which the next one is due.
class ProgressSteps {
public:
    ProgressSteps(const clsDES::ProgressHandler& handler, qint64 total) : m_handler(handler), m_total(total) {}
    void afterBlock(qint64 offset)
    {
        if (offset < m_next)
            return;
        m_percent = checked::toIntegerOr<int>(std::floor(double(offset) / double(m_total) * 100.0), 0);
        m_next = checked::roundedIntegerOr<qint64>(double(m_percent + 1) / 100.0 * double(m_total) + 1.0, m_total);
        if (m_handler)
            m_handler(m_percent);
    }
    void finish()
    {
        if (m_percent != 100 && m_handler)
            m_handler(100);
    }

private:
    const clsDES::ProgressHandler& m_handler;
    qint64 m_total;
    int m_percent = 0;
    qint64 m_next = 0;
};

}  // namespace

clsDES::clsDES(RandomSource random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return quint32(QRandomGenerator::system()->generate() & 0x7FFFFFFFu); };
    // Until a key is set, the key of eight zero bytes is in force.
    Key(QString());
}

void clsDES::Key(const QString& keyText)
{
    if (m_keySet && keyText == m_keyText)
        return;
    m_keySet = true;
    m_keyText = keyText;
    // As many bytes of the code-page form as the text has characters, at most eight.
    const QByteArray ansi = QStringEncoder(kCodec).encode(keyText);
    const qsizetype used = std::min<qsizetype>({keyText.size(), 8, ansi.size()});
    char block[8] = {};
    for (qsizetype i = 0; i < used; ++i)
        block[i] = ansi[i];
    const quint64 key = load(block);
    const quint64 cd = permute(key, 64, PC1, 56);
    quint32 c = quint32(cd >> 28) & 0x0FFFFFFF;
    quint32 d = quint32(cd) & 0x0FFFFFFF;
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        m_subkeys[size_t(round)] = permute((quint64(c) << 28) | d, 56, PC2, 48);
    }
}

quint64 clsDES::crypt(quint64 block, bool decipher) const
{
    const quint64 ip = permute(block, 64, IP, 64);
    quint32 l = quint32(ip >> 32);
    quint32 r = quint32(ip);
    for (int round = 0; round < 16; ++round) {
        const quint64 k = m_subkeys[size_t(decipher ? 15 - round : round)];
        const quint32 next = l ^ feistel(r, k);
        l = r;
        r = next;
    }
    return permute((quint64(r) << 32) | l, 64, FP, 64);
}

void clsDES::CipherBlock(quint8* block) const
{
    store(crypt(load(reinterpret_cast<const char*>(block)), false), reinterpret_cast<char*>(block));
}

void clsDES::DecipherBlock(quint8* block) const
{
    store(crypt(load(reinterpret_cast<const char*>(block)), true), reinterpret_cast<char*>(block));
}

void clsDES::EncryptByte(QByteArray& data, const QString& keyText)
{
    if (!keyText.isEmpty())
        Key(keyText);
    const qint64 length = data.size();
    const qint64 n = (length + 12 + 7) / 8 * 8;
    QByteArray frame(n, '\0');
    qToLittleEndian<quint32>(m_random() & 0x7FFFFFFFu, frame.data());
    qToLittleEndian<quint32>(m_random() & 0x7FFFFFFFu, frame.data() + 4);
    qToLittleEndian<qint32>(qint32(length), frame.data() + 8);
    std::copy(data.cbegin(), data.cend(), frame.begin() + 12);
    ProgressSteps steps(m_progress, n);
    quint64 chain = 0;
    char* p = frame.data();
    for (qint64 offset = 0; offset < n; offset += 8) {
        chain = crypt(load(p + offset) ^ chain, false);
        store(chain, p + offset);
        steps.afterBlock(offset);
    }
    data = frame;
    steps.finish();
}

void clsDES::DecryptByte(QByteArray& data, const QString& keyText)
{
    if (!keyText.isEmpty())
        Key(keyText);
    const qint64 n = data.size();
    if (n % 8 != 0 || n < 16)
        throw sizeError();
    // Deciphered aside, so that a wrong key or damaged data leaves the caller's bytes as they were.
    QByteArray frame = data;
    ProgressSteps steps(m_progress, n);
    quint64 chain = 0;
    char* p = frame.data();
    for (qint64 offset = 0; offset < n; offset += 8) {
        const quint64 cipher = load(p + offset);
        store(crypt(cipher, true) ^ chain, p + offset);
        chain = cipher;
        steps.afterBlock(offset);
    }
    const qint32 length = qFromLittleEndian<qint32>(p + 8);
    if (length < 0 || n - length < 12 || n - length > 19)
        throw sizeError();
    data = frame.mid(12, length);
    steps.finish();
}

void clsDES::EncryptFile(const QString& sourcePath, const QString& destinationPath, const QString& keyText)
{
    QByteArray bytes = readWhole(sourcePath);
    EncryptByte(bytes, keyText);
    writeWhole(destinationPath, bytes);
}

void clsDES::DecryptFile(const QString& sourcePath, const QString& destinationPath, const QString& keyText)
{
    QByteArray bytes = readWhole(sourcePath);
    DecryptByte(bytes, keyText);
    writeWhole(destinationPath, bytes);
}

QString clsDES::EncryptString(const QString& text, const QString& keyText)
{
    QByteArray bytes = QStringEncoder(kCodec).encode(text);
    EncryptByte(bytes, keyText);
    return QString::fromLatin1(bytes.toBase64());
}

QString clsDES::DecryptString(const QString& base64, const QString& keyText)
{
    // Line breaks and blanks between the characters are allowed; anything else is refused.
    QByteArray text = base64.toLatin1();
    text.replace('\r', "").replace('\n', "").replace(' ', "");
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw AppError(5, QString::fromLatin1(kSource), QStringLiteral("Invalid Base64 text"));
    QByteArray bytes = *decoded;
    DecryptByte(bytes, keyText);
    return QStringDecoder(kCodec).decode(bytes);
}
