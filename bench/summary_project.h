#pragma once
// A project of 60 packed bill-mode unit works for the project-wide benchmarks (the summary
// database and the price collection): six single works of ten unit works, two of them of 5,000
// bill items with six norm rows each, the others of 500; every unit work with the full page set
// the summary collects: the sub-item sheet, measures with their norm rows and the measure summary,
// the other items with their six detail lists, the fee sheet and the cost summary, a materials
// page of about 500 lines, its price adjustments and its information prices.
#include "unit_work_generator.h"

#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "startup/AppFolders.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"
#include "summary/data/SummaryDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchproject {

inline constexpr int kWorks = 60;
inline constexpr int kSmallBills = 500;
inline constexpr int kMeasureItems = 40;     // with three norm rows each
inline constexpr int kMaterials = 500;       // lines of the materials page, its summary rows besides
inline constexpr int kAdjustments = 120;     // rows of CJ_TZ
inline constexpr int kInfoPrices = 300;      // materials of CJXXJ

// Every page a unit work keeps, in the order they are written.
inline const QStringList& pageNames()
{
    static const QStringList names = {UnitWorkFiles::FB,   UnitWorkFiles::CS,    UnitWorkFiles::CS_HZ, UnitWorkFiles::QT,
                                      QStringLiteral("QT_1"), QStringLiteral("QT_2"), QStringLiteral("QT_3"),
                                      QStringLiteral("QT_4"), QStringLiteral("QT_5"), QStringLiteral("QT_6"),
                                      UnitWorkFiles::FY,   UnitWorkFiles::FY_HZ, UnitWorkFiles::CJ,    UnitWorkFiles::CJ_TZ,
                                      UnitWorkFiles::CJXXJ};
    return names;
}

inline grid::GridModel plainPage(int rows, int cols)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(rows + 1);
    g.setFixedRows(1);
    return g;
}

// The materials page: labour, materials, machine shifts and main materials with their prices, a
// subtotal after each kind and the closing totals.
inline grid::GridModel materialsPage(int lines)
{
    namespace M = CJGridColumns;
    grid::GridModel g = plainPage(lines + 6, 30);
    static const char* const kinds[] = {"AA", "AB", "AC", "BA", "AD", "ZC"};
    int row = 1;
    for (int i = 0; i < lines; ++i, ++row) {
        const char* kind = kinds[i * 6 / lines];
        g.setText(row, M::Sequence, QString::number(i + 1));
        g.setText(row, M::Code, QString::number(10000 + i * 7));
        g.setText(row, M::Name, QStringLiteral("材料%1 规格%2").arg(i).arg(i % 13));
        g.setText(row, M::Unit, i % 3 ? QStringLiteral("kg") : QStringLiteral("m3"));
        g.setText(row, M::Quantity, QString::number(12.5 + i, 'f', 3));
        g.setText(row, M::MarketPrice, QString::number(34.5 + i % 50, 'f', 2));
        g.setText(row, M::MarketAmount, QString::number((12.5 + i) * (34.5 + i % 50), 'f', 2));
        g.setText(row, M::RegionPrice, QString::number(33.0 + i % 50, 'f', 2));
        g.setText(row, M::RegionAmount, QString::number((12.5 + i) * (33.0 + i % 50), 'f', 2));
        g.setText(row, M::PriceDifference, QStringLiteral("1.50"));
        g.setText(row, M::DifferenceAmount, QString::number((12.5 + i) * 1.5, 'f', 2));
        g.setText(row, M::BasePrice, QString::number(30.0 + i % 50, 'f', 2));
        g.setText(row, M::BaseAmount, QString::number((12.5 + i) * (30.0 + i % 50), 'f', 2));
        g.setText(row, M::MainMaterialList, i % 5 ? QStringLiteral("0") : QStringLiteral("-1"));
        g.setText(row, M::OwnerSupplied, QStringLiteral("0"));
        g.setText(row, M::MaterialId, QString::number(500 + i));
        g.setText(row, M::Provisional, i % 17 ? QStringLiteral("0") : QStringLiteral("1"));
        g.setText(row, M::KindCode, QString::fromLatin1(kind));
        g.setText(row, M::NormBase, QStringLiteral("1"));
        g.setText(row, M::GroupKey, QStringLiteral("1"));
        g.setText(row, M::AreaIndex, QStringLiteral("0.125"));
    }
    for (const int marker : {-2, -5, -6, -7, -8, -10}) {
        g.setText(row, M::Name, QStringLiteral("合计"));
        g.setText(row, M::MaterialId, QString::number(marker));
        g.setText(row, M::MarketAmount, QStringLiteral("123456.78"));
        ++row;
    }
    return g;
}

