/*
 * Edits the fee template of one specialty at a time in a grid and writes it back to the unit
 * work's folder. Open picks the specialty, LoadFile or LoadDefault fills the grid, and ToolClick
 * sends the toolbar keys to the row, copy and file actions. Row numbers serve as references inside
 * the bases, so each insertion or deletion renumbers the rows and then adjusts the bases.
 * m_selected decides which file is read and written, and m_changed decides whether QueryClose
 * asks. Writing goes through saveTo, which reports the saved path to the owner.
 */
#include "editor/fees/BillFeeTemplateEditor.h"

#include <QDir>
#include <QFileInfo>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/fees/FeeRowRefs.h"
#include "editor/fees/FeeTab.h"
#include "editor/sheets/EditorEnvironment.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace fees {

namespace {

using namespace BillFeeColumns;

const QString kTemplateSuffix = QStringLiteral(".qf");
// Columns 0 to 8: the fixed column, the seven of BillFeeColumns and a last one that stays hidden.
constexpr int kTemplateCols = 9;

double number(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

// Rows above the place of change keep their numbers, so counting starts at `from`.
void renumber(grid::GridModel& g, int from)
{
    for (int i = from; i < g.rows(); ++i)
        g.setText(i, Number, QString::number(i));
}

// Every base that names rows follows an inserted or deleted row, letters or not: "R+3" is
// renumbered as "3" is; a base with no row number comes back as it was.
void shiftReferences(grid::GridModel& g, int row, const QString& mode)
{
    // All data rows are visited, not just those below the change, because a base may name a row
    // further down.
    for (int i = 1; i < g.rows(); ++i) {
        QString base = g.text(i, Formula);
        if (IsBlankFeeBase(base))
            continue;
        const QString shifted = modFuction::RenumberRowRefs(base, row, mode);
        if (shifted != g.text(i, Formula))
            g.setText(i, Formula, shifted);
    }
}

}  // namespace

BillFeeTemplateEditor::BillFeeTemplateEditor(BillFeeEditorUnitWork work, Services services)
    : m_work(std::move(work)), m_services(std::move(services))
{
    // Gives the grid its caption row and columns before any template is loaded.
    ApplyLayout();
}

// The connection is asked for on each call and not stored. The editor's shared one serves when no
// service is set or the service returns null.
db::Connection& BillFeeTemplateEditor::main() const
{
    if (m_services.mainConnection)
        if (db::Connection* c = m_services.mainConnection())
            return *c;
    return editor::mainConnection();
}

int BillFeeTemplateEditor::SpecialtyRowOfText() const
{
    // Two characters are enough to tell the five names apart: a text beginning "安装" gives 3. A
    // text that matches none, an empty one included, gives the building template.
    const QString wanted = m_work.specialtyText.left(2);
    const QStringList& names = BillFeeTemplateNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].left(2).compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 1;
}

// Translates a position in the norm-system table into a specialty number, so position 8 gives
// template 4. Positions without a case take the building template.
int BillFeeTemplateEditor::SpecialtyRowOfSystem(long position)
{
    switch (position) {
    case 3: return 2;
    case 5: return 3;
    case 8: return 4;
    case 11: return 5;
    default: return 1;
    }
}

QString BillFeeTemplateEditor::selectedName() const
{
    return m_selected >= 1 ? BillFeeTemplateNameOf(m_selected) : QString();
}

QString BillFeeTemplateEditor::selectedPath() const
{
    return m_selected >= 1 ? BillFeeTemplatePath(m_work.workFolder, selectedName()) : QString();
}

void BillFeeTemplateEditor::Open()
{
    // SelectSpecialty does nothing while no template is selected, so the one named by the
    // specialty text is selected and loaded first. The main norm system then has the last word,
    // and if both lookups agree the second step changes nothing.
    m_selected = SpecialtyRowOfText();
    LoadFile(selectedPath());
    m_changed = false;
    SelectSpecialty(SpecialtyRowOfSystem(m_work.mainSystemPosition));
}

void BillFeeTemplateEditor::SelectSpecialty(int row)
{
    if (row < 1 || row > BillFeeTemplateNames().size() || m_selected < 1 || row == m_selected)
        return;
    // Leaving a template saves it without asking. This must happen before m_selected changes,
    // because selectedPath is built from it and the old rows would otherwise land in the new
    // specialty's file.
    saveTo(selectedPath());
    m_selected = row;
    LoadFile(selectedPath());
    m_changed = false;
}

