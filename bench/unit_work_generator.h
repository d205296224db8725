#pragma once
// A large unit work made up for the benchmarks: the layout tables of a main database, sheets of
// bill items with norm rows under them (every column filled as the entry and pricing code fill
// it), and plain grids. For the resource analysis also a norm-system database whose norms the
// norm rows name, with the conversion files of the converted rows.
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QDir>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace benchgen {

// The large unit work the benchmarks share: 5,000 bill items with six norm rows each.
inline constexpr int kBillItems = 5000;
inline constexpr int kNormsPerBill = 6;  // 30,000 norm rows

inline void createLayouts(db::Connection& conn, const QString& path)
{
    conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE TableHead (\"key\" TEXT, code INTEGER, FieldName TEXT, FieldLenth1 INTEGER, Align INTEGER);"
        "CREATE TABLE DWinfo (code INTEGER, ID INTEGER, Class INTEGER, Name TEXT, Kind INTEGER,"
        " Visible1 INTEGER, Visible2 INTEGER);"));
    db::Transaction t(conn);
    const auto layout = [&](const char* key, int columns) {
        for (int code = 1; code <= columns; ++code)
            conn.execute(QStringLiteral("INSERT INTO TableHead VALUES (?,?,?,?,?)"),
                         {QString::fromLatin1(key), code, QStringLiteral("列%1").arg(code), 900, 1});
    };
    layout("E0", 4);
    layout("E1", 8);
    layout("YS", SheetColumns::Count);
    layout("QT", 8);
    layout("CJ", 30);
    layout("FY", 9);
    for (int code = 1; code <= 40; ++code)
        conn.execute(QStringLiteral("INSERT INTO DWinfo VALUES (?,?,?,?,?,-1,-1)"),
                     {code, code, code == 1 || code == 24 ? 0 : 1, QStringLiteral("信息项%1").arg(code), 0});
    t.commit();
}

inline void fillRow(grid::GridModel& sheet, int row, bool bill, int n)
{
    namespace C = SheetColumns;
    const QString money = QString::number(1234.56 + n, 'f', 2);
    for (int col = 0; col < C::Count; ++col)
        sheet.setText(row, col, money);
    sheet.setText(row, C::Sequence, bill ? QString::number(n) : QString());
    sheet.setText(row, C::Check, QStringLiteral("0"));
    sheet.setText(row, C::RowSystem, QStringLiteral("1"));
    sheet.setText(row, C::Code, bill ? QStringLiteral("010101%1").arg(n % 1000000, 6, 10, QLatin1Char('0'))
                                     : QStringLiteral("1-%1-%2").arg(n % 20 + 1).arg(n % 300 + 1));
    sheet.setText(row, C::Name, bill ? QStringLiteral("挖一般土方 三类土 深度2m以内 第%1项").arg(n)
                                     : QStringLiteral("人工挖土方 普通土 深度2m以内"));
    sheet.setText(row, C::Unit, bill ? QStringLiteral("m3") : QStringLiteral("10m3"));
    sheet.setText(row, C::FeeType, bill ? QStringLiteral("AFY") : QString());
    sheet.setText(row, C::RowKind, rowKindText(bill ? SheetRowKind::BillItem : SheetRowKind::Norm));
    sheet.setText(row, C::Features, bill ? QStringLiteral("土壤类别:三类土$挖土深度:2m以内$弃土运距:1km$") : QString());
    const int level = bill ? SheetLevel::Bill : SheetLevel::Norm;
    sheet.setText(row, C::Level, QString::number(level));
    sheet.setText(row, C::Mark, QStringLiteral("0"));
    sheet.setText(row, C::RecordId, QString::number(1000 + n));
    sheet.setRowData(row, 1000 + n);
    sheet.setNode(row, true);
    sheet.setOutlineLevel(row, level);
    if (bill) {
        sheet.setBold(grid::CellRange(row, 0, row, C::Count - 1), true);
        sheet.setBackColor(grid::CellRange(row, 1, row, C::Count - 1), QColor(231, 235, 239));
    }
}

// Bill items with their norm rows. shapeNorm, when given, then makes norm row number n (from 0)
// what the caller needs.
inline void fillSheet(grid::GridModel& sheet, int bills, int normsPerBill,
                      const std::function<void(grid::GridModel&, int row, int n)>& shapeNorm = {})
{
    grid::GridModel::BatchUpdate batch(sheet);
    sheet.setRows(1 + bills * (1 + normsPerBill));
    int row = 1;
    for (int b = 0; b < bills; ++b) {
        fillRow(sheet, row++, true, b + 1);
        for (int k = 0; k < normsPerBill; ++k) {
            const int n = b * normsPerBill + k;
            fillRow(sheet, row, false, n);
            if (shapeNorm)
                shapeNorm(sheet, row, n);
            ++row;
        }
    }
}

