// Bill rows: filling a bill item from the bill library, its order suffix, renumbering the
// suffixes of a sheet, and supplementary bill items.
#include "editor/entry/BillCodeIndex.h"
#include "editor/entry/BulkEntry.h"
#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QHash>
#include <vector>

namespace editor {
namespace {

namespace C = SheetColumns;

const QString kBillNotLoaded = QStringLiteral("无法成功加载清单项！");
constexpr long kInvalidArgument = 5;
constexpr int kLibraryCodeLength = 9;
constexpr int kSupplementaryPrefixLength = 10;
constexpr int kSecondBPrefixLength = 2;

QString nullAsEmpty(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

QString feeClassOfNumber(long number)
{
    switch (number) {
    case 0:
    case 1: return QStringLiteral("AFY");
    case 2: return QStringLiteral("BFY");
    case 3: return QStringLiteral("CFY");
    case 4: return QStringLiteral("DFY");
    case 5: return QStringLiteral("EFY");
    default: return QString();
    }
}

// The prefix of a bill code that its order suffix follows, by the code's form.
QString orderPrefix(const QString& code)
{
    if (code.size() > 1 && code.at(1) == u'B')
        return code.left(kSecondBPrefixLength);
    if (code.startsWith(u'B') || code.startsWith(u'补'))
        return code.left(kSupplementaryPrefixLength);
    return code.left(kLibraryCodeLength);
}

// The prefix followed by order number n, by the prefix's length; the code itself for a prefix of
// any other length.
QString numbered(const QString& prefix, long n, const QString& code)
{
    if (prefix.size() == kSupplementaryPrefixLength)
        return prefix + GetLastTwo(n);
    if (prefix.size() == kLibraryCodeLength || prefix.size() == kSecondBPrefixLength)
        return prefix + GetLastThree(n);
    return code;
}

}  // namespace

QString billFeeClass(const QString& code)
{
    const QString digits =
        code.startsWith(QStringLiteral("CS")) || code.startsWith(QStringLiteral("cs")) ? code.mid(2, 2) : code.left(2);
    return feeClassOfNumber(checked::toIntegerOr<long>(codeValue(digits), 0));
}

int EntryCore::FillOneBill(const QString& SendCode)
{
    try {
        const bool spec2013 = m_pages.billSpec() == static_cast<long>(BillSpec::Spec2013);
        db::Connection& main = mainConnection();
        const QString billQuery =
            spec2013 ? QStringLiteral("select * from Bill_2 where Code=?") : QStringLiteral("select * from Bill where Code=?");
        const auto read = [&]() -> std::optional<LibraryBill> {
            db::Recordset bill = main.query(billQuery, {SendCode});
            if (bill.eof())
                return std::nullopt;
            LibraryBill item;
            item.id = bill.integer(QStringLiteral("ID"));
            item.code = nullAsEmpty(bill, QStringLiteral("Code"));
            item.name = nullAsEmpty(bill, QStringLiteral("Name"));
            item.unit = nullAsEmpty(bill, QStringLiteral("unit"));
            const QString features = nullAsEmpty(bill, QStringLiteral("BeWrite"));
            bill.close();

            // "name:$" per feature of the item, "$" alone for a feature the library does not hold.
            if (!features.isEmpty()) {
                const QString featureQuery = spec2013 ? QStringLiteral("select * from BillWrite_2 where ID=?")
                                                      : QStringLiteral("select * from BillWrite where ID=?");
                for (const QString& piece : features.split(u';')) {
                    db::Recordset feature = main.query(featureQuery, {piece});
                    if (!feature.eof())
                        item.featureText += nullAsEmpty(feature, QStringLiteral("BeWrite")) + QLatin1Char(':');
                    item.featureText += QLatin1Char('$');
                }
            }
            return item;
        };
        // An import enters the same library items over and over: the run keeps what it read.
        const std::optional<LibraryBill> libraryBill = bulk ? bulk->bill(main, billQuery, {SendCode}, read) : read();
        if (!libraryBill)
            return 0;
        const qint64 id = libraryBill->id;
        const QString& libraryCode = libraryBill->code;
        const QString& name = libraryBill->name;
        const QString& unit = libraryBill->unit;
        const QString& featureText = libraryBill->featureText;

        grid::GridModel& grid = currentGrid();
        const int r = grid.row();
        if (r < C::FirstDataRow || r >= grid.rows())
            return 0;
        cells::RowWrite row;
        const QString oldKind = grid.text(r, C::RowKind).trimmed();
        if (cells::number(grid, r, C::RowKind) == static_cast<int>(SheetRowKind::Subtotal)) {
            row.clear(C::FeeBase, C::BaseMachineAmount);
        }
        // The bill item the row belonged to loses it: priced again once the row is a bill.
        int formerBill = -1;
        // The rows under a replaced norm (its main materials) are its own: they go with it.
        int ownRowsEnd = -1;
        if (!oldKind.isEmpty() && oldKind != rowKindText(SheetRowKind::BillItem)
            && oldKind != rowKindText(SheetRowKind::Subtotal)) {
            const int root = grid.outlineRoot(r);
            if (root >= C::FirstDataRow && root != r && cells::number(grid, root, C::RowKind) == 0)
                formerBill = root;
            const double kind = cells::number(grid, r, C::RowKind);
            const bool priced = (kind >= static_cast<int>(SheetRowKind::Norm) && kind <= static_cast<int>(SheetRowKind::Explanation))
                                || kind == static_cast<int>(SheetRowKind::SupplementaryBeforeTax)
                                || kind == static_cast<int>(SheetRowKind::SupplementaryAfterTax);
            // Its own: the rows under it, deeper in the outline, up to the first that is not.
            if (priced && grid.isNode(r)) {
                const int level = grid.outlineLevel(r);
                for (int q = r + 1; q < grid.rows() && grid.isNode(q) && grid.outlineLevel(q) > level; ++q)
                    ownRowsEnd = q;
            }
            // A bill typed over a norm (or a material, a title) starts unpriced: none of the
            // old row's prices, amounts, content ratio or norm code parts stay with it, or the
            // bill would be priced by a norm it does not have. The quantity stays.
            row.clear(C::Check, C::RowSystem);
            row.clear(C::AuxText, C::AuxText);
            row.clear(C::ContentRatio, C::BaseMachineAmount);
            row.clear(C::Volume, C::MeasureFlag);
            row.clear(C::MainMaterialPrice, C::ProvisionalPrice);
        }
        row.rowData = id;
        const QString code = libraryCode + GetBillOrder(libraryCode);
        row.set(C::Code, code);
        row.set(C::Name, name);
        row.set(C::Unit, unit);
        row.setNumber(C::BaseQuantity, 1, QStringLiteral("0.00"));
        row.set(C::Features, featureText);
        row.setWhole(C::RecordId, id);
        row.setWhole(C::Level, SheetLevel::Bill);
        row.set(C::RowKind, rowKindText(SheetRowKind::BillItem));
        row.set(C::Mark, CheckValue::Unchecked);
        row.set(C::FeeType, billFeeClass(code));
        row.level = SheetLevel::Bill;
        row.bold = true;
        if (ownRowsEnd > r)
            grid.removeRows(r + 1, ownRowsEnd - r);
        row.apply(grid, r);
        if (formerBill > 0) {
            // Its prices came from its rows: priced again from those that remain, and unpriced when
            // none does, as a bill item whose last norm is deleted.
            for (int col = C::UnitPrice; col <= C::BaseMachineAmount; ++col)
                if (!grid.text(formerBill, col).isEmpty())
                    grid.setText(formerBill, col, QString());
            // Its provisional amount too, when no row of it is left to hold a provisional
            // material (with rows left, the analysis counts them again).
            const int next = formerBill + 1;
            if ((next >= grid.rows() || cells::number(grid, next, C::Level) == 0)
                && !grid.text(formerBill, C::ProvisionalPrice).isEmpty())
                grid.setText(formerBill, C::ProvisionalPrice, QString());
            hooks.TotalCurrentPrice(grid, formerBill);
        }
        grid.setCurrentCell(r, quantityColumn());
    } catch (const AppError& e) {
        if (e.number() != kInvalidArgument)
            ui::Warning(kBillNotLoaded);
    } catch (const std::exception&) {
        ui::Warning(kBillNotLoaded);
    }
    return 0;
}

QString EntryCore::GetBillOrder(const QString& SendCode)
{
    if (SendCode.startsWith(u'补') || SendCode.startsWith(u'B') || SendCode.startsWith(u'b'))
        return QString();
    if (SendCode.left(2).toUpper() == QStringLiteral("CS"))
        return QString();
    const int index = gridIndex();
    std::unique_ptr<BillCodeIndex>& codes = m_codeIndex[index == EditorGrid::Measures ? 1 : 0];
    if (!codes)
        codes = std::make_unique<BillCodeIndex>(currentGrid(), C::Code);
    const long highest = codes->highest(SendCode);
    return GetLastThree(highest + 1);
}

void EntryCore::ChangeBillOrder()
{
    grid::GridModel& grid = currentGrid();
    const int rows = grid.rows();
    // The run's own marks: rows already numbered. The sheet's mark column is the user's.
    std::vector<char> done(static_cast<size_t>(std::max(rows, 0)), 0);
    struct Row {
        QString code;
        QString prefix;
        bool first = false;  // may start a run: a bill item (kind 0), unmarked, with a code
        bool later = false;  // may be numbered in a run: outline level 0, unmarked, with a code
    };
    std::vector<Row> sheet(done.size());
    // The later rows of each prefix, in sheet order, and how far each list has been used.
    QHash<QString, std::vector<int>> laterRows;
    QHash<QString, size_t> used;
    for (int r = C::FirstDataRow; r < rows; ++r) {
        Row& row = sheet[size_t(r)];
        row.code = grid.text(r, C::Code);
        if (row.code.isEmpty() || cells::number(grid, r, C::Mark) != 0)
            continue;
        row.prefix = orderPrefix(row.code);
        row.first = cells::number(grid, r, C::RowKind) == 0;
        row.later = cells::number(grid, r, C::Level) == 0;
        if (row.later)
            laterRows[row.prefix].push_back(r);
    }

    try {
        for (int r = C::FirstDataRow; r < rows; ++r) {
            const Row& row = sheet[size_t(r)];
            if (!row.first || done[size_t(r)])
                continue;
            const QString& prefix = row.prefix;
            QString first;
            if (row.code.size() > 1 && row.code.at(1) == u'B')
                first = prefix + QStringLiteral("001");
            else if (row.code.startsWith(u'B') || row.code.startsWith(u'补'))
                first = prefix + QStringLiteral("01");
            else if (prefix.size() == kLibraryCodeLength)
                first = prefix + QStringLiteral("001");
            if (!first.isEmpty()) {
                grid.setText(r, C::Code, first);
                done[size_t(r)] = 1;
            }

            long n = 1;
            const std::vector<int>& later = laterRows[prefix];
            size_t& next = used[prefix];
            while (next < later.size() && later[next] <= r)
                ++next;
            for (; next < later.size(); ++next) {
                const int f = later[next];
                if (done[size_t(f)])
                    continue;
                ++n;
                grid.setText(f, C::Code, numbered(prefix, n, sheet[size_t(f)].code));
                done[size_t(f)] = 1;
            }
        }
    } catch (const std::exception&) {
        // A failure ends the run; the codes rewritten so far stay.
    }
}

int EntryCore::FillOneBCBill(const QString& SendCode)
{
    grid::GridModel& grid = currentGrid();
    const int r = grid.row();
    if (r < C::FirstDataRow || r >= grid.rows())
        return 0;
    try {
        QString feeClass;
        if (SendCode.mid(1, 1) != QStringLiteral("0")) {
            switch (m_pages.slot().DWKind()) {
            case 2: feeClass = QStringLiteral("BFY"); break;
            case 3: feeClass = QStringLiteral("CFY"); break;
            case 4: feeClass = QStringLiteral("DFY"); break;
            case 5: feeClass = QStringLiteral("EFY"); break;
            default: feeClass = QStringLiteral("AFY"); break;
            }
        } else {
            feeClass = feeClassOfNumber(checked::toIntegerOr<long>(codeValue(SendCode.mid(1, 2)), 0));
            if (feeClass.isEmpty())
                feeClass = QStringLiteral("AFY");
        }
        cells::RowWrite row;
        row.set(C::Code, SendCode.left(kSupplementaryPrefixLength));
        row.set(C::Level, QString::number(SheetLevel::Bill));
        row.set(C::RowKind, rowKindText(SheetRowKind::BillItem));
        row.set(C::FeeType, feeClass);
        row.level = SheetLevel::Bill;
        row.bold = true;
        row.apply(grid, r);
    } catch (const std::exception&) {
        // An error stops the fill; the row is written whole or not at all.
    }
    return 0;
}

}  // namespace editor
