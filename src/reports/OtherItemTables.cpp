#include "reports/OtherItemTables.h"

#include "reports/FillPrintData.h"
#include "reports/PageLoading.h"
#include "reports/ReportInputs.h"
#include "reports/SheetCopy.h"

#include "platform/grid/GridModel.h"

namespace reports {

namespace {

// The columns of the pages these tables read.
namespace QTPage {
inline constexpr int OwnNumber = 1;  // QT: "1", "2", …; empty on the total row
inline constexpr int Name = 2;
}  // namespace QTPage
namespace DetailPage {
inline constexpr int Number = 0;     // the row's own number or group numeral
inline constexpr int Amount = 5;
}  // namespace DetailPage
inline constexpr int kEquipmentName = 2;

// The rows a table lists and what column 0 shows, by page and table code.
enum class Number { Running, PageColumn };

struct QTRule {
    bool itemsPage;         // "QT" itself, else a detail page
    QString tableCode;      // empty: any code not named in a row before
    bool (*takes)(const SheetCopy& copy, int r);
    Number number;
    int numberCol = -1;     // Number::PageColumn
};

bool namedItem(const SheetCopy& copy, int r)
{
    return !copy.pageText(r, QTPage::Name).isEmpty();
}

bool withAmount(const SheetCopy& copy, int r)
{
    return copy.pageNumber(r, DetailPage::Amount) != 0;
}

bool withText(const SheetCopy& copy, int r)
{
    return !copy.pageText(r, 3).isEmpty() || !copy.pageText(r, 1).isEmpty() || !copy.pageText(r, 2).isEmpty();
}

const QTRule kRules[] = {
    {true, QString(), namedItem, Number::Running},  // the page's own numbers in bill mode 2008 and 2013
    {false, QStringLiteral("B122"), withAmount, Number::Running},
    {false, QString(), withText, Number::PageColumn, DetailPage::Number},
};

const QTRule& ruleFor(bool itemsPage, const QString& code)
{
    for (const QTRule& rule : kRules)
        if (rule.itemsPage == itemsPage && (rule.tableCode.isEmpty() || rule.tableCode == code))
            return rule;
    return kRules[std::size(kRules) - 1];
}

// BA1: after its second row, that row becomes "暂估价" and two lines follow it, the material and
// the specialist-work provisional prices; the second repeats the amount of the first.
void insertProvisionalLines(SheetCopy& copy)
{
    grid::GridModel& out = copy.out();
    const int second = copy.bodyRow();
    copy.put(1, QStringLiteral("暂估价"));
    out.setRows(out.rows() + 1);
    copy.takeRow();
    copy.put(0, QStringLiteral("2.1"));
    copy.put(1, QStringLiteral("材料暂估价"));
    out.setRows(out.rows() + 1);
    copy.takeRow();
    copy.put(0, QStringLiteral("2.2"));
    copy.put(1, QStringLiteral("专业工程暂估价"));
    // A table without print column 5 (the 2003 list's) has no amount to repeat.
    if (copy.cols() > 5)
        copy.put(5, out.text(second, 5));
}

}  // namespace

void FillQTData(FillContext& context, const QString& tableCode, const QString& dataKind)
{
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    SheetCopy copy(context, *page);
    const bool itemsPage = dataKind == QStringLiteral("QT");
    const QTRule& rule = ruleFor(itemsPage, tableCode);
    const ReportInputs& in = context.inputs;
    const bool ownNumbers = itemsPage && !in.isNormMode() && (in.billSpec == 1 || in.billSpec == 2);
    const bool provisionalLines = itemsPage && tableCode == QStringLiteral("BA1");
    for (int r = 1; r < page->rows(); ++r) {
        if (!rule.takes(copy, r))
            continue;
        copy.takeRow();
        copy.copyColumns(r);
        if (ownNumbers)
            copy.put(0, copy.pageText(r, QTPage::OwnNumber));
        else if (rule.number == Number::PageColumn)
            copy.put(0, copy.pageText(r, rule.numberCol));
        else
            copy.put(0, QString::number(copy.taken()));
        if (provisionalLines && copy.taken() == 2)
            insertProvisionalLines(copy);
    }
    copy.finish();
}

void FillSBData(FillContext& context, const QString&, const QString& dataKind)
{
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    SheetCopy copy(context, *page);
    for (int r = 1; r < page->rows(); ++r) {
        if (copy.pageText(r, kEquipmentName).size() < 2)
            continue;
        copy.takeRow();
        copy.copyColumns(r);
        copy.put(0, QString::number(copy.taken()));
    }
    copy.finish();
}

void FillCSHZData(FillContext& context, const QString&, const QString& dataKind)
{
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    SheetCopy copy(context, *page);
    for (int r = 1; r < page->rows(); ++r) {
        copy.takeRow();
        copy.copyColumns(r);
    }
    copy.finish();
}

}  // namespace reports
