// One project, one set of figures: 测试项目 priced in the editor windows, a quantity changed in
// 一号楼/土建 and saved at once without the fee tab, then every place that states that unit work's
// figures read back: the editor after reopening, the project tree, the summary database and its
// tables after the summary found the change by itself, and the .qdz, Jinan and Rizhao packages
// read with mdb-export. Every figure agrees to the cent with the editor's, and so do the materials
// (quantity and market price of each) with what the editor's materials tab shows: a save after an
// edit the resource analysis counts analyses the unit work again, with no visit to another tab.
// And a unit work whose bills are of two fee classes (a building bill and a decoration bill, each
// with its own base and template) reopens showing, on every tab, every cell as it was saved.
#include "ProjectRoad.h"

#include "common/QStringPrinter.h"

#include "analysis/fullfee/FullFeeRun.h"
#include "analysis/fullfee/frmEdit_QFJ2.h"
#include "app/AnalysisWindowCatalog.h"
#include "ebid/jinan/JinanExport.h"
#include "ebid/rizhao/RizhaoExport.h"
#include "editor/measures/frmEdit_QTMX.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/EditorParts.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "storage/PrjWindowInfo.h"
#include "summary/data/SummaryCollection.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cmath>
#include <map>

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
        // Where the place shows the text, the total is money as every place writes it.
        if (!place.totalText.isEmpty())
            EXPECT_EQ(place.totalText, modFuction::FormatNumber(*editor.total, modFuction::AmountFormat)) << "the total as written";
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
            if (place.materials[i].amount)
                EXPECT_EQ(road::cents(*place.materials[i].amount), road::cents(*m.amount)) << "the amount";
            // A platform that multiplies what the place carries gets the amount the unit work prints.
            EXPECT_EQ(road::cents(place.materials[i].quantity * place.materials[i].marketPrice), road::cents(*m.amount))
                << "quantity x price";
        }
    }
    if (place.total && !place.sheetTotals.isEmpty()) {
        double sum = 0;
        for (double t : place.sheetTotals)
            sum += t;
        EXPECT_EQ(road::cents(sum), road::cents(*place.total)) << "the fee sheets' totals against the total";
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

// ---- two fee classes over a save and a reopening ---------------------------------------------

// Every cell of the pages a save writes, grid by grid, as the editor shows them.
using PageCells = std::map<int, QList<QStringList>>;

PageCells pageCells(frmEdit& editor)
{
    PageCells pages;
    for (const int index : {EditorGrid::SubItems, EditorGrid::Measures, EditorGrid::OtherItems,
                            EditorGrid::Materials, EditorGrid::Fees}) {
        const grid::GridModel& g = *editor.vsfEdit(index);
        QList<QStringList>& rows = pages[index];
        for (int r = 0; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g.cols(); ++c)
                cells << g.text(r, c);
            rows << cells;
        }
    }
    return pages;
}

// The cells that differ (at most a few named), empty when the pages agree.
QString differences(const PageCells& saved, const PageCells& shown)
{
    QStringList out;
    for (const auto& [index, rows] : saved) {
        const QList<QStringList>& now = shown.at(index);
        if (rows.size() != now.size())
            out << QStringLiteral("grid %1: %2 rows, saved %3").arg(index).arg(now.size()).arg(rows.size());
        for (qsizetype r = 0; r < std::min(rows.size(), now.size()); ++r)
            for (qsizetype c = 0; c < std::min(rows[r].size(), now[r].size()); ++c)
                if (rows[r][c] != now[r][c] && out.size() < 12)
                    out << QStringLiteral("grid %1 (%2,%3): %4, saved %5").arg(index).arg(r).arg(c).arg(now[r][c], rows[r][c]);
    }
    return out.join(u'\n');
}

// What the user did after the tabs were seen and before the save.
struct TwoClassesCase {
    const char* name;
    const char* billStandardTool;  // a bill standard chosen on the sheet's bar, or nullptr
    bool onTheSortedView = false;  // chosen on the sorted view (排序), then the original shown again
};

class TwoFeeClassesRoadTest : public ProjectFiguresRoadTest, public ::testing::WithParamInterface<TwoClassesCase> {};

