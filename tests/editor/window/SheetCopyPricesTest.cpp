// The two copies of the sub-item sheet (原文件 and 排序文件) and the market prices, on the shipped
// sample: a copy shown again is priced with the prices entered since it was written, so that the
// sheet, the materials and the fee sheets agree whatever tab is visited next.
#include "SampleWindowFixture.h"

#include "common/RefData.h"
#include "editor/fees/FeeTab.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/SheetSortPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "editor/window/PricingPart.h"

#include <QApplication>
#include <QAction>
#include <QLineEdit>

using namespace wintest;
using testdata::refdata;

namespace {

namespace C = SheetColumns;
namespace G = CJGridColumns;

class SheetCopyPricesTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fee templates and the user's price database, for the fee sheets and the market prices.
        QDir().mkpath(path(QStringLiteral("UserData")));
        for (const char* file : {"qf", "GCCJ.mdb"}) {
            const QString target = path(QStringLiteral("UserData/") + QLatin1String(file));
            ASSERT_TRUE(QFile::copy(refdata(QStringLiteral("UserData/") + QLatin1String(file)), target));
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        modStart::RecordAppFolders(dir.path());
    }

    // Types a norm code into the code cell of a row, as a user does, and enters it.
    void enterCode(frmEdit* w, int row, const QString& code)
    {
        typeCode(w, row, code);
        press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    }

    static int rowOfCode(const grid::GridModel& sheet, const QString& code)
    {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, C::Code) == code)
                return r;
        return -1;
    }

    // The market price typed into a line of the materials grid, as the grid's edit does it.
    static void typeMarketPrice(frmEdit* w, int line, const QString& price)
    {
        grid::GridModel& g = *w->vsfEdit(EditorGrid::Materials);
        grid::GridWidget* view = w->gridView(EditorGrid::Materials);
        g.setCurrentCell(line, G::MarketPrice);
        grid::EditEvent before{line, G::MarketPrice, g.text(line, G::MarketPrice), false};
        emit view->beforeEdit(&before);
        ASSERT_FALSE(before.cancel);
        g.setText(line, G::MarketPrice, price);
        emit view->afterEdit(line, G::MarketPrice);
    }

    // The copy of the other view shown, as the main window's 原文件 does it: the sheet shown is
    // kept as FB_2, FB_1 loaded and marked, then the editor told.
    static void showOriginal(frmEdit* w)
    {
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        const QString folder = w->slotRecord().WorkFolder;
        ASSERT_TRUE(grid::GridFile::save(sheet, folder + QStringLiteral("/FB_2")));
        ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("/FB_1"), sheet));
        sheet.setText(0, C::SortedViewCol, QStringLiteral("0"));
        w->parts().sheetSort().SheetCopyShown();
    }

    // The amount of the fee sheet's line of that name.
    static double feeLine(frmEdit* w, const QString& name)
    {
        const grid::GridModel& fees = *w->vsfEdit(EditorGrid::Fees);
        for (int r = 1; r < fees.rows(); ++r)
            if (fees.text(r, fees::FeeGridColumns::Name) == name)
                return modFuction::LeadingNumber(fees.text(r, fees::FeeGridColumns::Amount));
        ADD_FAILURE() << "no fee line " << name.toStdString();
        return -1;
    }

    // The sum of the bill items' amounts on the sheet.
    static double billAmounts(const grid::GridModel& sheet)
    {
        double sum = 0;
        for (int r = 1; r < sheet.rows(); ++r)
            if (modFuction::LeadingNumber(sheet.text(r, C::RowKind)) == 0 && !sheet.text(r, C::Code).isEmpty())
                sum += modFuction::LeadingNumber(sheet.text(r, C::CompositeAmount));
        return sum;
    }
};

TEST_F(SheetCopyPricesTest, TheOriginalShownAfterMarketPricesCarriesThemIntoTheSheetAndTheFees)
{
    frmEdit* w = showWindow(prepareUnitWork());
    ASSERT_TRUE(w->isLoaded());
    grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
    ui::RecordingResponder boxes;

    // A norm under the sample's bill item, with a quantity.
    enterCode(w, 2, QStringLiteral("1-1-1"));
    ASSERT_EQ(sheet.text(2, C::Code), QStringLiteral("1-1-1"));
    sheet.setText(2, C::Quantity, QStringLiteral("12.000"));
    sheet.setText(2, C::BaseQuantity, QStringLiteral("120.000"));
    w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
    const double regionPrice = modFuction::LeadingNumber(sheet.text(2, C::UnitPrice));
    ASSERT_GT(regionPrice, 0);

    // Sorted by chapters: the original is kept as FB_1 with the region prices.
    QAction* sortByChapters = w->barEdit(frmEdit::SubItemTab)->action(QStringLiteral("FBPX1"));
    ASSERT_NE(sortByChapters, nullptr);
    ASSERT_TRUE(sortByChapters->isEnabled());
    sortByChapters->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/FB_1")));

    // Market prices entered on the materials tab: every line a third dearer.
    w->setTab(frmEdit::MaterialsTab);
    ASSERT_EQ(w->Tab(), frmEdit::MaterialsTab);
    grid::GridModel& materials = *w->vsfEdit(EditorGrid::Materials);
    int priced = 0;
    for (int line = 1; line < materials.rows(); ++line) {
        const double price = modFuction::LeadingNumber(materials.text(line, G::MarketPrice));
        if (materials.text(line, G::Code).isEmpty() || price <= 0)
            continue;
        typeMarketPrice(w, line, QString::number(price * 4 / 3, 'f', 2));
        ++priced;
    }
    ASSERT_GT(priced, 0);
    w->setTab(frmEdit::SubItemTab);  // leaving the materials tab reprices the sheet shown
    const int sortedRow = rowOfCode(sheet, QStringLiteral("1-1-1"));
    ASSERT_GT(sortedRow, 0);
    const QString marketPrice = sheet.text(sortedRow, C::UnitPrice);
    ASSERT_GT(modFuction::LeadingNumber(marketPrice), regionPrice);
    const QString marketAmount = sheet.text(sortedRow, C::Amount);

    // 原文件: the original shows the market prices at once, without a visit to the materials tab.
    showOriginal(w);
    const int originalRow = rowOfCode(sheet, QStringLiteral("1-1-1"));
    ASSERT_GT(originalRow, 0);
    EXPECT_EQ(sheet.text(originalRow, C::UnitPrice), marketPrice);
    EXPECT_EQ(sheet.text(originalRow, C::Amount), marketAmount);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    // The fee sheet, visited next, sums the same amounts.
    w->setTab(frmEdit::FeeTab);
    ASSERT_EQ(w->Tab(), frmEdit::FeeTab);
    EXPECT_NEAR(feeLine(w, QStringLiteral("分部分项工程费")), billAmounts(sheet), 0.005);
    EXPECT_EQ(sheet.text(rowOfCode(sheet, QStringLiteral("1-1-1")), C::UnitPrice), marketPrice);
}

}  // namespace