// Must run again whenever a loaded or filled grid replaces m_grid: files are saved as cell texts
// only, so widths, alignments and hidden columns have to be set here.
void BillFeeTemplateEditor::ApplyLayout()
{
    grid::GridModel& g = m_grid;
    if (g.rows() < 1)
        g.setRows(1);
    g.setCols(kTemplateCols);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int col = 0; col < kTemplateCols; ++col)
        g.setColWidth(col, kTemplateColumnWidths[col]);
    g.setColHidden(Amount, true);
    g.setColHidden(8, true);
    g.setText(0, Number, QStringLiteral("序号"));
    g.setText(0, Name, QStringLiteral("费用名称"));
    g.setText(0, Rate, QStringLiteral("费率"));
    g.setText(0, BaseText, QStringLiteral("说明"));
    g.setText(0, Amount, QString());
    g.setText(0, Formula, QStringLiteral("基数"));
    g.setText(0, Kind, QStringLiteral("特征值"));
    g.setColAlignment(Number, grid::Alignment::CenterCenter);
    g.setColAlignment(Name, grid::Alignment::LeftCenter);
    g.setColAlignment(Formula, grid::Alignment::LeftCenter);
    g.setColAlignment(Rate, grid::Alignment::RightCenter);
    g.setEditable(true);
}

bool BillFeeTemplateEditor::LoadFile(const QString& path)
{
    // Loading into a separate grid keeps the current rows when the file cannot be read. m_changed
    // is left to the callers: switching specialty clears it, importing a file sets it.
    grid::GridModel loaded;
    const grid::FileResult result = path.isEmpty() ? grid::FileResult{} : grid::GridFile::load(path, loaded);
    if (!result) {
        ui::Warning(kTemplateLoadFailedText);
        return false;
    }
    m_grid = std::move(loaded);
    ApplyLayout();
    if (m_grid.rows() > 1)
        m_grid.setCurrentCell(1, Name);
    return true;
}

bool BillFeeTemplateEditor::LoadDefault()
{
    const int row = m_selected >= 1 ? m_selected : 1;
    // Specialty 1 gives family "A1", specialty 3 gives "C1".
    const QString family = QString(QChar(u'A' + (row - 1))) + QStringLiteral("1");
    // The default rows go into a copy, so neither a database error nor a family without rows
    // disturbs the grid being edited.
    grid::GridModel filled = m_grid;
    try {
        if (FillBillfyTemplate(main(), family, filled) == 0)
            return false;
    } catch (const std::exception&) {
        ui::Warning(kTemplateLoadFailedText);
        return false;
    }
    m_grid = std::move(filled);
    ApplyLayout();
    if (m_grid.rows() > 1)
        m_grid.setCurrentCell(1, Name);
    m_changed = true;
    return true;
}

void BillFeeTemplateEditor::CellEdited(int row, int col)
{
    if (row < 1 || row >= m_grid.rows())
        return;
    // An edit in any column marks the template as changed; the steps below apply to the rate
    // column only.
    m_changed = true;
    if (col != Rate)
        return;
    // A row without base gets a single blank as its base, which the pricing reads as "no base".
    QString base = m_grid.text(row, Formula);
    if (base.isEmpty()) {
        base = QStringLiteral(" ");
        m_grid.setText(row, Formula, base);
    }
    // Every row with a base reads its rate as a percentage, whatever its base begins with: a
    // bare number on a row based on R+J would otherwise count a hundred times over.
    const QString typed = m_grid.text(row, Rate);
    const double rate = number(typed);
    // With a base, "25" becomes "25%". A text already ending in "%", an empty one and a zero stay
    // as typed, and so does any rate on a row without a base.
    if (!IsBlankFeeBase(base) && !typed.isEmpty() && !typed.endsWith(QLatin1Char('%')) && rate != 0)
        m_grid.setText(row, Rate, PlainNumber(rate) + QLatin1Char('%'));
    // Moves down in the same column so that rates can be typed one after another; the last row
    // keeps the cursor.
    if (row < m_grid.rows() - 1)
        m_grid.setCurrentCell(row + 1, m_grid.col());
}

void BillFeeTemplateEditor::ToolClick(const QString& key)
{
    if (key == QLatin1String("AddOneRow"))
        AddOneRowFY();
    else if (key == QLatin1String("DelOneRow"))
        DelOneRowFY();
    else if (key == QLatin1String("CopyFY"))
        CopyFY();
    else if (key == QLatin1String("PasterFY"))
        PasterFY();
    else if (key == QLatin1String("SaveAs"))
        SaveAsFile();
    else if (key == QLatin1String("GetIn"))
        OpenFile();
    else if (key == QLatin1String("Save"))
        SaveFLInfo();
    else if (key == QLatin1String("MRFY"))
        LoadDefault();
}

void BillFeeTemplateEditor::AddOneRowFY()
{
    const int r = m_grid.row();
    if (r <= 0 || r >= m_grid.rows()) {
        ui::Warning(kNoRowSelectedText, ui::kShortTitle);
        return;
    }
    // The new row takes the place of the current one, which moves down: inserting at 3 makes the
    // old row 3 row 4. Numbers and bases are then brought into line with the same r.
    m_grid.insertRows(r);
    renumber(m_grid, r);
    shiftReferences(m_grid, r, QStringLiteral("Add"));
    m_grid.setCurrentCell(r, m_grid.col());
    m_changed = true;
}

