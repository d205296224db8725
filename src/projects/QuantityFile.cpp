/*
 * Carries the head of a quantity file into the editor's information grid. ReadHead copies row 0
 * into a Head, so a workbook's sheet has to go through DropCaptionRowAndColumn first. A DEIndex
 * record found by one of the two lookups then goes with that Head into FillInfoFromHead, which
 * writes the cells and refreshes dependent rows. PricingModeOfPath gives the mode number that
 * InProInfoText combines with the measure flag.
 */
#include "projects/QuantityFile.h"

#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/NewInfoGrid.h"

namespace QuantityFile {
namespace {

double numberOf(const QString& text) { return modFuction::LeadingNumber(text); }

// The column name is put into the SQL text because a placeholder can stand for a value but not for
// a column. Both callers pass a fixed literal, and the searched number is bound. When several
// records match, the first one returned is taken.
std::optional<NormSystemRecord> findOne(db::Connection& conn, const QString& field, long value)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM DEIndex WHERE %1=?").arg(field), {qlonglong(value)});
    if (rs.eof())
        return std::nullopt;
    return NormSystemRecord{rs.text(QStringLiteral("PrintName")), rs.text(QStringLiteral("Pid")),
                            rs.text(QStringLiteral("Name")),      rs.text(QStringLiteral("Code")),
                            rs.text(QStringLiteral("XH")),        rs.text(QStringLiteral("DBName"))};
}

void setValue(grid::GridModel& g, int row, const QString& value)
{
    g.setText(row, InfoColumns::Value, value);
}

void setValue(grid::GridModel& g, int row, const QString& value, const QString& code)
{
    g.setText(row, InfoColumns::Value, value);
    g.setText(row, InfoColumns::Code, code);
}

}  // namespace

Head ReadHead(const grid::GridModel& file)
{
    Head h;
    h.unitDisplay = file.text(0, 0);
    h.unitName = file.text(0, 1);
    h.normSystem = file.text(0, 2);
    h.projectName = file.text(0, 5);
    h.measureFlag = file.text(0, 6);
    h.singleWorksName = file.text(0, 7);
    h.buildingArea = file.text(0, 8);
    h.specialtyFlag = file.text(0, file.cols() - 1);
    return h;
}

qint32 PricingModeOfPath(const QString& path)
{
    return path.right(2).toUpper() == QLatin1String("YS") ? 1 : 2;
}

bool IsWorkbookPath(const QString& path)
{
    return path.contains(QLatin1String("TC"), Qt::CaseSensitive);
}

bool IsWorkbookFile(const QString& path)
{
    return IsWorkbookPath(path) && !grid::GridFile::isGridFile(path);
}

void DropCaptionRowAndColumn(grid::GridModel& sheet)
{
    grid::GridModel::BatchUpdate batch(sheet);
    // The copy works in place because cell (r, c) is read before the step for (r + 1, c + 1)
    // overwrites it: (1,1) goes to (0,0), and only later does (2,2) go to (1,1). Running the loops
    // backwards would spread the last cell.
    for (int r = 1; r < sheet.rows(); ++r)
        for (int c = 1; c < sheet.cols(); ++c)
            sheet.setText(r - 1, c - 1, sheet.text(r, c));
    // An empty sheet stays at 0 rows and 0 columns instead of being asked for -1.
    sheet.setRows(std::max(0, sheet.rows() - 1));
    sheet.setCols(std::max(0, sheet.cols() - 1));
}

std::optional<NormSystemRecord> FindBySLDEID(db::Connection& mainConn, long sldeid)
{
    return findOne(mainConn, QStringLiteral("SLDEID"), sldeid);
}

std::optional<NormSystemRecord> FindBySystemCode(db::Connection& mainConn, long systemCode)
{
    return findOne(mainConn, QStringLiteral("SystemCode"), systemCode);
}

void FillInfoFromHead(grid::GridModel& info, const Head& head, const NormSystemRecord& system,
                      const InfoGridSources& sources)
{
    setValue(info, InfoRows::ProjectName, head.projectName);
    setValue(info, InfoRows::SingleWorksName, head.singleWorksName);
    setValue(info, InfoRows::BuildingArea, head.buildingArea);
    setValue(info, InfoRows::UnitWorkTitle, head.unitName);
    setValue(info, InfoRows::UnitNameAgain, info.text(InfoRows::UnitWorkTitle, InfoColumns::Value));
    if (head.unitDisplay == QLatin1String("1"))
        setValue(info, InfoRows::UnitDisplay, QStringLiteral("定额单位"), QStringLiteral("2"));
    else
        setValue(info, InfoRows::UnitDisplay, QStringLiteral("基本单位"), QStringLiteral("1"));
    // A flag such as "2" ends here: the specialty row is written and refreshed, and the given norm
    // system record is not used.
    if (numberOf(head.specialtyFlag) > 1) {
        setValue(info, InfoRows::Specialty, QStringLiteral("装饰"), QStringLiteral("2"));
        modMDI::RefreshNewInfoRow(info, InfoRows::Specialty, sources);
        return;
    }
    // All cells of both rows are filled before the refresh, which works from the grid.
    setValue(info, InfoRows::Specialty, system.printName, system.pid);
    setValue(info, InfoRows::NormSystem, system.name, system.code);
    info.setText(InfoRows::NormSystem, InfoColumns::NormSystemNumber, system.xh);
    info.setText(InfoRows::NormSystem, InfoColumns::NormSystemDb, system.dbName);
    modMDI::RefreshNewInfoRow(info, InfoRows::NormSystem, sources);
}

QString InProInfoText(qint32 pricingMode, const Head& head, const QString& path)
{
    const bool withMeasures = pricingMode == 2 && numberOf(head.measureFlag) == 1;
    return (withMeasures ? QStringLiteral("1#") : QStringLiteral("0#")) + path;
}

}  // namespace QuantityFile
