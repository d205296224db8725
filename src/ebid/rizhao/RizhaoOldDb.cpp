/*
 * Writes a whole project into a single Access database: bill items into FB, materials into ZC and
 * one closing TB record with the bidder and the summed price. CreatPBData checks the request, then
 * unpacks the unit works one after another and lets the two page writers add their rows to the
 * same tables, with the specialty code in SYSTEM. All rows go through one transaction on a
 * template copy, which is published only after the commit. Errors meant for the user travel as
 * Failure with finished text.
 */
#include "ebid/rizhao/RizhaoOldDb.h"

#include "ebid/common/EbidCommon.h"
#include "editor/sheets/AnalysedRows.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/UnitWorkLabel.h"
#include "storage/PrjTreeColumns.h"

#include <QDir>
#include <QFileInfo>

namespace rizhao {

namespace {

double number(const grid::GridModel& g, int row, int col) { return checked::leadingNumberOf(g.text(row, col)); }

const QString kFailed = QStringLiteral("生成日照评标文件失败：");

// Not derived from std::exception, so it passes through handlers for that type and keeps its own
// message.
struct Failure {
    QString text;
};

// A page of the unit work: false when it has none; a damaged page is a failure naming it.
bool loadPage(const QString& folder, const QString& unitWork, const QString& name, grid::GridModel& page)
{
    QString error;
    const ebid::PageLoad load = ebid::loadPage(folder, name, page, &error);
    if (load == ebid::PageLoad::Damaged)
        throw Failure{kFailed + QStringLiteral("单位工程“%1”的页面 %2 已损坏：%3").arg(unitWork, name, error)};
    // A missing page is no error: the calling writer returns without adding rows.
    return load == ebid::PageLoad::Loaded;
}

// WriteFBData: the bill items of the sub-item page, numbered from 1 for each unit work.
void WriteFBData(db::Connection& pb, const QString& folder, const QString& unitWork, int system)
{
    namespace S = SheetColumns;
    grid::GridModel fb;
    if (!loadPage(folder, unitWork, UnitWorkFiles::FB, fb))
        return;
    int counter = 0;
    for (int row = 1; row < fb.rows(); ++row) {
        // Only rows with a code and level 0 are bill items; headings without a code and rows of
        // other levels are passed over.
        if (fb.text(row, S::Code).isEmpty() || number(fb, row, S::Level) != 0)
            continue;
        // Counted after the filter, so numbers have no gaps: items in page rows 1, 4 and 7 become
        // 1, 2 and 3. The count restarts with each unit work, so XH alone does not identify a
        // record in FB.
        ++counter;
        pb.execute(QStringLiteral("INSERT INTO FB (XH, XMBM, XMMC, DW, SL, ZHDJ, HJ, GLF, LR, SYSTEM)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {counter, fb.text(row, S::Code), oldBillName(fb.text(row, S::Name)), fb.text(row, S::Unit),
                    number(fb, row, S::Quantity), number(fb, row, S::UnitPrice), number(fb, row, S::Amount),
                    number(fb, row, S::ManagementFee), number(fb, row, S::Profit), system});
    }
}

// WriteZCData: every coded row of the materials page, numbered by its page row.
void WriteZCData(db::Connection& pb, const QString& folder, const QString& unitWork, int system)
{
    namespace C = CJGridColumns;
    grid::GridModel cj;
    if (!loadPage(folder, unitWork, UnitWorkFiles::CJ, cj))
        return;
    // Runs before the first insert and throws when the analysis is out of date; CreatPBData adds
    // the unit work's name to that message.
    ebid::requireCurrentAnalysis(cj);
    for (int row = 1; row < cj.rows(); ++row) {
        if (cj.text(row, C::Code).isEmpty())
            continue;
        // XH is the page row here, so skipped rows leave gaps, unlike in FB. DH takes the leading
        // number of the code, not its text, and a material id that does not fit a 32-bit integer
        // is stored as 0.
        pb.execute(QStringLiteral("INSERT INTO ZC (XH, DH, MC, DW, SCDJ, SL, SCHJ, DQDJ, DQHJ, CJID, SYSTEM)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {row, number(cj, row, C::Code), cj.text(row, C::Name), cj.text(row, C::Unit), number(cj, row, C::MarketPrice),
                    number(cj, row, C::Quantity), number(cj, row, C::MarketAmount), number(cj, row, C::RegionPrice),
                    number(cj, row, C::RegionAmount), checked::roundedIntegerOr<qint32>(number(cj, row, C::MaterialId), 0), system});
    }
}

}  // namespace

// Climbs one step at most. With a project in row 1, a single works in row 2 and its unit works in
// rows 3 and 4, selecting row 3 gives rows 2 to 4, while selecting row 2 starts at row 1. The base
// name, and with it the file name, comes from the start row.
OldDbRows GetProjectRows(const grid::GridModel& tree, int selectedRow)
{
    OldDbRows rows;
    // The caller takes a start below 1 to mean that nothing usable is selected.
    if (selectedRow < 1 || selectedRow >= tree.rows())
        return rows;
    const int level = ebid::rowLevel(tree, selectedRow);
    int start = selectedRow;
    if (level == 2 || level == 3) {
        // Rows that are outline nodes are resolved through the outline, others through the level
        // column; the end of the range is found in the same two ways.
        const int parent = tree.isNode(selectedRow) ? tree.outlineParent(selectedRow) : ebid::parentRow(tree, selectedRow);
        if (parent >= 1)
            start = parent;
    }
    int end = tree.isNode(start) ? tree.groupEnd(start) : ebid::lastDescendantRow(tree, start);
    // Keeps the range at one row or more, so the start row itself is always walked.
    if (end < start)
        end = start;
    rows.start = start;
    rows.end = end;
    rows.baseName = tree.text(start, PrjTreeColumns::Name);
    return rows;
}

// The match is exact: "安装" gives 3, but a longer text such as "安装工程" falls through to 1, as does
// an empty cell.
int specialtyCodeOf(const QString& text)
{
    if (text == QStringLiteral("装饰"))
        return 2;
    if (text == QStringLiteral("安装"))
        return 3;
    return 1;
}

QString oldBillName(const QString& name)
{
    // A name of 200 characters stays whole, while one of 201 is cut to its first 199.
    return name.size() > 200 ? name.left(199) : name;
}

OldDbResult CreatPBData(const OldDbRequest& request)
{
    OldDbResult result;
    // Both values end up in the TB record, so the run refuses to start without them, before it
    // touches the tree or the disk.
    if (request.bidder.isEmpty() || request.period.isEmpty()) {
        result.error = kBidderAndPeriod;
        return result;
    }
    const grid::GridModel& tree = *request.tree;
    const OldDbRows rows = GetProjectRows(tree, request.selectedRow);
    if (rows.start < 1) {
        result.error = QStringLiteral("请选中工程后再生成!");
        return result;
    }
    result.baseName = rows.baseName;
    const QString templatePath = QDir(request.programFolder).filePath(kOldTemplateName);
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("找不到日照评标文件的模板数据库：%1").arg(QDir::toNativeSeparators(templatePath));
        return result;
    }
    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        result.error = ebid::kNoScratchFolder;
        return result;
    }
    // A unit work left out (open with changes the user did not save) is not written.
    const ebid::SavedWorks saved = ebid::checkSavedWorks(tree, rows.start, rows.end, ui::kProductTitle);
    if (!saved.error.isEmpty()) {
        result.error = saved.error;
        return result;
    }
    // The count for the progress display and the main loop share this test, so `total` matches the
    // number of unit works processed.
    const auto written = [&](int row) {
        return ebid::rowLevel(tree, row) == 3 && !saved.isLeftOut(tree.text(row, PrjTreeColumns::Path));
    };
    const QString path = QDir(request.programFolder).filePath(QStringLiteral("PB/") + ebid::fileNameOf(rows.baseName) + QStringLiteral(".mdb"));
    int total = 0;
    for (int row = rows.start; row <= rows.end; ++row)
        total += written(row) ? 1 : 0;
    try {
        db::ExchangeDb exchange = db::ExchangeDb::fromTemplate(templatePath);
        db::Connection& pb = exchange.connection();
        // Spans all unit works and the TB record. An exception on the way leaves the block before
        // the commit, and the template copy is never published.
        db::Transaction transaction(pb);
        double cost = 0;
        int done = 0;
        for (int row = rows.start; row <= rows.end; ++row) {
            if (!written(row))
                continue;
            const QString name = tree.text(row, PrjTreeColumns::Name);
            const QString label = storage::UnitWorkLabelOfTreeRow(tree, row);
            if (request.progress)
                request.progress(done, total, name);
            const int system = specialtyCodeOf(tree.text(row, PrjTreeColumns::Specialty));
            QString folder, error;
            // The subfolder number follows `done`, which rises only after a unit work is complete,
            // giving uw1, uw2 and so on.
            if (!ebid::unpackUnitWork(tree.text(row, PrjTreeColumns::Path), label, scratch.subFolder(QStringLiteral("uw%1").arg(done + 1)),
                                      &folder, &error))
                throw Failure{kFailed + error};
            // The file carries the materials (ZC): a unit work without its analysis is refused.
            try {
                ebid::requireResourceAnalysis(folder, tree.text(row, PrjTreeColumns::Path), kFailed, label,
                                              editor::AnalysisPart::MaterialsPage);
            } catch (const ebid::StepFailure& refused) {
                // The refusal text was built with the prefix and label, so it is used unchanged.
                throw Failure{refused.text};
            }
            // Stands outside the try block below; a damaged page reports its unit work by itself,
            // and any other error reaches the last handler without the unit work's name.
            WriteFBData(pb, folder, label, system);
            // The bid price sums the totals the unit works' saved fee sheets end with; materials
            // of an analysis older than the sheets stop the run.
            try {
                // Added up in memory across the loop, because the price goes into the single TB
                // record after the last unit work.
                cost += ebid::savedFeeSheetTotal(tree.text(row, PrjTreeColumns::Path), folder, false).total;
                WriteZCData(pb, folder, label, system);
            } catch (const std::exception& e) {
                // Catches database and analysis errors, which lack the unit work's name. A Failure
                // thrown for a damaged materials page is not caught here and keeps its text.
                throw Failure{kFailed + QStringLiteral("单位工程“%1”：%2").arg(label, errorDescription(e))};
            }
            ++done;
        }
        // The bidder fills both DWMC and TBR. The period is reduced to its leading number, so
        // "120天" is stored as 120.
        pb.execute(QStringLiteral("INSERT INTO TB (DWMC, BZDW, BZR, TBR, GQ, ZBJ) VALUES (?, ?, ?, ?, ?, ?)"),
                   {request.bidder, request.organisation, request.compiler, request.bidder,
                    checked::leadingNumberOf(request.period), cost});
        transaction.commit();
        QString error;
        // Comes after the commit, so the published database holds all rows; if publishing fails,
        // the error goes through the handler below like any other.
        if (!ebid::publishDatabase(exchange, scratch, path, &error))
            throw Failure{kFailed + error};
        if (request.progress)
            request.progress(total, total, QString());
    } catch (const Failure& failure) {
        result.error = failure.text;
        return result;
    } catch (const std::exception& e) {
        // Errors that arrive without a finished message, such as a failed template copy or TB
        // insert, get the common prefix here.
        result.error = kFailed + errorDescription(e);
        return result;
    }
    result.ok = true;
    result.path = path;
    return result;
}

}  // namespace rizhao