// ---- small hand-made rows ----------------------------------------------------------------------

// An outline node at `level` with the given cells.
inline void sheetRow(grid::GridModel& g, int r, int level, std::initializer_list<std::pair<int, const char*>> cells)
{
    namespace C = SheetColumns;
    g.setNode(r, true);
    g.setOutlineLevel(r, level);
    g.setText(r, C::Level, QString::number(level));
    for (const auto& [col, text] : cells)
        g.setText(r, col, QString::fromLatin1(text));
}

// A priced norm row 1-1-1 of quantity 12.5.
inline void pricedNormRow(grid::GridModel& g, int r)
{
    namespace C = SheetColumns;
    sheetRow(g, r, 1,
             {{C::Code, "1-1-1"}, {C::RowKind, "1"}, {C::Quantity, "12.5"}, {C::UnitPrice, "86.41"},
              {C::LabourPrice, "42.3"}, {C::MaterialPrice, "40.11"}, {C::MachinePrice, "4"}, {C::BaseUnitPrice, "80.2"},
              {C::BaseLabourPrice, "39"}, {C::BaseMaterialPrice, "38.2"}, {C::BaseMachinePrice, "3"}});
}

// ---- a sheet priced as entry leaves it, for the recalculation --------------------------------

// The percentage norm the priced sheet's percentage rows name (its "RR" and "JJ" lines).
inline constexpr long kPercentNormId = 9001;

