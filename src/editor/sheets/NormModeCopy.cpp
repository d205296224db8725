/*
 * Derives a norm-mode unit work from an existing one. DeriveNormModeUnitWork settles the target
 * path, copies the information file and the work folder into a scratch folder, and edits those
 * copies: the name, the FB sheet, and the pages that are dropped. The sheet is rebuilt either as a
 * plain list of norms or with measure titles, subtotals and fee types taken from the bill items
 * before these are deleted. The target is written last from the finished copies, so an earlier
 * failure leaves an existing target as it was.
 */
#include "editor/sheets/NormModeCopy.h"

#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace editor {

namespace {

namespace C = SheetColumns;

constexpr int kAddedEmptyRows = 10;
const QString kNormModeExtension = QStringLiteral(".ZDWJ");
const QString kNormModeInfoExtension = QStringLiteral(".MVD");

double num(const grid::GridModel& g, int row, int col)
{
    return modFuction::LeadingNumber(g.text(row, col).trimmed());
}

bool hasCode(const grid::GridModel& g, int row)
{
    return !g.text(row, C::Code).trimmed().isEmpty();
}

int kindOf(const grid::GridModel& g, int row)
{
    // -1 tells an empty cell from kind 0, which also stands for text without a usable number.
    const QString text = g.text(row, C::RowKind).trimmed();
    return text.isEmpty() ? -1 : checked::leadingIntegerOr<int>(text, 0);
}

// Appends the measure rows after the last named row of the sheet; each gets column 46 "1".
void appendMeasures(grid::GridModel& fb, const grid::GridModel& cs, bool titlesMarked)
{
    // Widened before copying, so that the columns only the measure sheet has find a place.
    if (fb.cols() < cs.cols())
        fb.setCols(cs.cols());
    // Stays 0 when no row has a name; the measure rows then keep their own row numbers.
    int h = 0;
    for (int row = fb.rows() - 1; row >= C::FirstDataRow; --row)
        if (!fb.text(row, C::Name).isEmpty()) {
            h = row;
            break;
        }
    for (int i = C::FirstDataRow; i < cs.rows(); ++i) {
        // Inserting behind the last named row pushes unnamed rows at the end of the sheet down
        // below the measures.
        const int at = h + i;
        fb.insertRows(std::min(at, fb.rows()));
        for (int col = 0; col < cs.cols(); ++col)
            fb.setText(at, col, cs.text(i, col));
        fb.setRowData(at, cs.rowData(i));
        // Overrides the copied flag; classifyNorms recognises measure rows by this "1".
        fb.setText(at, C::MeasureFlag, QStringLiteral("1"));
        fb.setOutlineLevel(at, cs.outlineLevel(i));
        if (titlesMarked) {
            // A title "脚手架" becomes "措施项目(脚手架)".
            if (kindOf(cs, i) == static_cast<int>(SheetRowKind::Title))
                fb.setText(at, C::Name, QStringLiteral("措施项目(") + cs.text(i, C::Name) + QLatin1Char(')'));
            fb.setNode(at, true);
        } else {
            fb.setNode(at, cs.isNode(i));
        }
    }
}

void addEmptyRows(grid::GridModel& fb)
{
    fb.setRows(fb.rows() + kAddedEmptyRows);
}

// The rows under a bill item: those after it down to the next row at the bill level.
int lastRowUnder(const grid::GridModel& fb, int bill)
{
    // Without rows under it the bill's own row is returned, and the caller's loop from bill + 1
    // does not run.
    int last = bill;
    for (int row = bill + 1; row < fb.rows() && fb.outlineLevel(row) > SheetLevel::Bill; ++row)
        last = row;
    return last;
}

// Gives the rows under a bill item the fee type and name mark that follow from the bill code's
// class. It needs the bill rows and outline levels intact, so it has to run before rows are
// removed and levels flattened. A row lies under one bill item at most, so its mark is added once
// per run.
void classifyNorms(grid::GridModel& fb, long billSpec, long specialty)
{
    for (int bill = C::FirstDataRow; bill < fb.rows(); ++bill) {
        if (!hasCode(fb, bill) || fb.outlineLevel(bill) != SheetLevel::Bill)
            continue;
        const long cls = modFuction::GetCodeClass(fb.text(bill, C::Code).trimmed(), billSpec, specialty);
        if (cls != 1 && cls != 2)
            continue;
        const int last = lastRowUnder(fb, bill);
        for (int row = bill + 1; row <= last; ++row) {
            const double volume = num(fb, row, C::Volume);
            if (cls == 1) {
                // Under class 1 only rows with volume 9 change, whether or not they have a code.
                if (volume == 9) {
                    fb.setText(row, C::FeeType, NormFeeType::Building);
                    fb.setText(row, C::Name, fb.text(row, C::Name) + NameMark::Building);
                }
                continue;
            }
            if (!hasCode(fb, row))
                continue;
            const double measure = num(fb, row, C::MeasureFlag);
            // Volume 9 leaves type and name alone. Volume 10 with measure flag 1 turns the flag to
            // "2" and marks the name, but keeps the fee type; with flag 0 it sets type and mark,
            // and with another flag nothing. Other volumes get type and mark whatever the flag.
            if (volume == 9) {
                // no mark
            } else if (volume == 10) {
                if (measure == 1) {
                    fb.setText(row, C::MeasureFlag, QStringLiteral("2"));
                    fb.setText(row, C::Name, fb.text(row, C::Name) + NameMark::Decoration);
                } else if (measure == 0) {
                    fb.setText(row, C::FeeType, NormFeeType::Decoration);
                    fb.setText(row, C::Name, fb.text(row, C::Name) + NameMark::Decoration);
                }
            } else {
                fb.setText(row, C::FeeType, NormFeeType::Decoration);
                fb.setText(row, C::Name, fb.text(row, C::Name) + NameMark::Decoration);
            }
            // Reached in all the cases above, volume 9 included.
            fb.setText(row, C::FeeBase, fb.text(row, C::BaseLabourAmount));
        }
    }
}

// A name part of the target path as a plain folder or file name.
QString plainPart(QString part)
{
    // "A/B:1" becomes "A_B_1", so a name cannot add a folder level; "." and ".." become empty,
    // which normModeTarget treats as no name.
    part = part.trimmed();
    for (QChar& ch : part)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        return QString();
    return part;
}

void copyOrThrow(int kind, const QString& source, const QString& target)
{
    modMDI::CopyFileOrFolder(kind, source, target);
    // Success is judged by what stands at the target. That works because the caller copies into a
    // new scratch folder, where nothing older can be mistaken for the copy.
    const QFileInfo copied(target);
    if (kind == modMDI::kFileKind ? !copied.isFile() : !copied.isDir())
        throw std::runtime_error("copy failed");
}

// Thrown when the user needs no further message. It derives from runtime_error, so its handler has
// to stand before the one for std::exception.
struct Reported : std::runtime_error {
    Reported() : std::runtime_error("reported") {}
};

}  // namespace

