#pragma once
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

struct zip;

// The zip packages of the office formats: reading their parts and writing a package whole under a
// temporary name beside the target, renamed over it once complete.
namespace office {

struct ZipPart {
    QString name;        // the part's name inside the package ("word/document.xml")
    QByteArray bytes;
    bool compress = true;
    // A large part made piece by piece while it is written, in place of `bytes`: each reader that
    // `pieces` makes appends the part's next piece to the buffer it is given, and returns false
    // once there is none. The part is read twice (its length, then its bytes) and never stands
    // whole in memory.
    std::function<std::function<bool(QByteArray&)>()> pieces;
};

// Writes the parts, in order, as the package at path, through one temporary beside it (see
// ReplacingFile.h) that takes the user's usual file mode. Empty on success, else the reason for
// the user; the old file at path is then left as it was.
QString writeZipPackage(const QString& path, const QVector<ZipPart>& parts);

// Every part of a package, in the package's order. False, with the reason, when the file cannot be
// opened as a zip package or a part cannot be read. Parts above 64 MiB, packages of more than 4096
// parts and packages whose parts hold more than 256 MiB together are refused before anything is
// unpacked.
bool readZipPackage(const QString& path, QVector<ZipPart>& parts, QString* error = nullptr);

// The part of that name among parts, or null.
ZipPart* findZipPart(QVector<ZipPart>& parts, const QString& name);
const ZipPart* findZipPart(const QVector<ZipPart>& parts, const QString& name);

// A package open for reading single parts by name, for readers that need a few parts of a large
// package; closed when it goes.
class ZipPartReader {
public:
    explicit ZipPartReader(const QString& path);
    ~ZipPartReader();
    ZipPartReader(const ZipPartReader&) = delete;
    ZipPartReader& operator=(const ZipPartReader&) = delete;

    // False when the file cannot be opened as a zip package or has more than 4096 parts.
    bool isOpen() const { return zip_ != nullptr; }
    // The named part's bytes; false when the part is missing, cannot be read whole, is above
    // 64 MiB or would take what this reader has read above 256 MiB.
    bool read(const QString& name, QByteArray& out) const;

private:
    struct ::zip* zip_ = nullptr;
    mutable std::uint64_t read_ = 0;  // bytes of the parts read so far
};

}  // namespace office
