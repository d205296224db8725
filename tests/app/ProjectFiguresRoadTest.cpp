// One project, one set of figures: 测试项目 priced in the editor windows, a quantity changed in
// 一号楼/土建 and saved at once without the fee tab, then every place that states that unit work's
// figures read back: the editor after reopening, the project tree, the summary database and its
// tables after the summary found the change by itself, and the .qdz, Jinan and Rizhao packages
// read with mdb-export. Every figure agrees to the cent with the editor's. A resource analysis the
// save left behind the sheets is told by every reader of it until the unit work is analysed anew.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "editor/sheets/SheetColumns.h"
#include "editor/window/frmEdit.h"
#include "storage/PrjWindowInfo.h"
#include "summary/data/SummaryCollection.h"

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
        for (const Figures& place : places)
            expectSameFigures(reference, place);
    };
    everyPlaceAgrees("priced");

    // A quantity changed on the sub-item tab and saved at once, the fee tab not looked at.
    frmEdit* editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    const QString before = editor->vsfEdit(EditorGrid::SubItems)->text(1, SheetColumns::Amount);
    typeQuantity(editor, 1, QStringLiteral("150"));
    ASSERT_NE(editor->vsfEdit(EditorGrid::SubItems)->text(1, SheetColumns::Amount), before) << "the bill repriced";
    save();
    closeEditors();
    // The summary finds the change by the file and collects the unit work again.
    ASSERT_EQ(summary->DetectChanges({}), 2);
    m_boxes->clear();
    summary->UpdateChangedWorks();
    // The save left the resource analysis behind the sheets, marked so: the summary leaves the
    // materials out and says so, and every package that reads them refuses, naming the unit work
    // and 工料分析.
    if (!m_boxes->texts().isEmpty()) {
        EXPECT_TRUE(m_boxes->lastText().contains(CJGridColumns::kOutOfDateText)) << m_boxes->lastText().toStdString();
        for (const Figures& package : {bidEvaluationFigures(QStringLiteral("一号楼")), jinanFigures(QStringLiteral("一号楼")),
                                       rizhaoFigures(QStringLiteral("一号楼"))}) {
            EXPECT_TRUE(package.error.contains(QStringLiteral("土建")) && package.error.contains(QStringLiteral("工料分析")))
                << package.place.toStdString() << ": " << package.error.toStdString();
        }
        // Analysed anew on the reports tab and saved: every place agrees again.
        reanalyse(file);
        ASSERT_EQ(summary->DetectChanges({}), 2);
        m_boxes->clear();
        ASSERT_TRUE(summary->UpdateChangedWorks());
        EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'\n').toStdString();
    }
    everyPlaceAgrees("changed and saved at once");
}

}  // namespace
