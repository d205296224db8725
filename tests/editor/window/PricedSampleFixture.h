#pragma once
// The editor window on the shipped sample with what a first start puts into the program folder
// for the fee tab, the analysis and the reports tab, and the steps of a user pricing a unit work
// through the real window: typing codes and quantities, reading back the pages and the built
// report tables.
#include "SampleWindowFixture.h"

#include "common/RefData.h"
#include "editor/fees/FeeTab.h"
#include "editor/measures/CostRollUp.h"
#include "editor/window/CodeEditorPart.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "reports/PrintData.h"
#include "reports/PrintTable.h"
#include "reports/ReportIndex.h"
#include "reports/ReportList.h"
#include "startup/AppFolders.h"

#include <QApplication>
#include <QLineEdit>

namespace wintest {

namespace pricedsample {

namespace C = SheetColumns;
namespace F = fees::FeeGridColumns;
namespace IndexCol = reports::IndexCol;
namespace PrintRow = reports::PrintRow;

class PricedSampleFixture : public FirstStartWindowFixture {
protected:
    void SetUp() override
    {
        FirstStartWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The covers too, for the reports tab.
        const QDir covers(refdata(QStringLiteral("SysFile/PrintSet")));
        for (const QString& name : covers.entryList({QStringLiteral("FM*")}, QDir::Files))
            QFile::copy(covers.filePath(name), path(QStringLiteral("SysFile/PrintSet/") + name));
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static void enter(QWidget* target) { press(target, Qt::Key_Return, QStringLiteral("\r")); }

    static QLineEdit* cellEditor(grid::GridWidget* view)
    {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line && view->isAncestorOf(line) ? line : nullptr;
    }

    // The row after the last row holding a code or a name: where a user types the next item.
    static int nextFreeRow(const grid::GridModel& sheet)
    {
        int last = 0;
        for (int r = 1; r < sheet.rows(); ++r)
            if (!sheet.text(r, C::Code).isEmpty() || !sheet.text(r, C::Name).isEmpty())
                last = r;
        return last + 1;
    }

    // Types a code into the code cell of a row of one of the sheets and enters it; then types the
    // quantity, or accepts the offered one with Enter when `quantity` is empty.
    void enterItem(frmEdit* w, int gridIndex, int row, const QString& code, const QString& quantity)
    {
        grid::GridWidget* view = w->gridView(gridIndex);
        grid::GridModel& sheet = *w->vsfEdit(gridIndex);
        ASSERT_LT(row, sheet.rows());
        sheet.setCurrentCell(row, C::Code);
        view->setFocus();
        settle();
        typeKeys(code);
        enter(w->parts().codeEditor().txtCode());
        settle();
        // A bill typed below the closing rows of a sheet goes above them.
        bool entered = false;
        for (int r = 1; r < sheet.rows(); ++r)
            entered = entered || sheet.text(r, C::Code).startsWith(code);
        ASSERT_TRUE(entered) << code.toStdString();
        if (quantity.isEmpty()) {
            enter(QApplication::focusWidget());
        } else {
            if (QLineEdit* line = cellEditor(view))
                line->selectAll();
            typeKeys(quantity);
            ASSERT_NE(cellEditor(view), nullptr) << "no cell editor on the quantity of " << code.toStdString();
            enter(QApplication::focusWidget());
        }
        settle();
    }

    static grid::GridModel loadGrid(const QString& file)
    {
        grid::GridModel g;
        EXPECT_TRUE(grid::GridFile::load(file, g)) << file.toStdString();
        return g;
    }

    static int indexRowOf(const grid::GridModel& index, const QString& number)
    {
        for (int r = 0; r < index.rows(); ++r)
            if (reports::isBuilt(index, r) && index.text(r, IndexCol::Number) == number)
                return r;
        return -1;
    }

    // The built table of a report number.
    static grid::GridModel table(frmEdit* w, const QString& number)
    {
        const int row = indexRowOf(w->reportTab()->index, number);
        EXPECT_GE(row, 0) << "report " << number.toStdString() << " is not built";
        return loadGrid(reports::printTablePath(w->slotRecord().WorkFolder, number));
    }

    static int bodyRows(const grid::GridModel& t) { return std::max(0, t.rows() - PrintRow::Metadata); }
    static QString body(const grid::GridModel& t, int r, int c)
    {
        return c >= 0 && c < t.cols() ? t.text(PrintRow::Metadata + r, c) : QStringLiteral("<no column>");
    }
    static QStringList bodyColumn(const grid::GridModel& t, int c)
    {
        QStringList out;
        for (int r = 0; r < bodyRows(t); ++r)
            out << body(t, r, c);
        return out;
    }
    // The print column whose lower heading reads `caption`; -1 when none.
    static int columnOf(const grid::GridModel& t, const QString& caption)
    {
        for (int c = 0; c < t.cols(); ++c)
            if (t.text(PrintRow::Header2, c) == caption || t.text(PrintRow::Caption, c) == caption)
                return c;
        return -1;
    }

    static double number(const QString& text) { return modFuction::LeadingNumber(text); }
    static QString money(double value) { return modFuction::FormatNumber(value, QStringLiteral("0.00")); }

    // Every offered report has its data file, and every shown column of it a heading.
    static void expectEveryOfferedReportBuilt(frmEdit* w)
    {
        const reports::ReportTab* tab = w->reportTab();
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->outcome.complete) << tab->outcome.message.toStdString();
        int built = 0;
        for (int r = 0; r < tab->index.rows(); ++r) {
            if (!reports::isBuilt(tab->index, r))
                continue;
            const QString number = tab->index.text(r, IndexCol::Number);
            SCOPED_TRACE(testing::Message() << "report " << number.toStdString() << " "
                                            << tab->index.text(r, IndexCol::Name).toStdString());
            const QString file = reports::printTablePath(w->slotRecord().WorkFolder, number);
            ASSERT_TRUE(QFileInfo(file).isFile());
            const grid::GridModel t = loadGrid(file);
            ++built;
            for (int c = 0; c < t.cols(); ++c)
                if (t.colWidth(c) > 0)
                    EXPECT_FALSE(t.text(PrintRow::Header1, c).isEmpty()) << "column " << c;
        }
        EXPECT_GT(built, 5);
    }