// Leaves the coded rows below bill level, all at the norm level, followed by empty rows for new
// entries.
void RebuildSheetByNorm(grid::GridModel& fb, const grid::GridModel* cs)
{
    grid::GridModel::BatchUpdate batch(fb);
    // Appended before the sweep, so measure rows without a code or at bill level go as well.
    if (cs)
        appendMeasures(fb, *cs, false);
    // Runs from the bottom up, so a removal does not shift rows still to be checked.
    for (int row = fb.rows() - 1; row >= C::FirstDataRow; --row)
        if (!hasCode(fb, row) || fb.outlineLevel(row) == SheetLevel::Bill)
            fb.removeRows(row);
    // After the sweep, which would otherwise delete these rows for having no code.
    addEmptyRows(fb);
    for (int row = C::FirstDataRow; row < fb.rows(); ++row) {
        fb.setNode(row, true);
        fb.setOutlineLevel(row, SheetLevel::Norm);
    }
}

void RebuildSheetByBillItem(grid::GridModel& fb, const grid::GridModel* cs, long billSpec, long specialty)
{
    grid::GridModel::BatchUpdate batch(fb);
    // Old flags go before the measures are appended, so that a flag of 1 afterwards means a row
    // from the measure sheet.
    for (int row = C::FirstDataRow; row < fb.rows(); ++row)
        if (num(fb, row, C::MeasureFlag) != 0)
            fb.setText(row, C::MeasureFlag, QString());
    if (cs)
        appendMeasures(fb, *cs, true);
    // Must precede the removal below, which deletes the bill rows whose codes it reads.
    classifyNorms(fb, billSpec, specialty);
    for (int row = fb.rows() - 1; row >= C::FirstDataRow; --row) {
        // Titles and subtotals are kept even though they may have no code.
        if (kindOf(fb, row) == static_cast<int>(SheetRowKind::Title)
            || num(fb, row, C::RecordId) == static_cast<int>(RowMarker::Subtotal))
            continue;
        if (!hasCode(fb, row) || fb.outlineLevel(row) == SheetLevel::Bill)
            fb.removeRows(row);
    }
    addEmptyRows(fb);
    // A subtotal row gets the sum of the amounts since the previous one: 100.5 and 20 give
    // "120.50", and a following 30 gives "30.00" at the next subtotal. Amounts after the last
    // subtotal are not written anywhere.
    double sum = 0;
    for (int row = C::FirstDataRow; row < fb.rows(); ++row) {
        fb.setNode(row, true);
        fb.setOutlineLevel(row, SheetLevel::Norm);
        if (kindOf(fb, row) != static_cast<int>(SheetRowKind::Subtotal)) {
            sum += num(fb, row, C::Amount);
        } else {
            fb.setText(row, C::Amount, modFuction::FormatNumber(sum, QStringLiteral("0.00")));
            sum = 0;
        }
    }
    fb.setText(C::HeaderRow, C::MarketDifferenceModeCol, QStringLiteral("1"));
}

