#pragma once
#include "ebid/bideval/QdzFile.h"

#include <QString>
#include <QStringList>

// The package of the earlier Rizhao export in its layout "0005" (bideval::qdzLayout0005): the
// zipped databases of a folder packed behind the header and directory, and read back.
namespace legacyrz {

// Turns every .mdb of the folder into a zip archive of itself under the same name.
inline bool ZipMdbFiles(const QString& folder, QString* error) { return bideval::zipMdbFiles(folder, error); }

// Packs the folder's .mdb files (zipped by ZipMdbFiles), in name order, into a package of layout
// "0005" at `packagePath` (written to a temporary name and renamed): the kind at 202 is 4 for
// jjKind 1 (norm pricing), else 1; the maker's company name at 56. False with a message, and no
// file written, when the folder holds no .mdb, more than ten, or the package cannot be written.
bool MakeQdzFile(const QString& folder, const QString& packagePath, int jjKind, QString* error,
                 const QString& company = bideval::kDefaultProducer);

// Reads a package of layout "0005" from `path`: its signature, version, member count and offsets
// checked, every member copied out and unzipped into `folder` under its bare name. The paths of
// the databases in directory order; false with a message naming the file, and nothing
// extracted, when it is not such a package.
bool OpenQdzFile(const QString& path, const QString& folder, QStringList* databases, QString* error);

}  // namespace legacyrz
