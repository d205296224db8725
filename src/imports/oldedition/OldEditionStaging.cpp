/*
 * Takes an older unit work from its files to a StagedWork: it finds the files, has them decoded,
 * and lays the result out in a text grid for the writers. The 2000 and 2003 editions go through
 * readGclWork and stageGcl, the 2004 edition through readSheetWork and stageSheet. A failure at
 * any step returns nothing and leaves the message in `refusal`, so the grid is filled only once
 * the needed files have been read. The column positions used here are the ones the writers read
 * back.
 */
#include "imports/oldedition/OldEditionStaging.h"

#include "foundation/modFuction.h"
#include "imports/core/SheetPreparation.h"
#include "imports/oldedition/OldEditionListing.h"
#include "imports/oldedition/OldEditionRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace imports::oldedition {

namespace {

bool isSupplementary(const QString& code)
{
    return code.trimmed().startsWith(QStringLiteral("补"));
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The whole file, or nothing with the refusal `missing` naming it.
std::optional<QByteArray> readWhole(const QString& path, const QString& missing, QString& refusal)
{
    QFile f(path);
    // The isFile test turns a folder of that name into the same refusal as a missing file.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        refusal = missing.arg(native(path));
        return std::nullopt;
    }
    return f.readAll();
}

}  // namespace

void stageGcl(const GclFile& file, Edition edition, const QString& letter, grid::GridModel& staging)
{
    // Starting from a new grid keeps texts of an earlier use from showing through in cells that
    // are not set below.
    staging = grid::GridModel();
    staging.setCols(layoutA::Columns);
    staging.setRows(int(file.items.size()) + 1);  // checked: a count of at most 32767
    for (int i = 1; i < staging.rows(); ++i) {
        // Grid row i holds item i - 1, because row 0 stays empty.
        const GclItem& item = file.items[size_t(i) - 1];
        if (item.rowKind == -1 || item.rowKind == -2) {
            staging.setText(i, layoutA::Name, item.name);
            staging.setText(i, layoutA::Marker, QString::number(item.rowKind));
            continue;
        }
        // The row stays blank but keeps its place; OutDEToMVPX finds neither code nor marker there
        // and passes over it.
        if (item.leftOut)
            continue;
        staging.setText(i, layoutA::Code, item.code);
        staging.setText(i, layoutA::Name, item.name);
        staging.setText(i, layoutA::Unit, item.unit);
        // OutDEToMVPX parses this text back, so digits the pattern drops are missing from its
        // amounts too.
        staging.setText(i, layoutA::Quantity, modFuction::FormatNumber(item.quantity, QStringLiteral("0.00#")));
        const std::optional<long> system =
            edition == Edition::MVPX2000 ? itemNormSystem2000(letter, item.classCode) : itemNormSystem2003(item.classText);
        // An empty cell is how a class without a norm system reaches OutDEToMVPX, which then
        // reports the row as not converted.
        if (system)
            staging.setText(i, layoutA::System, QString::number(*system));
        if (!item.code.isEmpty() && isSupplementary(item.code))
            staging.setText(i, layoutA::Price, numberText(item.unitPrice));
    }
}

void stageSheet(const SheetText& sheet, grid::GridModel& staging)
{
    staging = grid::GridModel();
    // The columns up to NormClass must exist even for a narrow sheet: 10 columns in the file still
    // give a grid of 28.
    staging.setCols(std::max(sheet.cols, layoutB::NormClass + 1));
    staging.setRows(sheet.rows);
    for (int k = 0; k < sheet.rows; ++k) {
        const QStringList& fields = sheet.lines[size_t(k)];
        // With 28 columns, fields 0 to 26 land in columns 1 to 27, and further fields are dropped.
        // Column 0 stays empty.
        for (int f = 0; f <= sheet.cols - 2 && f < fields.size(); ++f)
            if (!fields.at(f).isEmpty())
                staging.setText(k, f + 1, fields.at(f));
    }
}

std::optional<StagedWork> readGclWork(Edition edition, const QString& sendPath, const QString& letter, QString& refusal)
{
    const QString path = pathIgnoringCase(sendPath, QStringLiteral("GCL1"));
    const std::optional<QByteArray> bytes = readWhole(path, QStringLiteral("找不到单位工程的工程量文件：%1"), refusal);
    if (!bytes)
        return std::nullopt;
    const std::optional<GclFile> file = readGcl(*bytes, edition, native(path), refusal);
    if (!file)
        return std::nullopt;
    StagedWork work;
    work.edition = edition;
    work.normSystem = normSystemOfClass(edition, letter);
    work.unitDisplay = unitDisplayOfGclFlag(file->unitFlag);
    work.regionCode = file->items.empty() ? QString() : file->regionCode;
    stageGcl(*file, edition, letter, work.staging);
    return work;
}

std::optional<StagedWork> readSheetWork(const QString& sendPath, QString& refusal)
{
    // The path names the unit work without an extension. For "P/S/U" the record is looked for as
    // "U.dw" in "P/S" and the sheet as "EditA" in "P/S/U".
    const QFileInfo base(sendPath);
    const QString dwPath = pathIgnoringCase(base.path(), base.fileName() + QStringLiteral(".dw"));
    const std::optional<QByteArray> dwBytes = readWhole(dwPath, QStringLiteral("找不到单位工程文件：%1"), refusal);
    if (!dwBytes)
        return std::nullopt;
    const std::optional<DwRecord> dw = readDw(*dwBytes, native(dwPath), refusal);
    if (!dw)
        return std::nullopt;
    const QString folder = pathIgnoringCase(base.path(), base.fileName());
    const QString sheetPath = pathIgnoringCase(folder, QStringLiteral("EditA"));
    const std::optional<QByteArray> sheetBytes = readWhole(sheetPath, QStringLiteral("找不到单位工程的分部分项文件：%1"), refusal);
    if (!sheetBytes)
        return std::nullopt;
    const std::optional<SheetText> sheet = readEditA(*sheetBytes, native(sheetPath), refusal);
    if (!sheet)
        return std::nullopt;
    // Both files have been read by now: the norm system and region come from the .dw record, the
    // unit flag and rows from EditA.
    StagedWork work;
    work.edition = Edition::MVPX04;
    work.normSystem = normSystemOfUnitWorkClass(dw->normClass);
    work.unitDisplay = unitDisplayOfSheetFlag(sheet->unitFlag);
    work.regionCode = dw->regionCode;
    stageSheet(*sheet, work.staging);
    return work;
}

}  // namespace imports::oldedition
