/*
 * Turns the selected branch of the project tree into one Access database for the Rizhao bid
 * evaluation. CreatRZData checks the request and fixes the row range, then unpacks each unit work
 * that was not left out, loads its pages with LoadUnitPages and hands them to the three Write
 * functions, which fill a copy of the template. Their writes share one transaction, and the
 * database is published after the commit. Problems found early are returned directly, later ones
 * are thrown and become result.error at the end.
 */
#include "legacy/rizhao/RizhaoExport.h"

#include "legacy/rizhao/RizhaoTables.h"

#include "ebid/common/EbidCommon.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjTreeColumns.h"
#include "editor/sheets/AnalysedRows.h"
#include "editor/sheets/SheetColumns.h"
#include "storage/UnitWorkLabel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace legacyrz {
namespace {

const QString kFailed = QStringLiteral("生成日照评标文件失败：");

// Carries a message that is already complete, prefix included. It does not derive from
// std::exception, so the inner handlers in CreatRZData let it pass and the outer one takes its
// text without adding kFailed again.
struct Failure {
    QString text;
};

double number(const grid::GridModel& g, int row, int col) { return checked::leadingNumberOf(g.text(row, col)); }

// A page of the unit work, loaded whole; false when it is missing; a damaged one is a failure.
bool page(const QString& folder, const QString& name, grid::GridModel& grid)
{
    QString error;
    const ebid::PageLoad load = ebid::loadPage(folder, name, grid, &error);
    // A damaged page has to stop the export: taken for a missing one, it would let the unit work
    // be written without its rows.
    if (load == ebid::PageLoad::Damaged)
        throw AppError(0, name, QStringLiteral("页面 %1 已损坏：%2").arg(name, error));
    return load == ebid::PageLoad::Loaded;
}

}  // namespace

Range SelectRange(const grid::GridModel& tree, int selectedRow, Range previous)
{
    Range r = previous;
    const int level = ebid::rowLevel(tree, selectedRow);
    if (level == 1 || level == 2) {
        // A single works at row 4 whose last descendant is row 7 gives 4 to 7, while a unit work
        // at row 5 gives 5 to 5.
        r.start = selectedRow;
        r.end = ebid::lastDescendantRow(tree, selectedRow);
    } else if (level == 3) {
        r.start = r.end = selectedRow;
    }
    if (r.start < 0)
        r.start = selectedRow;
    if (r.end < 0)
        r.end = selectedRow;
    // An inverted range shrinks to its start row, so 5 to 3 becomes 5 to 5 and the loops in
    // CreatRZData run at least once.
    if (r.end < r.start)
        r.end = r.start;
    return r;
}

UnitPages LoadUnitPages(const QString& folder, bool full)
{
    UnitPages p;
    p.hasCJ = page(folder, UnitWorkFiles::CJ, p.cj);
    if (p.hasCJ)
        ebid::requireCurrentAnalysis(p.cj);
    p.hasFB = page(folder, UnitWorkFiles::FB, p.gc);
    // Taken before anything is appended. With 10 rows here, rows 1 to 9 are sub-items and appended
    // rows start at 10, from where WriteProjectBill no longer looks up resources by row number.
    p.fbRows = p.gc.rows();
    // On this return the measure and fee values keep their zeros, and WriteProjectFYRate takes its
    // prices from them.
    if (!p.hasFB || !full)
        return p;
    grid::GridModel temp;
    if (page(folder, UnitWorkFiles::CS, temp)) {
        for (int row = 1; row < temp.rows(); ++row) {
            if (temp.text(row, 4).isEmpty())
                continue;
            const double code = number(temp, row, 51);
            const double amount = number(temp, row, 14);
            // WriteProjectFYRate uses these amounts as the prices of 文明施工费 (200), 环境保护费 (201) and
            // 临时设施费 (202). If a code occurs twice the later row wins. The row is also appended to
            // the sub-items below.
            if (code == 200)
                p.measure200 = amount;
            else if (code == 201)
                p.measure201 = amount;
            else if (code == 202)
                p.measure202 = amount;
            const int r = p.gc.rows();
            p.gc.setRows(r + 1);
            for (int col = 1; col < p.gc.cols() && col < temp.cols(); ++col)
                p.gc.setText(r, col, temp.text(row, col));
        }
    }
    temp = grid::GridModel();
    if (page(folder, UnitWorkFiles::QT, temp)) {
        for (int row = 1; row < temp.rows(); ++row) {
            if (temp.text(row, 2).isEmpty())
                continue;
            const int r = p.gc.rows();
            p.gc.setRows(r + 1);
            p.gc.setText(r, 3, QStringLiteral("QT") + temp.text(row, 1));
            // Pairs of target and source column, since the other items page has its own layout. A
            // row with 1 in column 1 gets the code QT1, and its column 6 lands in column 14.
            for (const auto& [to, from] : {std::pair{4, 2}, std::pair{5, 3}, std::pair{8, 4}, std::pair{10, 5}, std::pair{14, 6}})
                if (from < temp.cols() && to < p.gc.cols())
                    p.gc.setText(r, to, temp.text(row, from));
        }
    }
    temp = grid::GridModel();
    if (page(folder, UnitWorkFiles::FY, temp)) {
        for (int row = 1; row < temp.rows(); ++row) {
            const QString name = temp.text(row, 2);
            const double amount = number(temp, row, 5);
            const double rate = ebid::cellValue(temp.text(row, 3));
            // The first matching word decides, so a name holding both 安全 and 住房 counts as safety.
            // A later line with the same word replaces the earlier values.
            if (name.contains(QStringLiteral("安全"))) {
                p.safetyAmount = amount;
                p.safetyRate = rate;
            } else if (name.contains(QStringLiteral("住房"))) {
                p.housingAmount = amount;
                p.housingRate = rate;
            } else if (name.contains(QStringLiteral("税金"))) {
                p.taxAmount = amount;
                p.taxRate = rate;
            }
        }
    }
    return p;
}