    // The saved-project index of bill mode listing the unit work under its project and single
    // works, as the project manager keeps it: the roll-up makes the summaries from it.
    void listInProjectIndex(const PrjWindowInfo& slot)
    {
        const QString file = path(QStringLiteral("SysData/QDOpen.Buff"));
        editor::Environment env = editor::environment();
        env.projectIndexFile = [file](qint32) { return file; };
        editor::setEnvironment(env);
        constexpr int kCols = 42;
        grid::GridModel index;
        index.setCols(kCols);
        index.setRows(4);
        index.setFixedRows(1);
        const QString project = QFileInfo(slot.FileFolder).absolutePath();
        const QString rows[3][3] = {{QStringLiteral("办公楼"), QStringLiteral("1"), project},
                                    {QStringLiteral("主楼"), QStringLiteral("2"), slot.FileFolder},
                                    {slot.UnitName, QStringLiteral("3"), slot.FilePath()}};
        for (int r = 1; r <= 3; ++r) {
            index.setText(r, measures::IndexColumns::Name, rows[r - 1][0]);
            index.setText(r, kCols - measures::IndexColumns::FromRightLevel, rows[r - 1][1]);
            index.setText(r, kCols - 1, rows[r - 1][2]);
            index.setNode(r, true);
            index.setOutlineLevel(r, r - 1);
        }
        ASSERT_TRUE(grid::GridFile::save(index, file));
    }

    // The fee lines of the fee sheet shown on the fee tab.
    static int feeRow(const grid::GridModel& fees, const QString& name)
    {
        for (int r = 1; r < fees.rows(); ++r)
            if (fees.text(r, F::Name) == name)
                return r;
        return -1;
    }
};

}  // namespace pricedsample

using pricedsample::PricedSampleFixture;

}  // namespace wintest
