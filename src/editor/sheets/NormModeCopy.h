#pragma once
#include <QString>
#include <functional>

class QWidget;
namespace grid {
class GridModel;
}

// Deriving a norm-mode unit work (.ZDWJ) from a bill-mode one (清单计价转定额计价): the pages
// last written to the working folder are copied into a fresh scratch folder, the sub-item sheet
// is rebuilt from the sheet and the measures (bill items dropped, norms kept, their fees
// classified by norm or by their bill item), the fee, other-item and fee-class pages dropped,
// and the copy packed into a new unit-work file under the norm project root, which is then
// opened. The open unit work is not changed.
namespace editor {

// The sheet FB rebuilt with fees classified by norm (CreatQDToDE): the measure rows of cs
// (nullptr: none) appended after the last named row with column 46 "1"; bill items, titles,
// subtotals, totals and empty rows removed; 10 empty rows added; every data row an outline node
// of level 1.
void RebuildSheetByNorm(grid::GridModel& fb, const grid::GridModel* cs);
// The sheet FB rebuilt with fees classified by bill item (CreatQDToDEAsQDKind): the same, but
// titles ("措施项目(...)" for the measures') and subtotals stay, the norms under building and
// decoration bill items get their fee type and name mark, subtotals sum the amounts above them,
// and the market-difference mode (0, 51) is "1".
void RebuildSheetByBillItem(grid::GridModel& fb, const grid::GridModel* cs, long billSpec, long specialty);

struct NormModeCopyRequest {
    bool byBillItem = true;      // CreatQDToDEAsQDKind; false: CreatQDToDE
    QString workFolder;          // the open unit work's working folder
    QString infoFile;            // and its information file
    QString projectName;         // information rows 3, 4 and 5
    QString singleWorksName;
    QString unitWorkName;
    QString fileName;            // the unit-work file's base name: the name when row 5 is empty
    long billSpec = 2;
    long specialty = 1;
    QString normRoot;            // 定额文件
    QString scratchParent;       // <program folder>/Prj
    QWidget* owner = nullptr;
};

enum class NormModeCopyResult { Written, Cancelled, Failed };

inline const QString kConversionFailed = QStringLiteral("转换遇到未知错误!");

// The unit-work file the copy is written to: <root>/<project>/<single works>/<name>.ZDWJ, empty
// parts leaving no level. A name part that could lead elsewhere (separators, "..", drive
// letters) is made plain, so the file always lies under the root. Empty when there is no name.
QString normModeTarget(const QString& normRoot, const QString& project, const QString& singleWorks,
                       const QString& unitWork, QString* name = nullptr);

// CreatQDToDE and CreatQDToDEAsQDKind. An existing target asks "<name>已存在,是否覆盖?" (Yes
// overwrites, No takes the first free <name><n>, Cancel stops). The scratch folder is a new one
// under scratchParent and is removed however the operation ends; the target file is written whole
// or not at all, with the copy's UnitWorkTag. openPro (MDIfrmMain.OpenPro) opens the written
// file; its result is not examined. Failures show "转换遇到未知错误!" unless the step that failed
// reported it. target receives the file written.
NormModeCopyResult DeriveNormModeUnitWork(const NormModeCopyRequest& request,
                                          const std::function<qint32(const QString&)>& openPro,
                                          QString* target = nullptr);

}  // namespace editor
