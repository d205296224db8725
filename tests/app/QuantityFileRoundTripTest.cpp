// A unit work made from a takeoff program's quantity file in the project manager, on the shipped
// reference set, opens with its quantities: leaving the information tab the first time imports the
// sub-item rows and, when the file asks for measures, the measure rows, priced by the editor. Bill
// mode (.BS with the measure flag) and norm mode (.YS).
#include "EditorAppTest.h"

#include "app/MDIfrmMain.h"
#include "app/WindowCatalog.h"
#include "editor/window/EditorParts.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "app/MainCommandTable.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

namespace C = SheetColumns;

class QuantityFileRoundTripTest : public EditorAppTest {
protected:
    // A quantity file: the head (unit display, unit-work name, norm system, -, -, project, measure
    // flag, single works, area, -, -, specialty), then rows of code, name, unit, norm quantity,
    // bill quantity, ready-mix value, takeoff system number and marker in columns 2-6 and 9-11.
    QString quantityFile(const QString& name, const QStringList& head, const std::vector<QStringList>& rows)
    {
        grid::GridModel g;
        g.setRows(static_cast<int>(rows.size()) + 1);
        g.setCols(12);
        for (int c = 0; c < head.size(); ++c)
            g.setText(0, c, head[c]);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const QStringList& row = rows[size_t(r)];
            g.setText(r + 1, 0, QString::number(r + 1));
            for (int c = 0; c < 5; ++c)
                g.setText(r + 1, c + 2, row[c]);
            for (int c = 5; c < 8; ++c)
                g.setText(r + 1, c + 4, row[c]);
        }
        const QString path = temp() + QStringLiteral("/算量/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(grid::GridFile::save(g, path, grid::FileContent::CellTexts));
        return path;
    }

    static int rowOfCode(const grid::GridModel& g, const QString& code)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, C::Code) == code)
                return r;
        return -1;
    }

    // The unit work the project manager makes of the file (connected to the main window as
    // start-up connects it), its editor window left on the information tab.
    static frmEdit* unitWorkFrom(MDIfrmMain& w, const QString& path, const ui::RecordingResponder& boxes)
    {
        auto context = projects::ProjectManagerContext::FromStartup();
        context.openPro = [&w](const QString& p) { return w.OpenPro(p); };
        ProjectManager::SetContext(context);
        ProjectManager::CreatGCLFile(path);
        auto* editor = qobject_cast<frmEdit*>(w.ActiveForm());
        EXPECT_NE(editor, nullptr) << boxes.lastText().toStdString();
        return editor;
    }
};

TEST_F(QuantityFileRoundTripTest, ABillModeFileWithMeasuresOpensWithBothSheetsFilled)
{
    const QString path = quantityFile(QStringLiteral("楼.BS"), {"1", "基础", "1", "", "", "住宅", "1", "1号楼", "888", "", "", "1"},
                                      {{"", "土石方工程", "", "", "", "", "0", "100"},
                                       {"010101001001", "平整场地", "m2", "", "100", "0", "0", "1"},
                                       {"1-1-1", "人工挖一般土方 普通土", "10m3", "10", "", "0", "0", "2"},
                                       {"011701001001", "综合脚手架", "m2", "", "300", "0", "0", "1"},
                                       {"010401001001", "砖基础", "m3", "", "20", "0", "0", "1"}});
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = unitWorkFrom(w, path, boxes);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->slotRecord().PricingMode, kBillPricing);
    editor->setTab(frmEdit::SubItemTab);

    const grid::GridModel& sub = *editor->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(sub.text(1, C::Name), QStringLiteral("土石方工程"));
    const int bill = rowOfCode(sub, QStringLiteral("010101001001"));
    ASSERT_GT(bill, 0);
    EXPECT_DOUBLE_EQ(modFuction::LeadingNumber(sub.text(bill, C::Quantity)), 100);
    const int norm = rowOfCode(sub, QStringLiteral("1-1-1"));
    ASSERT_EQ(norm, bill + 1);
    EXPECT_GT(modFuction::LeadingNumber(sub.text(norm, C::UnitPrice)), 0);
    EXPECT_GT(rowOfCode(sub, QStringLiteral("010401001001")), norm);
    EXPECT_EQ(rowOfCode(sub, QStringLiteral("011701001001")), -1);
    const grid::GridModel& measures = *editor->vsfEdit(EditorGrid::Measures);
    EXPECT_GT(rowOfCode(measures, QStringLiteral("011701001001")), 0);
    EXPECT_EQ(rowOfCode(measures, QStringLiteral("010101001001")), -1);
    for (const QString& text : boxes.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("尚未"))) << text.toStdString();
    EXPECT_TRUE(InteractiveEntry);
    EXPECT_FALSE(SuspendUndo);
    EXPECT_EQ(editor->slotRecord().NeedSave, -1);
}

TEST_F(QuantityFileRoundTripTest, ANormModeFileOpensWithItsNormsPriced)
{
    const QString path = quantityFile(QStringLiteral("楼.YS"), {"1", "安装", "1", "", "", "住宅", "0", "1号楼", "500", "", "", "1"},
                                      {{"", "土方", "", "", "", "", "0", "100"},
                                       {"A1-1-1", "人工挖一般土方 普通土", "10m3", "12", "", "0", "0", "2"},
                                       {"补-1", "补充项", "项", "3", "", "0", "0", "2"}});
    ui::RecordingResponder boxes;
    MDIfrmMain w;
    frmEdit* editor = unitWorkFrom(w, path, boxes);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->slotRecord().PricingMode, kNormPricing);
    editor->setTab(frmEdit::SubItemTab);
    const grid::GridModel& sub = *editor->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(sub.text(1, C::Name), QStringLiteral("土方"));
    const int norm = rowOfCode(sub, QStringLiteral("A1-1-1"));
    ASSERT_GT(norm, 0);
    EXPECT_GT(modFuction::LeadingNumber(sub.text(norm, C::UnitPrice)), 0);
    const int extra = rowOfCode(sub, QStringLiteral("补-1"));
    ASSERT_GT(extra, 0);
    EXPECT_EQ(sub.text(extra, C::RowKind), QStringLiteral("9"));
    EXPECT_EQ(sub.text(norm, C::Sequence), QStringLiteral("1"));
}

}  // namespace