void BillFeeTemplateEditor::DelOneRowFY()
{
    const int r = m_grid.row();
    if (r <= 0 || r >= m_grid.rows()) {
        ui::Warning(kNoRowToDeleteText, ui::kShortTitle);
        return;
    }
    if (ui::MsgBox(kDeleteFeeRowText, ui::Buttons::OkCancel, ui::Icon::Warning, ui::kShortTitle, 1) != ui::Answer::Ok)
        return;
    // Rows naming the deleted row must be found before the removal, while their bases still hold
    // the old numbers. They are listed under their new numbers: with row 3 deleted, old row 5 is
    // reported as 4.
    QStringList referrers;
    for (int i = 1; i < m_grid.rows(); ++i)
        if (i != r && FormulaRefersToRow(m_grid.text(i, Formula), r))
            referrers << QString::number(i < r ? i : i - 1);
    m_grid.removeRows(r);
    renumber(m_grid, r);
    shiftReferences(m_grid, r, QStringLiteral("Del"));
    m_changed = true;
    if (!referrers.isEmpty())
        ui::Warning(DeletedRowReferredText(r, referrers), ui::kShortTitle);
}

void BillFeeTemplateEditor::CopyFY()
{
    if (m_grid.rows() < 2) {
        ui::Warning(kTemplateEmptyText, ui::kShortTitle);
        return;
    }
    // Copies the whole template, not the current row. Switching specialty leaves the copy alone,
    // so one specialty's template can be pasted into another.
    m_copy = m_grid;
    m_copyTag = QStringLiteral("Copy");
}

void BillFeeTemplateEditor::PasterFY()
{
    if (!hasCopy()) {
        ui::Warning(kNothingCopiedText, ui::kShortTitle);
        return;
    }
    // Replaces all rows of the current template, then clears the tag that CopyFY set.
    m_grid = m_copy;
    m_copyTag.clear();
    m_changed = true;
}

void BillFeeTemplateEditor::OpenFile()
{
    const QString path = ui::getOpenFileName(QStringLiteral("打开费用文件"), m_work.workFolder,
                                             QStringLiteral("费用文件(*.qf)|*.qf|"), 1);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The file's rows become the content of the selected specialty. The chosen path is not
    // remembered, so a later save goes to the specialty's own file.
    if (LoadFile(path))
        m_changed = true;
}

void BillFeeTemplateEditor::SaveAsFile()
{
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // asked below, on the name that is written
    QString path = ui::getSaveFileName(QStringLiteral("另存为..."), m_work.workFolder, QString(), options);
    if (path.isEmpty())
        return;
    // The suffix is added before the overwrite question, so typing "a" asks about "a.qf", the file
    // really written.
    if (!path.endsWith(kTemplateSuffix, Qt::CaseInsensitive))
        path += kTemplateSuffix;
    if (!QFileInfo(path).absoluteDir().exists())
        return;
    if (QFileInfo::exists(path)
        && ui::MsgBox(ui::overwriteQuestion(path), ui::Buttons::YesNo, ui::Icon::Warning, ui::kOverwriteCaption, 1)
               != ui::Answer::Yes)
        return;
    // Writes a separate file: m_changed stays as it is and nothing is repriced, since the
    // specialty's own template has not been saved.
    saveTo(path);
}

bool BillFeeTemplateEditor::saveTo(const QString& path)
{
    if (path.isEmpty())
        return false;
    const grid::FileResult result = grid::GridFile::save(m_grid, path, grid::FileContent::CellTexts);
    if (!result) {
        ui::Warning(QStringLiteral("费用文件未能保存：") + result.error);
        return false;
    }
    // Told only after a successful write, so that the owner can drop what it holds for this path,
    // as BillFeeTemplateCache::forget does.
    if (m_services.saved)
        m_services.saved(path);
    return true;
}

void BillFeeTemplateEditor::ChangeFL(long specialty, long worksKind, long projectClass)
{
    // Changes the rates in the grid only; the file follows with the next save. A database error is
    // passed on to the caller.
    ApplyFeeClassRates(main(), m_grid, specialty, worksKind, projectClass);
    m_changed = true;
}

bool BillFeeTemplateEditor::SaveFLInfo()
{
    // After a failed save m_changed stays set, so closing asks again. Repricing comes last because
    // it has to find the new file on disk.
    if (!saveTo(selectedPath()))
        return false;
    m_changed = false;
    if (m_services.reprice)
        m_services.reprice();
    return true;
}

FeeClassPresets BillFeeTemplateEditor::SetupPresets() const
{
    FeeClassPresets p;
    // The presets count from 0 and the stored numbers from 1, so selected specialty 3 gives 2. The
    // template being edited takes precedence over the unit work's own specialty.
    p.dwKind = (m_selected >= 1 ? m_selected : m_work.specialty) - 1;
    p.zyKind = m_work.worksKind - 1;
    p.gcKind = m_work.projectClass - 1;
    return p;
}

bool BillFeeTemplateEditor::QueryClose()
{
    if (!m_changed)
        return true;
    switch (ui::MsgBox(kSaveChangesText, ui::Buttons::YesNoCancel, ui::Icon::Warning, ui::kShortTitle)) {
    // The result says whether the window may close, so a failed save keeps it open with the edits
    // intact.
    case ui::Answer::Yes: return SaveFLInfo();
    case ui::Answer::No: m_changed = false; return true;
    default: return false;
    }
}

}  // namespace fees
