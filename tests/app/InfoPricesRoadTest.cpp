// The unit work's 信息价 and 比对 on the shipped sample through the real editor window: the
// materials tab's tool shows the information prices modally, a price typed with real keys becomes
// the unit work's market price on 设置为市场价, the page comes back at the next opening; the sub-item
// bar's 比对 copies the sheet; the fee tab's 全费价 shows the full-fee table of the sheet.
#include "editor/window/SampleWindowFixture.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/frmEdit_BDEXCEL.h"
#include "analysis/prices/frmEdit_CJXXJ.h"
#include "analysis/fullfee/FullFeeRun.h"
#include "analysis/fullfee/frmEdit_QFJ2.h"
#include "app/AnalysisWindowCatalog.h"
#include "app/WindowCatalog.h"
#include "editor/materials/AnalysisRun.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/PricingPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/modMDI.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wintest;

namespace {

namespace C = analysis::prices::CJXXJGridColumns;
namespace G = CJGridColumns;
namespace S = SheetColumns;

class InfoPricesRoadTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fee templates and the analysis database's template.
        QDir().mkpath(path(QStringLiteral("UserData")));
        for (const char* file : {"qf", "GCCJ.mdb"}) {
            const QString target = path(QStringLiteral("UserData/") + QLatin1String(file));
            ASSERT_TRUE(QFile::copy(testdata::refdata(QStringLiteral("UserData/") + QLatin1String(file)), target));
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        modStart::RecordAppFolders(dir.path());
        app::WindowCatalog::clear();
        app::registerAnalysisWindows();
        // The editor shows other windows by class name through the catalog, as start-up wires it.
        editor::Environment env = editor::environment();
        env.hasWindow = [](const QString& name) { return app::WindowCatalog::has(name); };
        env.showWindow = [](const QString& name, bool modal, QWidget* owner, const QVariantMap& properties) {
            using Mode = app::WindowCatalog::ShowMode;
            return app::WindowCatalog::Show(name, modal ? Mode::Modal : Mode::Modeless, owner, properties);
        };
        editor::setEnvironment(env);
        area.resize(1300, 800);
    }
    void TearDown() override
    {
        app::WindowCatalog::unloadAll();
        app::WindowCatalog::clear();
        analysis::activeEditorSource() = nullptr;
        modMDI::setEditorHost(nullptr);
        // The editor windows, the slots and the environment (whose database is this fixture's).
        SampleWindowFixture::TearDown();
    }

    // The sample's bill item with a norm under it, analysed: its materials on the materials tab.
    frmEdit* analysedUnitWork()
    {
        frmEdit* w = showWindow(prepareUnitWork());
        typeCode(w, 2, QStringLiteral("2-1-3"));
        press(w->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
        grid::GridModel& sheet = *w->vsfEdit(EditorGrid::SubItems);
        EXPECT_EQ(sheet.text(2, S::Code), QStringLiteral("2-1-3"));
        sheet.setText(2, S::Quantity, QStringLiteral("12.000"));
        w->parts().pricingPart().TotalPrice(EditorGrid::SubItems);
        EXPECT_TRUE(w->parts().materialsTab().startAnalysis(materials::ShowMaterials));
        EXPECT_EQ(w->Tab(), frmEdit::MaterialsTab);
        // Then into the main window's area, where the windows find the active editor.
        modMDI::setEditorHost(&area);
        area.show();
        QMdiSubWindow* child = area.addSubWindow(w);
        child->resize(1200, 700);
        child->show();
        area.setActiveSubWindow(child);
        QApplication::processEvents();
        return w;
    }

    // The first listed material of the information prices: its row there and in the materials grid.
    static std::pair<int, int> firstListed(const grid::GridModel& prices)
    {
        for (int r = C::FirstDataRow; r < prices.rows(); ++r)
            if (!prices.text(r, C::Code).startsWith(u'主'))
                return {r, prices.text(r, C::ListRow).toInt()};
        return {-1, -1};
    }

    QMdiArea area;
};

TEST_F(InfoPricesRoadTest, RoadInformationPricesBecomeMarketPricesAndComeBack)
{
    ui::RecordingResponder boxes;
    frmEdit* w = analysedUnitWork();
    ASSERT_NE(w, nullptr);
    const grid::GridModel& materials = *w->vsfEdit(EditorGrid::Materials);
    ASSERT_GT(materials.rows(), 2);
    ASSERT_TRUE(w->barEdit(frmEdit::MaterialsTab)->isEnabled(QStringLiteral("CJXXJ")));
    w->slotRecord().NeedSave = 0;

    int line = -1;
    QString before;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmEdit_CJXXJ*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        grid::GridModel& prices = dialog->priceGrid();
        const auto [row, materialRow] = firstListed(prices);
        if (row <= 0) {
            ADD_FAILURE() << "no material listed";
            dialog->reject();
            return;
        }
        line = materialRow;
        before = materials.text(line, G::MarketPrice);
        EXPECT_EQ(prices.text(row, C::Name), materials.text(line, G::Name));
        // 123.4 typed into the information price with real keys, the coefficient 10 %.
        dialog->coefficientBox()->selectAll();
        QTest::keyClicks(dialog->coefficientBox(), QStringLiteral("10"));
        prices.setCurrentCell(row, C::InfoPrice);
        QLineEdit* edit = nullptr;
        if (dialog->gridView()->editCell(row, C::InfoPrice))
            for (QLineEdit* e : dialog->gridView()->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    edit = e;
        if (!edit) {
            ADD_FAILURE() << "no cell editor";
            dialog->reject();
            return;
        }
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("123.4"));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(prices.text(row, C::MarketPrice), QStringLiteral("135.74"));
        ran = true;
        QPushButton* sure = dialog->button(QStringLiteral("cmdSure"));
        sure->setFocus();
        QTest::keyClick(sure, Qt::Key_Space);
    });
    w->barEdit(frmEdit::MaterialsTab)->action(QStringLiteral("CJXXJ"))->trigger();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_NE(materials.text(line, G::MarketPrice), before);
    EXPECT_EQ(materials.text(line, G::MarketPrice), QStringLiteral("135.74"));
    const double rate = modFuction::LeadingNumber(materials.text(line, G::TaxRate));
    EXPECT_EQ(materials.text(line, G::TaxIncludedPrice), modFuction::FormatNumber(135.74 * (1 + rate), QStringLiteral("0.00")));
    EXPECT_NEAR(modFuction::LeadingNumber(materials.text(line, G::MarketAmount)),
                135.74 * modFuction::LeadingNumber(materials.text(line, G::Quantity)), 0.01);
    EXPECT_EQ(w->slotRecord().NeedSave, -1);
    EXPECT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/CJXXJ")));

    // Opened again: the information price is back, the coefficient amount "0".
    bool again = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmEdit_CJXXJ*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const int row = firstListed(dialog->priceGrid()).first;
        EXPECT_EQ(dialog->priceGrid().text(row, C::InfoPrice), QStringLiteral("123.40"));
        EXPECT_EQ(dialog->priceGrid().text(row, C::Coefficient), QStringLiteral("0"));
        EXPECT_EQ(dialog->priceGrid().text(row, C::MarketPrice), QStringLiteral("123.40"));
        again = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    w->barEdit(frmEdit::MaterialsTab)->action(QStringLiteral("CJXXJ"))->trigger();
    EXPECT_TRUE(again);
    EXPECT_EQ(materials.text(line, G::MarketPrice), QStringLiteral("135.74"));  // closing changes nothing
}

