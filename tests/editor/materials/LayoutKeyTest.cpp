// The layout key an analysis stores with the materials page: it fits the sheets while each row's
// kind, record ID, code and norm system stand as the analysis found them, whatever else changes;
// keys of the earlier form (one digest over both sheets) still fit; the kept digests of a reader
// that asks at each save follow every change of the layout, in a batch too.
#include <gtest/gtest.h>

#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridModel.h"

#include <QCryptographicHash>

#include <functional>

namespace {

namespace C = SheetColumns;

grid::GridModel sheet(int rows)
{
    grid::GridModel g;
    g.setCols(C::Count);
    g.setRows(rows + 3);  // spare empty rows at the end
    g.setFixedRows(1);
    for (int r = 1; r <= rows; ++r) {
        g.setText(r, C::RowKind, r % 3 == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        g.setText(r, C::RecordId, QString::number(100 + r));
        g.setText(r, C::Code, QStringLiteral("1-1-%1").arg(r));
        g.setText(r, C::RowSystem, QStringLiteral("1"));
        g.setText(r, C::Quantity, QStringLiteral("12.5"));
    }
    return g;
}

// The key as analyses of earlier versions stored it.
QString firstFormKey(const grid::GridModel& subItems, const grid::GridModel& measures)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const grid::GridModel* g : {&subItems, &measures}) {
        int last = g->rows() - 1;
        const auto empty = [&](int r) {
            for (int col : {C::RowKind, C::RecordId, C::Code, C::RowSystem})
                if (!g->text(r, col).isEmpty())
                    return false;
            return true;
        };
        while (last >= 1 && empty(last))
            --last;
        for (int r = 1; r <= last; ++r) {
            for (int col : {C::RowKind, C::RecordId, C::Code, C::RowSystem}) {
                hash.addData(g->text(r, col).toUtf8());
                hash.addData(QByteArrayView("\x1f", 1));
            }
            hash.addData(QByteArrayView("\x1e", 1));
        }
        hash.addData(QByteArrayView("\x1d", 1));
    }
    return QStringLiteral("1:") + QString::fromLatin1(hash.result().toHex());
}

TEST(LayoutKey, FitsWhileTheLayoutStandsAndKeysOfTheEarlierFormToo)
{
    grid::GridModel fb = sheet(20), cs = sheet(5);
    const QString key = materials::sheetLayoutKey(fb, cs);
    const QString earlier = firstFormKey(fb, cs);
    EXPECT_TRUE(materials::layoutKeyFits(key, fb, cs));
    EXPECT_TRUE(materials::layoutKeyFits(earlier, fb, cs));
    EXPECT_FALSE(materials::layoutKeyFits(QStringLiteral("0:out-of-date"), fb, cs));
    fb.setText(4, C::Quantity, QStringLiteral("99"));
    fb.setRows(fb.rows() + 5);  // more spare rows name nothing
    EXPECT_TRUE(materials::layoutKeyFits(key, fb, cs));
    EXPECT_TRUE(materials::layoutKeyFits(earlier, fb, cs));
    cs.setText(2, C::Code, QStringLiteral("1-2-1"));
    EXPECT_FALSE(materials::layoutKeyFits(key, fb, cs));
    EXPECT_FALSE(materials::layoutKeyFits(earlier, fb, cs));
    // The two sheets' layouts are told apart: a row moved from one to the other does not fit.
    grid::GridModel a = sheet(3), b = sheet(0), c = sheet(2), d = sheet(1);
    d.setText(1, C::RowKind, QStringLiteral("1"));
    d.setText(1, C::RecordId, QStringLiteral("103"));
    d.setText(1, C::Code, QStringLiteral("1-1-3"));
    EXPECT_NE(materials::sheetLayoutKey(a, b), materials::sheetLayoutKey(c, d));
}

TEST(LayoutKey, KeptDigestsFollowEveryChangeOfTheLayout)
{
    grid::GridModel fb = sheet(30), cs = sheet(6);
    const QString key = materials::sheetLayoutKey(fb, cs);
    materials::SheetLayoutKeys keys;
    ASSERT_TRUE(keys.fits(key, fb, cs));
    struct Step {
        const char* name;
        std::function<void()> change;
        bool fits;
    };
    const Step steps[] = {
        {"quantities and amounts", [&] { fb.setText(5, C::Quantity, "3"); fb.setText(5, C::Amount, "9.00"); }, true},
        {"a recalculation in a batch",
         [&] {
             grid::GridModel::BatchUpdate batch(cs);
             cs.setText(2, C::Amount, QStringLiteral("1.00"));
         },
         true},
        {"a code", [&] { fb.setText(7, C::Code, QStringLiteral("1-9-9")); }, false},
        {"the code back", [&] { fb.setText(7, C::Code, QStringLiteral("1-1-7")); }, true},
        {"a record ID in a batch",
         [&] {
             grid::GridModel::BatchUpdate batch(cs);
             cs.setText(3, C::RecordId, QStringLiteral("7"));
         },
         false},
        {"the ID back", [&] { cs.setText(3, C::RecordId, QStringLiteral("103")); }, true},
        {"a row inserted", [&] { fb.insertRows(2, 1); }, false},
        {"the row removed", [&] { fb.removeRows(2, 1); }, true},
        {"a kind", [&] { fb.setText(2, C::RowKind, QStringLiteral("5")); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(keys.fits(key, fb, cs), s.fits);
        EXPECT_EQ(materials::layoutKeyFits(key, fb, cs), s.fits);
    }
    // A key of the earlier form is read from the sheets.
    EXPECT_TRUE(keys.fits(firstFormKey(fb, cs), fb, cs));
}

}  // namespace