TEST_P(TwoFeeClassesRoadTest, AReopenedUnitWorkShowsOnEveryTabWhatItSaved)
{
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    // A building bill and a decoration bill (011102003, 块料楼地面) in a 建筑工程 unit work.
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    enterBillWithNorm(editor, 3, QStringLiteral("011102003"), QStringLiteral("100"), QStringLiteral("11-3-1"));
    const grid::GridModel& fb = *editor->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(fb.text(3, SheetColumns::Code), QStringLiteral("011102003001"));
    // Each bill has its own fee base: the base total of a building bill, the base labour of a
    // decoration bill.
    ASSERT_EQ(fb.text(1, SheetColumns::FeeBase), fb.text(2, SheetColumns::FeeBase));
    ASSERT_EQ(road::cents(modFuction::LeadingNumber(fb.text(2, SheetColumns::FeeBase))),
              road::cents(modFuction::LeadingNumber(fb.text(2, SheetColumns::BaseUnitPrice)) / 10));
    ASSERT_EQ(road::cents(modFuction::LeadingNumber(fb.text(3, SheetColumns::FeeBase))),
              road::cents(modFuction::LeadingNumber(fb.text(4, SheetColumns::BaseLabourPrice)) / 10));
    const QList<int> tabs{frmEdit::MeasureTab, frmEdit::OtherItemsTab, frmEdit::MaterialsTab, frmEdit::FeeTab,
                          frmEdit::ReportsTab, frmEdit::InfoTab, frmEdit::SubItemTab};
    for (const int tab : tabs)
        editor->setTab(tab);
    const auto trigger = [](ui::CommandBars* bar, const char* tool) {
        QAction* action = bar->action(QString::fromLatin1(tool));
        ASSERT_NE(action, nullptr) << tool;
        action->trigger();
        QApplication::processEvents();
    };
    if (GetParam().onTheSortedView)
        trigger(editor->barEdit(frmEdit::SubItemTab), "FBPX1");  // 简单排序
    if (const char* tool = GetParam().billStandardTool)
        trigger(editor->barEdit(frmEdit::SubItemTab), tool);
    if (GetParam().onTheSortedView)
        trigger(&mainWindow().ABMain(), "miFFile");  // 原文件
    save();
    const PageCells saved = pageCells(*editor);
    const Figures savedFigures = editorFigures(*editor);
    ASSERT_TRUE(savedFigures.total && *savedFigures.total > 0);
    const QString file = editor->slotRecord().FilePath();
    closeEditors();

    // Opened again: every tab entered, and every cell of every page is the saved one.
    editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(differences(saved, pageCells(*editor)), QString()) << "as opened";
    for (const int tab : tabs) {
        editor->setTab(tab);
        EXPECT_EQ(differences(saved, pageCells(*editor)), QString()) << "on entering tab " << tab;
    }
    const Figures reopened = editorFigures(*editor);
    EXPECT_EQ(editor->slotRecord().NeedSave, 0) << "a look changes nothing of the user's";
    // The standard the user chose is the one the unit work opens under.
    EXPECT_EQ(editor->Get_mlQDType(), GetParam().billStandardTool ? 1 : 2);
    closeEditors();
    expectSameFigures(savedFigures, reopened);
    // And every place that states the unit work's figures states the saved ones.
    for (const Figures& place : {projectTreeFigures(file), bidEvaluationFigures(QStringLiteral("一号楼")),
                                 jinanFigures(QStringLiteral("一号楼")), rizhaoFigures(QStringLiteral("一号楼"))})
        expectSameFigures(savedFigures, place);
    EXPECT_TRUE(m_boxes->texts().isEmpty()) << m_boxes->texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saved, TwoFeeClassesRoadTest,
                         ::testing::Values(TwoClassesCase{"AsPriced", nullptr},
                                           // Another standard classes the bills otherwise: the save
                                           // prices them by it, not the next tab shown.
                                           TwoClassesCase{"AnotherBillStandardChosen", "08QD"},
                                           // The original copy, written before, is shown under
                                           // the standard chosen on the sorted one.
                                           TwoClassesCase{"AnotherBillStandardChosenOnTheSortedView", "08QD", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A unit work priced and saved without a look at its materials tab (材机汇总): the save makes the
// resource analysis as it makes the fee sheet, so that every package and the summary carry the
// unit work's materials, the same as the tab shows once opened.
// Its quantities are such that a material's quantity shows rounded: every place's line multiplies
// out as the tab prints it.
TEST_F(ProjectFiguresRoadTest, EveryPackageCarriesTheMaterialsOfAUnitWorkWhoseMaterialsTabWasNeverShown)
{
    QStringList files;
    for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
        frmEdit* editor = newUnitWork(single, QStringLiteral("土建"));
        ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("12.37"), QStringLiteral("1-1-1"));
        ASSERT_EQ(editor->vsfEdit(EditorGrid::SubItems)->text(2, SheetColumns::Code), QStringLiteral("1-1-1"));
        save();
        files << editor->slotRecord().FilePath();
        closeEditors();
    }
    const QString& file = files.first();
    auto summary = summaryOf(file);
    ASSERT_EQ(summary->InitSummaryDb(), summary::BuildResult::Built);
    const Figures places[] = {
        summaryDatabaseFigures(*summary, file),
        bidEvaluationFigures(QStringLiteral("一号楼")),
        jinanFigures(QStringLiteral("一号楼"), jinan::ExportKind::Bid),
        jinanFigures(QStringLiteral("一号楼"), jinan::ExportKind::ControlPrice),
        rizhaoFigures(QStringLiteral("一号楼")),
    };
    // The price collection writes its own database over the summary's: read last.
    const Figures collected = priceCollectionFigures(file);
    frmEdit* editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    const Figures reference = editorFigures(*editor);
    closeEditors();
    ASSERT_FALSE(reference.materials.isEmpty()) << "the materials tab shows no materials";
    for (const Figures& place : places) {
        expectMaterialsIn(place);
        expectSameFigures(reference, place);
    }
    expectMaterialsIn(collected);
    expectSameFigures(reference, collected);
}

// The tax of each unit work (its fee sheet's line 税金, as the shipped sheets call it) reaches the
// project information of the Jinan packages (dxgcxx SJ, the sum over the unit works, as fywj
// states each) and the .qdz unit-work records (Sum_SJ): the platform gets no bid without tax.
TEST_F(ProjectFiguresRoadTest, TheTaxOfEveryUnitWorkIsInThePackagesProjectInformation)
{
    QStringList files;
    for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
        frmEdit* editor = newUnitWork(single, QStringLiteral("土建"));
        ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        enterBillWithNorm(editor, 1, QStringLiteral("010101002"), single == QStringLiteral("一号楼") ? QStringLiteral("100") : QStringLiteral("40"),
                          QStringLiteral("1-1-1"));
        save();
        files << editor->slotRecord().FilePath();
        closeEditors();
    }
    QList<double> taxes;
    for (const QString& file : files) {
        frmEdit* editor = openUnitWork(file);
        ASSERT_NE(editor, nullptr);
        const Figures figures = editorFigures(*editor);
        closeEditors();
        double tax = -1;
        for (const auto& [name, amount] : figures.fees)
            if (name == QStringLiteral("税金"))
                tax = amount;
        ASSERT_GT(tax, 0) << "the fee sheet's tax line";
        taxes << tax;
    }
    for (const jinan::ExportKind kind : {jinan::ExportKind::Bid, jinan::ExportKind::ControlPrice}) {
        SCOPED_TRACE(jinan::kindTexts().value(int(kind)).toStdString());
        const grid::GridModel& tree = projectTree();
        jinan::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.kind = kind;
        request.password = QStringLiteral("20240131");
        request.programFolder = home();
        const jinan::ExportResult r = jinan::CreatJNData(request);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const road::ExportedTable info = road::mdbExport(r.singleItemPath, QStringLiteral("dxgcxx"));
        QString sj;
        for (int i = 0; i < info.rows.size(); ++i)
            if (info.field(i, QStringLiteral("gcxxbh")) == QLatin1String("SJ"))
                sj = info.field(i, QStringLiteral("gcxxz"));
        EXPECT_EQ(road::cents(sj.toDouble()), road::cents(taxes[0] + taxes[1])) << sj.toStdString();
        double fywj = 0;
        for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
            const road::ExportedTable fees = road::mdbExport(
                QDir(r.folder).filePath(single + QStringLiteral("土建") + jinan::namesOf(kind).unitWork), QStringLiteral("fywj"));
            for (int i = 0; i < fees.rows.size(); ++i)
                if (fees.field(i, QStringLiteral("dh")) == QLatin1String("SJ"))
                    fywj += fees.field(i, QStringLiteral("fyje")).toDouble();
        }
        EXPECT_EQ(road::cents(fywj), road::cents(sj.toDouble())) << "fywj and dxgcxx state one tax";
    }
    const Figures qdz = bidEvaluationFigures(QStringLiteral("一号楼"));
    ASSERT_TRUE(qdz.error.isEmpty()) << qdz.error.toStdString();
    ASSERT_TRUE(qdz.tax.has_value());
    EXPECT_EQ(road::cents(*qdz.tax), road::cents(taxes[0]));
}

