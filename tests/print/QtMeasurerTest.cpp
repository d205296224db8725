// Qt's measurer keeps its fonts, character widths and line counts: what it measures must be what a
// fresh font and font metrics measure for every text, and a measurer kept between layouts (the
// preview's, across column drops) must lay out what a fresh one lays out.
#include "PrintTestSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/system/FontFamilies.h"
#include "print/layout/PageLayout.h"
#include "print/layout/PagePainter.h"
#include "reports/PrintTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace print;

namespace {

// Measures as the layout always did: a new font and font metrics for every text, each character
// of a wrapped text on its own.
class FreshMeasurer : public TextMeasurer {
public:
    // A size of zero or less falls back to 10 points, since QFont accepts only point sizes above
    // zero.
    static QFont font(const FontSpec& spec)
    {
        QFont f(sys::installedFontFamily(spec.family));
        f.setPointSizeF(spec.size > 0 ? spec.size : 10);
        f.setBold(spec.bold);
        f.setItalic(spec.italic);
        f.setUnderline(spec.underline);
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }
    // QFontMetricsF answers in pixels at its font's resolution; multiplying by 72 / fontDpi gives
    // points, and by 20 twentieths of a point. At 96 dpi an advance of 48 pixels becomes 48 * 20 *
    // 72 / 96 = 720. wrappedLines is not overridden here, so the line counts come from the base
    // class.
    double textWidth(const FontSpec& spec, const QString& text) const override
    {
        const QFontMetricsF metrics(font(spec));
        return metrics.horizontalAdvance(text) * 20.0 * 72.0 / metrics.fontDpi();
    }
    double lineHeight(const FontSpec& spec) const override
    {
        const QFontMetricsF metrics(font(spec));
        return metrics.height() * 20.0 * 72.0 / metrics.fontDpi();
    }
};

// The first and last entries share the family and differ only in size, 10 against 10.5. A store of
// fonts that cut the size to a whole number would answer one with the other's widths.
const FontSpec kFonts[] = {
    {QStringLiteral("宋体"), 10},
    {QStringLiteral("黑体"), 16, true},
    {QStringLiteral("楷体"), 9, false, true, true},
    {QStringLiteral("宋体"), 10.5},
};

// Empty text, line breaks at the start and standing alone, and characters outside the basic plane
// (two UTF-16 units each) are the cases where a per-character width store most easily departs from
// the plain measurement.
const QString kTexts[] = {
    QString(),
    QStringLiteral("a"),
    QStringLiteral("平整场地 土壤类别：三类土 弃土运距：5km"),
    QStringLiteral("1546.20"),
    QStringLiteral("m²"),
    QStringLiteral("上一行\n下一行很长很长很长很长很长"),
    QStringLiteral("\n"),
    QStringLiteral("\n\n尾"),
    QStringLiteral("工⼯页⻚ 𠀀😀"),
    QStringLiteral("\t混合 Mixed ТЕКСТ 123,456.78%"),
};

// Width 0 has no room for even one character, while 100000 (over 69 inches) is wide enough that
// these short texts break only at their own line breaks.
const double kWidths[] = {0, 150, 400, 1000, 2600, 100000};

TEST(QtMeasurer, MeasuresEveryTextAsAFreshFontDoesAndKeepsItSoWhenAskedAgain)
{
    const FreshMeasurer fresh;
    const QtMeasurer kept;
    // The first pass fills whatever the kept measurer stores and the second asks for the same
    // values again. The widths are compared with EXPECT_EQ, without a tolerance, so a stored value
    // must equal the fresh one exactly.
    for (int pass = 0; pass < 2; ++pass)
        for (const FontSpec& font : kFonts) {
            EXPECT_EQ(kept.lineHeight(font), fresh.lineHeight(font)) << font.family.toStdString();
            for (const QString& text : kTexts) {
                EXPECT_EQ(kept.textWidth(font, text), fresh.textWidth(font, text)) << text.toStdString();
                // The loop goes by UTF-16 unit, so the two halves of a surrogate pair are each
                // measured alone as well.
                for (const QChar ch : text)
                    EXPECT_EQ(kept.textWidth(font, QString(ch)), fresh.textWidth(font, QString(ch)));
                for (const double width : kWidths)
                    EXPECT_EQ(kept.wrappedLines(font, text, width), fresh.wrappedLines(font, text, width))
                        << text.toStdString() << " in " << width << " pass " << pass;
            }
        }
}

grid::GridModel wrappingTable(int rows)
{
    grid::GridModel g;
    // PrintRow::Metadata serves both as the number of fixed rows and as the index of the first
    // data row.
    g.setRows(reports::PrintRow::Metadata + rows);
    g.setCols(5);
    g.setFixedRows(reports::PrintRow::Metadata);
    g.setText(0, 0, QStringLiteral("分部分项工程量清单与计价表"));
    g.setText(0, 1, QStringLiteral("1"));
    g.setText(0, 2, QStringLiteral("DW"));
    const int widths[] = {600, 1500, 2000, 700, 1200};
    for (int c = 0; c < 5; ++c) {
        g.setColWidth(c, widths[c]);
        g.setText(reports::PrintRow::Header1, c, QStringLiteral("列%1").arg(c));
    }
    const QString names[] = {QStringLiteral("平整场地 土壤类别：三类土 弃土运距：5km"), QStringLiteral("挖一般土方"),
                             QStringLiteral("现浇混凝土矩形柱\n混凝土强度等级：C30")};
    for (int r = 0; r < rows; ++r) {
        const int row = reports::PrintRow::Metadata + r;
        g.setText(row, 0, QString::number(r + 1));
        g.setText(row, 1, QStringLiteral("010101%1").arg(r, 3, 10, QLatin1Char('0')));
        // The three names alternate between one too long for a narrow column, a short one and one
        // with its own line break, so neighbouring rows can need different heights.
        g.setText(row, 2, names[r % 3]);
        g.setText(row, 3, QStringLiteral("m³"));
        g.setText(row, 4, QString::number(r * 137.25, 'f', 2));
    }
    return g;
}

void expectSamePages(const PageSet& a, const PageSet& b)
{
    // The sizes are asserted before the loops because b is indexed by a's counts. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(a.pages.size(), b.pages.size());
    for (size_t p = 0; p < a.pages.size(); ++p) {
        const Page& x = a.pages[p];
        const Page& y = b.pages[p];
        ASSERT_EQ(x.texts.size(), y.texts.size()) << "page " << p + 1;
        for (size_t i = 0; i < x.texts.size(); ++i) {
            EXPECT_EQ(x.texts[i].text, y.texts[i].text);
            EXPECT_EQ(x.texts[i].box, y.texts[i].box) << "page " << p + 1 << " text " << i;
        }
        ASSERT_EQ(x.lines.size(), y.lines.size()) << "page " << p + 1;
        for (size_t i = 0; i < x.lines.size(); ++i)
            EXPECT_EQ(x.lines[i].line, y.lines[i].line);
    }
}

TEST(QtMeasurer, AMeasurerKeptAcrossColumnDropsLaysOutWhatAFreshOneDoes)
{
    grid::GridModel g = wrappingTable(90);
    LayoutInputs in;
    in.settings = printtest::a4Settings();
    in.settings.table.wordWrap = true;
    in.printKind = QStringLiteral("D");
    in.minRowHeight = 400;
    // The inputs hold a pointer to g, so each setColWidth in the loop below reaches the next
    // layout without rebuilding them.
    in.reports = {{1, &g}};
    const QtMeasurer kept;
    // The name column narrowed and widened, the code column narrowed: each layout with the kept
    // measurer against one measured afresh.
    for (const auto& [col, width] : {std::pair{2, 2000}, {2, 1200}, {2, 2600}, {1, 900}, {2, 2000}}) {
        g.setColWidth(col, width);
        const PageSet withKept = layoutReports(in, kept);
        const PageSet withFresh = layoutReports(in, FreshMeasurer());
        // With at least two pages the comparison also covers where the pages break, not just
        // positions on a single sheet.
        ASSERT_GE(withFresh.pages.size(), 2u);
        expectSamePages(withKept, withFresh);
    }
}

}  // namespace
