// Covers on paper: every value stands whole in its cell, wrapped or set smaller where the cell is
// too narrow for it, for each shipped cover filled with long names and an amount with 角 and 分.
#include "PrintTestSupport.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "print/layout/CoverLayout.h"
#include "print/layout/PagePainter.h"
#include "reports/CoverFill.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print;

namespace {

PageText textIn(double width, double height, const QString& text, double size = 10)
{
    PageText t;
    t.text = text;
    t.font = FontSpec{QStringLiteral("宋体"), size};
    t.box = QRectF(0, 0, width + 2 * kCellSpacing, height);
    return t;
}

}  // namespace

// With one em a character: a text that fits is kept; a cell with room for its lines wraps it at
// its size; a low cell sets it smaller on one line; nothing is ever left wider than its cell.
TEST(CoverFit, WrapsWhereTheCellIsHighAndShrinksWhereItIsNot)
{
    const FixedMeasurer m;  // 10 pt: 200 twips a character, lines 300 twips high
    struct Case {
        const char* name;
        double width, height;
        int characters;
        double size;  // expected
        bool wrap;
    };
    const Case cases[] = {
        {"fits", 2000, 400, 9, 10, false},
        {"two lines in a high cell", 2000, 700, 15, 10, true},
        {"one line smaller in a low cell", 2000, 320, 12, 8, false},
        {"smaller and wrapped", 1000, 700, 20, 6.5, true},
    };
    for (const Case& c : cases) {
        PageText t = textIn(c.width, c.height, QString(c.characters, QChar(u'价')));
        EXPECT_EQ(textFitsBox(t, m), c.characters * 200 <= c.width) << c.name;
        fitCoverText(t, m);
        EXPECT_EQ(t.wrap, c.wrap) << c.name;
        EXPECT_NEAR(t.font.size, c.size, 0.01) << c.name;
        EXPECT_TRUE(textFitsBox(t, m)) << c.name;
        EXPECT_EQ(t.text.size(), c.characters) << c.name;  // nothing cut or elided
    }
    EXPECT_EQ(wrappedLineCount(QStringLiteral("一二三四五\n六"), FontSpec{QString(), 10}, 400, m), 4);
    // A box lower than the smallest size's line: one line as wide as the box.
    PageText tiny = textIn(1000, 50, QString(40, QChar(u'价')));
    fitCoverText(tiny, m);
    EXPECT_FALSE(tiny.wrap);
    EXPECT_LE(m.textWidth(tiny.font, tiny.text), 1000.0);
}

// Every shipped cover filled with long names and an eight-digit amount: on an A4 page every
// value stands whole in its cell when the installed fonts measure it, and the amount in
// capitals keeps its 角 and 分.
TEST(CoverFit, EveryShippedCoverValueFitsItsCell)
{
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    const QStringList names = QDir(refdata + QStringLiteral("/SysFile/PrintSet"))
                                  .entryList({QStringLiteral("FM*")}, QDir::Files)
                                  .filter(QRegularExpression(QStringLiteral("^FM\\d+$")));
    if (names.isEmpty())
        GTEST_SKIP() << "reference data not built";

    reports::CoverSource s;
    s.info = QStringList(33, QString());
    s.info[3] = QStringLiteral("济南市历城区科技创新产业园综合服务中心建设项目");
    s.info[4] = QStringLiteral("一号综合服务楼");
    s.info[5] = QStringLiteral("土建及装饰装修工程");
    s.info[8] = QStringLiteral("2026-12-18");
    s.info[9] = QStringLiteral("12345.67");
    s.info[10] = QStringLiteral("山东省某某工程造价咨询有限责任公司");
    s.info[11] = QStringLiteral("欧阳建国");
    s.info[12] = QStringLiteral("司马文华");
    s.info[15] = QStringLiteral("济南市历城区某某建设投资有限公司");
    s.info[16] = QStringLiteral("张建设");
    s.info[17] = QStringLiteral("李造价");
    s.info[18] = QStringLiteral(" 鲁建安B1234567");
    s.info[20] = QStringLiteral("山东省某某建筑工程集团有限公司");
    s.info[21] = QStringLiteral("王施工");
    s.info[22] = QStringLiteral("赵工程");
    s.info[23] = QStringLiteral(" 鲁建安C7654321");
    s.info[26] = QStringLiteral("建筑");
    s.total = 12345678.91;
    s.total2 = 98765432.19;
    const QString capitals = modFuction::MoneyToChinese(12345678.91);
    ASSERT_TRUE(capitals.endsWith(QStringLiteral("玖角壹分"))) << capitals.toStdString();

    const reports::PrintSettings settings = printtest::a4Settings();
    const QtMeasurer measurer;
    int capitalsShown = 0;
    int reshaped = 0;  // values too wide for their cells at the template's size
    for (const QString& name : names) {
        const int number = name.mid(2).toInt();
        grid::GridModel cover;
        ASSERT_TRUE(grid::GridFile::load(reports::coverTemplatePath(refdata, QString::number(number)), cover)) << number;
        reports::FillCoverCells(cover, number, s);
        const PageSet set = layoutCover(cover, settings.page);
        ASSERT_EQ(set.pages.size(), 1u) << number;
        for (const PageText& t : set.pages[0].texts) {
            EXPECT_TRUE(textFitsBox(t, measurer))
                << name.toStdString() << ": \"" << t.text.toStdString() << "\" in " << t.box.width() << " x "
                << t.box.height() << " at " << t.font.size << " pt";
            capitalsShown += t.text == capitals;
            reshaped += t.wrap;
        }
    }
    EXPECT_GT(capitalsShown, 0);
    EXPECT_GT(reshaped, 0);  // the long names did need room
}

