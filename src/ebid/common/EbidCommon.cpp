#include "ebid/common/EbidCommon.h"

#include "platform/db/Connection.h"

#include "editor/measures/CostRollUp.h"
#include "editor/sheets/AnalysedRows.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CGZipFiles.h"
#include "foundation/CheckedNumber.h"
#include "foundation/TemporaryFiles.h"
#include "foundation/modFuction.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "platform/system/Registry.h"
#include "startup/StartupState.h"
#include "storage/InfoRows.h"
#include "storage/PrjTreeColumns.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>
#include <map>
#include <filesystem>
#include <system_error>

namespace ebid {

int rowLevel(const grid::GridModel& tree, int row)
{
    if (row < 1 || row >= tree.rows() || tree.cols() <= PrjTreeColumns::Level)
        return 0;
    const double level = checked::leadingNumberOf(tree.text(row, PrjTreeColumns::Level));
    return level == 1 || level == 2 || level == 3 ? int(level) : 0;
}

ProjectRows projectRows(const grid::GridModel& tree, int selectedRow)
{
    if (selectedRow < 1 || selectedRow >= tree.rows())
        return {};
    int first = selectedRow;
    while (first >= 1 && rowLevel(tree, first) != 1)
        --first;
    if (first < 1)
        return {};
    int last = first;
    while (last + 1 < tree.rows() && rowLevel(tree, last + 1) != 1)
        ++last;
    return {first, last};
}

int parentRow(const grid::GridModel& tree, int row)
{
    const int level = rowLevel(tree, row);
    if (level <= 1)
        return -1;
    for (int r = row - 1; r >= 1; --r) {
        const int above = rowLevel(tree, r);
        if (above != 0 && above < level)
            return r;
    }
    return -1;
}

int lastDescendantRow(const grid::GridModel& tree, int row)
{
    const int level = rowLevel(tree, row);
    if (level == 0)
        return row;
    int last = row;
    while (last + 1 < tree.rows()) {
        const int next = rowLevel(tree, last + 1);
        if (next != 0 && next <= level)
            break;
        ++last;
    }
    return last;
}

QString selectList(db::Connection& c, const QString& table, std::initializer_list<const char*> wanted, const QString& prefix)
{
    QStringList picked;
    for (const QString& name : c.fieldNames(table))
        for (const char* w : wanted)
            if (name.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
                picked << prefix + u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
                break;
            }
    return picked.isEmpty() ? prefix + u'*' : picked.join(QStringLiteral(", "));
}

QString fileNameOf(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c)) ? QChar(u'_') : c;
    bool dotsOnly = true;
    for (const QChar c : out)
        dotsOnly = dotsOnly && c == u'.';
    return dotsOnly ? QStringLiteral("_") + out : out;
}

// ---- scratch folders ---------------------------------------------------------------------------

struct ScratchFolder::Impl {
    tempfiles::ScratchFolder dir{tempfiles::systemScratchPrefix(tempfiles::kEbidScratch)};
};

namespace {

// Each run first removes what killed runs of the program left in the temporary folder: their
// unpacked unit works and working databases hold the estimator's data.
std::unique_ptr<ScratchFolder::Impl> makeScratch()
{
    tempfiles::removeAbandonedRunFolders();
    return std::make_unique<ScratchFolder::Impl>();
}

}  // namespace

ScratchFolder::ScratchFolder() : d(makeScratch()) {}
ScratchFolder::~ScratchFolder() = default;
bool ScratchFolder::isValid() const { return d->dir.isValid(); }
QString ScratchFolder::path() const { return d->dir.path(); }

QString inPackageWords(const QString& text, const QString& unpackedFolder, const QString& package)
{
    if (unpackedFolder.isEmpty())
        return text;
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(unpackedFolder)) + QDir::separator();
    const QString shownPackage = QDir::toNativeSeparators(package);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(folder, from);
        if (at < 0)
            break;
        // A path runs to the closing quote or bracket, the end of the line or of the text.
        qsizetype end = at + folder.size();
        static const QString stops = QStringLiteral("”\"'）)\n\r，。；");
        while (end < text.size() && !stops.contains(text.at(end)))
            ++end;
        const QString member = text.mid(at + folder.size(), end - at - folder.size());
        out += text.mid(from, at - from) + shownPackage + QStringLiteral("中的")
               + member.mid(member.lastIndexOf(QDir::separator()) + 1);
        from = end;
    }
    return out + text.mid(from);
}

