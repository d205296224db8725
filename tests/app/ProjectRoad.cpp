/*
 * Drives the application's main window through key and mouse events, as a user would enter a unit
 * work, and then reads the resulting money figures back from the places that show or export them.
 * The first half holds the steps: create or open a unit work, type codes and quantities, save,
 * close. The second half returns one Figures per place (editor, project tree, summary database,
 * report table, exported databases), with the same fields filled where a place has them, so that
 * two places can be compared. Steps and readers share the main window, the message-box responder
 * and the pricing mode. The summary readers unpack the unit work's file, so typed changes must be
 * saved before they are read there.
 */
#include "ProjectRoad.h"

#include "app/modStart.h"
#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/jinan/JinanExport.h"
#include "ebid/rizhao/RizhaoExport.h"
#include "editor/measures/OtherItems.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/window/CodeEditorPart.h"
#include "editor/window/EditorParts.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/frmEdit.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "storage/InfoRows.h"
#include "storage/PrjTreeColumns.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"
#include "summary/billreports/FillReportQD.h"
#include "summary/data/PriceCollectionDb.h"
#include "summary/data/SummaryCollection.h"
#include "summary/preview/PreviewBuild.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace road {
namespace {

namespace C = SheetColumns;

// The project that the two-argument newUnitWork puts its unit works in; a test that needs another
// project calls the three-argument one.
const QString kProject = QStringLiteral("测试项目");

// Handling one event can post further ones, such as focus changes or repaints, so the queue is
// worked through several times before the next step relies on the focus or on a sheet's contents.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Sends a full key press and release to the given widget, then handles what they posted. The
// assertion returns from this helper alone: the test is marked failed, but the calling step goes
// on with its next line.
void press(QWidget* target, int key, const QString& text = QString())
{
    ASSERT_NE(target, nullptr) << "nothing has the keyboard";
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
}

// Maps a character to its Qt key by its distance from the start of its range: '7' gives Key_0 + 7,
// which is Key_7. Other characters, lower-case letters among them, give key 0, and then the text
// sent with the event is what carries the character.
int keyOf(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return Qt::Key_0 + (c.unicode() - u'0');
    if (c >= u'A' && c <= u'Z')
        return Qt::Key_A + (c.unicode() - u'A');
    return c == u'-' ? Qt::Key_Minus : c == u'.' ? Qt::Key_Period : 0;
}

// Text typed as keys into whatever has the keyboard.
void typeKeys(const QString& text)
{
    // The focus is looked up again for each character, because the first key may open a cell
    // editor that takes the keyboard, and the rest must go there.
    for (const QChar c : text)
        press(QApplication::focusWidget(), keyOf(c), QString(c));
}

// Sends Return to whatever has the keyboard and does not settle; the steps that use it call
// settle() themselves.
void enter() { press(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r")); }

double numberIn(const QString& text) { return modFuction::LeadingNumber(text); }

// The comma-separated fields of one line of mdb-export's output ("a","b,c",1.5).
QStringList csvFields(const QString& line)
{
    // A small state machine over the characters, where `quoted` tells whether a comma is data or a
    // separator. For "a","b,c",1.5 it yields the three fields a / b,c / 1.5, with the enclosing
    // quotes removed.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character. The second is skipped,
            // as it would otherwise be taken for the closing quote: "a""b" gives a"b.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. A line ending in a comma thus gets a
    // final empty field, which keeps the columns aligned with the header.
    fields << field;
    return fields;
}

// The rows of a query of the summary database as field lists.
QList<QVariantList> queryRows(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    // The values are copied out and the recordset is gone when this returns, so a caller can run
    // its next query without an open cursor from this one.
    QList<QVariantList> rows;
    for (db::Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.value(i);
        rows << row;
    }
    return rows;
}

// In the order of their names (then quantities and prices), as two places are compared.
QList<Material> sorted(QList<Material> lines)
{
    // The amount takes no part in the order, so lines alike in name, quantity and price may stand
    // either way round. The list came in by value, and the caller's own list keeps its order.
    std::sort(lines.begin(), lines.end(), [](const Material& a, const Material& b) {
        return std::tie(a.name, a.quantity, a.marketPrice) < std::tie(b.name, b.quantity, b.marketPrice);
    });
    return lines;
}

// The materials of an exported table: the named fields of its rows that pass `take` (the amount
// where the table has one).
QList<Material> exportedMaterials(const ExportedTable& t, const QString& name, const QString& quantity,
                                  const QString& price, const std::function<bool(int)>& take = {},
                                  const QString& amount = QString())
{
    QList<Material> lines;
    for (int i = 0; i < t.rows.size(); ++i) {
        // An empty `take` lets every row through.
        if (take && !take(i))
            continue;
        Material m{t.field(i, name), numberIn(t.field(i, quantity)), numberIn(t.field(i, price))};
        // Without an amount column the line keeps the amount that Material starts with, so amounts
        // should be compared just between places that supply them.
        if (!amount.isEmpty())
            m.amount = numberIn(t.field(i, amount));
        lines << m;
    }
    return sorted(lines);
}

// The summary database identifies a unit work by its path relative to the project folder, not by
// its full path. The result is the row's ID in h_ProjectOrg, or -1 when the path has no row.
qint32 summaryIdOf(summary::SummaryCollection& s, const QString& unitWorkFile)
{
    const QString key = summary::RelativeKey(unitWorkFile, s.source().range.projectFolder);
    db::Recordset rs = s.connection().query(QStringLiteral("SELECT ID FROM h_ProjectOrg WHERE OppPath=?"), {key});
    return rs.eof() ? -1 : qint32(rs.integer(0));
}

}  // namespace

// Rounds to whole cents, so that figures from different places compare as integers and not as
// doubles: 1234.567 and 1234.57 both give 123457. Halves round away from zero, for negative
// amounts too.
qint64 cents(double amount) { return std::llround(amount * 100.0); }

// Looks a value up by column name, so the readers do not depend on the order in which a table's
// columns were exported. An unknown column, a row out of range or a row shorter than the header
// gives an empty string instead of failing.
QString ExportedTable::field(int row, const QString& name) const
{
    const qsizetype col = header.indexOf(name);
    return row >= 0 && row < rows.size() && col >= 0 && col < rows[row].size() ? rows[row][col] : QString();
}

// Runs the mdb-export tool, which must be found on the search path, and parses its output: the
// first line becomes the header, the others the rows.
ExportedTable mdbExport(const QString& database, const QString& table)
{
    QProcess p;
    p.start(QStringLiteral("mdb-export"), {database, table});
    ExportedTable t;
    // A tool that cannot be started, takes longer than 30 seconds or reports an error marks the
    // test failed but does not stop it. The caller gets an empty table, on which field() returns
    // empty strings.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "mdb-export " << database.toStdString() << " " << table.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return t;
    }
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return t;
    t.header = csvFields(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        t.rows << csvFields(lines[i]);
    return t;
}

// ---- the road's steps ------------------------------------------------------------------------

void ProjectRoad::SetUp()
{
    // The base fixture comes up first, and the message-box responder exists before the main
    // window, so it is in place for questions asked while the window is built. TearDown takes
    // things down in the reverse order.
    EditorAppTest::SetUp();
    m_boxes = std::make_unique<ui::RecordingResponder>();
    m_main = std::make_unique<MDIfrmMain>();
    auto context = projects::ProjectManagerContext::FromStartup();
    MDIfrmMain* w = m_main.get();
    // Lets the project manager open a file in this window. The callback holds a plain pointer, so
    // it is good just as long as m_main lives.
    context.openPro = [w](const QString& p) { return w->OpenPro(p); };
    ProjectManager::SetContext(context);
    m_main->resize(1600, 1000);
    m_main->show();
    // The typing steps send keys to the application's focus widget, and there is none unless a
    // window of the application is active.
    m_main->activateWindow();
    QApplication::setActiveWindow(m_main.get());
    settle();
}

// Closes what is open before the window itself goes, then unloads the project manager. The
// responder is released after both, so that it is still there to answer questions asked on the
// way.
void ProjectRoad::TearDown()
{
    if (m_main) {
        // Whatever the road left open goes unsaved.
        m_boxes->setDefaultAnswer(ui::Answer::No);
        m_main->mdiArea()->closeAllSubWindows();
        flushEvents();
        m_main.reset();
    }
    ProjectManager::Unload();
    m_boxes.reset();
    EditorAppTest::TearDown();
}

// Creates the unit work in the default project.
frmEdit* ProjectRoad::newUnitWork(const QString& single, const QString& name)
{
    return newUnitWork(kProject, single, name);
}

// Fills in the project manager's new-project page and returns the editor that opens for the new
// unit work, with its sub-item tab showing. Returns null when the active window afterwards is not
// an editor, so callers should check before typing.
frmEdit* ProjectRoad::newUnitWork(const QString& project, const QString& single, const QString& name)
{
    // One project manager window serves the steps and the readers. The pricing mode is selected on
    // each use, because an earlier step may have left it otherwise.
    frmNewTree* tree = frmNewTree::instance();
    tree->show();
    tree->selectPricingMode(m_mode);
    tree->selectTab(0);
    tree->NewPrj(project, single, name, QString(), QString());
    flushEvents();
    auto* editor = qobject_cast<frmEdit*>(m_main->ActiveForm());
    if (!editor)
        return nullptr;
    // Its first activation writes the new unit work's file.
    editor->Form_Activate();
    tree->hide();
    // The project manager window was shown above; the main window has to be active again before
    // keys are typed into the editor.
    QApplication::setActiveWindow(m_main.get());
    editor->setTab(frmEdit::SubItemTab);
    settle();
    return editor;
}

// Opens an existing unit work through the project manager's open page, by finding its row and
// opening that node. Returns null when no row has this path, or when the window that becomes
// active is not an editor.
frmEdit* ProjectRoad::openUnitWork(const QString& file)
{
    frmNewTree* tree = frmNewTree::instance();
    tree->selectPricingMode(m_mode);
    tree->selectTab(1);
    // The list is read again first, so that a unit work created or saved since the last look has
    // its row.
    tree->RefreshAll();
    for (int r = 1; r < tree->vsfOpen().rows(); ++r) {
        // Both paths are normalised, since the tree and the caller may write the same file
        // differently: a//b/./c and a/b/c both become a/b/c.
        if (QDir::cleanPath(tree->vsfOpen().text(r, PrjTreeColumns::Path)) != QDir::cleanPath(file))
            continue;
        tree->vsfOpen().setCurrentCell(r, 0);
        tree->OpenSelectedNode();
        flushEvents();
        tree->hide();
        QApplication::setActiveWindow(m_main.get());
        auto* editor = qobject_cast<frmEdit*>(m_main->ActiveForm());
        if (editor) {
            if (QWidget* frame = editor->parentWidget())
                frame->showMaximized();
            editor->setTab(frmEdit::SubItemTab);
            settle();
        }
        return editor;
    }
    return nullptr;
}

// Types a bill and one norm below it in a single run of keys. Just the bill's row is set here;
// from then on the application's own cursor moves choose the cell, from bill code to quantity, to
// the next code, to the norm's quantity. The order of the keys therefore has to follow those moves
// exactly.
void ProjectRoad::enterBillWithNorm(frmEdit* editor, int row, const QString& billCode, const QString& quantity, const QString& normCode)
{
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    editor->vsfEdit(EditorGrid::SubItems)->setCurrentCell(row, C::Code);
    view->setFocus();
    settle();
    typeKeys(billCode);
    // Return goes straight to the code box and not to the focus widget, so the code is accepted
    // there even if a list shown beside it has taken the keyboard.
    press(editor->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    settle();
    // The cursor stands in the bill's quantity, open for typing; Enter goes on to the next code.
    typeKeys(quantity);
    enter();
    settle();
    typeKeys(normCode);
    press(editor->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    settle();
    // The quantity the norm is offered, taken as it stands.
    enter();
    settle();
}

// Types a norm's code and its own quantity into the given row of the sub-item sheet. Unlike
// enterBillWithNorm, which keeps the quantity offered, this one replaces it.
void ProjectRoad::enterNorm(frmEdit* editor, int row, const QString& normCode, const QString& quantity)
{
    // The cursor goes there unless the last Enter took it there.
    grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    if (sheet.row() != row || sheet.col() != C::Code) {
        sheet.setCurrentCell(row, C::Code);
        editor->gridView(EditorGrid::SubItems)->setFocus();
        settle();
    }
    typeKeys(normCode);
    press(editor->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    settle();
    // A norm with variants or mixes offers them: Enter takes the norm as typed, as the list says.
    if (QLineEdit* choice = editor->parts().codeEditor().txtHSCode(); choice && choice->isVisible()) {
        press(choice, Qt::Key_Return, QStringLiteral("\r"));
        settle();
    }
    // The cursor stands in the norm's quantity, open for typing.
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        line->selectAll();
    // Any quantity already offered was selected just above, so the first key replaces it. Without
    // that, typing 25 into a cell offering 1 could leave 125 or 251.
    typeKeys(quantity);
    enter();
    settle();
}

// Enters a code on whichever tab the editor is showing and stops there, leaving any quantity or
// follow-up choice to the caller.
void ProjectRoad::typeCode(frmEdit* editor, int row, const QString& code)
{
    // Grid indexes run one above the tab numbers, so tab 0 uses grid 1.
    const int gridIndex = editor->Tab() + 1;
    grid::GridWidget* view = editor->gridView(gridIndex);
    editor->vsfEdit(gridIndex)->setCurrentCell(row, C::Code);
    view->setFocus();
    settle();
    typeKeys(code);
    press(editor->parts().codeEditor().txtCode(), Qt::Key_Return, QStringLiteral("\r"));
    settle();
}

void ProjectRoad::typeText(const QString& text)
{
    typeKeys(text);
}

void ProjectRoad::pressEnter()
{
    enter();
    settle();
}

// For keys with modifiers, such as Ctrl combinations, which press() cannot send since it passes
// none.
void ProjectRoad::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard";
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void ProjectRoad::typeQuantity(frmEdit* editor, int row, const QString& quantity)
{
    // A click on the quantity cell, as the user makes it; the cursor entering it opens it for
    // typing, or the first key does.
    grid::GridWidget* view = editor->gridView(EditorGrid::SubItems);
    const grid::GridModel& sheet = *editor->vsfEdit(EditorGrid::SubItems);
    // Sheet rows and columns count the fixed ones, while the view's model starts after them. With
    // one fixed row, for example, sheet row 5 is row 4 in the view.
    const QModelIndex cell = view->model()->index(row - sheet.fixedRows(), C::Quantity - sheet.fixedCols());
    // The click is aimed at the cell's place in the viewport, so the cell has to be scrolled into
    // sight first; otherwise the point would lie outside the visible area.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    settle();
    if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        line->selectAll();
    typeKeys(quantity);
    enter();
    settle();
}

// The general form of typeQuantity, for any grid, row and column, both counted with the fixed
// ones. It does not select the old contents first, so what happens to them is up to the cell's
// editor.
void ProjectRoad::typeIntoCell(grid::GridWidget* view, int row, int col, const QString& text)
{
    ASSERT_NE(view, nullptr);
    const grid::GridModel& g = *view->grid();
    const QModelIndex cell = view->model()->index(row - g.fixedRows(), col - g.fixedCols());
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    settle();
    typeText(text);
    enter();
    settle();
}

void ProjectRoad::save()
{
    // A failed save is recorded but does not stop the step; later figures that differ may then
    // simply come from the older file.
    EXPECT_EQ(m_main->RunCommand(QStringLiteral("miFSave")), MDIfrmMain::CommandResult::Done);
    flushEvents();
}

// Closes the open editors without saving. The two No answers must be queued before the windows
// close, because the questions come up during the closing. Call save() first if the work is to be
// opened again.
void ProjectRoad::closeEditors()
{
    m_boxes->queueAnswers({ui::Answer::No, ui::Answer::No});
    m_main->mdiArea()->closeAllSubWindows();
    flushEvents();
}

// Describes to the summary code where the project of this unit work lies and how to unpack its
// files. The index file and the collection mode both follow the test's pricing mode and have to
// agree.
summary::CollectionSource ProjectRoad::collectionSourceOf(const QString& unitWorkFile)
{
    // Static because the returned source keeps a pointer to it, which must outlive this call. All
    // sources share this one table: a later call clears and reloads it, and a source made earlier
    // then sees the new contents.
    static grid::GridModel index;
    index = grid::GridModel();
    const QString& indexFile = m_mode == kNormPricing ? modStart::ProjectIndex.Norm : modStart::ProjectIndex.Bill;
    EXPECT_TRUE(grid::GridFile::load(indexFile, index).ok) << indexFile.toStdString();
    summary::CollectionSource source;
    source.index = &index;
    source.range = summary::findProjectRange(index, unitWorkFile);
    source.mode = m_mode == kNormPricing ? summary::CollectMode::Norm : summary::CollectMode::Bill;
    source.scratchFolder = storage::MVempPath();
    source.resetScratch = [] { modMDI::ResetTempFolder(); };
    source.unpack = [](const QString& file, const QString& target, const QStringList& pages) {
        return modMDI::UnpackPrjFile(file, target, nullptr, pages);
    };
    return source;
}

// Gives a new collection over the project that holds this unit work. The caller owns it and hands
// it to summaryDatabaseFigures and summaryTableFigures.
std::unique_ptr<summary::SummaryCollection> ProjectRoad::summaryOf(const QString& unitWorkFile)
{
    return std::make_unique<summary::SummaryCollection>(collectionSourceOf(unitWorkFile));
}

// Refreshes the project manager's list and returns that grid itself, not a copy. The exporters
// take a pointer to it, and the next call refreshes the same grid under any reference still held.
const grid::GridModel& ProjectRoad::projectTree()
{
    frmNewTree* tree = frmNewTree::instance();
    tree->selectPricingMode(m_mode);
    tree->selectTab(1);
    tree->RefreshAll();
    return tree->vsfOpen();
}

// ---- the places ------------------------------------------------------------------------------

Figures ProjectRoad::editorFigures(frmEdit& editor)
{
    Figures f{QStringLiteral("编辑窗口")};
    const grid::GridModel& fb = *editor.vsfEdit(EditorGrid::SubItems);
    // The bills; in norm mode the norms, which stand at the first level.
    const QString level = editor.slotRecord().PricingMode == kNormPricing ? QStringLiteral("1") : QStringLiteral("0");
    double bills = 0;
    // Rows of the other levels are left out of the sum, so that a bill's amount and the norms
    // under it are not counted twice. A bill of 300 with norms of 100 and 200 adds 300, not 600.
    for (int r = fb.fixedRows(); r < fb.rows(); ++r)
        if (!fb.text(r, C::Code).isEmpty() && fb.text(r, C::Level) == level)
            bills += numberIn(fb.text(r, C::Amount));
    f.subItems = bills;
    const grid::GridModel& fy = *editor.vsfEdit(EditorGrid::Fees);
    // Adds the named rows of the fee sheet as it stands now to the fees, and takes the last one's
    // amount as the sheet's total. `fy` refers to the live sheet, so calling this again after a
    // change of fee class reads the new rows.
    const auto readFeeSheet = [&] {
        for (int r = fy.fixedRows(); r < fy.rows(); ++r)
            if (!fy.text(r, FeeColumns::Name).isEmpty())
                f.fees << std::pair{fy.text(r, FeeColumns::Name), numberIn(fy.text(r, FeeColumns::Amount))};
        if (!f.fees.isEmpty())
            f.sheetTotals << f.fees.last().second;
    };
    if (editor.slotRecord().PricingMode == kNormPricing) {
        // Every fee class the fee tab lists, as the user goes through them.
        editor.setTab(frmEdit::FeeTab);
        settle();
        const QString classes = QStringLiteral("FYZY");
        ui::CommandBars* bar = editor.barEdit(frmEdit::FeeTab);
        for (int i = 0; i < bar->listCount(classes); ++i) {
            editor.parts().feeTabPart().showFeeClass(long(bar->listItemData(classes, i).toLongLong()));
            settle();
            readFeeSheet();
        }
        // In norm mode the fee classes have a sheet each, and the total is the sum of their last
        // rows: classes ending in 1000 and 500 give 1500. In bill mode there is one sheet, and its
        // last row is the total.
        double total = 0;
        for (double t : f.sheetTotals)
            total += t;
        f.total = total;
    } else {
        readFeeSheet();
        if (!f.sheetTotals.isEmpty())
            f.total = f.sheetTotals.last();
    }
    // The provisional sum: 0 where the other items have no 暂列金额 (norm mode, the 2003 list).
    const grid::GridModel& qt = *editor.vsfEdit(EditorGrid::OtherItems);
    const int provisional = measures::DetailFedRow(qt, 1);
    f.provisionalSum = provisional > 0 ? numberIn(qt.text(provisional, measures::OtherItemsColumns::Amount)) : 0.0;
    editor.setTab(frmEdit::MaterialsTab);
    settle();
    namespace M = CJGridColumns;
    const grid::GridModel& cj = *editor.vsfEdit(EditorGrid::Materials);
    // The condition on code and material ID matches the one in the queries on h_Project_CLB below.
    // Change them together, or the lists compared will differ in their rows.
    for (int r = M::FirstDataRow; r < cj.rows(); ++r)
        if (!cj.text(r, M::Code).isEmpty() && numberIn(cj.text(r, M::MaterialId)) > 0)
            f.materials << Material{cj.text(r, M::Name), numberIn(cj.text(r, M::Quantity)), numberIn(cj.text(r, M::MarketPrice)),
                                    numberIn(cj.text(r, M::MarketAmount))};
    f.materials = sorted(f.materials);
    editor.setTab(frmEdit::SubItemTab);
    settle();
    return f;
}

Figures ProjectRoad::editorInformationTotal(frmEdit& editor)
{
    Figures f{QStringLiteral("工程信息")};
    // The text is kept beside the number, so that a test can also compare how the total is
    // written.
    f.totalText = editor.vsfEdit(EditorGrid::Info)->text(InfoRows::TotalCost, InfoColumns::Value);
    f.total = numberIn(f.totalText);
    return f;
}

Figures ProjectRoad::projectTreeFigures(const QString& unitWorkFile)
{
    Figures f{QStringLiteral("项目管理")};
    const grid::GridModel& tree = projectTree();
    // Takes the cost from the row with this path. When there is none, the text stays empty and the
    // total keeps its starting value.
    for (int r = 1; r < tree.rows(); ++r)
        if (QDir::cleanPath(tree.text(r, PrjTreeColumns::Path)) == QDir::cleanPath(unitWorkFile)) {
            f.totalText = tree.text(r, PrjTreeColumns::Cost);
            f.total = numberIn(f.totalText);
        }
    return f;
}

// Reads the stored values of one unit work straight from the collection's database, with no report
// in between. With the ID -1 of an unknown unit work, the sums come from whatever rows carry that
// ID, normally none.
Figures ProjectRoad::summaryDatabaseFigures(summary::SummaryCollection& s, const QString& unitWorkFile)
{
    Figures f{QStringLiteral("汇总数据库")};
    const qint32 id = summaryIdOf(s, unitWorkFile);
    db::Connection& conn = s.connection();
    double bills = 0;
    // The bills; in norm mode every row of the sheet is a norm-level row of the unit work.
    const QString sheetRows = s.source().mode == summary::CollectMode::Norm
                                  ? QStringLiteral("SELECT HJ FROM h_ProjectQDDE WHERE TreeID=? AND bFlag=4 AND Code<>''")
                                  : QStringLiteral("SELECT Total FROM h_ProjectQD WHERE TreeID=? AND Code<>'' ORDER BY ID");
    for (const QVariantList& row : queryRows(conn, sheetRows, {id}))
        bills += row[0].toDouble();
    f.subItems = bills;
    // Fees are read in ID order, so that they can be compared in sequence with the editor's fee
    // sheet.
    for (const QVariantList& row : queryRows(conn, QStringLiteral("SELECT Title, Result FROM h_ProjectCharge WHERE dtTreeID=? ORDER BY ID"), {id}))
        f.fees << std::pair{row[0].toString(), row[1].toDouble()};
    for (const QVariantList& row : queryRows(conn, QStringLiteral("SELECT Sum_ZJ FROM h_ProjectOrg WHERE ID=?"), {id}))
        f.total = row[0].toDouble();
    for (const QVariantList& row : queryRows(conn, QStringLiteral("SELECT jcName, Number_xh, Price_S, Price_SHJ FROM h_Project_CLB"
                                                                  " WHERE TreeID=? AND Code<>'' AND MaterialID>0"), {id}))
        f.materials << Material{row[0].toString(), row[1].toDouble(), row[2].toDouble(), row[3].toDouble()};
    f.materials = sorted(f.materials);
    return f;
}

// Builds the summary database anew and reads the materials back over a connection of its own. It
// fills the materials and, on failure, the error; the totals are not set here.
Figures ProjectRoad::priceCollectionFigures(const QString& unitWorkFile)
{
    Figures f{QStringLiteral("统一修改材料价格")};
    const summary::CollectionSource source = collectionSourceOf(unitWorkFile);
    std::vector<summary::CollectFailure> failures;
    // One unit work that could not be collected is enough to give up, even if the database was
    // built. The error names the first failure, or says "not built" when none was listed.
    if (summary::BuildCollectionDb(source, &failures) != summary::BuildResult::Built || !failures.empty()) {
        f.error = failures.empty() ? QStringLiteral("not built") : failures.front().work + u' ' + failures.front().reason;
        return f;
    }
    db::Connection conn;
    conn.open(summary::summaryDbPath(source.range.projectFolder));
    const QString key = summary::RelativeKey(unitWorkFile, source.range.projectFolder);
    for (const QVariantList& row : queryRows(conn, QStringLiteral("SELECT jcName, Number_xh, Price_S, Price_SHJ FROM h_Project_CLB"
                                                                  " WHERE TreeID=(SELECT ID FROM h_ProjectOrg WHERE OppPath=?)"
                                                                  " AND Code<>'' AND MaterialID>0"), {key}))
        f.materials << Material{row[0].toString(), row[1].toDouble(), row[2].toDouble(), row[3].toDouble()};
    f.materials = sorted(f.materials);
    return f;
}

// Produces the bill report and the fee report for one unit work and adds up the cells of the
// finished grids, so it checks what the report shows and not just what the database holds.
Figures ProjectRoad::summaryTableFigures(summary::SummaryCollection& s, const QString& unitWorkFile)
{
    Figures f{QStringLiteral("汇总表")};
    const qint32 id = summaryIdOf(s, unitWorkFile);
    summary::PreviewTree tree;
    // Entry 0 is an empty root that is its own parent. The rows follow in ID order, so a row's
    // position equals its ID as long as the IDs run from 1 without gaps, and a TreeID can then
    // serve as the parent's position. Negative TreeIDs are hung on the root.
    tree.texts = {QString()};
    tree.parents = {0};
    for (const QVariantList& row : queryRows(s.connection(), QStringLiteral("SELECT Title, TreeID FROM h_ProjectOrg ORDER BY ID"))) {
        tree.texts.push_back(row[0].toString());
        tree.parents.push_back(std::max(0, row[1].toInt()));
    }
    summary::SummaryOptions options;
    options.ShowXmName = options.ShowDxName = options.ShowDwName = false;
    // The filter limits the report to this unit work: ID 7 gives "h_ProjectOrg.ID in (7)". The fee
    // report reuses the same filter.
    const summary::ReportInputs bills{QStringLiteral("h_ProjectOrg.ID in (%1)").arg(id), QStringLiteral("B6"), 2, 2};
    const summary::ReportInputs fees{bills.filter, QStringLiteral("B57"), 2, 2};
    grid::GridModel grid;
    grid.setCols(9);
    {
        summary::PreviewBuild build(grid, options, tree);
        build.setConnection(&s.connection());
        summary::billreports::FillReportQD13(build, bills);
    }
    double sum = 0;
    for (int r = 0; r < grid.rows(); ++r)
        if (!grid.text(r, 1).isEmpty())  // a bill row: its code
            sum += numberIn(grid.text(r, 7));
    f.subItems = sum;
    // Starts again from an empty grid, so that no bill rows are left among the fees, which need
    // fewer columns. Both builds end with their block, before their grid is read.
    grid = grid::GridModel();
    grid.setCols(5);
    {
        summary::PreviewBuild build(grid, options, tree);
        build.setConnection(&s.connection());
        summary::billreports::FillReportQD13(build, fees);
    }
    for (int r = 0; r < grid.rows(); ++r)
        if (!grid.text(r, 1).trimmed().isEmpty())
            f.fees << std::pair{grid.text(r, 1), numberIn(grid.text(r, 4))};
    if (!f.fees.isEmpty())
        f.total = f.fees.last().second;
    return f;
}

// Makes the bid package for the project, unpacks it and reads the tables of the database inside.
// If the package cannot be made, just the place's name and the error are returned.
Figures ProjectRoad::bidEvaluationFigures(const QString& single)
{
    Figures f{QStringLiteral("评标文件 .qdz")};
    const grid::GridModel& tree = projectTree();
    bideval::PackageRequest request;
    request.tree = &tree;
    request.selectedRow = 1;
    request.kind = bideval::kKindBid;
    request.programFolder = home();
    request.databasePassword = modStart::DatabasePassword;
    const bideval::PackageResult r = bideval::MakePackage(request);
    f.error = r.error;
    if (!r.ok)
        return f;
    // The unpacked database lies in this folder, which is deleted with the object, so it must live
    // until the last table has been exported.
    QTemporaryDir out;
    QString database, error;
    EXPECT_TRUE(bideval::openQdzFile(r.packagePath, out.path(), &database, &error)) << error.toStdString();
    const ExportedTable org = mdbExport(database, QStringLiteral("h_ProjectOrg"));
    QString singleId, workId;
    for (int i = 0; i < org.rows.size(); ++i)
        if (org.field(i, QStringLiteral("Title")) == single && org.field(i, QStringLiteral("bStatus")) == QLatin1String("1"))
            singleId = org.field(i, QStringLiteral("ID"));
    // The single item's ID, found by title above, leads to the unit work hanging on it. With
    // several unit works under one item the last would win, so the test project should have one
    // per item.
    for (int i = 0; i < org.rows.size(); ++i) {
        if (org.field(i, QStringLiteral("TreeID")) != singleId || org.field(i, QStringLiteral("bStatus")) != QLatin1String("2"))
            continue;
        workId = org.field(i, QStringLiteral("ID"));
        f.total = numberIn(org.field(i, QStringLiteral("Sum_ZJ")));
        f.subItems = numberIn(org.field(i, QStringLiteral("Sum_qdxm")));
        f.tax = numberIn(org.field(i, QStringLiteral("Sum_SJ")));
    }
    const ExportedTable charge = mdbExport(database, QStringLiteral("h_ProjectCharge"));
    for (int i = 0; i < charge.rows.size(); ++i)
        if (charge.field(i, QStringLiteral("dtTreeID")) == workId)
            f.fees << std::pair{charge.field(i, QStringLiteral("Title")), numberIn(charge.field(i, QStringLiteral("Result")))};
    const ExportedTable materials = mdbExport(database, QStringLiteral("h_Project_CLB"));
    f.materials = exportedMaterials(materials, QStringLiteral("jcName"), QStringLiteral("Number_xh"), QStringLiteral("Price_S"),
                                    // The unit work's own lines (bFlag 1); a norm's lines (bFlag 4) hang on
                                    // the norm's ID, which may be the same number.
                                    [&](int i) {
                                        return materials.field(i, QStringLiteral("TreeID")) == workId
                                               && materials.field(i, QStringLiteral("bFlag")) == QLatin1String("1");
                                    });
    const ExportedTable others = mdbExport(database, QStringLiteral("h_ProjectQT"));
    for (int i = 0; i < others.rows.size(); ++i)
        if (others.field(i, QStringLiteral("dtTreeID")) == workId && others.field(i, QStringLiteral("Title")) == QStringLiteral("暂列金额"))
            f.provisionalSum = numberIn(others.field(i, QStringLiteral("dResult")));
    return f;
}

// Exports the project in the given kind and reads two databases: the single items' file for the
// total, and the unit work's own file for the rest. `single` has to be the single item's exact
// name, as it picks the row in the first and forms the file name of the second.
Figures ProjectRoad::jinanFigures(const QString& single, jinan::ExportKind kind)
{
    Figures f{QStringLiteral("济南接口 ") + jinan::kindTexts().value(int(kind))};
    const grid::GridModel& tree = projectTree();
    jinan::ExportRequest request;
    request.tree = &tree;
    request.selectedRow = 1;
    request.kind = kind;
    request.password = QStringLiteral("20240131");
    request.programFolder = home();
    const jinan::ExportResult r = jinan::CreatJNData(request);
    f.error = r.error;
    if (!r.ok)
        return f;
    const ExportedTable works = mdbExport(r.singleItemPath, QStringLiteral("dxgcfhz"));
    for (int i = 0; i < works.rows.size(); ++i)
        if (works.field(i, QStringLiteral("sslh")) == single)
            f.total = numberIn(works.field(i, QStringLiteral("fyje")));
    const QString unit = QDir(r.folder).filePath(single + QStringLiteral("土建") + jinan::namesOf(kind).unitWork);
    // The bill list's first row carries the sum of its amounts (a norm-mode unit work has no bills).
    const ExportedTable bills = mdbExport(unit, QStringLiteral("qdxm"));
    if (!bills.rows.isEmpty() && m_mode != kNormPricing)
        f.subItems = numberIn(bills.field(0, QStringLiteral("zhhj")));
    // No row filter is needed, as this file belongs to one unit work. The amount column is passed
    // too, so these lines can be compared by amount as well.
    f.materials = exportedMaterials(mdbExport(unit, QStringLiteral("Rcjhz")), QStringLiteral("mc"), QStringLiteral("sl"),
                                    QStringLiteral("dj"), {}, QStringLiteral("schj"));
    const ExportedTable others = mdbExport(unit, QStringLiteral("qtxm"));
    for (int i = 0; i < others.rows.size(); ++i)
        if (others.field(i, QStringLiteral("xh")) == QLatin1String("1"))
            f.provisionalSum = numberIn(others.field(i, QStringLiteral("je")));
    return f;
}

// Exports the project and reads the files whose name contains the single item's name. That name
// should occur in one file name alone: with two matches the fees of both would be strung together,
// while total and materials would come from the last.
Figures ProjectRoad::rizhaoFigures(const QString& single)
{
    Figures f{QStringLiteral("日照接口")};
    const grid::GridModel& tree = projectTree();
    rizhao::ExportRequest request;
    request.tree = &tree;
    request.selectedRow = 1;
    request.kind = rizhao::DocKind::Bid;
    request.programFolder = home();
    const rizhao::ExportResult r = rizhao::CreatRZData(request);
    f.error = r.error;
    for (const QString& file : r.files) {
        if (!QFileInfo(file).fileName().contains(single))
            continue;
        // The total stands in the first row of its table; an empty table gives an empty text here,
        // not a failure.
        f.total = numberIn(mdbExport(file, QStringLiteral("Project_XX")).field(0, QStringLiteral("Project_PRC")));
        const ExportedTable fees = mdbExport(file, QStringLiteral("Project_FY"));
        for (int i = 0; i < fees.rows.size(); ++i)
            f.fees << std::pair{fees.field(i, QStringLiteral("Title")), numberIn(fees.field(i, QStringLiteral("Price")))};
        f.materials = exportedMaterials(mdbExport(file, QStringLiteral("Project_CLB")), QStringLiteral("jcName"),
                                        QStringLiteral("amnt"), QStringLiteral("Price_S"));
        const ExportedTable others = mdbExport(file, QStringLiteral("Project_QT"));
        for (int i = 0; i < others.rows.size(); ++i)
            if (others.field(i, QStringLiteral("Title")) == QStringLiteral("暂列金额"))
                f.provisionalSum = numberIn(others.field(i, QStringLiteral("Price")));
    }
    return f;
}

}  // namespace road
