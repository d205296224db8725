/*
 * Turns the records of a tender into the rows of a bill or measure sheet and ties each row to the
 * library record of its code. writeTenderRows rebuilds the sheet and asks LibraryLookup for every
 * coded record; the lookup shortens the code to a key, queries the library once per key and
 * remembers the answer, found or not. A Reading spans the whole loop, so those queries share one
 * transaction. Joining name and characteristics is a separate step that has to come first, since
 * the writer stores the record's name as it stands.
 */
#include "ebid/common/TenderRows.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace ebid {

namespace SC = SheetColumns;

QString joinedName(const QString& name, const QString& characteristics)
{
    if (characteristics.isEmpty())
        return name;
    // Adding another break here would leave a blank line between the two. "Wall" with "C30" gives
    // "Wall\r\nC30", and "Wall" with "\r\nC30" gives the same text.
    if (characteristics.startsWith(QStringLiteral("\r\n")))
        return name + characteristics;
    return name + QStringLiteral("\r\n") + characteristics;
}

LibraryLookup::LibraryLookup(db::Connection& library, long billSpec) : m_library(library)
{
    // Tables and key length are fixed here together, because a key of the wrong length would match
    // no code of the chosen table.
    const bool spec2013 = billSpec == static_cast<long>(BillSpec::Spec2013);
    m_bill = spec2013 ? QStringLiteral("Bill_2") : QStringLiteral("Bill");
    m_measure = spec2013 ? QStringLiteral("csf_2") : QStringLiteral("csf");
    m_measurePrefix = spec2013 ? 9 : 7;
    m_billQuery = QStringLiteral("select ID from %1 where Code=?").arg(m_bill);
    m_measureQuery = QStringLiteral("select ID, Type, System from %1 where BillCode=?").arg(m_measure);
}

LibraryLookup::Reading::Reading(LibraryLookup& lookup)
{
    // On a closed library nothing is begun and m_library stays null, which tells the destructor
    // that there is nothing to end.
    if (!lookup.m_library.isOpen())
        return;
    lookup.m_library.beginTransaction();
    m_library = &lookup.m_library;
    // Read after the begin, so it is the level of this object's own transaction, the one the
    // destructor compares with.
    m_level = m_library->transactionLevel();
}

LibraryLookup::Reading::~Reading()
{
    if (!m_library)
        return;
    // Only what it began, and only while it is still the innermost: it wrote nothing, so the end
    // of a failed release is the same as a rollback's.
    try {
        if (m_library->isOpen() && m_library->transactionLevel() == m_level)
            m_library->commit();
    } catch (...) {
        try {
            if (m_library->isOpen() && m_library->transactionLevel() == m_level)
                m_library->rollback();
        } catch (...) {
        }
    }
}

// Bills that differ only after the ninth character share one key: 010101001001 and 010101001002
// both ask for 010101001, and the second is answered from the hash.
std::optional<qint64> LibraryLookup::bill(const QString& code)
{
    const QString key = code.left(9);
    if (const auto found = m_bills.constFind(key); found != m_bills.constEnd())
        return *found;
    db::Recordset rs = m_library.query(m_billQuery, {key});
    const std::optional<qint64> id = rs.eof() || rs.isNull(0) ? std::nullopt : std::optional<qint64>(rs.integer(0));
    // A miss is stored too, as an empty optional, so an unknown code costs one query and not one
    // per row.
    m_bills.insert(key, id);
    return id;
}

std::optional<LibraryLookup::Measure> LibraryLookup::measure(const QString& code)
{
    const QString key = code.left(m_measurePrefix);
    if (const auto found = m_measures.constFind(key); found != m_measures.constEnd())
        return *found;
    db::Recordset rs = m_library.query(m_measureQuery, {key});
    std::optional<Measure> item;
    // A record without an ID counts as not found, while a missing type or system becomes an empty
    // text and the record is still used.
    if (!rs.eof() && !rs.isNull(0))
        item = Measure{qint64(rs.integer(0)), rs.isNull(1) ? QString() : rs.text(1), rs.isNull(2) ? QString() : rs.text(2)};
    m_measures.insert(key, item);
    return item;
}

void writeTenderRows(grid::GridModel& sheet, const QList<TenderRow>& records, bool measures, LibraryLookup& lookup,
                     const QString& quantityFormat)
{
    // Declared before the reading, so the library transaction ends first and the grid's batch
    // closes last.
    grid::GridModel::BatchUpdate batch(sheet);
    // One read of the library for every row looked up, not one for each.
    const LibraryLookup::Reading reading(lookup);
    sheet.setRows(1);
    // The 30 include the header: 12 coded records give 42 rows, with the records in 1 to 12 and 13
    // to 41 left blank.
    sheet.setRows(int(records.size()) + 30);
    for (int r = SC::FirstDataRow; r < sheet.rows(); ++r) {
        sheet.setNode(r, true);
        sheet.setOutlineLevel(r, SheetLevel::Bill);
    }
    const QString kind = rowKindText(SheetRowKind::BillItem);
    const QString level = QString::number(SheetLevel::Bill);
    int row = SC::FirstDataRow;
    for (const TenderRow& record : records) {
        if (record.code.isEmpty())
            continue;
        // Without a format, the quantity as a general number: no grouping, no fixed decimals.
        const QString quantity = quantityFormat.isEmpty() ? QString::number(record.quantity, 'g', 15)
                                                          : modFuction::FormatNumber(record.quantity, quantityFormat);
        sheet.setText(row, SC::Code, record.code);
        sheet.setText(row, SC::Name, record.name);
        sheet.setText(row, SC::Unit, record.unit);
        sheet.setText(row, SC::AuxText, record.unit);
        sheet.setText(row, SC::BaseQuantity, quantity);
        sheet.setText(row, SC::Quantity, quantity);
        sheet.setText(row, SC::RowKind, kind);
        sheet.setText(row, SC::Level, level);
        if (!measures) {
            // A code the library does not know still gets its row; only the record ID stays empty.
            if (const std::optional<qint64> id = lookup.bill(record.code))
                sheet.setText(row, SC::RecordId, QString::number(*id));
        } else if (const std::optional<LibraryLookup::Measure> item = lookup.measure(record.code)) {
            sheet.setRowData(row, static_cast<long long>(item->id));
            sheet.setText(row, SC::RecordId, QString::number(item->id));
            sheet.setText(row, SC::MainMaterialPrice, item->type);
            sheet.setText(row, SC::RowSystem, item->system);
        }
        sheet.setBold(grid::CellRange{row, 0, row, sheet.cols() - 1}, true);
        // Reached only by written records, so a skipped one leaves no gap.
        ++row;
    }
}

}  // namespace ebid