QString ScratchFolder::subFolder(const QString& name) const
{
    const QString folder = QDir(path()).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// ---- unit works and pages ------------------------------------------------------------------

namespace {

// A unit work whose sound file could not be written out into the scratch folder: the folder and
// the cause. The pages come out about as large as the file (it holds them unpacked): a disk with
// less room than that is a full temporary folder, whatever the system's words for it.
QString cannotUnpackInto(const QString& unitWorkName, const QString& unitWorkFile, const QString& target, const QString& cause)
{
    const QStorageInfo disk(target);
    const qint64 wanted = QFileInfo(unitWorkFile).size();
    const bool full = disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() <= wanted;
    return QStringLiteral("单位工程“%1”无法解压到临时文件夹“%2”：%3")
        .arg(unitWorkName, QDir::toNativeSeparators(target),
             full ? QStringLiteral("临时文件夹所在的磁盘空间不足（需要%1 KB，只剩%2 KB）。")
                        .arg((wanted + 1023) / 1024)
                        .arg(disk.bytesAvailable() / 1024)
                  : cause);
}

}  // namespace

bool unpackUnitWork(const QString& unitWorkFile, const QString& unitWorkName, const QString& target,
                    QString* folder, QString* error)
{
    if (!QFileInfo(unitWorkFile).isFile()) {
        *error = QStringLiteral("单位工程“%1”的工程文件不存在：%2").arg(unitWorkName, QDir::toNativeSeparators(unitWorkFile));
        return false;
    }
    if (!QDir().mkpath(target)) {
        *error = cannotUnpackInto(unitWorkName, unitWorkFile, target, QStringLiteral("无法创建文件夹。"));
        return false;
    }
    const QString pages = QDir(target).filePath(QFileInfo(unitWorkFile).completeBaseName());
    const UnitWorkFile::Result r = modMDI::UnpackPrjFile(unitWorkFile, target);
    if (r.status == UnitWorkFile::Status::Failed) {
        // The file is sound: what failed is writing it out, and that is the one thing told.
        *error = cannotUnpackInto(unitWorkName, unitWorkFile, target, r.message);
        return false;
    }
    if (!r.ok() || !QFileInfo(pages).isDir()) {
        *error = QStringLiteral("单位工程“%1”的工程文件无法打开：%2").arg(unitWorkName, QDir::toNativeSeparators(unitWorkFile));
        return false;
    }
    *folder = pages;
    return true;
}

SavedWorks checkSavedWorks(const grid::GridModel& tree, int first, int last, const QString& caption)
{
    QList<storage::WorkToRead> works;
    for (int row = first; row <= last; ++row)
        if (rowLevel(tree, row) == 3)
            works << storage::WorkToRead{tree.text(row, PrjTreeColumns::Path), storage::UnitWorkLabelOfTreeRow(tree, row)};
    SavedWorks saved;
    saved.check = storage::ensureSavedWorks(works, caption);
    if (saved.check.cancelled)
        saved.error = kRunCancelled;
    else if (!works.isEmpty() && saved.check.leftOut.size() >= works.size())
        saved.error = kEveryWorkLeftOut;
    return saved;
}

FeeSheetTotal savedFeeSheetTotal(const QString& unitWorkFile, const QString& pagesFolder, bool withList)
{
    const bool normMode = pricingModeOfFile(unitWorkFile) == kNormPricing;
    const int spec = static_cast<int>(withList ? BillSpec::Spec2008 : BillSpec::Spec2003);
    const measures::UnitWorkTotal read = measures::readUnitWorkTotal(pagesFolder, normMode, spec);
    return {read.total, read.costList};
}

QStringList savedFeeSheetPages(const QString& unitWorkFile, const QString& pagesFolder)
{
    const bool normMode = pricingModeOfFile(unitWorkFile) == kNormPricing;
    const QStringList pages = measures::feeSheetPages(pagesFolder, normMode);
    return pages.isEmpty() ? QStringList{UnitWorkFiles::FY} : pages;
}

QString fileInFolder(const QString& folder, const QString& name)
{
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    return {};
}

PageLoad loadPage(const QString& folder, const QString& name, grid::GridModel& grid, QString* error)
{
    const QString path = fileInFolder(folder, name);
    if (path.isEmpty())
        return PageLoad::Missing;
    const grid::FileResult r = grid::GridFile::load(path, grid);
    if (r.ok)
        return PageLoad::Loaded;
    if (error)
        *error = r.error;
    return PageLoad::Damaged;
}

void requireResourceAnalysis(const QString& folder, const QString& unitWorkFile, const QString& failure,
                             const QString& label, editor::AnalysisPart read)
{
    if (editor::SavedAnalysisMissing(folder, pricingModeOfFile(unitWorkFile) == kNormPricing, read))
        throw StepFailure{failure + editor::MissingAnalysisText(label)};
}

long FeeClassing::templateSpecialty(const QString& code, double rowSystem) const
{
    return modFuction::FeeTemplateSpecialty(modFuction::ItemFeeClass(code, rowSystem, billSpec, specialty), specialty);
}

FeeClassing feeClassingOf(const QString& pagesFolder)
{
    FeeClassing classing;
    grid::GridModel page;
    if (loadPage(pagesFolder, UnitWorkFiles::FB, page) == PageLoad::Loaded) {
        const QString spec = page.colData(FBSettings::BillSpecCol).toString().trimmed();
        if (!spec.isEmpty())
            classing.billSpec = checked::roundedIntegerOr<long>(checked::leadingNumberOf(spec), classing.billSpec);
    }
    grid::GridModel info;
    if (loadPage(pagesFolder, UnitWorkFiles::DWInfo, info) == PageLoad::Loaded && InfoRows::Specialty < info.rows()
        && InfoColumns::Code < info.cols()) {
        const long code = checked::roundedIntegerOr<long>(
            checked::leadingNumberOf(info.text(InfoRows::Specialty, InfoColumns::Code)), 0);
        if (code >= 1 && code <= 5)
            classing.specialty = code;
    }
    return classing;
}

void requireCurrentAnalysis(const grid::GridModel& materialsPage)
{
    if (CJGridColumns::isOutOfDate(materialsPage))
        throw AppError(0, UnitWorkFiles::CJ, CJGridColumns::kOutOfDateText + QStringLiteral("后再生成。"));
}

// ---- publishing -------------------------------------------------------------------------------

namespace {

QString cannotWrite(const QString& target)
{
    return QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target));
}

