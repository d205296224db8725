#pragma once
#include <QString>

#include <functional>

namespace grid {
class GridModel;
}

// The older Rizhao bid-evaluation database of a bill-mode project: a copy of the template
// PBDWrz.mdb holding the bidder's row (TB), the bill items of every unit work (FB) and their
// materials (ZC), written as an Access file to <program folder>/PB/<name>.mdb. The database is
// built in a scratch folder and replaces the file of that name only when every unit work was
// written; a failure is told and leaves the earlier file as it was.
namespace rizhao {

inline const QString kOldTemplateName = QStringLiteral("PBDWrz.mdb");
inline const QString kBidderAndPeriod = QStringLiteral("请输入投标人及工期!");

// GetProjectRows: a project row starts at itself, a single works or unit work at the row that
// holds it (itself when none does); the run ends with the last row of that row's group. The base
// name is the start row's name. So a unit work inside a single works gives the single works.
struct OldDbRows {
    int start = -1;
    int end = -1;
    QString baseName;
};
OldDbRows GetProjectRows(const grid::GridModel& tree, int selectedRow);

// The specialty code of a unit work by its specialty text, exactly: "建筑" 1, "装饰" 2, "安装" 3,
// anything else 1.
int specialtyCodeOf(const QString& specialtyText);
// A bill name as FB holds it: a name longer than 200 characters cut to its first 199.
QString oldBillName(const QString& name);

struct OldDbRequest {
    const grid::GridModel* tree = nullptr;
    int selectedRow = 0;
    QString programFolder;  // holds PBDWrz.mdb; the database goes to its PB folder
    QString bidder;         // 投标人, required
    QString organisation;   // 编制单位
    QString compiler;       // 编制人
    QString period;         // 工期(天), required, read by its leading number
    // Called before each unit work (done so far, total, its name) and once at the end.
    std::function<void(int done, int total, const QString& unitWork)> progress;
};

struct OldDbResult {
    bool ok = false;
    QString error;
    QString baseName;
    QString path;  // <program folder>/PB/<base name>.mdb
};

// CreatPBData, with the checks of the generate button before it.
OldDbResult CreatPBData(const OldDbRequest& request);

}  // namespace rizhao
