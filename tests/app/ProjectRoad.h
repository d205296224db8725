#pragma once
// The project road: one project carried as an estimator carries it, from the editor windows to the
// project summary and the e-bid packages, and the figures of one unit work read back from every
// place that states them. 测试项目 has two single works, 一号楼 and 二号楼, each with a bill-mode
// unit work 土建 (named alike), made in the project manager and priced in the real editor windows
// with real keys. Each consumer is a reader that gives the unit work's figures as that place states
// them; a change to what a save writes or an output reads adds its reader here.
#include "EditorAppTest.h"

#include "app/MDIfrmMain.h"
#include "ebid/jinan/JinanPackage.h"
#include "storage/PrjWindowInfo.h"
#include "platform/ui/RecordingResponder.h"
#include "summary/data/SummaryCollection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class frmEdit;
namespace grid {
class GridModel;
class GridWidget;
}
namespace summary {
class SummaryCollection;
}

namespace road {

// One line of a unit work's materials as a place states it.
struct Material {
    QString name;
    double quantity = 0;
    double marketPrice = 0;
    std::optional<double> amount;  // its market amount, where the place states one
};

// The figures of one unit work as one place states them: the sum of its bill items, each line of
// its fee sheet (name, amount), its total and its materials (in the order of their names). A place
// that states no such figure leaves it out.
struct Figures {
    QString place;
    std::optional<double> subItems;
    QList<std::pair<QString, double>> fees;
    std::optional<double> total;
    std::optional<double> provisionalSum;  // the other items' 暂列金额
    QString totalText;  // the total as the place writes it, where it shows the text itself
    std::optional<double> tax;  // the tax a place states apart
    QList<Material> materials;
    QString error;  // the place refused: its message
    // The last line of each fee sheet a place states (a norm-mode unit work has one per fee
    // class), in the order stated: together they are the unit work's total.
    QList<double> sheetTotals;
};

// Money to the cent, the way two places must agree.
qint64 cents(double amount);

// An exported table read back by Debian's mdb-export: its header names and rows.
struct ExportedTable {
    QStringList header;
    QList<QStringList> rows;
    QString field(int row, const QString& name) const;
};
ExportedTable mdbExport(const QString& database, const QString& table);

class ProjectRoad : public EditorAppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- the road's steps ----
    // A new unit work 测试项目/<single>/<name> of the road's pricing mode from the project
    // manager, open and active.
    frmEdit* newUnitWork(const QString& single, const QString& name);
    frmEdit* newUnitWork(const QString& project, const QString& single, const QString& name);
    // The unit work of the file opened from the project manager's tree after 刷新.
    frmEdit* openUnitWork(const QString& file);
    // A bill item typed into the code cell of `row`, its quantity typed after it, then a norm
    // under it with the quantity it is offered: real keys into the sheet.
    void enterBillWithNorm(frmEdit* editor, int row, const QString& billCode, const QString& quantity, const QString& normCode);
    // A norm typed into the code cell of `row` of a norm-mode sheet, then its quantity.
    void enterNorm(frmEdit* editor, int row, const QString& normCode, const QString& quantity);
    // A new quantity typed into the quantity cell of `row` (a bill's or a norm's).
    void typeQuantity(frmEdit* editor, int row, const QString& quantity);
    // A cell of a grid clicked as the user clicks it, the text typed as keys and Enter pressed.
    static void typeIntoCell(grid::GridWidget* view, int row, int col, const QString& text);
    // A code typed into the code cell of `row` of the sheet shown and taken with Enter.
    void typeCode(frmEdit* editor, int row, const QString& code);
    // Text typed as keys into whatever has the keyboard, and Enter there.
    static void typeText(const QString& text);
    static void pressEnter();
    // One key (with its modifiers) pressed and released on whatever has the keyboard.
    static void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // 保存 (miFSave) of the active editor.
    void save();
    // Closes every editor window (a question about changes answered No).
    void closeEditors();
    // The summary's collection over the project index as the program keeps it.
    std::unique_ptr<summary::SummaryCollection> summaryOf(const QString& unitWorkFile);
    // What the summary and the price collection read of the project holding the unit work.
    summary::CollectionSource collectionSourceOf(const QString& unitWorkFile);

    // ---- the places that state a unit work's figures ----
    // The sheets and the fee tab as they stand (in norm mode every fee class the tab lists, one
    // after another), and the materials as the materials tab shows them (the tab entered and left).
    static Figures editorFigures(frmEdit& editor);
    static Figures editorInformationTotal(frmEdit& editor);
    Figures projectTreeFigures(const QString& unitWorkFile);
    static Figures summaryDatabaseFigures(summary::SummaryCollection& summary, const QString& unitWorkFile);
    // 统一修改材料价格's collection of the project, built afresh: the unit work's materials.
    Figures priceCollectionFigures(const QString& unitWorkFile);
    static Figures summaryTableFigures(summary::SummaryCollection& summary, const QString& unitWorkFile);
    // The packages, each made from the project manager's tree and read back with mdb-export;
    // `single` names the single works of the unit work 土建 looked at.
    Figures bidEvaluationFigures(const QString& single);
    Figures jinanFigures(const QString& single, jinan::ExportKind kind = jinan::ExportKind::Bid);
    Figures rizhaoFigures(const QString& single);

    MDIfrmMain& mainWindow() { return *m_main; }
    // The project manager's tree, walked anew (刷新), as the e-bid windows are handed it.
    const grid::GridModel& projectTree();

    qint32 m_mode = kBillPricing;  // the pricing mode of the road's project
    std::unique_ptr<ui::RecordingResponder> m_boxes;  // every box shown on the road, answered
    std::unique_ptr<MDIfrmMain> m_main;
};

}  // namespace road