// The staging folders of one publish, one in each target's folder, each with an owner record:
// the copies wait there until all of them are made, and are renamed from there into place (one
// file system, one step each). A publish that is killed leaves only such a folder, which the next
// publish into that folder and the next start remove.
class Staging {
public:
    // The staging folder in `folder` (made, after the abandoned ones there are removed); empty
    // with the message when it cannot be made.
    QString folderIn(const QString& folder, QString* error)
    {
        auto& made = m_folders[folder];
        if (!made) {
            removeAbandonedStaging(folder);
            made = std::make_unique<tempfiles::ScratchFolder>(QDir(folder).filePath(tempfiles::kStagingPrefix),
                                                              tempfiles::ScratchFolder::Record::Owner);
        }
        if (!made->isValid()) {
            *error = QStringLiteral("无法在文件夹中写入：%1").arg(QDir::toNativeSeparators(folder));
            return {};
        }
        return made->path();
    }

private:
    std::map<QString, std::unique_ptr<tempfiles::ScratchFolder>> m_folders;
};

// The built file copied into the staging folder of its target's folder, flushed; the copy's
// path, or empty with the message.
QString stageCopy(const QString& built, const QString& target, Staging& staging, QString* error)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(info.absolutePath()));
        return {};
    }
    const QString folder = staging.folderIn(info.absolutePath(), error);
    if (folder.isEmpty())
        return {};
    QFile part(QDir(folder).filePath(info.fileName()));
    QFile source(built);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !source.open(QIODevice::ReadOnly)) {
        *error = cannotWrite(target);
        return {};
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || part.write(block) != block.size()) {
            *error = cannotWrite(target);
            return {};
        }
    }
    if (!part.flush()) {
        *error = cannotWrite(target);
        return {};
    }
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return part.fileName();
}

