#include "foundation/modFuction.h"

#include <QLineEdit>
#include <QWidget>

#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace modFuction {

void ShowErrorBox(const std::exception& e)
{
    ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

void ShowErrorBox(const std::exception& e, const QString& procedure, ProcedureName where)
{
    const QString name = QLatin1Char('[') + procedure + QLatin1Char(']');
    const QString text = where == ProcedureName::Before ? name + errorDescription(e) : errorDescription(e) + name;
    ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

void SetFormTopmost(QWidget* window)
{
    if (!window)
        return;
    QWidget* top = window->window();
    if (top->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    // Changing a window's flags re-creates it hidden; put it back where and as it was.
    // The frame's place (a top-level window's position includes its frame), so that the window
    // comes back under its title bar, not with its inside where the frame was.
    const bool wasVisible = top->isVisible();
    const QPoint place = top->pos();
    const QSize size = top->size();
    top->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (wasVisible) {
        top->resize(size);
        top->move(place);
        top->show();
    }
}

void SelectAllText(QLineEdit* box)
{
    if (box)
        box->setSelection(0, box->text().size());
}

QString DigitsOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            out += c;
    }
    return out;
}

QString DigitsOnly(QLineEdit* box) { return box ? DigitsOnly(box->text()) : QString(); }

void FillUnitComboList(grid::GridModel& grid, db::Connection& mainConnection)
{
    QString list;
    for (db::Recordset rs = mainConnection.query(QStringLiteral("select * from unit order by code")); !rs.eof();
         rs.moveNext())
        list += QLatin1Char('|') + rs.text(QStringLiteral("unitname"));
    if (!list.isEmpty())
        list += QLatin1Char('|');
    if (grid.col() >= 0 && grid.col() < grid.cols())
        grid.setColComboList(grid.col(), list);
}

}  // namespace modFuction
