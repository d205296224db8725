/*
 * Reads the sub-item page of one unit work from its folder and writes its rows to the database in
 * one of two shapes. Bill mode walks the page from top to bottom and remembers the last bill-level
 * row, whose ID the rows below it take as parent. Norm mode has no parents: the rows go straight
 * under the unit work, optionally filtered by a mark. Both share the same norm row writer and
 * field list, and rows are queued in writers that must be flushed before returning.
 */
#include "summary/data/BillItems.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

#include <cmath>

namespace summary {

namespace C = SheetColumns;

namespace {

// The fields of a row under a bill item (or of any row in norm mode) that both walks write.
const QString kNormFields = QStringLiteral(
    "ClassID, TreeID, bFlag, pbID, CorpID, QuotaKindID, QuotaID, nVolumn, nChapter, nItem, DELX,"
    " bCompensatory, Code, Name, Unit, FYLX, Number, DWHL, YSL, AdjustR, AdjustC, AdjustJ, Rgf_P,"
    " Rgf_C, Rgf_ZH, Clf_P, Clf_C, Clf_ZH, Jxf_P, Jxf_C, Jxf_ZH, Price, ZHJF, HJ, Qz_R, Qz_C, Qz_J,"
    " Qz_Z, DEDJ, DEHJ");

// The bill items carry their IDs, given here in the order the database would give them, so that
// the rows under them can name their item before the items are written.
const QString kBillFields = QStringLiteral(
    "ID, TreeID, pbID, Type, Code, CorpCode, Title, Unit, gclNumber, SumR, SumC, SumJ, SumR_P, SumC_P,"
    " SumJ_P, JFPrice, RateGLF, RateLR, ChargeManager, ChargeLR, [ChargeM&L], Price, ZgPrice, Total,"
    " bReverseFlag, Status, Score, qdKind, bBidFlag, CheckStatus");

// Holds a reference, so the grid must outlive it. Numbers are parsed from the cell text on each
// call.
struct Page {
    const grid::GridModel& g;
    QString text(int row, int col) const { return g.text(row, col); }
    double number(int row, int col) const { return cellNumber(g.text(row, col)); }
};

// Values match kNormFields by position, so a field added there needs its value at the same place
// here. The meaning of treeId follows the mode: the ID of the bill row with flag 2, of the unit
// work with flag 4. Codes are cut to ten characters, so one of twelve loses its last two.
void addNormRow(db::RowWriter& norms, const Page& p, int row, qint32 treeId, int flag, bool withQuantityText)
{
    // An empty unit is stored as one space, while an empty name or code stays empty.
    QString unit = p.text(row, C::Unit);
    if (unit.isEmpty())
        unit = QStringLiteral(" ");
    // The YSL column keeps the template's default (empty text) where the walk does not write it.
    norms.add({-1, treeId, flag, -1, -1, 0, p.number(row, C::RecordId), p.number(row, C::Volume),
               p.number(row, C::Chapter), p.number(row, C::Item), p.number(row, C::RowSystem), 0,
               p.text(row, C::Code).left(10), p.text(row, C::Name), unit, p.number(row, C::FeeType),
               p.number(row, C::Quantity), p.number(row, C::ContentRatio),
               withQuantityText ? p.text(row, C::BaseQuantity) : QStringLiteral(""), p.number(row, C::BaseLabourAmount),
               p.number(row, C::BaseMaterialAmount), p.number(row, C::BaseMachineAmount), p.number(row, C::BaseLabourPrice),
               p.number(row, C::LabourPrice), p.number(row, C::CompositeLabour), p.number(row, C::BaseMaterialPrice),
               p.number(row, C::MaterialPrice), p.number(row, C::CompositeMaterial), p.number(row, C::BaseMachinePrice),
               p.number(row, C::MachinePrice), p.number(row, C::CompositeMachine), p.number(row, C::UnitPrice),
               p.number(row, C::FeeBase), p.number(row, C::Amount), p.number(row, C::LabourAmount),
               p.number(row, C::MaterialAmount), p.number(row, C::MachineAmount), p.number(row, C::MainMaterialAmount),
               p.number(row, C::BaseUnitPrice), p.number(row, C::BaseAmount)});
}

// Values match kBillFields by position. The unit always gains a trailing space, so "m" is stored
// as "m " and an empty one as " ". The combined charge is summed here from management fee and
// profit, not read from the page.
void addBillRow(db::RowWriter& bills, const Page& p, int row, qint32 id, qint32 unitWorkId, qint32 corpCode)
{
    const double management = p.number(row, C::ManagementFee);
    const double profit = p.number(row, C::Profit);
    const QString code = p.text(row, C::Code);
    bills.add({id, unitWorkId, -1, p.number(row, C::RowKind), code, corpCode, p.text(row, C::Name),
               p.text(row, C::Unit) + QLatin1Char(' '), p.number(row, C::Quantity), p.number(row, C::CompositeLabour),
               p.number(row, C::CompositeMaterial), p.number(row, C::CompositeMachine), p.number(row, C::BaseLabourPrice),
               p.number(row, C::BaseMaterialPrice), p.number(row, C::BaseMachinePrice), p.number(row, C::FeeBase), 0, 0,
               management, profit, management + profit, p.number(row, C::UnitPrice), p.number(row, C::ProvisionalPrice),
               p.number(row, C::Amount), 0, 0, 0, billCodeSpecialty(code), 0, 0});
}

long roundHalfEven(double value)
{
    return checked::roundedIntegerOr<long>(value, 1);
}

}  // namespace

// Finds a number counted from 1 and returns it less one. "BB01" has B as its second letter, so its
// first letter decides: 2, returned as 1. "补03" reads the two characters after the mark: 3,
// returned as 2. "0104" reads "01" and returns 0.
qint32 billCodeSpecialty(const QString& code)
{
    long number = 1;
    // The size test comes first so that at(1) is never read on a shorter code.
    if (code.size() >= 2 && code.at(1) == u'B') {
        switch (code.at(0).unicode()) {
        case u'A': number = 1; break;
        case u'B': number = 2; break;
        case u'C': number = 3; break;
        case u'D': number = 4; break;
        case u'E': number = 5; break;
        default: number = 1; break;
        }
    } else if (code.startsWith(u'补')) {
        number = roundHalfEven(cellNumber(code.mid(1, 2)));
    } else {
        number = roundHalfEven(cellNumber(code.left(2)));
    }
    // Codes such as "00" give a number below 1; raising it to 1 keeps the result from going
    // negative.
    if (number < 1)
        number = 1;
    return qint32(number - 1);
}

void CollectBillItems(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode)
{
    // FB decides whether anything is collected: a folder with only FB_FX writes nothing, though
    // FB_FX is the page read when both exist.
    const QString fb = folder + QLatin1Char('/') + UnitWorkFiles::FB;
    if (!QFileInfo(fb).isFile())
        return;
    const QString analysed = folder + QLatin1Char('/') + UnitWorkFiles::FB_FX;
    const bool useAnalysed = QFileInfo(analysed).isFile();
    const QString pageName = useAnalysed ? UnitWorkFiles::FB_FX : UnitWorkFiles::FB;
    grid::GridModel grid;
    const grid::FileResult loaded = grid::GridFile::load(useAnalysed ? analysed : fb, grid);
    if (!loaded)
        throw PageError(pageName, loaded.error);
    // A page with no row beyond the first passes at any width.
    if (grid.rows() > 1 && grid.cols() < C::Count)
        throw PageError(pageName, QStringLiteral("页面只有%1列，少于所读的%2列").arg(grid.cols()).arg(C::Count));
    const Page page{grid};
    const int rows = grid.rows();
    db::RowWriter norms(conn, QStringLiteral("h_ProjectQDDE"), kNormFields);

    if (mode == CollectMode::Bill) {
        db::RowWriter bills(conn, QStringLiteral("h_ProjectQD"), kBillFields);
        // Read once, before any item is queued, and counted up locally from then on. The IDs hold
        // only if nothing else adds rows to h_ProjectQD during the walk.
        qint64 nextId = db::nextAutoNumber(conn, QStringLiteral("h_ProjectQD"));
        qint32 running = 1;
        // Stays 0 until the first bill-level row, so a named row above it is written with TreeID
        // 0.
        qint32 parent = 0;
        for (int row = C::FirstDataRow; row < rows; ++row) {
            if (page.text(row, C::Name).isEmpty())
                continue;
            if (page.number(row, C::Level) == 0) {
                qint32 corpCode = 0;
                // Only kind 0 rows take a running number; the others get 0 but still use up an ID.
                // Kinds 0, 7, 0 give CorpCode 1, 0, 2.
                if (page.number(row, C::RowKind) == 0)
                    corpCode = running++;
                parent = rowId(nextId++);
                addBillRow(bills, page, row, parent, unitWorkId, corpCode);
            } else {
                addNormRow(norms, page, row, parent, 2, false);
            }
        }
        // Items are flushed before the norm rows whose TreeID names them.
        bills.flush();
        norms.flush();
        return;
    }

    const bool markedOnly = grid.colData(FBSettings::AnalyseMarkedOnlyCol).toString().trimmed() == QStringLiteral("1");
    for (int row = C::FirstDataRow; row < rows; ++row) {
        if (page.text(row, C::Name).isEmpty())
            continue;
        // With the setting on, a row stays if its mark is -1 or its record ID is -10; either is
        // enough. The level is not looked at in this mode.
        if (markedOnly && page.number(row, C::Mark) != -1 && page.number(row, C::RecordId) != -10)
            continue;
        addNormRow(norms, page, row, unitWorkId, 4, true);
    }
    norms.flush();
}

}  // namespace summary
