#pragma once
// The set-up the report benchmarks share: a program folder with the shipped bill list of edition
// 2013 and the user's print settings, and a unit work's working folder holding the generator's
// sub-item and measure pages with their analysis copies.
#include "unit_work_generator.h"

#include "reports/ReportInputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <memory>

namespace benchgen {

// Writes the program folder's files (the list, the user settings and extraFiles) and the unit work's
// pages under programFolder; returns the working folder, or an empty text when a file could not be
// copied or written.
inline QString writeReportWork(const QString& programFolder, int bills,
                               std::initializer_list<const char*> extraFiles = {})
{
    const QString refdata = QStringLiteral(MOFAN_BENCH_REFDATA_DIR);
    const QDir program(programFolder);
    QStringList files{QStringLiteral("SysFile/PrintSet/QDBFn2"), QStringLiteral("UserData/UserSetP"),
                      QStringLiteral("UserData/UserSetT")};
    for (const char* name : extraFiles)
        files << QString::fromLatin1(name);
    for (const QString& name : files) {
        const QString target = program.filePath(name);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(refdata + QLatin1Char('/') + name, target))
            return {};
    }
    const QString work = program.filePath(QStringLiteral("Prj/1/单位工程"));
    QDir().mkpath(work + QStringLiteral("/PrintData"));
    grid::GridModel sheet;
    sheet.setCols(SheetColumns::Count);
    fillSheet(sheet, bills, kNormsPerBill);
    sheet.setFixedRows(1);
    grid::GridModel measures;
    measures.setCols(SheetColumns::Count);
    fillSheet(measures, bills / 20 + 1, 2);
    measures.setFixedRows(1);
    for (const char* page : {"FB", "FB_FX"})
        if (!grid::GridFile::save(sheet, QDir(work).filePath(QString::fromLatin1(page))))
            return {};
    for (const char* page : {"CS", "CS_FX"})
        if (!grid::GridFile::save(measures, QDir(work).filePath(QString::fromLatin1(page))))
            return {};
    return work;
}

// The reports tab's inputs over that unit work: bill mode (国标13规范, 投标) or norm mode (1).
inline reports::ReportInputs reportWorkInputs(const QString& programFolder, const QString& work, int mode = 2)
{
    reports::ReportInputs in;
    in.programFolder = programFolder;
    in.workFolder = work;
    in.pricingMode = mode;
    in.billSpec = 2;
    in.budgetKind = mode == 1 ? 1 : 3;
    in.specialty = QStringLiteral("建筑工程");
    in.region = QStringLiteral("济南");
    return in;
}

// The report benchmarks' sizes: range 0 is the full generated unit work, 2 a tenth, any other a
// quarter.
inline int reportBills(long range)
{
    return range == 0 ? kBillItems : range == 2 ? kBillItems / 10 : kBillItems / 4;
}

// A benchmark file's fixture for a size, made once by make(bills) and kept for the run.
template <class Fixture, class Make>
Fixture& cachedFixture(long range, Make make)
{
    static std::unique_ptr<Fixture> full, quarter, tenth;
    std::unique_ptr<Fixture>& f = range == 0 ? full : range == 2 ? tenth : quarter;
    if (!f)
        f = make(reportBills(range));
    return *f;
}

}  // namespace benchgen
