// Filling the fee tab: the system fee sheets of the unit work, their rates, the fee-class list,
// and the unit-price fee templates of a unit work.
#include "editor/fees/FeeTab.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeSheetMessage.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace fees {

namespace {

constexpr long kLoadError = 5;
const QString kFallbackArea = QStringLiteral("Z6");

double value(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

long whole(double v)
{
    const double r = std::nearbyint(v);
    if (!(std::fabs(r) < double(std::numeric_limits<long>::max())))
        return 0;
    return static_cast<long>(r);
}

// One record of a system fee table (fy_1 to fy_5, FY_FY, FY_BFY).
struct SystemFeeRecord {
    QString code;
    QString name;
    double costRate = 0;
    QString description;
    QString base;
    bool baseNull = false;
    long flCode = 0;
    QString colName;
};

std::vector<SystemFeeRecord> readSystemSheet(db::Connection& conn, const QString& table, const QString& area)
{
    std::vector<SystemFeeRecord> out;
    db::Recordset rs = conn.query(QStringLiteral("select * from ") + table + QStringLiteral(" where AreaCode=? order by code"),
                                  {area});
    for (; !rs.eof(); rs.moveNext()) {
        SystemFeeRecord r;
        r.code = rs.text(QStringLiteral("Code"));
        r.name = rs.text(QStringLiteral("Name"));
        r.costRate = rs.number(QStringLiteral("CostRate"));
        r.description = rs.text(QStringLiteral("Description"));
        r.baseNull = rs.isNull(QStringLiteral("Base"));
        r.base = rs.text(QStringLiteral("Base"));
        r.flCode = static_cast<long>(rs.integer(QStringLiteral("FLCode")));
        r.colName = rs.text(QStringLiteral("ColName"));
        out.push_back(std::move(r));
    }
    return out;
}

// The sheet of the region, else that of "Z6".
std::vector<SystemFeeRecord> readRegionSheet(db::Connection& conn, const QString& table, const QString& region)
{
    std::vector<SystemFeeRecord> records = readSystemSheet(conn, table, region);
    if (records.empty())
        records = readSystemSheet(conn, table, kFallbackArea);
    return records;
}

// Fills the fee grid with one row per record and returns the engine's rows (rates still to set).
std::vector<FeeSheetRow> fillSystemRows(grid::GridModel& g, const std::vector<SystemFeeRecord>& records)
{
    using namespace FeeGridColumns;
    g.setRows(1);
    g.setRows(1 + int(records.size()));
    std::vector<FeeSheetRow> rows;
    rows.reserve(records.size());
    int i = 0;
    for (const SystemFeeRecord& r : records) {
        ++i;
        g.setText(i, Number, r.code);
        g.setText(i, Name, r.name);
        QString rate;
        if (r.costRate != 0)
            rate = IsBlankFeeBase(r.base) ? PlainNumber(r.costRate) : PlainNumber(r.costRate) + QLatin1Char('%');
        g.setText(i, Rate, rate);
        g.setText(i, BaseText, r.description);
        g.setText(i, Formula, r.base);
        g.setText(i, Kind, r.costRate != 0 && r.flCode == 0 ? QStringLiteral("30") : QString::number(r.flCode));
        g.setText(i, ColName, r.colName);

        FeeSheetRow row;
        const long seq = whole(value(r.code));
        row.Seq = std::abs(seq) <= std::numeric_limits<qint16>::max() ? static_cast<qint16>(seq) : 0;
        row.Name = r.name;
        row.Text = r.description;
        row.Formula = r.baseNull ? QStringLiteral(" ") : r.base;
        row.Kind = std::abs(r.flCode) <= std::numeric_limits<qint16>::max() ? static_cast<qint16>(r.flCode) : 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

void writeAmounts(grid::GridModel& g, const FeeAmounts& amounts, int count)
{
    for (int k = 1; k <= count && k <= kMaxFeeSheetRows; ++k) {
        const double amount = amounts[k];
        g.setText(k, FeeGridColumns::Amount,
                  amount == 0 ? QString() : modFuction::FormatNumber(amount, modFuction::AmountFormat));
    }
}

// The municipal works' rate of the rows of kind 3, by works kind.
std::pair<QString, double> municipalRate(long worksKind)
{
    if (worksKind <= 4)
        return {QStringLiteral("1.8%"), 0.018};
    if (worksKind <= 7)
        return {QStringLiteral("0.91%"), 0.0091};
    return {QStringLiteral("1.6%"), 0.016};
}

constexpr long kMunicipal = 4;
constexpr int kMunicipalRateKind = 3;

}  // namespace

QString PlainNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    QString text = QString::number(v, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString NormFeeTable(long system, long feeClass)
{
    return (system == 1 && feeClass == 2) || system == 3 ? QStringLiteral("fy_bfy") : QStringLiteral("fy_fy");
}

long FeeRateClass(const QString& kindFlags, long location, long grade, long projectClass, long worksValue)
{
    const qsizetype length = kindFlags.size();
    double sum = 0;
    double power = 1;
    for (qsizetype k = 0; k < length; ++k, power *= 10) {
        const qsizetype position = length - k;  // from the left, from 1
        if (kindFlags.at(length - 1 - k) != QLatin1Char('1'))
            continue;
        long v = 0;
        switch (position) {
        case 1: v = location; break;
        case 2: v = grade; break;
        case 3: v = projectClass; break;
        case 4: v = worksValue; break;
        default: break;
        }
        sum += power * double(v);
    }
    return whole(sum);
}

bool IsFeeGrid(const grid::GridModel& grid)
{
    const int n = grid.rows() - 1;
    if (grid.cols() <= FeeGridColumns::Kind || n < 1 || n > kMaxFeeSheetRows)
        return false;
    for (int row = 1; row <= n; ++row) {
        bool ok = false;
        const double number = grid.text(row, FeeGridColumns::Number).trimmed().toDouble(&ok);
        if (!ok || number != std::trunc(number) || std::fabs(number) > std::numeric_limits<qint16>::max())
            return false;
    }
    return true;
}

FeeTab::FeeTab(UnitWorkPages& pages, std::function<FeeUnitWork()> unitWork)
    : m_pages(pages), m_unitWork(std::move(unitWork)), m_temp(std::make_unique<grid::GridModel>())
{
}

FeeTab::~FeeTab() = default;

grid::GridModel& FeeTab::feeGrid()
{
    return m_pages.vsfEdit(EditorGrid::Fees);
}

grid::GridModel& FeeTab::totalGrid()
{
    return m_pages.vsfTotal();
}

grid::GridModel& FeeTab::vsfTemp()
{
    return *m_temp;
}

FeeUnitWork FeeTab::unitWork() const
{
    return m_unitWork ? m_unitWork() : FeeUnitWork{};
}

void FeeTab::FillFYtoVsf(int SendKind)
{
    const FeeUnitWork work = unitWork();
    m_rateTables.clear();
    if (SendKind != 0 && SendKind != 1) {
        finishList();
        return;
    }
    if (!work.isNormMode()) {
        if (SendKind == 0) {
            if (!loadBillSheet(work))
                return;  // no system sheet: the grid and the list stay as they were
        } else {
            RefreshFY();
        }
        m_classes.clear();
        m_classListVisible = false;
        finishList();
        return;
    }

    const QString totalPage = work.workFolder + QLatin1Char('/') + UnitWorkFiles::TotalFY;
    if (!QFileInfo(totalPage).isFile() && hooks.TotalDEFY)
        hooks.TotalDEFY();
    m_classes.clear();
    m_classListVisible = false;
    if (!QFileInfo(totalPage).isFile()) {
        // No fee-class totals yet: no class to list.
        finishList();
        return;
    }
    grid::GridModel& total = totalGrid();
    const grid::FileResult loaded = grid::GridFile::load(totalPage, total);
    if (!loaded)
        throw AppError(kLoadError, QStringLiteral("FillFYtoVsf"), loaded.error);

    for (int f = 0; f < total.rows() && f < TotalFYCols::MaxRows; ++f) {
        if (value(total.text(f, TotalFYCols::Amount)) == 0 && value(total.text(f, TotalFYCols::MeasureAmount)) == 0)
            continue;
        m_classListVisible = true;
        m_classes.push_back({total.text(f, TotalFYCols::ClassName) + QStringLiteral("费用"), f});
        m_pages.mlDEValue = whole(value(total.text(f, TotalFYCols::System)));
        m_pages.mlQFCode = whole(value(total.text(f, TotalFYCols::FeeClass)));
        m_pages.mlFYIndex = f;

        const QString page = work.workFolder + QLatin1Char('/') + UnitWorkFiles::FYn(f);
        if (SendKind == 1 && QFileInfo(page).isFile()) {
            const grid::FileResult sheet = grid::GridFile::load(page, feeGrid());
            if (!sheet)
                throw AppError(kLoadError, QStringLiteral("FillFYtoVsf"), sheet.error);
            RefreshFY(m_pages.mlDEValue, m_pages.mlQFCode, f);
            continue;
        }
        // Loading, and refreshing a class that has no page yet: its own system sheet, so that no
        // class's page is ever written from another class's sheet.
        if (loadNormClass(work, f) == ClassLoad::NoSheet) {
            feeGrid().setRows(1);
            return;
        }
    }
    finishList();
}

bool FeeTab::loadBillSheet(const FeeUnitWork& work)
{
    const QString table = QStringLiteral("fy_") + QString::number(work.specialty);
    const std::vector<SystemFeeRecord> records = readRegionSheet(editor::mainConnection(), table, work.regionCode);
    if (records.empty())
        return false;
    TotalFYHZ(0, 0, 0);
    grid::GridModel& g = feeGrid();
    std::vector<FeeSheetRow> rows = fillSystemRows(g, records);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SystemFeeRecord& r = records[i];
        if (r.costRate != 0)
            rows[i].Rate = r.costRate / 100;
        else
            rows[i].Rate = value(g.text(int(i) + 1, FeeGridColumns::Kind)) > 0 ? 0.0 : 1.0;
        if (work.specialty == kMunicipal && rows[i].Kind == kMunicipalRateKind) {
            const auto [text, rate] = municipalRate(work.worksKind);
            g.setText(int(i) + 1, FeeGridColumns::Rate, text);
            rows[i].Rate = rate;
        }
    }
    bool ok = true;
    m_amounts = modFuction::CalcFeeSheet(m_bases, rows, int(rows.size()), ok);
    writeAmounts(g, m_amounts, int(rows.size()));
    return true;
}

FeeTab::ClassLoad FeeTab::loadNormClass(const FeeUnitWork& work, long row)
{
    const long system = m_pages.mlDEValue;
    const long feeClass = m_pages.mlQFCode;
    db::Connection* conn = editor::openNormSystem(editor::normSystemPosition(system));
    if (!conn)
        throw AppError(kLoadError, QStringLiteral("FillFYtoVsf"), QStringLiteral("定额库未能打开。"));
    const std::vector<SystemFeeRecord> records = readRegionSheet(*conn, NormFeeTable(system, feeClass), work.regionCode);
    if (records.empty())
        return ClassLoad::NoSheet;
    TotalFYHZ(system, feeClass, row);
    grid::GridModel& g = feeGrid();
    std::vector<FeeSheetRow> rows = fillSystemRows(g, records);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].Rate = records[i].costRate != 0 ? records[i].costRate / 100 : 1.0;
    // The closing run reports a sheet the engine rejects; this first evaluation stays quiet.
    m_amounts = CalcFeeSheet(m_bases, rows, int(rows.size())).amounts;
    writeAmounts(g, m_amounts, int(rows.size()));
    const long worksValue = row >= 1 && feeClass >= 1 ? feeClass : work.worksKind;
    ChangFYHZFL(g, system, 0, worksValue, work.projectClass, work.enterpriseGrade, work.location);
    return ClassLoad::Loaded;
}

void FeeTab::finishList()
{
    if (m_classes.size() < 2)
        m_classListVisible = false;
    if (hooks.classListChanged)
        hooks.classListChanged();
}

const FeeTab::RateTables& FeeTab::rateTables(long systemCode, db::Connection& conn)
{
    const auto found = m_rateTables.find(systemCode);
    if (found != m_rateTables.end())
        return found->second;
    RateTables tables;
    db::Recordset rates = conn.query(QStringLiteral("SELECT * FROM FY_FL"));
    for (; !rates.eof(); rates.moveNext())
        tables.rates[{static_cast<long>(rates.integer(QStringLiteral("Code"))), static_cast<long>(rates.integer(QStringLiteral("Class")))}] =
            rates.number(QStringLiteral("Rate"));
    db::Recordset kinds = conn.query(QStringLiteral("SELECT * FROM FY_N "));
    for (; !kinds.eof(); kinds.moveNext()) {
        if (kinds.isNull(QStringLiteral("Kind")))
            throw AppError(kLoadError, QStringLiteral("ChangFYHZFL"), QStringLiteral("费率类别为空。"));
        // The first record of a code is the one a lookup finds.
        tables.kinds.emplace(static_cast<long>(kinds.integer(QStringLiteral("Code"))),
                             modFuction::TrimTrailing(kinds.text(QStringLiteral("Kind"))));
    }
    return m_rateTables.emplace(systemCode, std::move(tables)).first->second;
}

void FeeTab::ChangFYHZFL(grid::GridModel& SendVsf, long SendSystemXH, long SendZYKind, long SendDWkind,
                         long SendGCkind, long SendQYKind, long SendGCWZ)
{
    (void)SendZYKind;  // callers pass 0; it has never been read
    try {
        db::Connection* conn = editor::openNormSystem(editor::normSystemPosition(SendSystemXH));
        if (!conn)
            throw AppError(kLoadError, QStringLiteral("ChangFYHZFL"), QStringLiteral("定额库未能打开。"));
        const RateTables& tables = rateTables(SendSystemXH, *conn);
        SendVsf.setColData(0, QVariant::fromValue<qlonglong>(SendGCkind));
        for (int i = 1; i < SendVsf.rows(); ++i) {
            const long kind = whole(value(SendVsf.text(i, FeeGridColumns::Kind)));
            if (kind <= 0)
                continue;
            const auto flags = tables.kinds.find(kind);
            const long rateClass = flags == tables.kinds.end()
                                       ? 0
                                       : FeeRateClass(flags->second, SendGCWZ, SendQYKind, SendGCkind, SendDWkind);
            const auto rate = tables.rates.find({kind, rateClass});
            if (rate != tables.rates.end())
                SendVsf.setText(i, FeeGridColumns::Rate, PlainNumber(rate->second) + QLatin1Char('%'));
        }
    } catch (const std::exception&) {
        ui::Warning(kFeeRateFailedText, ui::kShortTitle);
        return;
    }
    RefreshFY();
}

void FeeTab::CopyFYFile()
{
    const FeeUnitWork work = unitWork();
    const QString base = work.baseCode.trimmed();
    const bool olderGeneration = base.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0
                                 || base.compare(QLatin1String("Z1"), Qt::CaseInsensitive) == 0;
    for (int i = 1; i <= 5; ++i) {
        const QString path = BillFeeTemplatePath(work.workFolder, BillFeeTemplateNameOf(i));
        if (QFileInfo::exists(path))
            continue;  // a template once made is the user's
        const QString family = QString(QChar(u'A' + (i - 1))) + (olderGeneration ? QString() : QStringLiteral("1"));
        grid::GridModel& t = vsfTemp();
        t.clear();
        t.setRows(1);
        t.setCols(BillFeeColumns::Kind + 1);
        FillBillfyTemplate(editor::mainConnection(), family, t);
        if (i == work.specialty)
            ChangeFL(t, work.specialty, work.worksKind, work.projectClass);
        const grid::FileResult saved = grid::GridFile::save(t, path, grid::FileContent::CellTexts);
        if (!saved)
            throw AppError(kLoadError, QStringLiteral("CopyFYFile"), saved.error);
    }
}

void FeeTab::ChangeFL(grid::GridModel& SendVsf, long SendDWkind, long SendZYKind, long SendGCkind)
{
    ApplyFeeClassRates(editor::mainConnection(), SendVsf, SendDWkind, SendZYKind, SendGCkind);
}

void FeeTab::ChooseFeeClass(long row)
{
    switch (m_pages.ChooseFeeSheet(row)) {
    case FeeSheetChoice::RefreshFY:
        RefreshFY();
        break;
    case FeeSheetChoice::FillFromTemplate:
        FillFYtoVsf(0);
        // The load leaves the last class in the grid; the class chosen is the one to show.
        if (m_pages.ChooseFeeSheet(row) == FeeSheetChoice::RefreshFY)
            RefreshFY();
        break;
    default:
        break;
    }
}

}  // namespace fees
