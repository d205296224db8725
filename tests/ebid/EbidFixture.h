#pragma once
// A program folder with the template ztb.mdb and a small bill-mode project: unit-work files with
// their sub-item, materials and fee pages and their resource analysis, and the project tree that
// the project manager hands to the e-bid windows.
#include <gtest/gtest.h>

#include "common/RefData.h"
#include "ebid/bideval/QdzFile.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/db/jet/ExchangeDb.h"
#include "storage/PrjTreeColumns.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

#include <functional>
#include <utility>
#include <vector>

namespace ebidtest {

// One sheet row: column -> text.
using Cells = std::vector<std::pair<int, QString>>;

struct Resource {
    int row;       // sheet row
    int sysCode;   // SysCode
    double number; // quantity of the row as a whole
    int page = 2;
};

// A further page of a unit work: its data rows after `headerRows` header rows, and the row data
// of each data row (0 when not given).
struct ExtraPage {
    QString name;
    int cols = 8;
    std::vector<Cells> rows;
    std::vector<int> rowData;
    int headerRows = 1;
};

// The pages and the resource analysis of one unit work.
struct UnitWork {
    QString name;
    QString specialty = QStringLiteral("建筑工程");
    QString projectClass = QStringLiteral("Ⅱ类");
    QString cost = QStringLiteral("1000.50");
    QString costInfo = QStringLiteral("0,10,20,0,0,0,0,70,80,");
    QString area = QStringLiteral("120");
    std::vector<Cells> fb;       // data rows of FB (row 1 on)
    std::vector<Cells> cj;       // data rows of CJ
    std::vector<Cells> cjtz;     // data rows of CJ_TZ; none: no page
    std::vector<QString> fy = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")};
    std::vector<Cells> cs;       // data rows of CS; none: no page
    std::vector<Cells> qt;       // data rows of QT; none: no page
    std::vector<Cells> fyRows;   // data rows of FY in place of the three totals
    QByteArray damagedQt;        // written as QT when not empty
    QByteArray damagedCs;        // written as CS when not empty
    std::vector<Resource> resources;
    QString tag = QStringLiteral("tag");  // the unit-work file's header tag
    bool withGccj = true;
    bool withFb = true;
    QByteArray damagedFb;        // written in place of FB when not empty
    std::vector<ExtraPage> pages;  // further pages (QT_1 ..., CJCDXX)
    bool withCj = true;
    bool withFy = true;
    bool analysisOutOfDate = false;  // the materials page saved after the sheets changed
};

inline UnitWork sampleUnitWork(const QString& name)
{
    namespace S = SheetColumns;
    namespace C = CJGridColumns;
    UnitWork uw;
    uw.name = name;
    uw.fb = {
        {{S::Code, QStringLiteral("010101001001")}, {S::Name, QStringLiteral("平整场地")}, {S::Unit, QStringLiteral("m2")},
         {S::Quantity, QStringLiteral("100")}, {S::UnitPrice, QStringLiteral("12.5")}, {S::CompositeLabour, QStringLiteral("5")},
         {S::CompositeMaterial, QStringLiteral("4")}, {S::CompositeMachine, QStringLiteral("1.5")},
         {S::ManagementFee, QStringLiteral("1.2")}, {S::Profit, QStringLiteral("0.8")}, {S::BaseLabourPrice, QStringLiteral("4.5")},
         {S::ProvisionalPrice, QStringLiteral("50")}, {S::Level, QStringLiteral("0")}},
        {{S::RowSystem, QStringLiteral("1")}, {S::Code, QStringLiteral("1-4-1")}, {S::Name, QStringLiteral("人工场地平整")},
         {S::Unit, QStringLiteral("10m2")}, {S::Quantity, QStringLiteral("10")}, {S::UnitPrice, QStringLiteral("125")},
         {S::LabourPrice, QStringLiteral("50")}, {S::MaterialPrice, QStringLiteral("40")}, {S::MachinePrice, QStringLiteral("15")},
         {S::Volume, QStringLiteral("1")}, {S::Chapter, QStringLiteral("4")}, {S::Item, QStringLiteral("1")},
         {S::RecordId, QStringLiteral("345")}, {S::Level, QStringLiteral("1")}, {S::RowKind, QStringLiteral("1")}},
        {{S::Name, QStringLiteral("小      计")}, {S::Level, QStringLiteral("0")}},
    };
    uw.cj = {
        {{C::Code, QStringLiteral("1")}, {C::Name, QStringLiteral("综合工日")}, {C::Unit, QStringLiteral("工日")},
         {C::MarketPrice, QStringLiteral("110.00")}, {C::RegionPrice, QStringLiteral("100.00")}, {C::DifferenceAmount, QStringLiteral("50.00")},
         {C::BasePrice, QStringLiteral("90.00")}, {C::MaterialId, QStringLiteral("11")}, {C::KindCode, QStringLiteral("AA")}},
        {{C::Code, QStringLiteral("4567")}, {C::Name, QStringLiteral("水泥")}, {C::Unit, QString(QChar(0xE001)) + QChar(0xE008)},
         {C::MarketPrice, QStringLiteral("0.35")}, {C::RegionPrice, QStringLiteral("0.35")}, {C::MainMaterialList, QStringLiteral("1")},
         {C::Provisional, QStringLiteral("1")}, {C::MaterialId, QStringLiteral("22")}, {C::KindCode, QStringLiteral("ZC")}},
        {{C::Code, QStringLiteral("123456")}, {C::Name, QStringLiteral("机械台班")}, {C::Unit, QStringLiteral("台班")},
         {C::MarketPrice, QStringLiteral("300")}, {C::MaterialId, QStringLiteral("33")}, {C::KindCode, QStringLiteral("AD")}},
    };
    uw.resources = {{2, 1, 5.0}, {2, 4567, 20.0}, {2, 123456, 0.5}};
    return uw;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline void saveGrid(const QString& path, int cols, const std::vector<Cells>& rows)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(1 + int(rows.size()));
    g.setFixedRows(1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (const auto& [col, text] : rows[size_t(r)])
            g.setText(r + 1, col, text);
    ASSERT_TRUE(grid::GridFile::save(g, path).ok);
}

// Packs the unit work into <home>/清单文件/<project>/<single>/<name>.ZQWJ.
inline QString makeUnitWorkFile(const QString& home, const UnitWork& uw, const QString& project, const QString& single)
{
    const auto at = [&home](const QString& rel) { return home + QLatin1Char('/') + rel; };
    const QString build = at(QStringLiteral("build/") + uw.name);
    QDir(build).removeRecursively();
    QDir().mkpath(build);
    if (!uw.damagedFb.isEmpty())
        writeBytes(build + QStringLiteral("/FB"), uw.damagedFb);
    else if (uw.withFb)
        saveGrid(build + QStringLiteral("/FB"), SheetColumns::Count, uw.fb);
    if (uw.withCj) {
        saveGrid(build + QStringLiteral("/CJ"), 30, uw.cj);
        if (uw.analysisOutOfDate) {
            grid::GridModel cj;
            EXPECT_TRUE(grid::GridFile::load(build + QStringLiteral("/CJ"), cj).ok);
            cj.setColData(CJGridColumns::AnalysedLayoutCol, CJGridColumns::kOutOfDateLayoutKey);
            EXPECT_TRUE(grid::GridFile::save(cj, build + QStringLiteral("/CJ")).ok);
        }
    }
    if (!uw.cjtz.empty())
        saveGrid(build + QStringLiteral("/CJ_TZ"), 30, uw.cjtz);
    // The fee sheet as a save leaves it: its last row the unit work's total, the list of cost
    // items beside its caption, the figures the project tree copies from it.
    // A total row of a given sheet carries the cost too.
    std::vector<Cells> fy = uw.fyRows;
    if (fy.empty()) {
        for (const QString& v : uw.fy)
            fy.push_back({{2, QStringLiteral("费用")}, {5, v}});
        fy.push_back({{2, QStringLiteral("工程造价")}, {5, uw.cost}});
    }
    for (auto& [col, text] : fy.back())
        if (col == 5 && std::any_of(fy.back().begin(), fy.back().end(), [](const auto& cell) {
                return cell.first == 2 && cell.second == QStringLiteral("工程造价");
            }))
            text = uw.cost;
    if (uw.withFy) {
        saveGrid(build + QStringLiteral("/FY"), FeeColumns::ColName + 1, fy);
        grid::GridModel sheet;
        EXPECT_TRUE(grid::GridFile::load(build + QStringLiteral("/FY"), sheet).ok);
        sheet.setText(0, 7, uw.costInfo);
        EXPECT_TRUE(grid::GridFile::save(sheet, build + QStringLiteral("/FY")).ok);
    }
    for (const ExtraPage& page : uw.pages) {
        grid::GridModel g;
        g.setCols(page.cols);
        g.setRows(page.headerRows + int(page.rows.size()));
        g.setFixedRows(page.headerRows);
        for (int r = 0; r < int(page.rows.size()); ++r) {
            for (const auto& [col, text] : page.rows[size_t(r)])
                g.setText(page.headerRows + r, col, text);
            if (r < int(page.rowData.size()))
                g.setRowData(page.headerRows + r, page.rowData[size_t(r)]);
        }
        EXPECT_TRUE(grid::GridFile::save(g, build + QLatin1Char('/') + page.name).ok);
    }
    if (!uw.cs.empty())
        saveGrid(build + QStringLiteral("/CS"), SheetColumns::Count, uw.cs);
    if (!uw.qt.empty())
        saveGrid(build + QStringLiteral("/QT"), 8, uw.qt);
    if (!uw.damagedQt.isEmpty())
        writeBytes(build + QStringLiteral("/QT"), uw.damagedQt);
    if (!uw.damagedCs.isEmpty())
        writeBytes(build + QStringLiteral("/CS"), uw.damagedCs);
    if (uw.withGccj) {
        db::Connection c;
        c.open(build + QStringLiteral("/GCCJ.mdb"), QString(), db::Connection::OpenMode::CreateIfMissing);
        c.executeScript(QStringLiteral("CREATE TABLE DMCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, CJID INTEGER,"
                                       " SysCode INTEGER, Number REAL DEFAULT 0, QFLX INTEGER, DMXH INTEGER,"
                                       " HSCode INTEGER DEFAULT 0, Bak1 TEXT, TabXH INTEGER, Kind TEXT);"));
        for (const Resource& r : uw.resources)
            c.execute(QStringLiteral("INSERT INTO DMCJ (SysCode, Number, DMXH, TabXH) VALUES (?,?,?,?)"),
                      {r.sysCode, r.number, r.row, r.page});
        c.close();
    }
    writeBytes(at(QStringLiteral("build/") + uw.name + QStringLiteral(".MVQ")), "info");
    const QString target = at(QStringLiteral("清单文件/%1/%2/%3.ZQWJ").arg(project, single, uw.name));
    EXPECT_TRUE(modMDI::ZipOneFile({build, at(QStringLiteral("build/") + uw.name + QStringLiteral(".MVQ"))}, target, true,
                                   nullptr, uw.tag));
    return target;
}

// A row of the tree copy: a unit work's carries the tag pieces the builds read.
inline void addTreeRow(grid::GridModel& tree, int level, const QString& name, const UnitWork* uw = nullptr,
                       const QString& path = QString())
{
    const int row = tree.rows();
    tree.setRows(row + 1);
    tree.setText(row, PrjTreeColumns::Name, name);
    tree.setText(row, PrjTreeColumns::Level, QString::number(level));
    tree.setText(row, PrjTreeColumns::Path, path);
    if (uw) {
        tree.setText(row, PrjTreeColumns::Specialty, uw->specialty);
        tree.setText(row, PrjTreeColumns::ProjectClass, uw->projectClass);
        tree.setText(row, PrjTreeColumns::Cost, uw->cost);
        tree.setText(row, PrjTreeColumns::CostInfo, uw->costInfo);
        tree.setText(row, PrjTreeColumns::BuildingArea, uw->area);
    } else {
        tree.setText(row, PrjTreeColumns::Cost, QStringLiteral("999"));
    }
}

// The tree of one project: single works, each with its unit works (their files packed under the
// program folder `home`), in tree order.
inline grid::GridModel makeProjectTree(const QString& home, const QString& project,
                                       const std::vector<std::pair<QString, std::vector<UnitWork>>>& singles)
{
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(1);
    tree.setFixedRows(1);
    addTreeRow(tree, 1, project);
    for (const auto& [single, works] : singles) {
        addTreeRow(tree, 2, single);
        for (const UnitWork& uw : works)
            addTreeRow(tree, 3, uw.name, &uw, makeUnitWorkFile(home, uw, project, single));
    }
    return tree;
}

// A control-price package written by our own writers under the program folder `home`
// ("控制价.qdz"), its h_ProjectKTJ holding the rows given (code, title, unit, price; a null
// pointer stands for NULL).
inline QString writeControlPricePackage(const QString& home, const std::vector<std::array<const char*, 4>>& rows)
{
    db::ExchangeDb x = db::ExchangeDb::fromTemplate(home + QStringLiteral("/ztb.mdb"));
    for (const auto& r : rows) {
        QVariantList params;
        for (const char* v : r)
            params << (v ? QVariant(QString::fromUtf8(v)) : QVariant());
        x.connection().execute(QStringLiteral("INSERT INTO h_ProjectKTJ (code, title, struint, price) VALUES (?,?,?,?)"), params);
    }
    const QString folder = home + QStringLiteral("/kzj");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    x.saveAs(folder + QStringLiteral("/控制价.mdb"));
    QString error;
    EXPECT_TRUE(bideval::zipMdbFiles(folder, &error)) << error.toStdString();
    const QString package = home + QStringLiteral("/控制价.qdz");
    EXPECT_TRUE(bideval::writeQdz(package, {folder + QStringLiteral("/控制价.mdb")}, 2, &error)) << error.toStdString();
    return package;
}

// A package unpacked by our reader and its database opened by the Access reader.
struct OpenedPackage {
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<db::ExchangeDb> db;
    QString path;
    db::Connection& c() { return db->connection(); }
};
inline OpenedPackage openPackage(const QString& package)
{
    OpenedPackage o;
    QString error;
    EXPECT_TRUE(bideval::openQdzFile(package, o.dir->path(), &o.path, &error)) << error.toStdString();
    if (!o.path.isEmpty())
        o.db = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(o.path));
    return o;
}

class EbidFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        storage::setProgramFolder(home.path());
        const QString ztb = testdata::refdata(QStringLiteral("ztb.mdb"));
        if (!QFileInfo(ztb).isFile())
            GTEST_SKIP() << "the reference data is not built";
        ASSERT_TRUE(QFile::copy(ztb, at(QStringLiteral("ztb.mdb"))));
    }
    void TearDown() override { storage::setProgramFolder(QString()); }

    QString at(const QString& rel) const { return home.path() + QLatin1Char('/') + rel; }

    QString makeUnitWorkFile(const UnitWork& uw, const QString& project, const QString& single)
    {
        return ebidtest::makeUnitWorkFile(home.path(), uw, project, single);
    }
    void addRow(grid::GridModel& tree, int level, const QString& name, const UnitWork* uw = nullptr,
                const QString& path = QString())
    {
        addTreeRow(tree, level, name, uw, path);
    }
    grid::GridModel makeTree(const QString& project, const std::vector<std::pair<QString, std::vector<UnitWork>>>& singles)
    {
        return makeProjectTree(home.path(), project, singles);
    }

    QTemporaryDir home;
};