// Two single works, each with a 土建 unit work of a building bill and a decoration bill (块料楼地面,
// priced at the decoration rates), carried into the Jinan bid and the Rizhao bid: each item's five
// parts make its unit price, resources are grouped as the platform groups them, 安全文明施工费
// reaches the project information, and the decoration bill states the rates that priced it.
TEST_F(ProjectFiguresRoadTest, ThePackagesStateEachItemsOwnPartsRatesAndNames)
{
    for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
        frmEdit* editor = newUnitWork(single, QStringLiteral("土建"));
        ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
        enterBillWithNorm(editor, 1, QStringLiteral("010101001"), QStringLiteral("1200"), QStringLiteral("1-3-1"));
        enterBillWithNorm(editor, 3, QStringLiteral("011102003"), QStringLiteral("950"), QStringLiteral("11-3-1"));
        editor->setTab(frmEdit::FeeTab);
        editor->setTab(frmEdit::SubItemTab);
        save();
        closeEditors();
    }
    const grid::GridModel& tree = projectTree();
    jinan::ExportRequest request;
    request.tree = &tree;
    request.selectedRow = 1;
    request.kind = jinan::ExportKind::Bid;
    request.password = QStringLiteral("20240131");
    request.programFolder = home();
    const jinan::ExportResult r = jinan::CreatJNData(request);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString unit = QDir(r.folder).filePath(QStringLiteral("一号楼土建") + jinan::namesOf(jinan::ExportKind::Bid).unitWork);
    const auto expectFiveParts = [](const road::ExportedTable& items, const QString& table) {
        int priced = 0;
        for (int i = 1; i < items.rows.size(); ++i) {  // row 0: the total
            const auto part = [&](const char* field) { return items.field(i, QLatin1String(field)).toDouble(); };
            if (part("zhdj") == 0)
                continue;
            ++priced;
            EXPECT_EQ(road::cents(part("rgf") + part("clf") + part("jxf") + part("glf") + part("lr")), road::cents(part("zhdj")))
                << table.toStdString() << " row " << i;
            EXPECT_LT(part("glf"), part("rgf") + part("clf") + part("jxf")) << "glf is the fee, not its base";
        }
        return priced;
    };
    EXPECT_EQ(expectFiveParts(road::mdbExport(unit, QStringLiteral("qdxm")), QStringLiteral("qdxm")), 2);
    EXPECT_GT(expectFiveParts(road::mdbExport(unit, QStringLiteral("csxm")), QStringLiteral("csxm")), 0);
    // Labour and machines "A", materials "B", as the platform groups them.
    const road::ExportedTable resources = road::mdbExport(unit, QStringLiteral("Rcjhz"));
    QMap<QString, QStringList> classes;
    for (int i = 0; i < resources.rows.size(); ++i)
        classes[resources.field(i, QStringLiteral("rcjlb"))] << resources.field(i, QStringLiteral("mc"));
    EXPECT_EQ(classes.keys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    for (const QString& name : classes.value(QStringLiteral("B")))
        EXPECT_FALSE(name.contains(QStringLiteral("工日"))) << name.toStdString();
    // The measure list holds its 0117 items once for building and once for decoration.
    const road::ExportedTable measures = road::mdbExport(unit, QStringLiteral("csxm"));
    QMap<QString, int> codes;
    for (int i = 0; i < measures.rows.size(); ++i)
        ++codes[measures.field(i, QStringLiteral("csbm"))];
    ASSERT_EQ(codes.value(QStringLiteral("011707002001")), 2);
    // Rate-based items (unit 项) are no items of zqd: their codes are not checked for repeats.
    EXPECT_FALSE(r.report.join(u'\n').contains(QStringLiteral("011707002001"))) << r.report.join(u'\n').toStdString();
    // 安全文明施工费: the F5 of both fee tables.
    double safety = 0;
    for (const QString& single : {QStringLiteral("一号楼"), QStringLiteral("二号楼")}) {
        const road::ExportedTable fees = road::mdbExport(
            QDir(r.folder).filePath(single + QStringLiteral("土建") + jinan::namesOf(jinan::ExportKind::Bid).unitWork), QStringLiteral("fywj"));
        for (int i = 0; i < fees.rows.size(); ++i)
            if (fees.field(i, QStringLiteral("dh")) == QLatin1String("F5"))
                safety += fees.field(i, QStringLiteral("fyje")).toDouble();
    }
    ASSERT_GT(safety, 0);
    const road::ExportedTable info = road::mdbExport(r.singleItemPath, QStringLiteral("dxgcxx"));
    for (int i = 0; i < info.rows.size(); ++i)
        if (info.field(i, QStringLiteral("gcxxbh")) == QLatin1String("WMSGF"))
            EXPECT_EQ(road::cents(info.field(i, QStringLiteral("gcxxz")).toDouble()), road::cents(safety));

    rizhao::ExportRequest rq;
    rq.tree = &tree;
    rq.selectedRow = 1;
    rq.kind = rizhao::DocKind::Bid;
    rq.programFolder = home();
    const rizhao::ExportResult rr = rizhao::CreatRZData(rq);
    ASSERT_TRUE(rr.ok) << rr.error.toStdString();
    QStringList names;
    for (const QString& file : rr.files) {
        names << road::mdbExport(file, QStringLiteral("Project_XX")).field(0, QStringLiteral("Project_NM"));
        const road::ExportedTable bills = road::mdbExport(file, QStringLiteral("Project_QD"));
        QMap<QString, QString> rates;
        for (int i = 0; i < bills.rows.size(); ++i)
            rates[bills.field(i, QStringLiteral("Code"))] = QString::number(bills.field(i, QStringLiteral("RateGLF")).toDouble()) + u'|'
                                                           + QString::number(bills.field(i, QStringLiteral("RateLR")).toDouble());
        EXPECT_EQ(rates.value(QStringLiteral("010101001001")), QStringLiteral("0.256|0.15")) << file.toStdString();
        EXPECT_EQ(rates.value(QStringLiteral("011102003001")), QStringLiteral("0.322|0.173")) << file.toStdString();
    }
    // The header names the unit work; the file's name tells the single works.
    EXPECT_EQ(names, (QStringList{QStringLiteral("土建"), QStringLiteral("土建")}));
    ASSERT_EQ(rr.files.size(), 2);
    EXPECT_NE(QFileInfo(rr.files[0]).fileName(), QFileInfo(rr.files[1]).fileName());
}