// A name as wide as a cover allows stands on one line at the template's own size on every
// shipped cover (it spans its row rather than being squeezed into the cell after its label).
TEST(CoverFit, ANameAsWideAsTheCoverKeepsItsSizeOnOneLine)
{
    const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
    const QStringList names = QDir(refdata + QStringLiteral("/SysFile/PrintSet"))
                                  .entryList({QStringLiteral("FM*")}, QDir::Files)
                                  .filter(QRegularExpression(QStringLiteral("^FM\\d+$")));
    if (names.isEmpty())
        GTEST_SKIP() << "reference data not built";
    reports::CoverSource s;
    s.info = QStringList(33, QStringLiteral("值"));
    s.info[3] = QStringLiteral("历城区港沟街道住宅小区");
    s.info[4] = QStringLiteral("1#楼");
    s.info[5] = QStringLiteral("土建工程");
    s.info[26] = QStringLiteral("建筑");
    const QString whole = s.info[3] + s.info[4] + s.info[5];
    const reports::PrintSettings settings = printtest::a4Settings();
    int shown = 0;
    for (const QString& name : names) {
        const int number = name.mid(2).toInt();
        for (const int mode : {1, 2}) {
            s.pricingMode = mode;
            grid::GridModel cover;
            ASSERT_TRUE(grid::GridFile::load(reports::coverTemplatePath(refdata, QString::number(number)), cover));
            reports::FillCoverCells(cover, number, s);
            double size = 0;
            for (int r = 1; r < cover.rows(); ++r)
                for (int c = 1; c <= 6 && c < cover.cols(); ++c)
                    if (cover.text(r, c) == whole)
                        size = std::max(size, double(cover.cellFontSize(r, c)));
            if (size == 0)
                continue;  // a cover that names the project alone
            const PageSet set = layoutCover(cover, settings.page);
            ASSERT_EQ(set.pages.size(), 1u);
            // A cover wider than the page prints smaller as a whole, every text alike.
            double width = 0;
            for (int c = cover.fixedCols(); c < cover.cols(); ++c)
                width += cover.isColHidden(c) ? 0 : std::max(cover.colWidth(c), 0);
            const double room = (settings.page.paperWidth - settings.page.marginLeft - settings.page.marginRight) * 56.7;
            size *= std::min(1.0, room / width);
            int found = 0;
            for (const PageText& t : set.pages[0].texts) {
                if (t.text != whole)
                    continue;
                ++found;
                EXPECT_DOUBLE_EQ(t.font.size, size) << name.toStdString() << " mode " << mode;
                EXPECT_FALSE(t.wrap) << name.toStdString() << " mode " << mode;
            }
            EXPECT_GE(found, 1) << name.toStdString();
            shown += found;
        }
    }
    EXPECT_GE(shown, 2 * 10);  // every unit-work cover but the two that name the single works and unit work
}
