// One project, one set of figures: 测试项目 priced in the editor windows, a quantity changed in
// 一号楼/土建 and saved at once without the fee tab, then every place that states that unit work's
// figures read back: the editor after reopening, the project tree, the summary database and its
// tables after the summary found the change by itself, and the .qdz, Jinan and Rizhao packages
// read with mdb-export. Every figure agrees to the cent with the editor's, and so do the materials
// (quantity and market price of each) with what the editor's materials tab shows: a save after an
// edit the resource analysis counts analyses the unit work again, with no visit to another tab.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "editor/measures/frmEdit_QTMX.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorParts.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/frmEdit.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"
#include "summary/data/SummaryCollection.h"

#include <QAction>

#include <cmath>

namespace {

using road::Figures;

class ProjectFiguresRoadTest : public road::ProjectRoad {};

// Each figure that a place states, against the editor's own.
void expectSameFigures(const Figures& editor, const Figures& place)
{
    SCOPED_TRACE(place.place.toStdString());
    EXPECT_TRUE(place.error.isEmpty()) << place.error.toStdString();
    if (place.total) {
        ASSERT_TRUE(editor.total.has_value());
        EXPECT_EQ(road::cents(*place.total), road::cents(*editor.total)) << "the total";
    }
    if (place.subItems) {
        ASSERT_TRUE(editor.subItems.has_value());
        EXPECT_EQ(road::cents(*place.subItems), road::cents(*editor.subItems)) << "the sub-item sum";
    }
    if (!place.fees.isEmpty()) {
        ASSERT_EQ(place.fees.size(), editor.fees.size());
        for (qsizetype i = 0; i < editor.fees.size(); ++i)
            EXPECT_EQ(road::cents(place.fees[i].second), road::cents(editor.fees[i].second)) << editor.fees[i].first.toStdString();
    }
    if (place.provisionalSum) {
        ASSERT_TRUE(editor.provisionalSum.has_value());
        EXPECT_EQ(road::cents(*place.provisionalSum), road::cents(*editor.provisionalSum)) << "the provisional sum";
    }
    if (!place.materials.isEmpty()) {
        ASSERT_EQ(place.materials.size(), editor.materials.size()) << "the materials";
        for (qsizetype i = 0; i < editor.materials.size(); ++i) {
            const road::Material& m = editor.materials[i];
            SCOPED_TRACE(m.name.toStdString());
            EXPECT_EQ(place.materials[i].name, m.name);
            EXPECT_EQ(std::llround(place.materials[i].quantity * 1000), std::llround(m.quantity * 1000)) << "the quantity";
            EXPECT_EQ(road::cents(place.materials[i].marketPrice), road::cents(m.marketPrice)) << "the market price";
        }
    }
}

// The places that must state the unit work's materials.
void expectMaterialsIn(const Figures& place)
{
    EXPECT_FALSE(place.materials.isEmpty()) << place.place.toStdString() << " states no materials";
}

TEST_F(ProjectFiguresRoadTest, EveryPlaceStatesTheSavedFiguresOfTheUnitWork)
{
    // The project: two single works, each with a unit work 土建, priced and saved, the fee and
    // materials tabs looked at.
    QStringList files;
    for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
        frmEdit* editor = newUnitWork(single, QStringLiteral("土建"));
        ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
        ASSERT_EQ(editor->vsfEdit(EditorGrid::SubItems)->text(2, SheetColumns::Code), QStringLiteral("1-1-1"));
        editor->setTab(frmEdit::MaterialsTab);
        editor->setTab(frmEdit::FeeTab);
        editor->setTab(frmEdit::SubItemTab);
        save();
        files << editor->slotRecord().FilePath();
        closeEditors();
    }
    const QString& file = files.first();
    auto summary = summaryOf(file);
    ASSERT_EQ(summary->InitSummaryDb(), summary::BuildResult::Built);

    // Every place against the editor, the unit work reopened.
    const auto everyPlaceAgrees = [&](const char* stage) {
        SCOPED_TRACE(stage);
        frmEdit* editor = openUnitWork(file);
        ASSERT_NE(editor, nullptr);
        const Figures reference = editorFigures(*editor);
        ASSERT_TRUE(reference.total && *reference.total > 0);
        ASSERT_GT(reference.fees.size(), 2);
        const Figures information = editorInformationTotal(*editor);
        closeEditors();
        // The fee sheet's sub-item line is the sum of the bills.
        EXPECT_EQ(road::cents(reference.fees.first().second), road::cents(*reference.subItems)) << "the fee sheet's sub-item line";
        const Figures places[] = {
            information,
            projectTreeFigures(file),
            summaryDatabaseFigures(*summary, file),
            summaryTableFigures(*summary, file),
            bidEvaluationFigures(QStringLiteral("一号楼")),
            jinanFigures(QStringLiteral("一号楼")),
            rizhaoFigures(QStringLiteral("一号楼")),
        };
        ASSERT_FALSE(reference.materials.isEmpty()) << "the materials tab shows no materials";
        for (const Figures& place : places)
            expectSameFigures(reference, place);
        for (const Figures& place : {places[2], places[4], places[5], places[6]})
            expectMaterialsIn(place);
    };
    everyPlaceAgrees("priced");

