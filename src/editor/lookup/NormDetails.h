#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The two detail panes of the norm browser without a window: a norm's consumption lines (the
// data pane), its help texts as blocks (the information pane), the list of its conversion norms
// (the more-conversions panel), and the help files that a link may open.
namespace lookup {

// The data pane msgDS: its heading row and one line per D_DS record of the norm, in the order the
// query returns them: coefficient lines as "R"/"C"/"J", main materials from D_ZC (MateType 4),
// other resources from D_CJ. Throws (the lines already written stay) when a resource is missing.
void LayOutConsumption(grid::GridModel& ds);
void FillConsumption(grid::GridModel& ds, db::Connection& conn, long long normId);

// One block of the information pane: heading, link text ("" for the work content), the data
// behind the link (codes or a file name) and the text.
struct HelpBlock {
    QString heading;
    QString link;
    QString data;
    QString text;
};
// The blocks of a norm's help row, in the order work content, conversion basis, errata,
// supplement basis, each only when its text is not empty; none for an ID outside the table.
std::vector<HelpBlock> HelpBlocks(const grid::GridModel* help, long long normId);
// The information grid vsgDEInFo: two rows per block (heading row, text row), column 2 hidden.
void FillInformation(grid::GridModel& info, const std::vector<HelpBlock>& blocks);

// The more-conversions panel from a ";"-separated list of codes: one row per entry (number,
// code, name of the D_DM record of that code), every entry shown; an entry that is no norm code
// leaves its row empty; an empty last entry (a list ending in ";") adds no row.
void LayOutMoreConversions(grid::GridModel& panel);
void FillMoreConversions(grid::GridModel& panel, db::Connection& conn, const QString& codes);

// A help file a link names: the file inside <app>/SysFile/HelpSM when it exists there and the
// name leads nowhere else; nothing for an empty name, a path, or a missing file.
std::optional<QString> HelpFilePath(const QString& appPath, const QString& name);

inline const QString kWorkContent = QStringLiteral("工作内容");
inline const QString kConversionBasis = QStringLiteral("换算依据");
inline const QString kErrata = QStringLiteral("定额勘误");
inline const QString kSupplementBasis = QStringLiteral("补充依据");

}  // namespace lookup
