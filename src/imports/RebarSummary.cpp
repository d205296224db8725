#include "imports/RebarSummary.h"

#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/FixedRecords.h"
#include "imports/core/PreviewWriters.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace imports::rebar {

namespace {

using namespace imports::preview;
using records::doubleAt;
using records::textAt;

constexpr int kNameOffset = 0, kNameLength = 40;
constexpr int kQuantityOffset = 62;
constexpr int kCountOffset = 70;
constexpr int kCodeOffset = 90, kCodeLength = 40;

void headerOnly(grid::GridModel& preview)
{
    preview = grid::GridModel();
    InitGJGrid(preview);
}

ReadResult refused(grid::GridModel& preview, const QString& why)
{
    headerOnly(preview);
    ReadResult r;
    r.message = why;
    return r;
}

ReadResult readMvhz(const QString& path, const QString& name, grid::GridModel& preview)
{
    grid::GridModel file;
    if (const grid::FileResult loaded = grid::GridFile::load(path, file); !loaded)
        return refused(preview, QStringLiteral("钢筋汇总文件无法读取：%1\n%2").arg(name, loaded.error));
    if (file.cols() < 5)
        return refused(preview, QStringLiteral("不是钢筋汇总文件：%1").arg(name));
    grid::GridModel g;
    InitGJGrid(g);
    g.setRows(std::max(file.rows(), 1));
    for (int r = 1; r < file.rows(); ++r) {
        g.setText(r, 0, QString::number(r));
        g.setText(r, kCodeCol, file.text(r, 3));
        g.setText(r, kNameCol, file.text(r, 4));
        g.setText(r, kQuantityCol, file.text(r, 2));
    }
    if (g.rows() < 2) {
        headerOnly(preview);
        ReadResult r;
        r.noData = true;
        r.message = kNoRebarData;
        return r;
    }
    preview = std::move(g);
    ReadResult r;
    r.ok = true;
    return r;
}

}  // namespace

bool isHzName(const QString& path)
{
    return path.right(3).toUpper() == QLatin1String(".HZ");
}

void InitGJGrid(grid::GridModel& g)
{
    g.setCols(5);
    if (g.rows() < 1)
        g.setRows(1);
    g.setFixedRows(1);
    static const char* const captions[] = {"序号", "定额号", "定额名称", "单位", "工程量"};
    const int widths[] = {500, 1200, 3800, 0, 900};
    const grid::Alignment aligns[] = {grid::Alignment::CenterCenter, grid::Alignment::LeftCenter, grid::Alignment::LeftCenter,
                                      grid::Alignment::CenterCenter, grid::Alignment::RightCenter};
    for (int c = 0; c < 5; ++c) {
        g.setText(0, c, QString::fromUtf8(captions[c]));
        g.setColWidth(c, widths[c]);
        g.setColAlignment(c, aligns[c]);
        g.setFixedAlignment(c, grid::Alignment::CenterCenter);
    }
    g.setColHidden(kUnitCol, true);
}

ReadResult readHz(const QByteArray& bytes, const QString& name, grid::GridModel& preview)
{
    if (bytes.size() < kRecordSize)
        return refused(preview, QStringLiteral("钢筋汇总文件不完整：%1").arg(name));
    const double count = doubleAt(bytes.constData(), kCountOffset);
    const std::optional<int> n = checked::roundedInteger<int>(count);
    if (!n)
        return refused(preview, QStringLiteral("钢筋汇总文件的记录数无法识别：%1").arg(name));
    if (*n <= 0) {
        headerOnly(preview);
        ReadResult r;
        r.noData = true;
        r.message = kNoRebarData;
        return r;
    }
    const qsizetype records = bytes.size() / kRecordSize - 1;
    if (*n > records)
        return refused(preview, QStringLiteral("钢筋汇总文件已损坏：记录数%1超出了文件中的%2条记录：%3").arg(*n).arg(records).arg(name));
    grid::GridModel g;
    InitGJGrid(g);
    g.setRows(*n + 1);
    for (int k = 1; k <= *n; ++k) {
        const char* record = bytes.constData() + qsizetype(k) * kRecordSize;
        const std::optional<QString> code = textAt(record, kCodeOffset, kCodeLength);
        const std::optional<QString> normName = textAt(record, kNameOffset, kNameLength);
        if (!code || !normName)
            return refused(preview, QStringLiteral("钢筋汇总文件第%1条记录的文字无法识别：%2").arg(k).arg(name));
        const double quantity = doubleAt(record, kQuantityOffset) / 1000;
        if (!checked::isAmountInRange(quantity))
            return refused(preview, QStringLiteral("钢筋汇总文件第%1条记录的工程量无法识别：%2").arg(k).arg(name));
        g.setText(k, 0, QString::number(k));
        g.setText(k, kCodeCol, *code);
        g.setText(k, kNameCol, *normName);
        g.setText(k, kQuantityCol, modFuction::FormatNumber(quantity, QStringLiteral("0.00#")));
    }
    preview = std::move(g);
    ReadResult r;
    r.ok = true;
    return r;
}

ReadResult GetGJData(const QString& path, grid::GridModel& preview)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!isHzName(path))
        return readMvhz(path, name, preview);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refused(preview, QStringLiteral("无法打开钢筋汇总文件：%1\n%2").arg(name, f.errorString()));
    return readHz(f.readAll(), name, preview);
}

PutOutcome PutRebar(ImportTarget& target, const grid::GridModel& preview)
{
    bool any = false;
    for (int r = 1; r < preview.rows() && !any; ++r)
        any = preview.cols() > kCodeCol && !preview.text(r, kCodeCol).trimmed().isEmpty();
    if (!any)
        return PutOutcome::Nothing;
    target.setTab(1);
    if (target.currentTab() != 1)
        return PutOutcome::Nothing;
    const bool ok = runImportWrites(target, ScopedImportRun::MainMaterials::LeftToTheEditor,
                                    [&] { RebarOutDEToMVPX(target, preview); });
    return ok ? PutOutcome::Written : PutOutcome::Failed;
}

}  // namespace imports::rebar