bool renameOver(const QString& staged, const QString& target)
{
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(staged).toStdString(),
                            QFile::encodeName(QFileInfo(target).absoluteFilePath()).toStdString(), ec);
    return !ec;
}

}  // namespace

bool publishFile(const QString& built, const QString& target, QString* error)
{
    return publishFiles({{built, target}}, error);
}

bool publishDatabase(db::ExchangeDb& database, const ScratchFolder& scratch, const QString& target, QString* error)
{
    const QString built = QDir(scratch.path()).filePath(QFileInfo(target).fileName());
    database.saveAs(built);
    return publishFile(built, target, error);
}

int removeAbandonedStaging(const QString& folder)
{
    return tempfiles::removeAbandonedOwnedFolders(folder, tempfiles::kStagingPrefix);
}

void saveDatabaseOver(db::ExchangeDb& database, const QString& target)
{
    const ScratchFolder scratch;
    if (!scratch.isValid())
        throw db::Error(db::code::CannotOpen, kNoScratchFolder);
    QString error;
    if (!publishDatabase(database, scratch, target, &error))
        throw db::Error(db::code::CannotOpen, error);
}

bool publishFiles(const QList<BuiltFile>& files, QString* error)
{
    Staging staging;
    QStringList staged;
    for (const BuiltFile& file : files) {
        if (QFileInfo(file.built).absolutePath() == QFileInfo(file.target).absolutePath()) {
            staged << file.built;
            continue;
        }
        const QString copy = stageCopy(file.built, file.target, staging, error);
        if (copy.isEmpty()) {
            for (const QString& made : staged)
                QFile::remove(made);
            return false;
        }
        staged << copy;
    }
    for (int i = 0; i < files.size(); ++i)
        if (!renameOver(staged[i], files[i].target)) {
            *error = cannotWrite(files[i].target);
            for (int j = i; j < staged.size(); ++j)
                QFile::remove(staged[j]);
            return false;
        }
    return true;
}

QString errorText(const std::exception& e, bool numbered)
{
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        return numbered ? QString::number(app->number()) + u' ' + app->description() : app->description();
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e))
        return numbered ? QString::number(dbe->code()) + u' ' + dbe->message() : dbe->message();
    return numbered ? QStringLiteral("0 ") + errorDescription(e) : errorDescription(e);
}

QString stepMessage(const QString& failure, const QString& unitWork, const QString& step, const QString& error)
{
    if (unitWork.isEmpty())
        return QStringLiteral("%1（%2）：%3").arg(failure, step, error);
    return QStringLiteral("%1：单位工程“%2”，%3：%4").arg(failure, unitWork, step, error);
}

void loadTreeCopy(const QString& path, grid::GridModel& tree)
{
    tree = grid::GridModel();
    if (path.isEmpty())
        return;
    if (const grid::FileResult r = grid::GridFile::load(path, tree); !r) {
        tree = grid::GridModel();
        ui::MsgBox(r.error, ui::Buttons::Ok, ui::Icon::Warning);
    }
}

void prepareExchangeZip(CGZipFiles& zip, const QString& archive)
{
    zip.setRootDirectory(QStringLiteral("\\"));
    zip.setUpdatingZip(false);
    zip.setNamesInCodePage936(true);
    zip.setCompressionLevel(1);
    zip.setZipFileName(archive);
}

double significant15(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

double cellValue(const QString& text)
{
    const double value = checked::leadingNumberOf(text);
    if (!text.trimmed().endsWith(u'%'))
        return value;
    return significant15(value / 100.0);
}

QString materialCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 5)
        return code;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return code;
    return code.rightJustified(5, u'0');
}

QString publisherName()
{
    QString name;
    if (sys::registry::readString(modStart::kSettingsKey, QStringLiteral("CompanyName"), name) && !name.trimmed().isEmpty())
        return name;
    return kDefaultPublisher;
}

double oleDate(const QDateTime& localTime)
{
    static const QDate epoch(1899, 12, 30);
    const QDateTime t = localTime.toLocalTime();
    const double days = double(epoch.daysTo(t.date()));
    const double seconds = double(t.time().hour() * 3600 + t.time().minute() * 60 + t.time().second());
    return days + seconds / 86400.0;
}

}  // namespace ebid