inline void fillTexts(grid::GridModel& g, int firstRow)
{
    for (int r = firstRow; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setText(r, c, c == 2 || c == 3 ? QStringLiteral("项目名称%1").arg(r) : QString::number(r * 10 + c) + QStringLiteral(".50"));
}

// Writes every page of one unit work into `work`.
inline void writePages(const QString& work, int bills)
{
    const auto save = [&work](const grid::GridModel& g, const QString& name) {
        if (!grid::GridFile::save(g, work + QLatin1Char('/') + name))
            std::abort();
    };
    grid::GridModel fb;
    fb.setCols(SheetColumns::Count);
    fb.setFixedRows(0);
    benchgen::fillSheet(fb, bills, benchgen::kNormsPerBill);
    save(fb, UnitWorkFiles::FB);
    grid::GridModel cs;
    cs.setCols(SheetColumns::Count);
    cs.setFixedRows(0);
    benchgen::fillSheet(cs, kMeasureItems, 3);
    save(cs, UnitWorkFiles::CS);
    grid::GridModel hz = plainPage(3, 4);
    fillTexts(hz, 1);
    hz.setText(3, 1, QString());
    save(hz, UnitWorkFiles::CS_HZ);
    for (const QString& name : {UnitWorkFiles::QT, QStringLiteral("QT_1"), QStringLiteral("QT_2"), QStringLiteral("QT_3"),
                                QStringLiteral("QT_4"), QStringLiteral("QT_5"), QStringLiteral("QT_6")}) {
        grid::GridModel qt = plainPage(12, 8);
        fillTexts(qt, 1);
        save(qt, name);
    }
    grid::GridModel fy = plainPage(25, 9);
    fillTexts(fy, 1);
    save(fy, UnitWorkFiles::FY);
    grid::GridModel fyhz = plainPage(15, 5);
    fillTexts(fyhz, 1);
    save(fyhz, UnitWorkFiles::FY_HZ);
    save(materialsPage(kMaterials), UnitWorkFiles::CJ);
    grid::GridModel tz = plainPage(kAdjustments, 29);
    fillTexts(tz, 1);
    save(tz, UnitWorkFiles::CJ_TZ);
    grid::GridModel xxj = plainPage(kInfoPrices + 1, 15);
    fillTexts(xxj, 2);
    save(xxj, UnitWorkFiles::CJXXJ);
}

// The program folder with the summary template, the project's index grid and its packed files.
struct Project {
    QTemporaryDir home;
    grid::GridModel index;
    QString projectFolder;
    QStringList files;

    Project()
    {
        modStart::RecordAppFolders(home.path());
        QDir().mkpath(modStart::AppFolders.SysDataPath);
        QFile::copy(QStringLiteral(MOFAN_BENCH_REFDATA_DIR "/SysData/XMHZ.mdb"),
                    modStart::AppFolders.SysDataPath + QStringLiteral("/XMHZ.mdb"));
        projectFolder = home.path() + QStringLiteral("/清单文件/项目");
        modMDI::InitPrjIndexGrid(index);
        const auto row = [this](int level, int outline, const QString& name, const QString& path) {
            const int r = index.rows();
            index.setRows(r + 1);
            index.setNode(r, true);
            index.setOutlineLevel(r, outline);
            index.setText(r, summary::IndexCol::Name, name);
            index.setText(r, summary::IndexCol::Level, QString::number(level));
            index.setText(r, summary::IndexCol::Path, path);
        };
        row(1, 0, QStringLiteral("项目"), projectFolder);
        for (int s = 0; s < 6; ++s) {
            const QString single = projectFolder + QStringLiteral("/单项%1").arg(s + 1);
            row(2, 1, QStringLiteral("单项%1").arg(s + 1), single);
            for (int u = 0; u < kWorks / 6; ++u) {
                const int n = s * (kWorks / 6) + u;
                const QString name = QStringLiteral("单位%1").arg(n + 1);
                const QString file = single + QLatin1Char('/') + name + QStringLiteral(".ZQWJ");
                row(3, 2, name, file);
                files << file;
                pack(file, name, n < 2 ? benchgen::kBillItems : kSmallBills);
            }
        }
    }

    void pack(const QString& file, const QString& name, int bills)
    {
        const QString work = home.path() + QStringLiteral("/packing/") + name;
        QDir().mkpath(work);
        writePages(work, bills);
        QFile info(work + QStringLiteral(".MVQ"));
        info.open(QIODevice::WriteOnly);
        info.write("info");
        info.close();
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!UnitWorkFile::pack({work, work + QStringLiteral(".MVQ")}, file, QStringLiteral("tag;")).ok())
            std::abort();
        QDir(work).removeRecursively();
        QFile::remove(work + QStringLiteral(".MVQ"));
    }

    // Unpacks the file into the scratch folder and loads the named pages (all when empty).
    static void unpackAndLoad(const QString& file, const QStringList& pages = {})
    {
        modMDI::ResetTempFolder();
        if (!modMDI::OpenPrjFile(file, modStart::AppFolders.MVempPath))
            std::abort();
        const QString folder = modStart::AppFolders.MVempPath + QLatin1Char('/') + QFileInfo(file).completeBaseName();
        for (const QString& page : pages.isEmpty() ? pageNames() : pages) {
            grid::GridModel g;
            if (!grid::GridFile::load(folder + QLatin1Char('/') + page, g))
                std::abort();
            benchmark::DoNotOptimize(g.rows());
        }
    }
};

inline Project& project()
{
    static Project p;
    return p;
}

}  // namespace benchproject