// Bill items of five classes with normsPerBill rows each, as entry leaves them before pricing:
// norms with their quantities and unit prices, a main material under every fourth norm, an
// explanation row (labour coefficient) closing every seventh item and a percentage row every
// eleventh, part titles every 50 items, and a subtotal and total at the end. longItem, when not
// negative, gives that item 200 rows instead.
inline void fillPricedSheet(grid::GridModel& sheet, int bills, int normsPerBill, int longItem = -1)
{
    namespace C = SheetColumns;
    static const char* const kBillCodes[] = {"010101%1", "011201%1", "030401%1", "040101%1", "050201%1"};
    grid::GridModel::BatchUpdate batch(sheet);
    sheet.setCols(C::Count);
    sheet.setRows(1);
    sheet.setFixedRows(1);
    int row = 1;
    const auto add = [&](int level) {
        if (row >= sheet.rows())
            sheet.setRows(row + 4096 > sheet.rows() * 2 ? row + 4096 : sheet.rows() * 2);
        sheet.setNode(row, true);
        sheet.setOutlineLevel(row, level);
        sheet.setText(row, C::Level, QString::number(level));
        return row++;
    };
    const auto money = [](double v) { return QString::number(v, 'f', 2); };
    int n = 0;
    for (int b = 0; b < bills; ++b) {
        if (b % 50 == 0) {
            const int t = add(SheetLevel::Bill);
            sheet.setText(t, C::Name, QStringLiteral("第%1部分").arg(b / 50 + 1));
            sheet.setText(t, C::RowKind, rowKindText(SheetRowKind::Title));
            sheet.setText(t, C::RecordId, QStringLiteral("-1"));
        }
        const int bill = add(SheetLevel::Bill);
        sheet.setText(bill, C::Sequence, QString::number(b + 1));
        sheet.setText(bill, C::Code, QString::fromLatin1(kBillCodes[b % 5]).arg(b % 1000 + 1, 6, 10, QLatin1Char('0')));
        sheet.setText(bill, C::Name, QStringLiteral("清单项目%1").arg(b + 1));
        sheet.setText(bill, C::Unit, QStringLiteral("m3"));
        sheet.setText(bill, C::Quantity, QString::number(10 + b % 90 * 1.5));
        sheet.setText(bill, C::RowKind, rowKindText(SheetRowKind::BillItem));
        sheet.setText(bill, C::RecordId, QString::number(1000 + b));
        if (b % 97 == 13)
            sheet.setText(bill, C::ProvisionalPrice, QStringLiteral("1200.00"));
        const int count = b == longItem ? 200 : normsPerBill;
        for (int k = 0; k < count; ++k, ++n) {
            const int r = add(SheetLevel::Norm);
            const double labour = 20 + n % 53 * 1.37, material = 35 + n % 71 * 2.11, machine = n % 5 * 3.3;
            sheet.setText(r, C::RowSystem, QStringLiteral("1"));
            sheet.setText(r, C::Code, QStringLiteral("1-%1-%2").arg(n % 20 + 1).arg(n % 300 + 1));
            sheet.setText(r, C::Name, QStringLiteral("人工挖土方 普通土 深度2m以内"));
            sheet.setText(r, C::Unit, QStringLiteral("10m3"));
            sheet.setText(r, C::Quantity, QString::number(0.5 + n % 37 * 0.25));
            sheet.setText(r, C::UnitPrice, money(labour + material + machine));
            sheet.setText(r, C::LabourPrice, money(labour));
            sheet.setText(r, C::MaterialPrice, money(material));
            sheet.setText(r, C::MachinePrice, money(machine));
            sheet.setText(r, C::BaseUnitPrice, money((labour + material + machine) * 0.9));
            sheet.setText(r, C::BaseLabourPrice, money(labour * 0.9));
            sheet.setText(r, C::BaseMaterialPrice, money(material * 0.9));
            sheet.setText(r, C::BaseMachinePrice, money(machine * 0.9));
            sheet.setText(r, C::RowKind, rowKindText(SheetRowKind::Norm));
            sheet.setText(r, C::Volume, QString::number(n % 20 + 1));
            sheet.setText(r, C::RecordId, QString::number(1 + n % 3000));
            if (k % 4 == 1) {
                const int m = add(SheetLevel::MainMaterial);
                sheet.setText(m, C::Code, QStringLiteral("主材-%1").arg(n % 300));
                sheet.setText(m, C::Name, QStringLiteral("主材%1").arg(n % 300));
                sheet.setText(m, C::Quantity, QString::number(1.02 * (0.5 + n % 37 * 0.25)));
                sheet.setText(m, C::UnitPrice, QStringLiteral("345.60"));
                sheet.setText(m, C::MaterialPrice, QStringLiteral("345.60"));
                sheet.setText(m, C::BaseUnitPrice, QStringLiteral("345.60"));
                sheet.setText(m, C::BaseMaterialPrice, QStringLiteral("345.60"));
                sheet.setText(m, C::RowKind, rowKindText(SheetRowKind::MainMaterial));
            }
        }
        if (b % 7 == 3) {
            const int e = add(SheetLevel::Norm);
            sheet.setText(e, C::Code, QStringLiteral("说明-12"));
            sheet.setText(e, C::Name, QStringLiteral("人工乘以系数1.1"));
            sheet.setText(e, C::Unit, QStringLiteral("R"));
            sheet.setText(e, C::Quantity, QStringLiteral("1"));
            sheet.setText(e, C::RowKind, rowKindText(SheetRowKind::Explanation));
            sheet.setText(e, C::ExplanationKind, QStringLiteral("ZS1"));
            sheet.setText(e, C::ExplanationCoefficient, QStringLiteral("0.1"));
        }
        if (b % 11 == 5) {
            const int p = add(SheetLevel::Norm);
            sheet.setText(p, C::RowSystem, QStringLiteral("1"));
            sheet.setText(p, C::Code, QStringLiteral("1-20-1"));
            sheet.setText(p, C::Name, QStringLiteral("超高增加费"));
            sheet.setText(p, C::Unit, QStringLiteral("%"));
            sheet.setText(p, C::Quantity, QStringLiteral("1"));
            sheet.setText(p, C::RowKind, rowKindText(SheetRowKind::Norm));
            sheet.setText(p, C::RecordId, QString::number(kPercentNormId));
        }
    }
    for (RowMarker marker : {RowMarker::Subtotal, RowMarker::Total}) {
        const int m = add(SheetLevel::BaseBillMode);
        sheet.setText(m, C::Name, marker == RowMarker::Subtotal ? SubtotalName : TotalName);
        sheet.setText(m, C::RowKind, rowKindText(SheetRowKind::Subtotal));
        sheet.setText(m, C::RecordId, QString::number(static_cast<int>(marker)));
        sheet.setRowData(m, static_cast<int>(marker));
    }
    sheet.setRows(row);
}

