#include "ebid/common/EbidCommon.h"

#include "editor/measures/CostRollUp.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CGZipFiles.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Error.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "platform/system/Registry.h"
#include "startup/StartupState.h"
#include "storage/PrjTreeColumns.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cmath>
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
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/mofan-ebid-XXXXXX")};
};

ScratchFolder::ScratchFolder() : d(std::make_unique<Impl>()) {}
ScratchFolder::~ScratchFolder() = default;
bool ScratchFolder::isValid() const { return d->dir.isValid(); }
QString ScratchFolder::path() const { return d->dir.path(); }

QString ScratchFolder::subFolder(const QString& name) const
{
    const QString folder = QDir(path()).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// ---- unit works and pages ------------------------------------------------------------------

bool unpackUnitWork(const QString& unitWorkFile, const QString& unitWorkName, const QString& target,
                    QString* folder, QString* error)
{
    if (!QFileInfo(unitWorkFile).isFile()) {
        *error = QStringLiteral("单位工程“%1”的工程文件不存在：%2").arg(unitWorkName, QDir::toNativeSeparators(unitWorkFile));
        return false;
    }
    QDir().mkpath(target);
    const QString pages = QDir(target).filePath(QFileInfo(unitWorkFile).completeBaseName());
    if (!modMDI::OpenPrjFile(unitWorkFile, target) || !QFileInfo(pages).isDir()) {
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
            works << storage::WorkToRead{tree.text(row, PrjTreeColumns::Path), tree.text(row, PrjTreeColumns::Name)};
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

// The built file copied beside its target under a temporary name, flushed; the copy's path, or
// empty with the message.
QString stageCopy(const QString& built, const QString& target, QString* error)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(info.absolutePath()));
        return {};
    }
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    QFile source(built);
    if (!part.open() || !source.open(QIODevice::ReadOnly)) {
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
    part.setAutoRemove(false);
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

bool publishFiles(const QList<BuiltFile>& files, QString* error)
{
    QStringList staged;
    for (const BuiltFile& file : files) {
        if (QFileInfo(file.built).absolutePath() == QFileInfo(file.target).absolutePath()) {
            staged << file.built;
            continue;
        }
        const QString copy = stageCopy(file.built, file.target, error);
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