// Builds root/project/single works/unit with the extension, leaving out empty middle parts: root
// "D:/norm", project "P1", no single works and unit "U:1" give "D:/norm/P1/U_1.ZDWJ". An empty
// result means that there is no usable unit name or root, or that the path would leave the root.
// The name is handed back in its cleaned form.
QString normModeTarget(const QString& normRoot, const QString& project, const QString& singleWorks,
                       const QString& unitWork, QString* name)
{
    const QString unit = plainPart(unitWork);
    if (name)
        *name = unit;
    if (unit.isEmpty() || normRoot.isEmpty())
        return QString();
    QString path = QDir::cleanPath(normRoot);
    for (const QString& part : {plainPart(project), plainPart(singleWorks)})
        if (!part.isEmpty())
            path += QLatin1Char('/') + part;
    path += QLatin1Char('/') + unit + kNormModeExtension;
    // The closing slash keeps a sibling such as "D:/norm2" from passing as a path under "D:/norm".
    const QString root = QDir::cleanPath(normRoot) + QLatin1Char('/');
    if (!QDir::cleanPath(path).startsWith(root))
        return QString();
    return QDir::cleanPath(path);
}

// Returns Cancelled only from the overwrite question, before anything is written. Failures inside
// are thrown, so that the scratch folder is removed on the way out and the handlers at the end
// choose the message.
NormModeCopyResult DeriveNormModeUnitWork(const NormModeCopyRequest& request,
                                          const std::function<qint32(const QString&)>& openPro, QString* written)
{
    try {
        QString name;
        QString target = normModeTarget(request.normRoot, request.projectName, request.singleWorksName,
                                        request.unitWorkName, &name);
        // The file name steps in when the unit name is blank or unusable; an empty root makes this
        // attempt fail as well.
        if (target.isEmpty())
            target = normModeTarget(request.normRoot, request.projectName, request.singleWorksName, request.fileName, &name);
        if (target.isEmpty())
            throw std::runtime_error("no target");
        if (QFileInfo::exists(target)) {
            const ui::Answer answer = ui::MsgBox(name + QStringLiteral("已存在,是否覆盖?"), ui::Buttons::YesNoCancel,
                                                 ui::Icon::Question, ui::kProductTitle);
            if (answer == ui::Answer::Cancel)
                return NormModeCopyResult::Cancelled;
            // No keeps the existing file and takes the first free number: with "U" and "U1"
            // present the copy becomes "U2". Yes goes on with the same target, which is replaced
            // only at the end.
            if (answer == ui::Answer::No) {
                const QString folder = QFileInfo(target).absolutePath();
                const QString base = name;
                for (int n = 1;; ++n) {
                    const QString candidate = folder + QLatin1Char('/') + base + QString::number(n) + kNormModeExtension;
                    if (!QFileInfo::exists(candidate)) {
                        target = candidate;
                        // The name follows the target, since it is also written into the
                        // information grid.
                        name = base + QString::number(n);
                        break;
                    }
                }
            }
        }

        // A scratch folder of this operation alone, removed when it ends.
        if (!QDir().mkpath(request.scratchParent))
            throw std::runtime_error("no scratch parent");
        // QTemporaryDir does not create missing parents, hence the mkpath before it. Its
        // destructor deletes the folder on an exception too.
        QTemporaryDir scratch(request.scratchParent + QStringLiteral("/derive-XXXXXX"));
        if (!scratch.isValid())
            throw std::runtime_error("no scratch folder");
        // Both copies bear the final name, so they can only be made once the overwrite question is
        // settled.
        const QString info = scratch.path() + QLatin1Char('/') + name + kNormModeInfoExtension;
        const QString work = scratch.path() + QLatin1Char('/') + name;
        // A copy that fails may have said why; the conversion still says that it failed (a
        // missing source says nothing of its own).
        copyOrThrow(modMDI::kFileKind, request.infoFile, info);
        copyOrThrow(modMDI::kFolderKind, request.workFolder, work);

        grid::GridModel infoGrid;
        if (!grid::GridFile::load(info, infoGrid))
            throw std::runtime_error("information file");
        if (infoGrid.rows() > InfoRows::UnitWorkTitle && infoGrid.cols() > InfoColumns::Value) {
            // Changed before UnitWorkTag reads this grid, so the tag carries the new name as well.
            infoGrid.setText(InfoRows::UnitNameAgain, InfoColumns::Value, name);
            infoGrid.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, name);
        }
        if (!grid::GridFile::save(infoGrid, info))
            throw std::runtime_error("information file");

        const QString fbPath = work + QLatin1Char('/') + UnitWorkFiles::FB;
        // A work folder without FB is converted without a sheet, but an FB that does not load ends
        // the conversion.
        if (QFileInfo(fbPath).isFile()) {
            grid::GridModel fb;
            if (!grid::GridFile::load(fbPath, fb))
                throw std::runtime_error("FB");
            grid::GridModel cs;
            const QString csPath = work + QLatin1Char('/') + UnitWorkFiles::CS;
            // A missing CS only means that there are no measures to append; one that exists but
            // cannot be read is an error.
            const bool haveCS = QFileInfo(csPath).isFile();
            if (haveCS && !grid::GridFile::load(csPath, cs))
                throw std::runtime_error("CS");
            if (request.byBillItem)
                RebuildSheetByBillItem(fb, haveCS ? &cs : nullptr, request.billSpec, request.specialty);
            else
                RebuildSheetByNorm(fb, haveCS ? &cs : nullptr);
            if (!grid::GridFile::save(fb, fbPath))
                throw std::runtime_error("FB");
        }
        for (const QString& page : {UnitWorkFiles::FY, UnitWorkFiles::QT, UnitWorkFiles::QFJ}) {
            const QString path = work + QLatin1Char('/') + page;
            // An absent page is fine. One that cannot be deleted stops the conversion, as the
            // source's page would otherwise go into the new file.
            if (QFileInfo(path).isFile() && !QFile::remove(path))
                throw std::runtime_error("page");
        }

        // Written whole under its final name or not at all; the tag lists it in the project
        // manager at once.
        if (!modMDI::ZipOneFile({work, info}, target, false, request.owner, UnitWorkTag(infoGrid)))
            throw Reported();
        // Set only once the target has been written, so after Cancelled or an earlier failure the
        // caller's string is unchanged.
        if (written)
            *written = target;
        // Removed here rather than by the destructor, which would wait until openPro had returned.
        scratch.remove();
        // Its answer is not used: Written means that the file was made, even if no window opened
        // it.
        if (openPro)
            openPro(target);
        return NormModeCopyResult::Written;
    } catch (const Reported&) {
        return NormModeCopyResult::Failed;
    } catch (const std::exception&) {
        ui::MsgBox(kConversionFailed, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return NormModeCopyResult::Failed;
    }
}

}  // namespace editor
