#pragma once
#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The two earlier writers of the bid-evaluation package, 生成评标文件 of frmPBQD and frmPBQDLW:
// a project of the tree copy as a copy of their template (PBDW.mdb or ztb.mdb) with one record
// per project, single works and unit work, each unit work's pages written by the current
// package's writers in the earlier formats (bideval::WriterFormat), the sums rolled up, and the
// database zipped and packed in layout "0008". The first kind of each list writes a tender
// package without prices; every other kind a priced one.
//
// Nothing leaves the run's scratch folder before every unit work and every step succeeded; then
// the package goes to <program folder>/PB/<name>.qdz, named after the first row walked.
namespace legacybid {

// What sets the two writers apart.
struct Variant {
    QString className;          // the dialog: "frmPBQD", "frmPBQDLW"
    QString templateName;       // in the program folder: "PBDW.mdb", "ztb.mdb"
    QStringList kinds;          // the kind list; kTenderKind starts the tender run
    bideval::WriterFormat format;
    // The package header: the product's short name at 14, the kind byte at 22 (the chosen list
    // index + 1, or a fixed kind), bytes 207 and 208.
    QString product;
    bool kindFromList = false;
    int fixedKind = 2;
    QByteArray bytes207;
    // The priced run opens each unit work's resource analysis GCCJ.mdb (and stops at a unit
    // work without it) and loads its materials page for the quotas' resources.
    bool resourceAnalysis = false;
    std::vector<bideval::UnitWorkWriter> pricedWriters;
    std::vector<bideval::UnitWorkWriter> tenderWriters;
};
inline constexpr int kTenderKind = 0;   // the list index of the tender kind
inline constexpr int kDefaultKind = 1;  // the kind chosen when the dialog opens
const Variant& pbqdVariant();
const Variant& lwVariant();

// A run of one variant: the tree copy and its selected row, the pricing mode (1 norm pricing, 2
// bill pricing), the folders and progress of bideval::PackageRequest; the chosen kind's list
// index; the maker's company name written into the header.
struct Request {
    bideval::PackageRequest package;
    int kindIndex = kDefaultKind;
    QString company = bideval::kDefaultProducer;
};

// The package of the project of the selected row. Refused with a message when the row has no
// level mark, the rows walked hold no unit work or the template is missing; otherwise as
// bideval::buildPackage.
bideval::PackageResult CreatPBData(const Request& request, const Variant& variant);

// The structure record of the runs: pbID -1, Code 0, TreeID, CorpCode -1, qdKind 0, bStatus,
// Title, Kind (1 in a tender package; 4 in norm pricing, 2 otherwise), dAreas (column 9 of a
// project or unit work, 0 of a single works), the blanks, Sum_ZJ (column 33; 0 in a tender
// package) and zero sums.
qint64 insertOrgRow(db::Connection& pb, const bideval::OrgRow& row, bool tender, int jjKind);
// The roll-up: Sum_ZJ, Sum_qdxm, Sum_csxm and Sum_qtxm of the project record are the sums over
// every unit work of the database, those of a single works the sums over the records under it.
void TotalProjectOrg(db::Connection& pb);

// The header of layout "0008" for the variant, the chosen kind and the pricing mode.
bideval::QdzLayout qdzLayout0008(const Variant& variant, int kindIndex, int jjKind,
                                 const QString& company = bideval::kDefaultProducer);
// Reads a package of layout "0008": its signature, version, count and offsets checked, every
// member's database extracted into `folder` under its bare name. The paths of the databases in
// directory order; false with a message naming the file when it is not such a package.
bool OpenQdzFile(const QString& path, const QString& folder, QStringList* databases, QString* error);

// The next code of a bill-code series: a "补" code of 10 characters or more counts on in its
// characters 11 and 12, another code of 10 or more in 10 to 12, a code of up to 9 characters
// with "B" second in 3 to 5; any other code gives "". Nothing calls it.
QString GetNextQDCode(const QString& code);

}  // namespace legacybid
