#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The DES text and file cipher of the older editions (FIPS 46-3, CBC with a zero IV), kept so
// that data those editions enciphered can still be read and written the same way.
//
// It is no protection: single DES, a fixed zero IV and no MAC. The key is the key text's first
// characters in code page 936: as many bytes as the text has characters, at most 8, the rest zero
// (so two Chinese characters use only the first two of their four bytes), and an empty or never
// set key is eight zero bytes, a weak key. The low bit of each key byte is not used.
//
// The ciphertext is the frame [random word][random word][plaintext length][plaintext][zero
// padding to a multiple of 8], enciphered. The two words come from the system's random generator
// (the source can be replaced, so tests fix them). Deciphering checks only the length field; the
// padding is not checked.
//
// Failures throw AppError: a ciphertext whose length is not a multiple of 8 or is under 16, or
// whose length field is out of range, throws number -2147221504 with "Incorrect size descriptor in
// DES decryption" (a wrong key gives the latter in practice).
class clsDES {
public:
    // Gives a value from 0 to 2147483647.
    using RandomSource = std::function<quint32()>;
    // The percentage done, 0 to 100.
    using ProgressHandler = std::function<void(int percent)>;

    static constexpr long kSizeError = -2147221504;

    explicit clsDES(RandomSource random = {});

    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

    void Key(const QString& keyText);

    void EncryptByte(QByteArray& data, const QString& keyText = {});
    // On a bad length or size descriptor the data stays as it was.
    void DecryptByte(QByteArray& data, const QString& keyText = {});
    // The destination is written whole under a temporary name and renamed, so a failure leaves it
    // untouched; source and destination may be the same file.
    void EncryptFile(const QString& sourcePath, const QString& destinationPath, const QString& keyText = {});
    void DecryptFile(const QString& sourcePath, const QString& destinationPath, const QString& keyText = {});
    // Text in code page 936, ciphertext as standard Base64.
    QString EncryptString(const QString& text, const QString& keyText = {});
    QString DecryptString(const QString& base64, const QString& keyText = {});

    // One 8-byte block under the current key, in place.
    void CipherBlock(quint8* block) const;
    void DecipherBlock(quint8* block) const;

private:
    quint64 crypt(quint64 block, bool decipher) const;

    RandomSource m_random;
    ProgressHandler m_progress;
    QString m_keyText;
    bool m_keySet = false;
    std::array<quint64, 16> m_subkeys{};
};