    // Quantities changed on the sub-item tab, the bill's and its norm's, and saved at once: neither
    // the fee tab nor the materials tab looked at.
    frmEdit* editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    const QString before = sheet.text(1, SheetColumns::Amount);
    typeQuantity(editor, 1, QStringLiteral("150"));
    ASSERT_NE(sheet.text(1, SheetColumns::Amount), before) << "the bill repriced";
    const QString normBefore = sheet.text(2, SheetColumns::Quantity);
    typeQuantity(editor, 2, QStringLiteral("180"));
    ASSERT_NE(sheet.text(2, SheetColumns::Quantity), normBefore) << "the norm's quantity";
    ASSERT_EQ(editor->slotRecord().NeedAnalyse, -1);
    save();
    EXPECT_EQ(editor->slotRecord().NeedAnalyse, 0) << "the save analysed the unit work";
    closeEditors();
    // The summary finds the change by the file and collects the unit work again, materials and all.
    ASSERT_EQ(summary->DetectChanges({}), 2);
    m_boxes->clear();
    ASSERT_TRUE(summary->UpdateChangedWorks());
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'\n').toStdString();
    everyPlaceAgrees("changed and saved at once");
}

// A provisional sum typed as an amount into its detail table (其他项目明细, 1.暂列金额明细表, with
// real keys) is one figure everywhere: the other-items sheet and its fee line when the unit work
// is opened again, the project tree, the summary and its tables, and every package's other items
// and fee lines.
TEST_F(ProjectFiguresRoadTest, AProvisionalSumIsStatedEverywhereAsSaved)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    editor->setTab(frmEdit::OtherItemsTab);
    flushEvents();
    ui::CommandBars* bar = editor->barEdit(frmEdit::OtherItemsTab);
    ASSERT_TRUE(bar->isEnabled(QStringLiteral("QTMX")));
    bar->action(QStringLiteral("QTMX"))->trigger();
    flushEvents();
    frmEdit_QTMX* details = editor->parts().otherItems().otherItemDetails();
    ASSERT_NE(details, nullptr);
    typeIntoCell(details->vsfQTMX(0), 1, 5, QStringLiteral("3964.22"));
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(editor->parts().otherItems().otherItemDetails(), nullptr);
    // The materials and fee tabs looked at, as on the road above.
    editor->setTab(frmEdit::MaterialsTab);
    editor->setTab(frmEdit::FeeTab);
    editor->setTab(frmEdit::SubItemTab);
    save();
    const QString file = editor->slotRecord().FilePath();
    closeEditors();
    auto summary = summaryOf(file);
    ASSERT_EQ(summary->InitSummaryDb(), summary::BuildResult::Built);

    frmEdit* reopened = openUnitWork(file);
    ASSERT_NE(reopened, nullptr);
    const Figures reference = editorFigures(*reopened);
    closeEditors();
    ASSERT_TRUE(reference.provisionalSum.has_value());
    EXPECT_EQ(road::cents(*reference.provisionalSum), 396422);
    double otherItemsFee = -1;
    for (const auto& [name, amount] : reference.fees)
        if (name == QStringLiteral("其他项目费"))
            otherItemsFee = amount;
    EXPECT_EQ(road::cents(otherItemsFee), 396422) << "the fee sheet counts it";
    const Figures places[] = {
        projectTreeFigures(file),
        summaryDatabaseFigures(*summary, file),
        summaryTableFigures(*summary, file),
        bidEvaluationFigures(QStringLiteral("一号楼")),
        jinanFigures(QStringLiteral("一号楼")),
        rizhaoFigures(QStringLiteral("一号楼")),
    };
    for (const Figures& place : places)
        expectSameFigures(reference, place);
    for (const Figures& place : {places[3], places[4], places[5]})
        EXPECT_TRUE(place.provisionalSum.has_value()) << place.place.toStdString() << " states no provisional sum";
}

}  // namespace
