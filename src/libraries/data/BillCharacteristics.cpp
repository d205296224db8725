#include "libraries/data/BillCharacteristics.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace billlib {

namespace {

QString trimTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

bool isDataRow(const grid::GridModel& grid, int row) { return row >= 1 && row < grid.rows(); }

int currentDataRow(const grid::GridModel& grid)
{
    const int row = grid.row();
    return isDataRow(grid, row) ? row : -1;
}

// Appends a blank data row and returns its index.
int appendRow(grid::GridModel& grid)
{
    const int row = grid.rows();
    grid.setRows(row + 1);
    grid.setText(row, tzcol::kNumber, QString::number(row));
    return row;
}

}  // namespace

// ---- BillTZText ----------------------------------------------------------------------------

QList<TZEntry> ReadBillTZText(const QString& text)
{
    QList<TZEntry> entries;
    if (text.isEmpty())
        return entries;
    const QStringList pieces = text.split(u'$');
    entries.reserve(pieces.size());
    for (const QString& piece : pieces)
        entries.append(piece.split(u':'));
    return entries;
}

QString MendTZPiece(const QString& piece)
{
    QString mended = piece;
    mended.replace(u':', QChar(0xFF1A));
    mended.replace(u'$', QChar(0xFF04));
    return mended;
}

QString WriteBillTZText(const QList<QPair<QString, QString>>& entries)
{
    QString text;
    for (const auto& [characteristic, description] : entries) {
        text += MendTZPiece(characteristic);
        text += u':';
        text += MendTZPiece(description);
        text += u'$';
    }
    return text;
}

// ---- the characteristics grid --------------------------------------------------------------

void InitTZGrid(grid::GridModel& grid)
{
    using grid::Alignment;
    grid.clear();
    grid.setCols(tzcol::kCount);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setEditable(true);
    struct Column {
        const char16_t* header;
        int width;
        bool hidden;
        Alignment alignment;
    };
    const Column columns[tzcol::kCount] = {
        {u"序号", 500, false, Alignment::CenterCenter},   {u"标记", 0, true, Alignment::CenterCenter},
        {u"ID", 0, true, Alignment::CenterCenter},        {u"项目特征", 1500, false, Alignment::LeftCenter},
        {u"描述内容", 3000, false, Alignment::LeftCenter}, {u"", 0, true, Alignment::LeftCenter},
        {u"", 0, true, Alignment::LeftCenter},
    };
    for (int col = 0; col < tzcol::kCount; ++col) {
        grid.setText(0, col, QString::fromUtf16(columns[col].header));
        grid.setColWidth(col, columns[col].width);
        grid.setColHidden(col, columns[col].hidden);
        if (col <= tzcol::kDescription)
            grid.setColAlignment(col, columns[col].alignment);
        grid.setFixedAlignment(col, Alignment::CenterCenter);
    }
}

void ClearTZGrid(grid::GridModel& grid)
{
    grid.setRows(1);
    grid.setColComboList(tzcol::kDescription, QString());
}

void RenumberTZGrid(grid::GridModel& grid)
{
    for (int row = 1; row < grid.rows(); ++row)
        grid.setText(row, tzcol::kNumber, QString::number(row));
}

bool FillTZGridFromText(grid::GridModel& grid, const QString& text)
{
    grid::GridModel::BatchUpdate batch(grid);
    bool whole = true;
    for (const TZEntry& entry : ReadBillTZText(text)) {
        const int row = appendRow(grid);
        const int fit = tzcol::kCount - tzcol::kCharacteristic;
        if (entry.size() > fit)
            whole = false;
        for (int k = 0; k < entry.size() && k < fit; ++k)
            grid.setText(row, tzcol::kCharacteristic + k, entry[k]);
    }
    return whole;
}

TZLoadResult LoadTZ(grid::GridModel& grid, db::Connection& library, const BillTables& tables, const TZBillRow& row,
                    TZLookup lookup)
{
    if (!row.tzText.isEmpty()) {
        ClearTZGrid(grid);
        FillTZGridFromText(grid, row.tzText);
        return TZLoadResult::FromText;
    }
    grid::GridModel::BatchUpdate batch(grid);
    try {
        std::optional<QString> list;
        if (lookup == TZLookup::ByCode) {
            db::Recordset rs = library.query(QStringLiteral("SELECT BeWrite FROM ") + tables.bill +
                                                 QStringLiteral(" WHERE Code = ? ORDER BY ID"),
                                             {row.code.left(kBillItemCodeLength)});
            if (!rs.eof())
                list = rs.text(0);
        } else {
            bool numeric = false;
            const long long id = row.recordId.trimmed().toLongLong(&numeric);
            if (numeric) {
                db::Recordset rs = library.query(
                    QStringLiteral("SELECT BeWrite FROM ") + tables.bill + QStringLiteral(" WHERE ID = ?"), {id});
                if (!rs.eof())
                    list = rs.text(0);
            }
        }
        ClearTZGrid(grid);
        if (!list || list->isEmpty()) {
            appendRow(grid);
            return list ? TZLoadResult::FromLibrary : TZLoadResult::NoItem;
        }
        const QString sql =
            QStringLiteral("SELECT ID, BeWrite FROM ") + tables.billWrite + QStringLiteral(" WHERE ID = ?");
        for (const QString& piece : list->split(u';')) {
            bool numeric = false;
            const long long id = piece.trimmed().toLongLong(&numeric);
            if (!numeric)
                continue;  // a stale or damaged piece names nothing
            db::Recordset rs = library.query(sql, {id});
            if (rs.eof())
                continue;
            const int at = appendRow(grid);
            grid.setText(at, tzcol::kId, rs.text(0));
            grid.setText(at, tzcol::kCharacteristic, rs.text(1));
        }
        return TZLoadResult::FromLibrary;
    } catch (const std::exception&) {
        ui::Warning(kTZLoadFailedMessage);
        return TZLoadResult::Failed;
    }
}