// Every row of a table in ID order, each field as text ("NULL", "'" and a text, or a number to 15
// digits), so that two databases can be compared table by table.
inline QStringList dumpTable(db::Connection& c, const QString& table)
{
    QStringList out;
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ID"));
    for (; !rs.eof(); rs.moveNext()) {
        QStringList f;
        for (int i = 0; i < rs.fieldCount(); ++i)
            f << (rs.isNull(i)                                  ? QStringLiteral("NULL")
                  : rs.value(i).typeId() == QMetaType::QString ? QStringLiteral("'") + rs.text(i)
                                                               : QString::number(rs.value(i).toDouble(), 'g', 15));
        out << f.join(u'|');
    }
    return out;
}
// The tables of a bid-evaluation database.
inline QStringList packageTables()
{
    return {"h_ProjectOrg", "h_ProjectQD", "h_ProjectQuota", "h_Project_CLB", "h_ProjectCS", "h_ProjectQT",
            "h_ProjectCharge", "h_ProjectKTJ"};
}

// A unit work on disk as the project manager lists it: its file under <home>/清单文件/<project>/
// <single>/, carrying the tag of 42 pieces the project manager reads (piece 5 the name, 26 the
// specialty, 33 the cost, and any of `morePieces`), and the folders marked as the project manager
// marks them.
inline void writeListedProject(const QString& home, UnitWork uw, const QString& project, const QString& single,
                               const std::vector<std::pair<int, QString>>& morePieces = {})
{
    QStringList pieces(41);
    pieces[5] = uw.name;
    pieces[26] = uw.specialty;
    pieces[33] = uw.cost;
    for (const auto& [piece, text] : morePieces)
        pieces[piece] = text;
    uw.tag = pieces.join(u';') + u';';
    makeUnitWorkFile(home, uw, project, single);
    const auto marker = [](const QString& folder, const QString& record) {
        writeBytes(folder + QStringLiteral("/MVPJ.tag"), QStringEncoder("GB18030").encode(record));
    };
    const QString root = home + QStringLiteral("/清单文件/");
    marker(root + project, QStringLiteral("\\%1\\%2,2;").arg(project, single));
    marker(root + project + u'/' + single, QStringLiteral("\\%1\\%2\\%3.ZQWJ,3;").arg(project, single, uw.name));
}

// Runs an mdbtools program and gives its standard output.
inline QString mdb(const QStringList& args)
{
    QProcess p;
    p.start(args.first(), args.mid(1));
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace ebidtest