// The full-fee table by bill item is a price list that splits the unit work's total: a bill's
// full-fee price is its composite price with its share of the rate-based measure fees and the fees
// and tax the fee sheet charges on them, so that the table's total is the fee sheet's to within the
// rounding of its prices to cents.
TEST_F(ProjectFiguresRoadTest, TheFullFeeTableByBillItemSplitsTheFeeSheetsTotal)
{
    app::registerAnalysisWindows();  // the fee tab's 全费价, as the program registers it
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    enterBillWithNorm(editor, 1, QStringLiteral("010101002"), QStringLiteral("100"), QStringLiteral("1-1-1"));
    enterBillWithNorm(editor, 3, QStringLiteral("010101003"), QStringLiteral("25"), QStringLiteral("1-2-2"));
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(4, SheetColumns::Code), QStringLiteral("1-2-2"));
    editor->setTab(frmEdit::MeasureTab);
    editor->setTab(frmEdit::FeeTab);
    save();
    const grid::GridModel& fy = *editor->vsfEdit(EditorGrid::Fees);
    const double feeTotal = modFuction::LeadingNumber(fy.text(fy.rows() - 1, FeeColumns::Amount));
    ASSERT_GT(feeTotal, 0);
    const grid::GridModel& measures = *editor->vsfEdit(EditorGrid::Measures);
    bool rated = false;
    for (int r = 1; r < measures.rows(); ++r)
        rated = rated || (modFuction::LeadingNumber(measures.text(r, 51)) >= 100 && modFuction::LeadingNumber(measures.text(r, SheetColumns::Amount)) > 0);
    ASSERT_TRUE(rated) << "the measure sheet charges rate-based measure fees";

    double tableTotal = -1;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmEdit_QFJ2*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        const grid::GridModel& table = dialog->table();
        for (int r = 1; r < table.rows(); ++r)
            if (table.text(r, SheetColumns::RecordId) == QLatin1String("-5"))
                tableTotal = modFuction::LeadingNumber(table.text(r, analysis::fullfee::FullFeeColumns::FullAmount));
        dialog->reject();
    });
    editor->barEdit(frmEdit::FeeTab)->action(QStringLiteral("FYQFJ"))->trigger();
    flushEvents();
    ASSERT_TRUE(shown) << m_boxes->texts().join(u'|').toStdString();
    ASSERT_GT(tableTotal, 0) << "the table's total row";
    EXPECT_NEAR(tableTotal, feeTotal, feeTotal * 0.001) << "the table's total " << tableTotal << " against the fee sheet's " << feeTotal;
}