ExportResult CreatRZData(const ExportRequest& request)
{
    ExportResult result;
    const grid::GridModel& tree = *request.tree;
    if (request.selectedRow < 1 || request.selectedRow >= tree.rows()) {
        result.error = QStringLiteral("请选中工程后再生成!");
        return result;
    }
    // Set ahead of the remaining checks, so that a run failing after this point still returns its
    // range, which the dialog hands back as the previous one.
    result.range = SelectRange(tree, request.selectedRow, request.previous);
    result.targetName = tree.text(result.range.start, PrjTreeColumns::Name);
    const QString templatePath = QDir(request.programFolder).filePath(kTemplateName);
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("找不到日照评标文件的模板数据库：%1").arg(QDir::toNativeSeparators(templatePath));
        return result;
    }
    // Declared outside the try block, so it outlives the exchange database and the connections
    // opened inside.
    ebid::ScratchFolder scratch;
    if (!scratch.isValid()) {
        result.error = ebid::kNoScratchFolder;
        return result;
    }
    // A unit work left out (open with changes the user did not save) is not written.
    const ebid::SavedWorks saved = ebid::checkSavedWorks(tree, result.range.start, result.range.end, ui::kProductTitle);
    if (!saved.error.isEmpty()) {
        result.error = saved.error;
        return result;
    }
    const QString path =
        QDir(request.programFolder).filePath(QStringLiteral("PB/") + ebid::fileNameOf(result.targetName) + QStringLiteral(".mdb"));
    int total = 0;
    // Uses the same test as the export loop below. If the two differed, the progress count would
    // not end at total.
    for (int row = result.range.start; row <= result.range.end; ++row)
        total += ebid::rowLevel(tree, row) == 3 && !saved.isLeftOut(tree.text(row, PrjTreeColumns::Path)) ? 1 : 0;
    try {
        // CatalogueCodes takes a reference, so a null library has to be refused before it is
        // dereferenced.
        if (!request.library)
            throw Failure{kFailed + QStringLiteral("主数据库未打开，无法读取目录编码表 %1。").arg(kCatalogueTable)};
        const CatalogueCodes codes(*request.library);
        db::ExchangeDb exchange = db::ExchangeDb::fromTemplate(templatePath);
        db::Connection& pb = exchange.connection();
        db::Transaction transaction(pb);
        QString projectName, singleName, region, client, contractor;
        double priceTotal = 0, area = 0;
        bool firstUnit = true;
        int done = 0;
        // Passed from one unit work to the next through UnitWorkRun. It stays 0 until
        // WriteProjectBill inserts the project row, so a first unit work without a sub-item page
        // leaves that insert to the next one that has it.
        long long projectBillId = 0;
        for (int row = result.range.start; row <= result.range.end; ++row) {
            const int level = ebid::rowLevel(tree, row);
            if (level == 1)
                projectName = tree.text(row, PrjTreeColumns::Name);
            else if (level == 2)
                singleName = tree.text(row, PrjTreeColumns::Name);
            if (level != 3 || saved.isLeftOut(tree.text(row, PrjTreeColumns::Path)))
                continue;
            const QString name = tree.text(row, PrjTreeColumns::Name);
            const QString label = storage::UnitWorkLabelOfTreeRow(tree, row);
            if (request.progress)
                request.progress(done, total, name);
            // Area, client and contractor come from the first unit work written, whereas region is
            // overwritten each time and ends as that of the last.
            if (firstUnit) {
                area = number(tree, row, PrjTreeColumns::BuildingArea);
                client = tree.text(row, PrjTreeColumns::Client);
                contractor = tree.text(row, PrjTreeColumns::Contractor);
            }
            region = tree.text(row, kRegionColumn);
            // Each unit work is written from its own row and pages: nothing carries over from the
            // unit work before it.
            UnitWorkRun unit;
            // The first unit work gets 1.0001, the twelfth 1.0012. Those left out take no number,
            // since done counts the written ones.
            unit.wbs = QStringLiteral("1.%1").arg(done + 1, 4, 10, QLatin1Char('0'));
            unit.name = name;
            unit.projectName = projectName + singleName;
            unit.speciality = SpecialityOf(tree.text(row, PrjTreeColumns::Specialty));
            unit.classText = tree.text(row, PrjTreeColumns::ProjectClass);
            unit.projectBillId = projectBillId;
            QString folder, error;
            if (!ebid::unpackUnitWork(tree.text(row, PrjTreeColumns::Path), label, scratch.subFolder(QStringLiteral("uw%1").arg(done + 1)),
                                      &folder, &error))
                throw Failure{kFailed + error};
            // The project's price sums the totals of the fee sheets the fee rows are written from.
            try {
                priceTotal += ebid::savedFeeSheetTotal(tree.text(row, PrjTreeColumns::Path), folder, false).total;
            } catch (const std::exception& e) {
                throw Failure{kFailed + QStringLiteral("单位工程“%1”：%2").arg(label, errorDescription(e))};
            }
            // The norms' resources come from the analysis: a unit work without it is refused,
            // unless its sheets hold nothing it lists.
            try {
                ebid::requireResourceAnalysis(folder, tree.text(row, PrjTreeColumns::Path), kFailed, label,
                                              editor::AnalysisPart::Database);
            } catch (const ebid::StepFailure& refused) {
                throw Failure{refused.text};
            }
            const QString gccjPath = ebid::fileInFolder(folder, UnitWorkFiles::GCCJ);
            db::Connection gccj;
            try {
                // Without a GCCJ file the connection stays closed, and WriteProjectBill then finds
                // no resources and writes no Project_Content rows.
                if (!gccjPath.isEmpty())
                    gccj.open(gccjPath, request.databasePassword);
                const UnitPages pages = LoadUnitPages(folder, request.jjKind == 1);
                WriteProjectBill(pb, gccj, pages, codes, unit);
                WriteProjectCLB(pb, pages, unit);
                WriteProjectFYRate(pb, pages, unit);
            } catch (const std::exception& e) {
                throw Failure{kFailed + QStringLiteral("单位工程“%1”：%2").arg(label, errorDescription(e))};
            }
            if (gccj.isOpen())
                gccj.close();
            projectBillId = unit.projectBillId;
            firstUnit = false;
            ++done;
        }
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        const QString company = request.company.isEmpty() ? ebid::publisherName() : request.company;
        // CL_Date is a literal empty string, so ten columns take nine parameters, which must keep
        // the column order.
        pb.execute(QStringLiteral("INSERT INTO Project_XX (Type, Author, Project_NM, Project_PRC, Project_AREA, FileDate, CL_Area,"
                                  " CL_Date, Project_JS, Project_SG) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?)"),
                   {request.jjKind, company, projectName + singleName, priceTotal, area,
                    locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), QLocale::ShortFormat),
                    region, client, contractor});
        // Committed before publishing, so that the published database holds the rows.
        transaction.commit();
        QString error;
        if (!ebid::publishDatabase(exchange, scratch, path, &error))
            throw Failure{kFailed + error};
        if (request.progress)
            request.progress(total, total, QString());
    } catch (const Failure& failure) {
        result.error = failure.text;
        return result;
    } catch (const std::exception& e) {
        result.error = kFailed + errorDescription(e);
        return result;
    }
    result.ok = true;
    result.path = path;
    return result;
}

}  // namespace legacyrz