QString TZValueList(db::Connection& library, const BillTables& tables, const QString& characteristic)
{
    QString list = QStringLiteral("|");
    try {
        db::Recordset rs = library.query(QStringLiteral("SELECT v.Name FROM ") + tables.billWrite +
                                             QStringLiteral(" AS w LEFT JOIN ") + tables.billWriteValue +
                                             QStringLiteral(" AS v ON w.ID = v.BeID WHERE w.BeWrite = ? "
                                                            "ORDER BY w.ID, v.ID"),
                                         {characteristic});
        for (; !rs.eof(); rs.moveNext()) {
            list += rs.text(0);
            list += u'|';
        }
    } catch (const std::exception&) {
        // the list stays as far as it was read
    }
    if (list == QLatin1String("|") || list == QLatin1String("||"))
        return {};
    return list;
}

void FillTZValueList(grid::GridModel& grid, int row, db::Connection& library, const BillTables& tables)
{
    const QString characteristic = isDataRow(grid, row) ? grid.text(row, tzcol::kCharacteristic) : QString();
    grid.setColComboList(tzcol::kDescription, TZValueList(library, tables, characteristic));
}

// ---- writing back --------------------------------------------------------------------------

QString TZBaseName(const QString& nameCell)
{
    qsizetype end = nameCell.size();
    for (const QChar stop : {QChar(u';'), QChar(u'\r')}) {
        const qsizetype at = nameCell.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return nameCell.left(end);
}

TZWriteBack ComposeTZWriteBack(grid::GridModel& grid, TZPutKind kind, const QString& nameCell)
{
    QString shortForm;
    QString longForm;
    QList<QPair<QString, QString>> entries;
    int k = 0;
    for (int row = 1; row < grid.rows(); ++row) {
        const QString characteristic = grid.text(row, tzcol::kCharacteristic);
        QString description = grid.text(row, tzcol::kDescription);
        if (!description.isEmpty()) {
            const QString mended = MendTZPiece(description);
            if (mended != description) {
                grid.setText(row, tzcol::kDescription, mended);
                description = mended;
            }
            ++k;
            if (k > 1)
                shortForm += u',';
            shortForm += description;
            longForm += QString::number(k) + u'.' + characteristic + u':' + description + QStringLiteral("\r\n");
        }
        if (!characteristic.isEmpty() || !description.isEmpty())
            entries.append({characteristic, description});
    }
    TZWriteBack result;
    if (k == 0)
        return result;
    result.write = true;
    const QString base = TZBaseName(nameCell);
    if (kind == TZPutKind::DescriptionsOnly)
        result.name = base + u';' + shortForm;
    else
        result.name = base + QStringLiteral("\r\n") + longForm;
    result.tzText = WriteBillTZText(entries);
    return result;
}

TZWriteBack PutTZToBill(grid::GridModel& grid, TZPutKind kind, TZBillTarget& target, const TZLibrary& library,
                        bool fitShortForm)
{
    if (!target.hasRow())
        return {};
    TZWriteBack result = ComposeTZWriteBack(grid, kind, target.nameCell());
    if (!result.write)
        return result;
    target.writeNameAndText(result.name, result.tzText);
    if (kind == TZPutKind::WithCharacteristics || fitShortForm)
        target.fitNameColumn();
    if (library.connection)
        SaveTZToLib(grid, *library.connection, library.tables);
    return result;
}

// ---- learning descriptions -----------------------------------------------------------------

TZLearnResult LearnTZValue(db::Connection& library, const BillTables& tables, const QString& characteristic,
                           const QString& description)
{
    const QString name = trimTrailingBlanks(characteristic);
    const QString value = trimTrailingBlanks(description);
    if (name.isEmpty() || value.isEmpty())
        return TZLearnResult::Nothing;
    try {
        db::Transaction transaction(library);
        db::Recordset found = library.query(
            QStringLiteral("SELECT ID FROM ") + tables.billWrite + QStringLiteral(" WHERE BeWrite = ? ORDER BY ID"),
            {name});
        if (found.eof())
            return TZLearnResult::Nothing;
        const long long id = found.integer(0);
        found.close();
        db::Recordset values = library.query(
            QStringLiteral("SELECT Name FROM ") + tables.billWriteValue + QStringLiteral(" WHERE BeID = ?"), {id});
        for (; !values.eof(); values.moveNext()) {
            // exact comparison: a value differing only in letter case is a new value
            if (values.text(0) == value)
                return TZLearnResult::AlreadyThere;
        }
        values.close();
        library.execute(
            QStringLiteral("INSERT INTO ") + tables.billWriteValue + QStringLiteral(" (BeID, Name) VALUES (?, ?)"),
            {id, value});
        transaction.commit();
        return TZLearnResult::Added;
    } catch (const std::exception&) {
        ui::Warning(kTZSaveFailedMessage);
        return TZLearnResult::Failed;
    }
}

TZLearnResult SaveTZToLib(const grid::GridModel& grid, db::Connection& library, const BillTables& tables)
{
    const int row = currentDataRow(grid);
    if (row < 0)
        return TZLearnResult::Nothing;
    return LearnTZValue(library, tables, grid.text(row, tzcol::kCharacteristic), grid.text(row, tzcol::kDescription));
}

// ---- row commands and the clipboard --------------------------------------------------------

void InertOneRow(grid::GridModel& grid)
{
    const int row = currentDataRow(grid);
    grid.insertRows(row < 0 ? 1 : row);
    RenumberTZGrid(grid);
}

void AddOneRow(grid::GridModel& grid)
{
    const int row = currentDataRow(grid);
    grid.insertRows(row < 0 ? grid.rows() : row + 1);
    RenumberTZGrid(grid);
}

bool DelOneRow(grid::GridModel& grid)
{
    const int row = currentDataRow(grid);
    if (row < 0)
        return false;
    grid.removeRows(row);
    RenumberTZGrid(grid);
    return true;
}

QList<QStringList>& TZClipboard()
{
    static QList<QStringList> clipboard;
    return clipboard;
}

void CopyTZ(const grid::GridModel& grid)
{
    if (grid.rows() <= 1)
        return;
    QList<QStringList> rows;
    for (int row = 1; row < grid.rows(); ++row) {
        QStringList cells;
        for (int col = tzcol::kMark; col < tzcol::kCount; ++col)
            cells.append(grid.text(row, col));
        rows.append(cells);
    }
    TZClipboard() = rows;
}

bool PasteTZ(grid::GridModel& grid)
{
    const QList<QStringList>& clipboard = TZClipboard();
    if (clipboard.isEmpty()) {
        ui::Warning(kTZNothingCopiedMessage);
        return false;
    }
    grid::GridModel::BatchUpdate batch(grid);
    ClearTZGrid(grid);
    for (const QStringList& cells : clipboard) {
        const int row = appendRow(grid);
        for (int k = 0; k < cells.size() && tzcol::kMark + k < tzcol::kCount; ++k)
            grid.setText(row, tzcol::kMark + k, cells[k]);
    }
    return true;
}

TZRowTool RunTZRowTool(grid::GridModel& grid, const QString& key)
{
    if (key == QLatin1String("AddOneRow")) {
        AddOneRow(grid);
        return {true, false};
    }
    if (key == QLatin1String("InertOneRow")) {
        InertOneRow(grid);
        return {true, false};
    }
    if (key == QLatin1String("DelOneRow"))
        return {true, DelOneRow(grid)};
    if (key == QLatin1String("CopyTZ")) {
        CopyTZ(grid);
        return {true, false};
    }
    if (key == QLatin1String("PasteTZ"))
        return {true, PasteTZ(grid)};
    return {};
}

// ---- the value editor ----------------------------------------------------------------------

TZValues ReadTZValues(db::Connection& library, const BillTables& tables, const QString& characteristic)
{
    TZValues result;
    db::Recordset rs = library.query(QStringLiteral("SELECT w.ID, v.Name FROM ") + tables.billWrite +
                                         QStringLiteral(" AS w LEFT JOIN ") + tables.billWriteValue +
                                         QStringLiteral(" AS v ON w.ID = v.BeID WHERE w.BeWrite = ? "
                                                        "ORDER BY w.ID, v.ID"),
                                     {characteristic});
    for (; !rs.eof(); rs.moveNext()) {
        result.id = static_cast<long>(rs.integer(0));
        const QString value = rs.text(1);
        if (!value.isEmpty())
            result.values.append(value);
    }
    return result;
}

void ReplaceTZValues(db::Connection& library, const BillTables& tables, long id, const QStringList& values)
{
    if (id == 0)
        return;
    db::Transaction transaction(library);
    library.execute(QStringLiteral("DELETE FROM ") + tables.billWriteValue + QStringLiteral(" WHERE BeID = ?"),
                    {qlonglong(id)});
    const QString insert =
        QStringLiteral("INSERT INTO ") + tables.billWriteValue + QStringLiteral(" (BeID, Name) VALUES (?, ?)");
    for (const QString& value : values) {
        if (!value.isEmpty())
            library.execute(insert, {qlonglong(id), value});
    }
    transaction.commit();
}

}  // namespace billlib
