// The fee tab's row and file commands: inserting and deleting fee rows with their references
// kept right, replacing the sheet by a template or a user fee file, saving it as a user fee file.
#include "editor/fees/FeeTab.h"

#include <QFileInfo>
#include <QStringList>

#include "editor/fees/FeeFormula.h"
#include "editor/fees/FeeRowRefs.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace fees {

namespace {

const QString kAdd = QStringLiteral("Add");
const QString kDel = QStringLiteral("Del");
const QString kUserFeeSuffix = QStringLiteral(".fy");

double value(const QString& text)
{
    return modFuction::LeadingNumber(text);
}

void renumber(grid::GridModel& g, int from)
{
    for (int i = from; i < g.rows(); ++i)
        g.setText(i, FeeGridColumns::Number, QString::number(i));
}

void shiftReferences(grid::GridModel& g, int row, const QString& mode)
{
    for (int i = 1; i < g.rows(); ++i) {
        QString formula = g.text(i, FeeGridColumns::Formula);
        if (value(formula) != 0)
            g.setText(i, FeeGridColumns::Formula, modFuction::RenumberRowRefs(formula, row, mode));
    }
}

}  // namespace

void FeeTab::AddOneRowFY()
{
    grid::GridModel& g = feeGrid();
    const int r = g.row();
    if (r <= 0 || r >= g.rows()) {
        ui::Warning(kNoRowSelectedText, ui::kShortTitle);
        return;
    }
    g.insertRows(r);
    renumber(g, r);
    shiftReferences(g, r, kAdd);
}

void FeeTab::DelOneRowFY()
{
    grid::GridModel& g = feeGrid();
    const int r = g.row();
    if (r <= 0 || r >= g.rows()) {
        ui::Warning(kNoRowToDeleteText, ui::kShortTitle);
        return;
    }
    if (ui::MsgBox(kDeleteFeeRowText, ui::Buttons::OkCancel, ui::Icon::Warning, ui::kShortTitle, 1) != ui::Answer::Ok)
        return;

    // The rows whose amounts were taken from the deleted row, by their numbers after the deletion.
    QStringList referrers;
    for (int i = 1; i < g.rows(); ++i)
        if (i != r && FormulaRefersToRow(g.text(i, FeeGridColumns::Formula), r))
            referrers << QString::number(i < r ? i : i - 1);

    g.removeRows(r);
    renumber(g, r);
    shiftReferences(g, r, kDel);

    if (!referrers.isEmpty())
        ui::Warning(DeletedRowReferredText(r, referrers), ui::kShortTitle);
}

bool FeeTab::replaceSheetCells(const QString& path)
{
    grid::GridModel& file = vsfTemp();
    file.clear();
    const grid::FileResult loaded = grid::GridFile::load(path, file);
    if (!loaded || !IsFeeGrid(file)) {
        // Not a fee sheet: the sheet shown stays as it is.
        ui::Warning(kFeeFileFaultText, ui::kProductTitle);
        return false;
    }
    grid::GridModel& g = feeGrid();
    grid::GridModel::BatchUpdate batch(g);
    g.setRows(file.rows());
    // The captioned columns from column 1 on; the caption row, column 0, the last column without
    // caption and the column data stay the fee grid's.
    const int last = g.cols() - 2;
    for (int row = 1; row < file.rows(); ++row)
        for (int col = 1; col <= last; ++col)
            g.setText(row, col, file.text(row, col));
    return true;
}

void FeeTab::OpenFYFile()
{
    const QString path = ui::getOpenFileName(QStringLiteral("打开费用文件"), QString(),
                                             QStringLiteral("费用文件(*.qf)|*.qf|"), 1);
    if (path.isEmpty())
        return;
    if (!ui::AskYesNo(kReplaceFeeFileText, ui::kProductTitle))
        return;
    if (replaceSheetCells(path))
        RefreshFY();
}

void FeeTab::RefreshUserfy(const QString& SendStr)
{
    if (SendStr.isEmpty() || !QFileInfo(SendStr).isFile())
        return;
    if (!ui::AskYesNo(kReplaceFeeFileText, ui::kProductTitle))
        return;
    if (replaceSheetCells(SendStr))
        RefreshFY();
}

void FeeTab::SaveAsFYFile()
{
    ui::SaveOptions options;
    options.confirmOverwrite = false;  // asked below, on the name that is written
    QString path = ui::getSaveFileName(QStringLiteral("另存为..."), unitWork().userFeeFolder, QString(), options);
    if (path.isEmpty())
        return;
    if (!path.endsWith(kUserFeeSuffix, Qt::CaseInsensitive))
        path += kUserFeeSuffix;
    if (QFileInfo::exists(path)
        && ui::MsgBox(ui::overwriteQuestion(path), ui::Buttons::YesNo, ui::Icon::Warning, ui::kOverwriteCaption, 1)
               != ui::Answer::Yes)
        return;
    const grid::FileResult saved = grid::GridFile::save(feeGrid(), path, grid::FileContent::CellTexts);
    if (!saved)
        ui::Warning(QStringLiteral("费用文件未能保存：") + saved.error, ui::kProductTitle);
}

}  // namespace fees
