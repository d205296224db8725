/*
 * Reads the database records, templates and fee pages a full-fee run needs, runs it for the unit
 * work in an editor, and saves the resulting table. The three readers fill a local result and move
 * it out only at the end, so a failure leaves the caller's container as it was. runFullFee takes
 * the pricing mode from the editor's slot, gathers the input for either the norm or the bill
 * calculation, and saves only a successful result. Failures come back as an error text, and the
 * first one ends the run.
 */
#include "analysis/fullfee/FullFeeFiles.h"

#include "analysis/AnalysisNumbers.h"
#include "editor/fees/BillFeeTemplate.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFileInfo>

namespace analysis::fullfee {

bool readMeasureRecords(db::Connection& library, std::vector<CsfRecord>& out, QString* error)
{
    try {
        std::vector<CsfRecord> read;
        // One query per specialty keeps the records grouped by system and in ID order within each
        // group.
        for (int s = 1; s <= 5; ++s) {
            db::Recordset rs = library.query(
                QStringLiteral("SELECT * FROM csf WHERE (Type = 100 OR Type >= 200) AND System = ? ORDER BY ID"),
                {QString::number(s)});
            for (; !rs.eof(); rs.moveNext()) {
                CsfRecord r;
                r.system = s;
                // A NULL ID is read as 0 and a NULL base as an empty string, so such a record is
                // kept rather than dropped.
                r.id = rs.isNull(QStringLiteral("ID")) ? 0 : numbers::whole(rs.number(QStringLiteral("ID")));
                r.base = rs.isNull(QStringLiteral("FYBase")) ? QString() : rs.text(QStringLiteral("FYBase")).trimmed();
                // Columns are stored under upper-case names, so a lookup in fields has to use
                // upper case however the database spells them. NULL and empty text look the same
                // afterwards.
                for (int f = 0; f < rs.fieldCount(); ++f)
                    r.fields.emplace_back(rs.fieldName(f).toUpper(), rs.isNull(f) ? QString() : rs.text(f));
                read.push_back(std::move(r));
            }
        }
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        // The caller may pass a null error pointer when it needs only the result.
        if (error)
            *error = QStringLiteral("不能读取措施项目表csf：%1").arg(QString::fromUtf8(e.what()));
        return false;
    }
}

bool readRateTemplates(const QString& workFolder, std::array<grid::GridModel, 6>& out, QString* error)
{
    // Indexed by specialty number 1 to 5, so slot 0 stays an empty grid. The name list counts from
    // 0, hence s - 1 below.
    std::array<grid::GridModel, 6> read;
    for (int s = 1; s <= 5; ++s) {
        const QString name = fees::BillFeeTemplateNames().value(s - 1);
        const QString path = fees::BillFeeTemplatePath(workFolder, name);
        // A missing template is no error and leaves its grid empty; one that exists but cannot be
        // loaded stops the reading.
        if (!QFileInfo(path).isFile())
            continue;
        const grid::FileResult r = grid::GridFile::load(path, read[size_t(s)]);
        if (!r) {
            if (error)
                *error = QStringLiteral("取费模板“%1.qf”已损坏：%2").arg(name, r.error);
            return false;
        }
    }
    out = std::move(read);
    return true;
}

bool readClassPages(const QString& workFolder, std::vector<FeePage>& out, QString* error)
{
    std::vector<FeePage> read;
    const QDir dir(workFolder);
    // Names sort as text, FY10 before FY2, so the position in the result does not give the page
    // number; page.name does.
    for (const QString& name : dir.entryList({QStringLiteral("FY*")}, QDir::Files, QDir::Name)) {
        // The pattern lets through any file name that starts with FY; only names with a positive
        // slot number are pages.
        if (classSheetSlot(name) <= 0)
            continue;
        FeePage page;
        page.name = name;
        const grid::FileResult r = grid::GridFile::load(dir.filePath(name), page.grid);
        if (!r) {
            if (error)
                *error = QStringLiteral("费用表“%1”已损坏：%2").arg(name, r.error);
            return false;
        }
        read.push_back(std::move(page));
    }
    out = std::move(read);
    return true;
}

QString fullFeeFolder()
{
    return storage::AppPath() + QStringLiteral("/全费价");
}

namespace {
// A unit-work name as a file name: characters no file name may hold become "_".
QString fileNameOf(const QString& name)
{
    // Each bad character is replaced by one underscore, so A/B:1 becomes A_B_1.
    QString out = name.trimmed();
    for (QChar& c : out)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    // An empty name would leave just the extension, and the dot names stand for folders, so these
    // get a fixed name instead.
    if (out.isEmpty() || out == QStringLiteral(".") || out == QStringLiteral(".."))
        out = QStringLiteral("未命名");
    return out;
}
}  // namespace

bool saveFullFeeTable(const grid::GridModel& table, const QString& workFolder, const QString& unitName, bool normMode,
                      QString* error)
{
    const QString folder = fullFeeFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("不能建立文件夹“%1”。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The extension depends on the mode, so the norm and bill tables of the same unit work do not
    // overwrite each other.
    const QString file = folder + QLatin1Char('/') + fileNameOf(unitName) + (normMode ? QStringLiteral(".ZHDE") : QStringLiteral(".ZHQD"));
    // The page QFJ is written only after this first save succeeded, so a failure here leaves that
    // page untouched. r then holds the outcome of whichever save ran last.
    grid::FileResult r = grid::GridFile::save(table, file);
    if (r)
        r = grid::GridFile::save(table, workFolder + QLatin1Char('/') + UnitWorkFiles::QFJ);
    if (!r) {
        if (error)
            *error = r.error;
        return false;
    }
    return true;
}

}  // namespace analysis::fullfee

#include "analysis/AnalysisEditor.h"
#include "storage/PrjWindowInfo.h"

namespace analysis::fullfee {

RunResult runFullFee(AnalysisEditor& editor, const FullFeeOptions& options, long billSpec, const QString& amountFormat,
                     db::Connection* library)
{
    // Returned on the early exits with only its error set, so those exits rely on a new RunResult
    // not counting as ok.
    RunResult failed;
    if (!editor.alive()) {
        failed.error = QStringLiteral("单位工程的编辑窗口已经关闭，不能生成全费价。");
        return failed;
    }
    PrjWindowInfo& slot = editor.slotRecord();
    UnitWorkCodes codes;
    codes.specialty = slot.InfoCode[26];
    codes.mainSystem = slot.InfoCode[27];
    codes.subKind = slot.InfoCode[28];
    codes.projectClass = slot.InfoCode[29];
    codes.feeFile = slot.InfoCode[31];
    const bool normMode = slot.PricingMode == kNormPricing;
    const QString folder = slot.WorkFolder;
    RunResult res;
    if (normMode) {
        NormRunInput in;
        in.subItems = &editor.grid(EditorGrid::SubItems);
        in.codes = codes;
        in.amountFormat = amountFormat;
        grid::GridModel total;
        const QString totalPath = folder + QLatin1Char('/') + UnitWorkFiles::TotalFY;
        const bool haveTotal = QFileInfo(totalPath).isFile();
        // The file is loaded only when the sub-item grid is ready for market mode, so otherwise a
        // damaged one does not stop the run.
        if (haveTotal && marketModeReady(*in.subItems)) {
            const grid::FileResult r = grid::GridFile::load(totalPath, total);
            if (!r) {
                failed.error = QStringLiteral("费用类别表“%1”已损坏：%2").arg(UnitWorkFiles::TotalFY, r.error);
                return failed;
            }
        }
        // A non-null pointer says that the file exists, not that it was loaded: with the sub-item
        // grid not ready, it points to an empty grid.
        in.totalFY = haveTotal ? &total : nullptr;
        std::vector<FeePage> pages;
        ClassSheets sheets;
        if (haveTotal && marketModeReady(*in.subItems)) {
            if (!readClassPages(folder, pages, &failed.error))
                return failed;
            sheets = LoadDEFYinfo(pages);
        }
        // Never null: when no pages were read, it points to an empty ClassSheets. Like total, the
        // object is a local of this branch and has to live until CreatQFJByDE returns.
        in.sheets = &sheets;
        res = CreatQFJByDE(in);
    } else {
        BillRunInput in;
        in.subItems = &editor.grid(EditorGrid::SubItems);
        in.measures = &editor.grid(EditorGrid::Measures);
        in.otherItems = &editor.grid(EditorGrid::OtherItems);
        in.fees = &editor.grid(EditorGrid::Fees);
        in.codes = codes;
        in.billSpec = billSpec;
        in.options = options;
        in.amountFormat = amountFormat;
        std::vector<CsfRecord> records;
        // With no library, or one whose state is not 1, the run goes on with no records. A read
        // that fails on an open library stops it.
        if (library && library->state() == 1 && !readMeasureRecords(*library, records, &failed.error))
            return failed;
        // LoadCSFL and LoadQFRate are both given the same in.rates, and both have to run before
        // CreatQFJByQD uses it.
        if (!LoadCSFL(records, codes, in.rates, &failed.error))
            return failed;
        std::array<grid::GridModel, 6> templates;
        if (!readRateTemplates(folder, templates, &failed.error))
            return failed;
        LoadQFRate(templates, in.rates);
        res = CreatQFJByQD(in);
    }
    // A failed save turns the result to not ok and puts its reason in res.error, but the computed
    // table stays in res.
    if (res.ok && !saveFullFeeTable(res.table, folder, slot.UnitWorkTitle(), normMode, &res.error))
        res.ok = false;
    return res;
}

}  // namespace analysis::fullfee
