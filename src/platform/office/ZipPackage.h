#pragma once
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// The zip packages of the office formats: reading their parts and writing a package whole under a
// temporary name beside the target, renamed over it once complete.
namespace office {

struct ZipPart {
    QString name;        // the part's name inside the package ("word/document.xml")
    QByteArray bytes;
    bool compress = true;
};

// Writes the parts, in order, as the package at path. Empty on success, else the reason for the
// user; the old file at path is then left as it was.
QString writeZipPackage(const QString& path, const QVector<ZipPart>& parts);

// Every part of a package, in the package's order. False, with the reason, when the file cannot be
// opened as a zip package or a part cannot be read (parts above 64 MiB are refused).
bool readZipPackage(const QString& path, QVector<ZipPart>& parts, QString* error = nullptr);

}  // namespace office