// The five unit-price fee templates (.qf) of a bill-mode unit work, with management fee, profit
// and composite-price rows as the shipped ones have them.
inline void writeBillFeeTemplates(const QString& workFolder)
{
    static const char* const kNames[] = {"建筑工程", "装饰工程", "安装工程", "市政工程", "园林工程"};
    static const char* const kFee[] = {"25.6%", "30%", "41.5%", "22%", "20%"};
    static const char* const kProfit[] = {"15%", "12%", "17.3%", "11%", "9%"};
    for (int i = 0; i < 5; ++i) {
        grid::GridModel t;
        t.setCols(10);
        t.setRows(6);
        const char* rows[][3] = {{"A", "", "0"}, {"M", "", "0"}, {"2", kFee[i], "1"}, {"2", kProfit[i], "2"},
                                 {"1+3+4", "", "4"}};
        for (int r = 1; r <= 5; ++r) {
            t.setText(r, 1, QString::number(r));
            t.setText(r, 2, QStringLiteral("费用%1").arg(r));
            t.setText(r, 3, QString::fromLatin1(rows[r - 1][1]));
            t.setText(r, 6, QString::fromLatin1(rows[r - 1][0]));
            t.setText(r, 7, QString::fromLatin1(rows[r - 1][2]));
        }
        if (!grid::GridFile::save(t, QDir(workFolder).filePath(QString::fromUtf8(kNames[i]) + QStringLiteral(".qf")),
                                  grid::FileContent::CellTexts))
            std::abort();
    }
}

inline void fillPlain(grid::GridModel& g, int rows)
{
    g.setRows(rows + 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setText(r, c, QStringLiteral("材料%1-%2").arg(r).arg(c));
}

// ---- a norm-system database for the resource analysis ------------------------------------------

// A small deterministic generator, so that every run makes the same database.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    int below(int n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % std::uint64_t(n));
    }
    int between(int low, int high) { return low + below(high - low + 1); }
    double number(double low, double high) { return low + (high - low) * below(10000) / 10000.0; }

private:
    std::uint64_t m_state;
};

struct NormLine {
    long mateId;
    long sysCode;
    const char* kind;
    double number;
};

// The norms of the generated database: book norms with 8 to 30 consumption lines (labour,
// materials, mixes, machine shifts, now and then a composite or a percentage line), conversion
// variants with coefficient lines, mixes and machine shifts with their components, composites
// with their defining norms.
struct NormDatabase {
    static constexpr long kLabour = 1;        // IDs 1..3
    static constexpr long kFirstMaterial = 4;  // 2,000 materials
    static constexpr int kMaterials = 2000;
    static constexpr long kFirstMix = 2004;    // 200 mixes
    static constexpr int kMixes = 200;
    static constexpr long kFirstMachine = 2204;  // 150 machine shifts
    static constexpr int kMachines = 150;
    static constexpr long kFirstComposite = 2354;  // 20 composites
    static constexpr int kComposites = 20;
    static constexpr long kPercentMaterial = 2374;  // "CC"
    static constexpr long kPercentMachine = 2375;   // "JJ"
    static constexpr int kBookNorms = 3000;          // IDs 1..3000
    static constexpr long kFirstCompositeNorm = 3001;
    static constexpr long kFirstVariant = 3021;      // 500 variants of the first book norms
    static constexpr int kVariants = 500;

    std::vector<std::vector<NormLine>> lines;  // by norm ID (index 0 unused)

