/*
 * Turns the priced table into what leaves the dialog: a reduced copy for the workbook, the title
 * and header settings that go with that copy, and the saved full-fee file. outputLayout picks a
 * layout, and FillTempFB looks up that layout's column list and rebuilds the output grid from it.
 * Saving takes its own route: fullFeeFilePath settles the extension, then saveFullFeeFile writes
 * the table it is handed, with no layout applied.
 */
#include "analysis/fullfee/FullFeeOutput.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <array>
#include <span>

namespace analysis::fullfee {

namespace {
struct OutCol {
    int width;   // twips
    int source;  // the table's column; -1 none
};
// The position in the list is the output column. The name (source 4) sits at index 3 in each of
// the three lists, because FillTempFB left-aligns output column 3 whatever the layout.
constexpr std::array<OutCol, 16> kDetail = {{{300, -1}, {600, 0}, {1400, 3}, {3000, 4}, {800, 5}, {900, 8},
                                             {850, 16}, {850, 17}, {850, 18}, {950, 19}, {850, 20}, {850, 21},
                                             {850, 22}, {900, 23}, {1000, 24}, {950, 39}}};
constexpr std::array<OutCol, 9> kBill = {{{300, -1}, {600, 0}, {1400, 3}, {3000, 4}, {800, 5}, {900, 8}, {900, 23},
                                          {1000, 24}, {1000, 39}}};
constexpr std::array<OutCol, 8> kNorm = {{{300, -1}, {800, 0}, {1400, 3}, {3500, 4}, {800, 5}, {1000, 8}, {900, 23},
                                          {1100, 24}}};

std::span<const OutCol> columnsOf(OutputLayout layout)
{
    switch (layout) {
    case OutputLayout::Detail: return kDetail;
    case OutputLayout::Bill: return kBill;
    case OutputLayout::Norm: return kNorm;
    }
    return kBill;
}
}  // namespace

OutputLayout outputLayout(bool detail, bool normMode)
{
    return detail ? OutputLayout::Detail : normMode ? OutputLayout::Norm : OutputLayout::Bill;
}

void FillTempFB(const grid::GridModel& table, OutputLayout layout, grid::GridModel& out)
{
    const std::span<const OutCol> cols = columnsOf(layout);
    out = grid::GridModel();
    out.setCols(int(cols.size()));
    out.setRows(1);
    for (int c = 0; c < int(cols.size()); ++c)
        out.setColWidth(c, cols[size_t(c)].width);
    out.setColAlignment(3, grid::Alignment::LeftCenter);
    grid::GridModel::BatchUpdate batch(out);
    for (int k = 0; k < table.rows(); ++k) {
        if (table.text(k, 4).isEmpty())
            continue;
        const int r = out.rows();
        out.setRows(r + 1);
        // Starts at 1 because column 0 has source -1, which would pass the width test below and be
        // read as a column. A source past the width of a narrower table leaves its cell empty.
        for (int c = 1; c < int(cols.size()); ++c)
            if (cols[size_t(c)].source < table.cols())
                out.setText(r, c, table.text(k, cols[size_t(c)].source));
    }
}

office::GridToExcelSettings styleOneSettings(const QString& unitWorkName)
{
    office::GridToExcelSettings s;
    s.landscape = false;
    s.pageBreaks = false;
    s.alignment = false;
    s.setRowHeight(20);
    s.title = kStyleOneTitle;
    s.headerLeft = QStringLiteral("工程名称:") + unitWorkName;
    s.headerRight = QStringLiteral("第&P页共&N页");
    return s;
}

QString fullFeeFilePath(const QString& chosen, bool normMode)
{
    // The norm mode's path "a.zhde" stays as it is, while "a.ZHQD" becomes "a.ZHQD.ZHDE".
    const QString ext = normMode ? QStringLiteral(".ZHDE") : QStringLiteral(".ZHQD");
    return chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
}

bool saveFullFeeFile(const grid::GridModel& table, const QString& path, QString* error)
{
    const grid::FileResult r = grid::GridFile::save(table, path, grid::FileContent::CellTexts);
    if (!r && error)
        *error = r.error;
    return bool(r);
}

}  // namespace analysis::fullfee