// A norm-mode unit work with norms of two fee classes (建筑工程 and 装饰工程) has one fee sheet a
// class; every place that states its total states the one total, and every place that lists its
// fee lines lists those of every class, whose last lines add up to it.
TEST_F(ProjectFiguresRoadTest, ANormModeUnitWorkStatesOneTotalInEveryPlace)
{
    m_mode = kNormPricing;
    frmEdit* editor = newUnitWork(QStringLiteral("一号楼"), QStringLiteral("土建"));
    ASSERT_NE(editor, nullptr) << m_boxes->texts().join(u'|').toStdString();
    enterNorm(editor, 1, QStringLiteral("1-1-1"), QStringLiteral("100"));
    enterNorm(editor, 2, QStringLiteral("9-2-1"), QStringLiteral("20"));
    // A norm with a mix of its own offers the mixes; taken as typed, it is priced with its own.
    enterNorm(editor, 3, QStringLiteral("9-1-1"), QStringLiteral("8"));
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    ASSERT_EQ(sheet.text(1, SheetColumns::Code), QStringLiteral("1-1-1"));
    ASSERT_EQ(sheet.text(2, SheetColumns::Code), QStringLiteral("9-2-1"));
    ASSERT_EQ(sheet.text(3, SheetColumns::Code), QStringLiteral("9-1-1"));
    ASSERT_EQ(modFuction::LeadingNumber(sheet.text(3, SheetColumns::BaseQuantity)), 8.0);
    save();
    const QString file = editor->slotRecord().FilePath();
    closeEditors();
    auto summary = summaryOf(file);
    ASSERT_EQ(summary->InitSummaryDb(), summary::BuildResult::Built);

    editor = openUnitWork(file);
    ASSERT_NE(editor, nullptr);
    const Figures reference = editorFigures(*editor);
    const Figures information = editorInformationTotal(*editor);
    closeEditors();
    ASSERT_EQ(reference.sheetTotals.size(), 2) << "a fee sheet for each of the two classes";
    ASSERT_TRUE(reference.total && *reference.total > 0);
    EXPECT_GT(reference.sheetTotals.first(), 0);
    EXPECT_GT(reference.sheetTotals.last(), 0);
    const Figures places[] = {
        information,
        projectTreeFigures(file),
        summaryDatabaseFigures(*summary, file),
        bidEvaluationFigures(QStringLiteral("一号楼")),
        jinanFigures(QStringLiteral("一号楼")),
        rizhaoFigures(QStringLiteral("一号楼")),
    };
    for (const Figures& place : places) {
        ASSERT_TRUE(place.total.has_value()) << place.place.toStdString() << " states no total";
        expectSameFigures(reference, place);
    }
    // Where the fee lines are stated, they are every class's.
    for (const Figures& place : {places[2], places[5]})
        EXPECT_EQ(place.fees.size(), reference.fees.size()) << place.place.toStdString();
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
