// The eight views of the material library on the small fixture: per view the columns of its
// query, its captions, edit classes and kind column; the item ranges, sort fields and the find
// text's rule as tables of cases; the widths of the base region; the find dialog's columns.
#include "libraries/materials/MaterialLibrary.h"

#include "MaterialFixture.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>

namespace {

using matlib::Range;
using matlib::SortField;
using matlib::View;

std::string s(const QString& text) { return text.toStdString(); }

class MaterialViews : public matfixture::LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        lib = std::make_unique<matlib::MaterialLibrary>(main, matlib::MaterialLibrary::Inputs{data(), {}});
        lib->LoadSystem(1);
        lib->setRegion(QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD"));
        lib->setPaneWidth(10000);
    }

    // The names (column 2) of the view loaded with that range, sort and find text.
    QStringList names(View view, Range range = Range::All, SortField sort = SortField::SysCode, const QString& find = {})
    {
        lib->setView(view);
        lib->setRange(range);
        lib->setSort(sort);
        EXPECT_TRUE(lib->RefreshVsgData(find));
        QStringList out;
        for (int r = 1; r < lib->grid().rows(); ++r)
            out << lib->grid().text(r, 2);
        return out;
    }

    std::vector<int> editClasses() const
    {
        std::vector<int> out;
        for (int c = 0; c < lib->grid().cols(); ++c)
            out.push_back(lib->grid().colData(c).toInt());
        return out;
    }

    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < lib->grid().cols(); ++c)
            out << lib->grid().text(0, c);
        return out;
    }

    QStringList rowTexts(int row) const
    {
        QStringList out;
        for (int c = 1; c < lib->grid().cols(); ++c)
            out << lib->grid().text(row, c);
        return out;
    }

    std::unique_ptr<matlib::MaterialLibrary> lib;
};