    void create(db::Connection& conn, const QString& path)
    {
        conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
        conn.executeScript(QStringLiteral(
            "CREATE TABLE D_CJ (ID INTEGER PRIMARY KEY, SysCode INTEGER, Name TEXT, Kind TEXT);"
            "CREATE TABLE D_DS (DMID INTEGER, MateID INTEGER, MateType INTEGER, Number REAL);"
            "CREATE INDEX D_DS_DMID ON D_DS (DMID);"
            "CREATE TABLE D_CJPB (MixMateID INTEGER, MateID INTEGER, Number REAL);"
            "CREATE INDEX D_CJPB_MixMateID ON D_CJPB (MixMateID);"
            "CREATE TABLE D_CJJX (MixMateID INTEGER, MateID INTEGER, Number REAL);"
            "CREATE INDEX D_CJJX_MixMateID ON D_CJJX (MixMateID);"
            "CREATE TABLE D_FHCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, FHMateID INTEGER, MateID INTEGER,"
            " DMID INTEGER, UnitBase INTEGER);"
            "CREATE TABLE D_SteelB (HMID INTEGER, MateID1 INTEGER, MateID2 INTEGER, Base REAL);"));
        Random rnd(20240607);
        db::Transaction t(conn);
        const auto resource = [&](long id, long sysCode, const char* kind) {
            conn.execute(QStringLiteral("INSERT INTO D_CJ VALUES (?,?,?,?)"),
                         {qlonglong(id), qlonglong(sysCode), QStringLiteral("材机%1").arg(id), QString::fromLatin1(kind)});
        };
        for (long id = kLabour; id < kLabour + 3; ++id)
            resource(id, id, "AA");
        for (int i = 0; i < kMaterials; ++i)
            resource(kFirstMaterial + i, 10000 + i, "AC");
        for (int i = 0; i < kMixes; ++i) {
            const long mix = kFirstMix + i;
            resource(mix, 8000 + i, "BA");
            for (int k = rnd.between(4, 6); k > 0; --k)
                conn.execute(QStringLiteral("INSERT INTO D_CJPB VALUES (?,?,?)"),
                             {qlonglong(mix), qlonglong(material(rnd)), rnd.number(0.01, 500)});
        }
        for (int i = 0; i < kMachines; ++i) {
            const long machine = kFirstMachine + i;
            resource(machine, 990000 + i, "AD");
            conn.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?,?,?)"),
                         {qlonglong(machine), qlonglong(kLabour + 2), 1.0});
            for (int k = rnd.between(4, 5); k > 0; --k)
                conn.execute(QStringLiteral("INSERT INTO D_CJJX VALUES (?,?,?)"),
                             {qlonglong(machine), qlonglong(material(rnd)), rnd.number(0.1, 60)});
        }
        for (int i = 0; i < kComposites; ++i) {
            resource(kFirstComposite + i, 70000 + i, "CA");
            conn.execute(QStringLiteral("INSERT INTO D_FHCJ (FHMateID, MateID, DMID, UnitBase) VALUES (?,0,?,10)"),
                         {qlonglong(kFirstComposite + i), qlonglong(kFirstCompositeNorm + i)});
        }
        resource(kPercentMaterial, 9001, "CC");
        resource(kPercentMachine, 9002, "JJ");

        lines.assign(size_t(kFirstVariant + kVariants), {});
        const auto line = [&](long dmid, long mateId, long sysCode, const char* kind, double number, int mateType = 1) {
            conn.execute(QStringLiteral("INSERT INTO D_DS VALUES (?,?,?,?)"),
                         {qlonglong(dmid), qlonglong(mateId), mateType, number});
            if (mateId > 0 && mateType < 4)
                lines[size_t(dmid)].push_back({mateId, sysCode, kind, number});
        };
        for (long dmid = 1; dmid <= kBookNorms; ++dmid) {
            const int count = rnd.between(8, 30);
            int written = 0;
            for (int k = rnd.between(1, 2); k > 0; --k, ++written)
                line(dmid, kLabour + k - 1, kLabour + k - 1, "AA", rnd.number(0.1, 12));
            for (int k = rnd.between(0, 2); k > 0; --k, ++written) {
                const long mix = kFirstMix + rnd.below(kMixes);
                line(dmid, mix, 8000 + (mix - kFirstMix), "BA", rnd.number(0.1, 10.2), 3);
            }
            for (int k = rnd.between(1, 3); k > 0; --k, ++written) {
                const long machine = kFirstMachine + rnd.below(kMachines);
                line(dmid, machine, 990000 + (machine - kFirstMachine), "AD", rnd.number(0.01, 2));
            }
            if (dmid % 15 == 0 && written < count) {
                const long composite = kFirstComposite + rnd.below(kComposites);
                line(dmid, composite, 70000 + (composite - kFirstComposite), "CA", rnd.number(1, 20));
                ++written;
            }
            if (dmid % 20 == 0 && written < count) {
                line(dmid, kPercentMaterial, 9001, "CC", 2);
                ++written;
            }
            if (dmid % 30 == 0 && written < count) {
                line(dmid, kPercentMachine, 9002, "JJ", 1.5);
                ++written;
            }
            for (; written < count; ++written) {
                const long m = material(rnd);
                line(dmid, m, 10000 + (m - kFirstMaterial), "AC", rnd.number(0.001, 100));
            }
            if (dmid % 10 == 0)
                line(dmid, 60000 + dmid, 0, "ZC", 1.02, 4);  // a main material: not analysed
        }
        for (int i = 0; i < kComposites; ++i) {
            const long dmid = kFirstCompositeNorm + i;
            for (int k = rnd.between(3, 5); k > 0; --k) {
                const long m = material(rnd);
                line(dmid, m, 10000 + (m - kFirstMaterial), "AC", rnd.number(0.1, 30));
            }
        }
        for (int i = 0; i < kVariants; ++i) {
            const long dmid = kFirstVariant + i;
            line(dmid, -1, 0, "", 1.1);
            line(dmid, -3, 0, "", 1.2);
            for (const NormLine& l : std::vector<NormLine>(lines[size_t(1 + i)]))
                line(dmid, l.mateId, l.sysCode, l.kind, l.number, QByteArray(l.kind) == "BA" ? 3 : 1);
        }
        t.commit();
    }

    static long material(Random& rnd) { return kFirstMaterial + rnd.below(kMaterials); }

    // The conversion file <number>.hs of a converted row of norm dmid: its lines with a changed
    // quantity here and there and one temporary material, then the total row.
    void writeConversionFile(const QString& workFolder, long number, long dmid) const
    {
        grid::GridModel g;
        g.setCols(16);
        g.setRows(1);
        g.setFixedRows(1);
        g.setText(0, 13, QStringLiteral("1;1.05;1;"));
        int r = 1;
        for (const NormLine& l : lines[size_t(dmid)]) {
            g.setRows(r + 1);
            g.setText(r, 0, QString::number(r));
            g.setText(r, 1, QString::number(l.sysCode));
            g.setText(r, 2, QStringLiteral("材机%1").arg(l.mateId));
            g.setText(r, 5, QString::number(l.number));
            g.setText(r, 6, QString::number(r % 4 == 0 ? l.number * 1.1 : l.number));
            g.setText(r, 9, QStringLiteral("12.50"));
            g.setText(r, 10, QString::number(l.mateId));
            g.setText(r, 12, r == 2 ? QString::number(number % 50 + 1) : QString());
            g.setText(r, 13, QString::fromLatin1(l.kind));
            g.setRowData(r, qlonglong(l.mateId));
            ++r;
        }
        g.setRows(r + 1);
        g.setText(r, 2, QStringLiteral("　合　计"));
        g.setText(r, 10, QStringLiteral("-2"));
        if (!grid::GridFile::save(g, QDir(workFolder).filePath(QString::number(number) + QStringLiteral(".hs"))))
            std::abort();
    }

    // Makes norm row number n of a sheet an analysable row: mostly book norms, every tenth a
    // variant, every fortieth a converted norm with its file, now and then a material row, a
    // main-material row, a multiple or a ready-mix mark. firstFile numbers the conversion files.
    void shapeRow(grid::GridModel& sheet, int row, int n, const QString& workFolder, long firstFile) const
    {
        namespace C = SheetColumns;
        sheet.setText(row, C::Quantity, QString::number(0.5 + (n % 37) * 0.25));
        sheet.setText(row, C::Adjustment, QStringLiteral("0"));
        sheet.setText(row, C::Check, n % 15 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        sheet.setText(row, C::UnitPrice, QStringLiteral("2345.67"));
        sheet.setText(row, C::LabourPrice, QStringLiteral("456.78"));
        sheet.setText(row, C::MaterialPrice, QStringLiteral("1678.90"));
        sheet.setText(row, C::MachinePrice, QStringLiteral("209.99"));
        const long book = 1 + long(n) * 7919 % kBookNorms;
        SheetRowKind kind = SheetRowKind::Norm;
        long id = book;
        if (n % 40 == 7) {
            kind = SheetRowKind::OwnConversions;
            const long number = firstFile + n / 40;
            sheet.setText(row, C::ConversionFile, QString::number(number));
            writeConversionFile(workFolder, number, book);
        } else if (n % 10 == 3) {
            kind = SheetRowKind::ConversionVariant;
            id = kFirstVariant + n % kVariants;
        } else if (n % 25 == 11) {
            kind = SheetRowKind::Material;
            id = kFirstMaterial + n % kMaterials;
        } else if (n % 30 == 17) {
            kind = SheetRowKind::MainMaterial;
            id = 60000 + n % 300;
            sheet.setText(row, C::Code, QStringLiteral("主材-%1").arg(n % 300));
            sheet.setText(row, C::Name, QStringLiteral("主材%1").arg(n % 300));
            sheet.setText(row, C::UnitPrice, n % 7 == 0 ? QStringLiteral("3500.00") : QStringLiteral("3450.00"));
        }
        if (kind != SheetRowKind::MainMaterial && n % 20 == 9)
            sheet.setText(row, C::Code, sheet.text(row, C::Code) + QStringLiteral("*2"));
        sheet.setText(row, C::RowKind, rowKindText(kind));
        sheet.setText(row, C::RecordId, QString::number(id));
    }
};

}  // namespace benchgen
