#include "ebid/rizhao/RizhaoTender.h"

#include "ebid/common/TenderRows.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorToolTables.h"
#include "foundation/AppError.h"
#include "imports/core/ImportRun.h"
#include "imports/core/ImportTarget.h"
#include "imports/core/SheetPreparation.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>

#include <cmath>

namespace rizhao {

namespace {

QList<FileItem> readItems(db::Connection& c, const QString& table)
{
    QList<FileItem> items;
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ") + table);
    const int code = rs.fieldIndex(QStringLiteral("Code"));
    const int title = rs.fieldIndex(QStringLiteral("Title"));
    const int attr = rs.fieldIndex(QStringLiteral("Attr"));
    const int unit = rs.fieldIndex(QStringLiteral("Unit"));
    const int quantity = rs.fieldIndex(QStringLiteral("gclNumber"));
    const auto text = [&rs](int i) { return i < 0 || rs.isNull(i) ? QString() : rs.text(i); };
    for (; !rs.eof(); rs.moveNext()) {
        const double q = quantity < 0 || rs.isNull(quantity) ? 0.0 : rs.number(quantity);
        items << FileItem{text(code), text(title), text(attr), text(unit), std::isfinite(q) ? q : 0.0};
    }
    return items;
}

QList<ebid::TenderRow> rowsOf(const QList<FileItem>& items)
{
    QList<ebid::TenderRow> rows;
    rows.reserve(items.size());
    for (const FileItem& item : items)
        rows << ebid::TenderRow{item.code, ebid::joinedName(item.title, item.attr), item.unit, item.quantity};
    return rows;
}

}  // namespace

RizhaoFile::RizhaoFile() = default;
RizhaoFile::~RizhaoFile() = default;
RizhaoFile::RizhaoFile(RizhaoFile&&) noexcept = default;
RizhaoFile& RizhaoFile::operator=(RizhaoFile&&) noexcept = default;

bool RizhaoFile::open(const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    try {
        auto db = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(path));
        db::Connection& c = db->connection();
        for (const QString& table : {QStringLiteral("Project_QD"), QStringLiteral("Project_CS")})
            if (!c.tableExists(table)) {
                *error = QStringLiteral("“%1”不是日照接口文件：文件中没有表 %2。").arg(shown, table);
                return false;
            }
        QList<FileItem> bills = readItems(c, QStringLiteral("Project_QD"));
        QList<FileItem> measures = readItems(c, QStringLiteral("Project_CS"));
        m_db = std::move(db);
        m_path = path;
        m_bills = std::move(bills);
        m_measures = std::move(measures);
    } catch (const std::exception& e) {
        *error = QStringLiteral("无法读取日照接口文件“%1”：%2").arg(shown, errorDescription(e));
        return false;
    }
    return true;
}

void InitQDGrid(grid::GridModel& list)
{
    static const QStringList captions = {QString(), QStringLiteral("序号"), QStringLiteral("项目编码"), QStringLiteral("项目名称"),
                                         QStringLiteral("特征描述"), QStringLiteral("单位"), QStringLiteral("工程量")};
    static constexpr int widths[] = {300, 600, 1200, 2500, 2500, 600, 1000};
    list = grid::GridModel();
    list.setCols(int(captions.size()));
    list.setRows(1);
    list.setFixedRows(1);
    list.setFixedCols(1);
    for (int c = 0; c < captions.size(); ++c) {
        list.setText(0, c, captions[c]);
        list.setColWidth(c, widths[c]);
    }
}

void fillList(grid::GridModel& list, const QList<FileItem>& items)
{
    list.setRows(1);
    list.setRows(1 + int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        const FileItem& item = items[i];
        const int row = i + 1;
        list.setText(row, 1, QString::number(row));
        list.setText(row, 2, item.code);
        list.setText(row, 3, item.title);
        list.setText(row, 4, item.attr);
        list.setText(row, 5, item.unit);
        list.setText(row, 6, QString::number(item.quantity, 'g', 15));
    }
}

RizhaoImportOutcome ImportRZZB(imports::ImportTarget& target, const RizhaoFile& file, db::Connection& library, long billSpec)
{
    if (target.pricingMode() != kBillPricing) {
        ui::MsgBox(editor::kTenderBillModeOnly, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return RizhaoImportOutcome::Refused;
    }
    if (file.bills().isEmpty())
        return RizhaoImportOutcome::Nothing;
    grid::GridModel& subItems = target.sheet(EditorGrid::SubItems);
    grid::GridModel& measureSheet = target.sheet(EditorGrid::Measures);
    // One question for both sheets; "No" keeps both as they are.
    if ((imports::sheetHoldsRows(subItems) || imports::sheetHoldsRows(measureSheet))
        && imports::askOverwrite() != imports::SheetFill::Replace)
        return RizhaoImportOutcome::Declined;

    const grid::GridModel subItemsBefore = subItems;
    const grid::GridModel measuresBefore = measureSheet;
    const int tabBefore = target.currentTab();
    BusyPointer busy;
    try {
        imports::ScopedImportRun run;
        imports::TargetRun writes(target);
        ebid::LibraryLookup lookup(library, billSpec);
        const QList<ebid::TenderRow> bills = rowsOf(file.bills());
        const QList<ebid::TenderRow> measures = rowsOf(file.measures());
        // Each sheet is written with its tab in front: bringing a tab forward may refresh its sheet.
        target.setTab(1);
        ebid::writeTenderRows(subItems, bills, false, lookup);
        target.fitNameColumn(EditorGrid::SubItems);
        target.setTab(2);
        ebid::writeTenderRows(measureSheet, measures, true, lookup);
        target.fitNameColumn(EditorGrid::Measures);
        target.loadJSCS();
        target.setTab(1);
        target.markChanged();
    } catch (const std::exception& e) {
        subItems = subItemsBefore;
        measureSheet = measuresBefore;
        target.setTab(tabBefore);
        busy.restore();
        ui::MsgBox(QStringLiteral("导入日照招标文件失败，分部分项和措施项目已恢复为导入前的内容：\n") + errorDescription(e),
                   ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return RizhaoImportOutcome::Failed;
    }
    return RizhaoImportOutcome::Written;
}

}  // namespace rizhao