TEST_F(MaterialViews, EachViewHasItsColumnsCaptionsEditClassesAndFirstRow)
{
    ui::RecordingResponder boxes;
    struct Case {
        View view;
        const char* headers;     // joined by "|", column 0 first
        std::vector<int> classes;
        int kindCol;
        const char* firstRow;    // columns 1 on, joined by "|"
    };
    const Case cases[] = {
        {View::CL, "|系统号|材机名称|单位|单价|济南市价|定额号|类型||", {0, 0, 1, 1, 1, 2, 0, 1, 0, 0}, 7,
         "1|综合工日|工日|76|100|00010010|AA|1|1"},
        // Nothing of the main grid is stored for mixes and machine shifts: nothing is editable.
        {View::PB, "|系统号|材机名称|单位|单价|济南市价|定额号|类型||", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7,
         "8001|C20混凝土|m3|230|240|80010010|BA|5|1"},
        {View::JX, "|系统号|材机名称|单位|单价|济南市价|定额号|类型||", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7,
         "3001|挖掘机|台班|800||99010010|AD|6|1"},
        {View::ZC, "|系统号|材机名称|单位|单价|济南市价|定额号|类型||", {0, 0, 2, 2, 2, 2, 0, 2, 0, 0}, 7,
         "1|成品木门|m2|476|480|1|ZC|1|1"},
        {View::SJ,
         "|系统号|材机名称|单位|济南市价|市场价1|市场价2|市场价3|市场价4|市场价5|市场价6|市场价7|市场价8|市场价9|市场价10|"
         "市场价11|市场价12|",
         {0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0}, -1, "1|综合工日|工日|100|||||||||||||1"},
        {View::SB, "|代号|设备名称|单位|单价|类型|id|||", {0, 0, 2, 2, 2, 2, 0, 0, 0, 0}, 5, "4|水泵|台|1200|A|1|||"},
        {View::QT, "|代号|项目名称|单位|单价|id||||", {0, 0, 2, 2, 2, 0, 0, 0, 0, 0}, -1, "4|暂列金额|项|10000|1||||"},
        // The system keeps fee-basis prices (JF 1): that column is edited too.
        {View::BC, "|代号|名称|单位|基价|地区价|人工费|机械费|计费价格|id", {0, 0, 2, 2, 2, 2, 2, 2, 2, 0}, -1,
         "1|补充砌体|m3|300|320|100|20|90|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(matlib::ViewKey(c.view)));
        names(c.view);
        EXPECT_EQ(s(headers().join(QLatin1Char('|'))), c.headers);
        EXPECT_EQ(editClasses(), c.classes);
        EXPECT_EQ(matlib::KindColumn(c.view), c.kindCol);
        EXPECT_EQ(s(rowTexts(1).join(QLatin1Char('|'))), c.firstRow);
        EXPECT_EQ(lib->grid().rowData(1).toInt(), 0);
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(MaterialViews, RangesSortFieldsAndFindTextsChooseTheRows)
{
    ui::RecordingResponder boxes;
    struct Case {
        View view;
        Range range;
        SortField sort;
        const char* find;
        const char* names;  // joined by "|"
    };
    const Case cases[] = {
        {View::CL, Range::All, SortField::SysCode, "",
         "综合工日|水泥 32.5|黄砂|石子'5-40%|挖掘机|用户材料|用户机械|C20混凝土|用户砂浆|旧版补充材料"},
        {View::CL, Range::User, SortField::SysCode, "", "用户材料|用户机械|用户砂浆"},
        // Sorting by a code keeps the items that have one (a code of text by its leading number).
        {View::CL, Range::All, SortField::Code, "", "综合工日|水泥 32.5|C20混凝土|挖掘机"},
        {View::CL, Range::All, SortField::Code2, "", "水泥 32.5"},
        // A number above 0 finds that regional price, or the text in a name.
        {View::CL, Range::All, SortField::SysCode, "12.5", "水泥 32.5"},
        {View::CL, Range::All, SortField::SysCode, "65", "黄砂"},
        {View::CL, Range::All, SortField::SysCode, "60", ""},
        {View::CL, Range::All, SortField::SysCode, "32.5", "水泥 32.5"},
        // 0 and texts that begin with no number search names only.
        {View::CL, Range::All, SortField::SysCode, "0", "石子'5-40%|C20混凝土"},
        {View::CL, Range::All, SortField::SysCode, "用户", "用户材料|用户机械|用户砂浆"},
        // Quotes, "%" and "_" match themselves.
        {View::CL, Range::All, SortField::SysCode, "'", "石子'5-40%"},
        {View::CL, Range::All, SortField::SysCode, "%", "石子'5-40%"},
        {View::CL, Range::All, SortField::SysCode, "_", ""},
        {View::CL, Range::All, SortField::SysCode, "5-40%'", ""},
        // Mixes and machine shifts: library items under all, user items under user.
        {View::PB, Range::All, SortField::SysCode, "", "C20混凝土"},
        {View::PB, Range::User, SortField::SysCode, "", "用户砂浆"},
        {View::JX, Range::All, SortField::SysCode, "", "挖掘机"},
        {View::JX, Range::User, SortField::SysCode, "", "用户机械"},
        {View::JX, Range::All, SortField::SysCode, "240", ""},
        {View::PB, Range::All, SortField::SysCode, "240", "C20混凝土"},
        {View::ZC, Range::All, SortField::SysCode, "", "成品木门|铝合金窗|用户主材|用户主材二"},
        {View::ZC, Range::User, SortField::SysCode, "", "用户主材|用户主材二"},
        // Elsewhere a number is a name's text.
        {View::ZC, Range::All, SortField::SysCode, "480", ""},
        {View::ZC, Range::All, SortField::SysCode, "窗", "铝合金窗"},
        {View::SJ, Range::User, SortField::SysCode, "", "用户材料|用户机械|用户砂浆"},
        {View::SJ, Range::All, SortField::SysCode, "水泥", "水泥 32.5"},
        // The item range does not apply to the lists of BillMain.mdb.
        {View::SB, Range::User, SortField::SysCode, "", "水泵|风机|配电箱|设备说明"},
        {View::SB, Range::All, SortField::SysCode, "风", "风机"},
        {View::QT, Range::All, SortField::SysCode, "500", ""},
        {View::QT, Range::All, SortField::SysCode, "计日", "计日工|计日工(重复)"},
        {View::BC, Range::All, SortField::SysCode, "", "补充砌体|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(matlib::ViewKey(c.view)) + " " + c.find);
        EXPECT_EQ(s(names(c.view, c.range, c.sort, QString::fromUtf8(c.find)).join(QLatin1Char('|'))), c.names);
    }
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(MaterialViews, TheSortFieldSwapsTheCodeColumnsAndTheirCaptions)
{
    names(View::CL, Range::All, SortField::Code);
    EXPECT_EQ(s(headers().join(QLatin1Char('|'))), "|定额号|材机名称|单位|单价|济南市价|系统号|类型||");
    EXPECT_EQ(s(rowTexts(1).join(QLatin1Char('|'))), "00010010|综合工日|工日|76|100|1|AA|1|1");
}

TEST_F(MaterialViews, MarketPricesShowTheirColumnsAsTheirToolsAreChecked)
{
    lib->marketShown()[0] = true;
    names(View::SJ, Range::All, SortField::SysCode, QStringLiteral("水泥"));
    const grid::GridModel& g = lib->grid();
    EXPECT_EQ(s(g.text(1, 5)), "340");
    EXPECT_EQ(s(g.text(1, 6)), "345");
    EXPECT_EQ(g.colWidth(5), 1000);
    EXPECT_EQ(g.colWidth(6), 0);
    EXPECT_TRUE(g.isColHidden(6));
    EXPECT_EQ(g.colWidth(1), 800);
    EXPECT_EQ(g.colWidth(17), 0);
}

TEST_F(MaterialViews, TheBaseRegionHidesItsPriceColumnAndWidensTheOthers)
{
    struct Case {
        const char* core;
        std::vector<int> widths;  // columns 0 to 9 of a pane 10,000 twips wide
    };
    for (const Case& c : {Case{"JN", {300, 1000, 3300, 600, 1200, 1200, 800, 800, 0, 0}},
                          Case{"Z8", {300, 900, 4000, 800, 1600, 0, 900, 900, 0, 0}}}) {
        lib->setRegion(QString::fromLatin1(c.core), QStringLiteral("某地"), QStringLiteral("Z"));
        names(View::CL);
        std::vector<int> widths;
        for (int col = 0; col < 10; ++col)
            widths.push_back(lib->grid().colWidth(col));
        EXPECT_EQ(widths, c.widths) << c.core;
    }
    // The base region's price column is not edited, nor in the main materials.
    EXPECT_FALSE(lib->isEditable(6, 5));  // 用户材料
    names(View::ZC);
    EXPECT_EQ(lib->grid().colWidth(5), 0);
    EXPECT_FALSE(lib->isEditable(3, 5));
    EXPECT_TRUE(lib->isEditable(3, 4));
    // Resizing the pane sets the widths again.
    lib->setPaneWidth(20000);
    EXPECT_EQ(lib->grid().colWidth(2), 7800);
}

TEST_F(MaterialViews, AUserRowIsKnownByItsTypeWhateverTheSortPutsFirst)
{
    struct Case {
        SortField sort;
        const char* name;
        bool user;
    };
    // 旧版补充材料 (SysCode 9500) and 挖掘机 (code 99010010 first when sorted by code) are the
    // library's own.
    for (const Case& c : {Case{SortField::SysCode, "用户材料", true}, Case{SortField::SysCode, "旧版补充材料", false},
                          Case{SortField::SysCode, "水泥 32.5", false}, Case{SortField::Code, "挖掘机", false},
                          Case{SortField::Code, "综合工日", false}, Case{SortField::SysCode, "用户机械", true}}) {
        const QStringList rows = names(View::CL, Range::All, c.sort);
        const int row = int(rows.indexOf(QString::fromUtf8(c.name))) + 1;
        ASSERT_GE(row, 1) << c.name;
        EXPECT_EQ(lib->isUserRow(row), c.user) << c.name;
        // Library rows: only the regional price is edited.
        EXPECT_EQ(lib->isEditable(row, 2), c.user) << c.name;
        EXPECT_EQ(lib->isEditable(row, 7), c.user) << c.name;
        EXPECT_TRUE(lib->isEditable(row, 5)) << c.name;
        EXPECT_FALSE(lib->isEditable(row, 1)) << c.name;
    }
}

TEST_F(MaterialViews, TheFindDialogGetsAPriceColumnOfItsOwnInEveryView)
{
    struct Case {
        View view;
        int current;
        int price;
        const char* caption;
    };
    const Case cases[] = {
        {View::CL, 4, 4, "单价"},         {View::CL, 2, 5, "济南市价"}, {View::QT, 2, 4, "单价"},
        {View::SB, 3, 4, "单价"},         {View::SJ, 11, 11, "市场价7"}, {View::SJ, 2, 4, "济南市价"},
        {View::PB, 2, 5, "济南市价"},     {View::ZC, 4, 4, "单价"},     {View::BC, 1, 5, "地区价"},
    };
    lib->marketShown()[6] = true;  // market price 7 shown
    for (const Case& c : cases) {
        names(c.view);
        const matlib::FindSetup f = matlib::FindSetupFor(lib->shown(), lib->grid(), c.current);
        EXPECT_EQ(f.priceCol, c.price) << s(matlib::ViewKey(c.view));
        EXPECT_EQ(s(f.priceCaption), c.caption) << s(matlib::ViewKey(c.view));
        EXPECT_EQ(f.findCol, c.current);
        EXPECT_EQ(f.codeCol, 1);
        EXPECT_EQ(f.nameCol, 2);
    }
    // In the base region the hidden price column is never searched.
    lib->setRegion(QStringLiteral("Z8"), QStringLiteral("定额15(76)"), QStringLiteral("Z"));
    names(View::CL);
    EXPECT_EQ(matlib::FindSetupFor(lib->shown(), lib->grid(), 2).priceCol, 4);
}

TEST_F(MaterialViews, AFailedLoadIsToldAndKeepsWhatTheGridHeld)
{
    names(View::CL);
    const int rows = lib->grid().rows();
    ui::RecordingResponder boxes;
    lib->setRegion(QStringLiteral("XX"), QStringLiteral("外地"), QStringLiteral("XX"));  // no table D_CJDJXX
    EXPECT_FALSE(lib->RefreshVsgData(QString()));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("[RefreshVsgData]"))) << s(boxes.lastText());
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_EQ(lib->grid().rows(), rows);
    // A suffix no table can carry never reaches the database.
    lib->setRegion(QStringLiteral("JN"), QStringLiteral("济南市"), QStringLiteral("SD; DROP TABLE D_CJ"));
    EXPECT_FALSE(lib->RefreshVsgData(QString()));
    EXPECT_EQ(read(QStringLiteral("A.mdb"), QStringLiteral("SELECT COUNT(*) FROM D_CJ")).toInt(), 10);
}

}  // namespace