// The adapter the windows reach the editor through writes the real sheet: a row repriced after its
// unit price changed, the unit work marked changed.
TEST_F(InfoPricesRoadTest, TheEditorAdapterRepricesTheSheetAndTheComparisonCopiesIt)
{
    ui::RecordingResponder boxes;
    frmEdit* w = analysedUnitWork();
    ASSERT_NE(w, nullptr);
    std::unique_ptr<analysis::AnalysisEditor> editor(analysis::takeActiveEditor());
    ASSERT_NE(editor, nullptr);
    grid::GridModel* sheet = editor->editableGrid(EditorGrid::SubItems);
    ASSERT_EQ(sheet, w->vsfEdit(EditorGrid::SubItems));
    const QString amount = sheet->text(2, S::Amount);
    sheet->setText(2, S::UnitPrice, QStringLiteral("1000.00"));
    editor->repriceSubItemRow(2);
    EXPECT_NE(sheet->text(2, S::Amount), amount);
    w->slotRecord().NeedSave = 0;
    editor->markChanged();
    EXPECT_EQ(w->slotRecord().NeedSave, -1);

    w->setTab(frmEdit::SubItemTab);
    ASSERT_TRUE(w->barEdit(frmEdit::SubItemTab)->isEnabled(QStringLiteral("FBBD")));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmEdit_BDEXCEL*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->dataGrid().rows(), sheet->rows());
        EXPECT_EQ(dialog->dataGrid().text(2, S::Code), QStringLiteral("2-1-3"));
        shown = true;
        dialog->cmdClose->setFocus();
        QTest::keyClick(dialog->cmdClose, Qt::Key_Space);
    });
    w->barEdit(frmEdit::SubItemTab)->action(QStringLiteral("FBBD"))->trigger();
    EXPECT_TRUE(shown);
}

// 全费价 on the fee tab: the dialog opens modally with the table run over the live sheet, is closed
// with the space key, and the table is kept as the page QFJ.
TEST_F(InfoPricesRoadTest, RoadTheFullFeeDialogOpensFromTheFeeTab)
{
    ui::RecordingResponder boxes;
    frmEdit* w = analysedUnitWork();
    ASSERT_NE(w, nullptr);
    w->setTab(frmEdit::FeeTab);
    ASSERT_TRUE(w->barEdit(frmEdit::FeeTab)->isEnabled(QStringLiteral("FYQFJ")));
    QString price, title;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmEdit_QFJ2*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        title = dialog->windowTitle();
        price = dialog->table().text(1, analysis::fullfee::FullFeeColumns::FullPrice);
        QPushButton* close = dialog->button(QStringLiteral("cmdCancel"));
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Space);
    });
    w->barEdit(frmEdit::FeeTab)->action(QStringLiteral("FYQFJ"))->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(title, QStringLiteral("生成全费价模式"));
    EXPECT_GT(modFuction::LeadingNumber(price), 0);
    EXPECT_TRUE(QFileInfo::exists(w->slotRecord().WorkFolder + QStringLiteral("/QFJ")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
