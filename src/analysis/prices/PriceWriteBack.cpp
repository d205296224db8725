/*
 * Carries the prices marked in the project database back into the files of the unit works. For
 * each work with marked rows SaveCJ opens an editor, has planWriteBack match those rows to the
 * material list, writes the planned prices into the editor's grids, and saves. planWriteBack
 * itself changes neither database nor grid; it returns the row changes, the ids dealt with and,
 * when there are information prices, a rebuilt price page. The marks in h_Project_CLB are cleared
 * only after the file is saved, so a work that fails before then is tried again at the next run.
 */
#include "analysis/prices/PriceWriteBack.h"

#include "analysis/prices/InfoPriceGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <array>

namespace analysis::prices {

namespace M = CJGridColumns;
namespace S = SheetColumns;
namespace X = CJXXJGridColumns;

namespace {

long wholeOf(const QString& text)
{
    // An empty or non-numeric cell counts as 0, which is why a group key must be above 0 to match
    // in planWriteBack.
    return checked::roundedIntegerOr<long>(cellValue(text), 0);
}

long wholeOf(double value)
{
    return checked::roundedIntegerOr<long>(value, 0);
}

// An information price as the page shows it: "0.00", empty for 0.
QString infoText(double value)
{
    return value == 0 ? QString() : priceText(value);
}

}  // namespace

WriteBackPlan planWriteBack(db::Connection& conn, qint64 unitWorkId, const grid::GridModel& materials,
                            const grid::GridModel& infoLayout)
{
    WriteBackPlan plan;
    {
        // Only rows still marked by bYJ are read; SaveCJ sets it to 0 once the work is saved.
        db::Recordset rs = conn.query(QStringLiteral("SELECT ID, Code, jcName, DeKind, nIndex, MaterialKind, Price_S FROM h_Project_CLB"
                                                     " WHERE bYJ<>0 AND TreeID=? ORDER BY ID"),
                                      {unitWorkId});
        for (; !rs.eof(); rs.moveNext()) {
            const qint64 id = rs.integer(0);
            const QString code = rs.text(1);
            const QString name = rs.text(2);
            const long deKind = wholeOf(rs.value(3).toDouble());
            const long nIndex = wholeOf(rs.value(4).toDouble());
            const bool main = rs.integer(5) == 40;
            const double price = rs.value(6).toDouble();
            bool matched = false;
            // The search does not stop at a hit: a material standing on several lines gets its
            // price on each of them.
            for (int r = M::FirstDataRow; r < materials.rows(); ++r) {
                if (materials.text(r, M::Code) != code || materials.text(r, M::Name) != name)
                    continue;
                const long bak1 = wholeOf(materials.text(r, M::GroupKey));
                // Code and name agree here, and a second key decides. A positive group key equal
                // to nIndex, such as "3" and 3, comes first; without it 0 would match every empty
                // key. Failing that, a main material (kind 40) matches by its DeKind against the
                // line's NormBase. Only this second way sets the flag that makes SaveCJ also
                // change the region and base prices and the sheet.
                if (bak1 == nIndex && bak1 > 0) {
                    plan.changes.push_back({r, price, false});
                    matched = true;
                } else if (main && deKind == wholeOf(materials.text(r, M::NormBase))) {
                    plan.changes.push_back({r, price, true});
                    matched = true;
                }
            }
            if (matched) {
                plan.writtenIds.push_back(id);
            } else {
                plan.unmatchedIds.push_back(id);
                plan.unmatchedNames << code + QLatin1Char(' ') + name;
            }
        }
    }
    // The information prices of the collection, by code and name.
    QHash<QPair<QString, QString>, std::array<double, 3>> infos;
    {
        db::Recordset rs = conn.query(QStringLiteral("SELECT Code, jcName, Price_XXJ, Price_SCXJ, Price_S FROM h_Project_XXJ ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext()) {
            const auto key = qMakePair(rs.text(0), rs.text(1));
            // The first row by ID wins when a code and name occur more than once.
            if (!infos.contains(key))
                infos.insert(key, {rs.value(2).toDouble(), rs.value(3).toDouble(), rs.value(4).toDouble()});
        }
    }
    // Without information prices the plan returns before the page is requested, so SaveCJ leaves
    // the unit work's CJXXJ file alone.
    if (infos.isEmpty())
        return plan;
    plan.rebuildInfoPage = true;
    grid::GridModel& page = plan.infoPage;
    setupInfoPriceGrid(page);
    // The kept grid's layout: its heading rows as they stand.
    if (infoLayout.rows() >= X::FirstDataRow && infoLayout.cols() == X::Count)
        for (int r = 0; r < X::FirstDataRow; ++r)
            for (int c = 0; c < X::Count; ++c)
                page.setText(r, c, infoLayout.text(r, c));
    grid::GridModel::BatchUpdate batch(page);
    for (int r = M::FirstDataRow; r < materials.rows(); ++r) {
        // Lines of other kinds, such as headings or totals without one of these four codes, get no
        // row on the page.
        const QString kind = materials.text(r, M::KindCode);
        if (kind != QStringLiteral("AC") && kind != QStringLiteral("AB") && kind != QStringLiteral("BA") && kind != QStringLiteral("ZC"))
            continue;
        // The two heading rows are there already, so the first material lands in row 2 and is
        // numbered n - 1 = 1.
        const int n = page.rows();
        page.setRows(n + 1);
        const QString code = materials.text(r, M::Code);
        page.setText(n, X::Number, QString::number(n - 1));
        page.setText(n, X::Code, (kind == QStringLiteral("ZC") ? kMainMaterialPrefix : QString()) + code);
        page.setText(n, X::Name, materials.text(r, M::Name));
        page.setText(n, X::Unit, materials.text(r, M::Unit));
        page.setText(n, X::Quantity, materials.text(r, M::Quantity));
        page.setText(n, X::NormPrice, materials.text(r, M::BasePrice));
        page.setText(n, X::MaterialId, QString::number(wholeOf(materials.text(r, M::MaterialId))));
        page.setText(n, X::Specialty, materials.text(r, M::NormBase));
        page.setText(n, X::HSCode, materials.text(r, M::TempLink));
        // Remembers the line's row in the material list, which differs from n as soon as a line
        // has been skipped.
        page.setText(n, X::ListRow, QString::number(r));
        // Looked up by the code without the main-material prefix, as the keys hold the table's own
        // codes. A material that is not found keeps its three price cells empty.
        const auto found = infos.constFind(qMakePair(code, materials.text(r, M::Name)));
        if (found != infos.constEnd()) {
            page.setText(n, X::InfoPrice, infoText((*found)[0]));
            page.setText(n, X::InquiryPrice, infoText((*found)[1]));
            page.setText(n, X::MarketPrice, infoText((*found)[2]));
        }
    }
    return plan;
}

std::vector<int> SetZCPrice(grid::GridModel& sheet, const QString& code, const QString& name, double price)
{
    std::vector<int> changed;
    const QString wanted = kMainMaterialPrefix + code;
    // A row must be of kind 5 and agree in prefixed code and in name; every such row is repriced,
    // not just the first.
    for (int r = S::FirstDataRow; r < sheet.rows(); ++r) {
        if (wholeOf(sheet.text(r, S::RowKind)) != 5 || sheet.text(r, S::Code) != wanted || sheet.text(r, S::Name) != name)
            continue;
        sheet.setText(r, S::UnitPrice, priceText(price));
        // The material price keeps up to 15 significant digits while the unit price shows two
        // decimals. The amounts come from the unrounded price: quantity 2.5 at 12.40 gives "31.00"
        // in all three amount cells.
        sheet.setText(r, S::MaterialPrice, QString::number(price, 'g', 15));
        const QString amount = priceText(cellValue(sheet.text(r, S::Quantity)) * price);
        sheet.setText(r, S::Amount, amount);
        sheet.setText(r, S::MaterialAmount, amount);
        sheet.setText(r, S::MainMaterialAmount, amount);
        changed.push_back(r);
    }
    return changed;
}

WriteBackResult SaveCJ(db::Connection& conn, const QString& projectFolder, const QString& filter,
                       const grid::GridModel& infoLayout, const EditorOpener& open,
                       const std::function<void(int, int)>& progress)
{
    WriteBackResult result;
    struct Work {
        qint64 id;
        QString title;
        QString file;
    };
    std::vector<Work> works;
    {
        // The filter becomes part of the SQL text, so it must be a complete condition and cannot
        // be empty. The parentheses keep an OR inside it from bypassing bStatus=2.
        db::Recordset rs = conn.query(QStringLiteral("SELECT ID, Title, OppPath FROM h_ProjectOrg WHERE bStatus=2 AND (") + filter
                                      + QStringLiteral(") ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext()) {
            // The first two characters of OppPath are dropped; the rest is the path below the
            // project folder, with its backslashes turned to slashes for the file name.
            const QString key = rs.text(2).mid(2);
            QString below = key;
            below.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Named by its place in the project (单项\单位), as two single works may each hold a
            // unit work of one name.
            const int dot = key.lastIndexOf(QLatin1Char('.'));
            // The dot must come after the last backslash to count as the start of a suffix, so a
            // dot in a folder name does not cut the title short.
            const QString place = dot > key.lastIndexOf(QLatin1Char('\\')) ? key.left(dot) : key;
            works.push_back({rs.integer(0), place.isEmpty() ? rs.text(1) : place, projectFolder + QLatin1Char('/') + below});
        }
    }
    // Progress counts from 0, so three works run from 0 to 2. Works without marks are passed over
    // without a call.
    const int maximum = std::max(0, int(works.size()) - 1);
    for (size_t i = 0; i < works.size(); ++i) {
        const Work& w = works[i];
        {
            // Asked before opening, as a work without marked rows needs no editor.
            db::Recordset marked = conn.query(QStringLiteral("SELECT COUNT(*) FROM h_Project_CLB WHERE bYJ<>0 AND TreeID=?"), {w.id});
            if (marked.eof() || marked.integer(0) == 0)
                continue;
        }
        if (progress)
            progress(int(i), maximum);
        if (!QFileInfo(w.file).isFile()) {
            result.problems << w.title + QStringLiteral("：找不到工程文件 ") + w.file;
            continue;
        }
        QString error;
        // An empty opener gives no editor either, and the work is then reported as not opened
        // instead of ending the run.
        std::unique_ptr<WriteBackEditor> editor = open ? open(w.file, &error) : nullptr;
        if (!editor) {
            result.problems << w.title + QStringLiteral("：") + (error.isEmpty() ? QStringLiteral("未能打开") : error);
            continue;
        }
        try {
            // The plan holds row numbers of this material grid, so rows must not be inserted or
            // removed until its changes are applied.
            const WriteBackPlan plan = planWriteBack(conn, w.id, editor->materials(), infoLayout);
            grid::GridModel& materials = editor->materials();
            for (const MaterialPriceChange& c : plan.changes) {
                // The tax rate is a fraction: price 100 at rate 0.13 gives a tax-included price of
                // "113.00". An empty rate counts as 0 and leaves the two prices equal.
                materials.setText(c.row, M::MarketPrice, priceText(c.price));
                // The tax-included price follows the market price, as when the price is typed in
                // the editor; else a later change of the tax rate would bring the old price back.
                materials.setText(c.row, M::TaxIncludedPrice,
                                  priceText((cellValue(materials.text(c.row, M::TaxRate)) + 1) * c.price));
                if (c.mainMaterial) {
                    materials.setText(c.row, M::RegionPrice, priceText(c.price));
                    materials.setText(c.row, M::BasePrice, priceText(c.price));
                }
                // Called once the row's price cells are set; the whole work is repriced only after
                // the last change.
                editor->repriceMaterialRow(c.row);
                if (c.mainMaterial)
                    SetZCPrice(editor->sheet(), materials.text(c.row, M::Code), materials.text(c.row, M::Name), c.price);
            }
            if (plan.rebuildInfoPage) {
                // Written to the work folder before the editor saves. A failed write throws, so
                // the work is neither saved nor stripped of its marks.
                const grid::FileResult saved = grid::GridFile::save(plan.infoPage, editor->workFolder() + QStringLiteral("/CJXXJ"));
                if (!saved)
                    throw std::runtime_error(saved.error.toStdString());
            }
            editor->reprice();
            if (!editor->save(&error))
                throw std::runtime_error(error.toStdString());
            // Saved and packed: the marks of the unit work go, those of the rows that found no
            // line too, so that the work is not opened again at every save.
            db::Transaction tx(conn);
            // The updates for both lists share one commit.
            for (const auto* ids : {&plan.writtenIds, &plan.unmatchedIds})
                for (const qint64 id : *ids)
                    conn.execute(QStringLiteral("UPDATE h_Project_CLB SET bYJ=0 WHERE ID=?"), {id});
            tx.commit();
            // Materials that were not found are reported as problems, yet the work still counts as
            // written.
            for (const QString& name : plan.unmatchedNames)
                result.problems << w.title + QStringLiteral("：工程中找不到材料 ") + name;
            for (const QString& notice : editor->notices())
                result.notices << w.title + QStringLiteral("：") + notice;
            editor->close();
            ++result.written;
        } catch (const std::exception& e) {
            // The unit work is closed unsaved: its file stays as it was, and so do its marks.
            result.problems << w.title + QStringLiteral("：") + QString::fromStdString(e.what());
            // After a failure the editor's notices join the problems, next to the error they may
            // help to explain.
            for (const QString& notice : editor->notices())
                result.problems << w.title + QStringLiteral("：") + notice;
            editor->close();
        }
    }
    return result;
}

}  // namespace analysis::prices
