// Storing what the user edits in the material library on the small fixture: each view's row
// save, the base region, a refused save and its changed mark, the lookup by number and Enter,
// the kind codes, tags, copy and paste, adding and deleting with renumbering, and where-used.
#include "libraries/materials/MaterialLibrary.h"

#include "MaterialFixture.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>

namespace {

using matlib::Range;
using matlib::View;
using ui::Answer;

std::string s(const QString& text) { return text.toStdString(); }

class MaterialRecords : public matfixture::LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        lib = std::make_unique<matlib::MaterialLibrary>(main, matlib::MaterialLibrary::Inputs{data(), {}});
        lib->LoadSystem(1);
        region(QStringLiteral("JN"));
    }

    void region(const QString& code)
    {
        lib->setRegion(code, code == QLatin1String("Z8") ? QStringLiteral("定额15(76)") : QStringLiteral("济南市"),
                       code == QLatin1String("Z8") ? QStringLiteral("Z") : QStringLiteral("SD"));
    }

    void open(View view, Range range = Range::All)
    {
        lib->setView(view);
        lib->setRange(range);
        ASSERT_TRUE(lib->RefreshVsgData(QString()));
    }

    // The grid row whose name is the text; 0 when none.
    int rowOf(const QString& name) const
    {
        for (int r = 1; r < lib->grid().rows(); ++r)
            if (lib->grid().text(r, 2) == name)
                return r;
        return 0;
    }

    // A cell typed as the window writes it: the text and the changed mark.
    void type(int row, int col, const QString& text)
    {
        lib->grid().setText(row, col, text);
        lib->setChanged(row, true);
    }

    QVariant sys(const QString& sql, const QVariantList& params = {}) const { return read(QStringLiteral("A.mdb"), sql, params); }
    QVariant bill(const QString& sql, const QVariantList& params = {}) const
    {
        return read(QStringLiteral("BillMain.mdb"), sql, params);
    }

    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r < lib->grid().rows(); ++r)
            out << lib->grid().text(r, col);
        return out;
    }

    std::unique_ptr<matlib::MaterialLibrary> lib;
};

TEST_F(MaterialRecords, EachViewStoresItsRowInItsTables)
{
    ui::RecordingResponder boxes;
    const QString longName = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五");  // 35
    // Materials: name, unit, base price and kind of a user item, its region's price (a new row).
    open(View::CL);
    int r = rowOf(QStringLiteral("用户材料"));
    type(r, 2, longName);
    type(r, 3, QStringLiteral("t"));
    type(r, 4, QStringLiteral("6.5"));
    type(r, 5, QStringLiteral("7.25"));
    type(r, 7, QStringLiteral("AB"));
    ASSERT_TRUE(lib->SaveRecord(r));
    EXPECT_FALSE(lib->isChanged(r));
    EXPECT_EQ(sys(QStringLiteral("SELECT Name FROM D_CJ WHERE ID=7")).toString(), longName);  // stored whole
    EXPECT_EQ(sys(QStringLiteral("SELECT Unit || Price || Kind FROM D_CJ WHERE ID=7")).toString(), QStringLiteral("t6.5AB"));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=7 AND CoreCode='JN'")).toDouble(), 7.25);
    // An existing price row changes and no other is added; emptied name and unit keep theirs, an
    // emptied price stores 0.
    r = rowOf(QStringLiteral("水泥 32.5"));
    type(r, 5, QStringLiteral("13"));
    type(r, 2, QString());
    ASSERT_TRUE(lib->SaveRecord(r));
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) || '/' || MAX(CorePrice) FROM D_CJDJSD WHERE MateID=2 AND CoreCode='JN'")).toString(),
              QStringLiteral("1/13.0"));
    EXPECT_EQ(sys(QStringLiteral("SELECT Name FROM D_CJ WHERE ID=2")).toString(), QStringLiteral("水泥 32.5"));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=2 AND CoreCode='QD'")).toDouble(), 360);

    // Market prices: a row added for the region with the twelve prices, empty ones as 0.
    open(View::SJ);
    r = rowOf(QStringLiteral("黄砂"));
    type(r, 5, QStringLiteral("61"));
    type(r, 16, QStringLiteral("72.5"));
    ASSERT_TRUE(lib->SaveRecord(r));
    EXPECT_EQ(sys(QStringLiteral("SELECT RialtoPrice1 || '/' || RialtoPrice2 || '/' || RialtoPrice12 FROM D_CJSJSD WHERE MateID=3 AND CoreCode='JN'"))
                  .toString(),
              QStringLiteral("61.0/0.0/72.5"));

    // Equipment, other items and supplementary items cut their names to 30 characters.
    open(View::SB);
    type(1, 2, longName);
    type(1, 4, QStringLiteral("1250"));
    type(1, 5, QStringLiteral("B"));
    ASSERT_TRUE(lib->SaveRecord(1));
    EXPECT_EQ(bill(QStringLiteral("SELECT Name FROM D_SB WHERE ID=1")).toString(), longName.left(30));
    EXPECT_EQ(bill(QStringLiteral("SELECT Price || Kind FROM D_SB WHERE ID=1")).toString(), QStringLiteral("1250.0B"));
    open(View::QT);
    type(2, 2, longName);
    type(2, 4, QString());
    ASSERT_TRUE(lib->SaveRecord(2));
    EXPECT_EQ(bill(QStringLiteral("SELECT Name || '/' || Price FROM D_QT WHERE ID=2")).toString(), longName.left(30) + QStringLiteral("/0.0"));
    open(View::BC);
    for (int c = 4; c <= 8; ++c)
        type(1, c, QString::number(c));
    ASSERT_TRUE(lib->SaveRecord(1));
    EXPECT_EQ(bill(QStringLiteral("SELECT BasePrice || CorePrice || ManPrice || MachPrice || JFPrice FROM BC WHERE ID=1")).toString(),
              QStringLiteral("4.05.06.07.08.0"));

    // Main materials: region price row added; mixes store nothing from the main grid.
    open(View::ZC);
    r = rowOf(QStringLiteral("铝合金窗"));
    type(r, 5, QStringLiteral("310"));
    ASSERT_TRUE(lib->SaveRecord(r));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_ZCDJSD WHERE MateID=2 AND CoreCode='JN'")).toDouble(), 310);
    open(View::PB);
    type(1, 5, QStringLiteral("999"));
    ASSERT_TRUE(lib->SaveRecord(1));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=5 AND CoreCode='JN'")).toDouble(), 240);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(MaterialRecords, ARowOfTheBaseRegionStoresItsBasePriceAsTheRegionPrice)
{
    region(QStringLiteral("Z8"));
    open(View::CL);
    const int r = rowOf(QStringLiteral("黄砂"));  // no price row of Z8 yet
    type(r, 5, QStringLiteral("1"));             // hidden there: not what is stored
    lib->grid().setText(r, 4, QStringLiteral("61.5"));
    ASSERT_TRUE(lib->SaveRecord(r));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJZ WHERE MateID=3 AND CoreCode='Z8'")).toDouble(), 61.5);
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) FROM D_CJDJSD WHERE MateID=3")).toInt(), 1);  // JN's stays
}

TEST_F(MaterialRecords, ARefusedSaveTellsWhyAndKeepsTheRowMarked)
{
    open(View::CL);
    const int r = rowOf(QStringLiteral("黄砂"));
    type(r, 5, QStringLiteral("66"));
    const int other = rowOf(QStringLiteral("综合工日"));
    type(other, 5, QStringLiteral("101"));
    {
        db::Connection c;
        c.open(systemDb());
        c.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON D_CJDJSD WHEN NEW.MateID=3 BEGIN "
                                       "SELECT RAISE(ABORT, '价格表只读'); END;"));
    }
    ui::RecordingResponder boxes;
    EXPECT_FALSE(lib->SaveRecord(r));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("价格表只读"))) << s(boxes.lastText());
    EXPECT_EQ(boxes.requests().first().caption, ui::kProductTitle);
    EXPECT_TRUE(lib->isChanged(r));
    // Saving all stores the others and keeps the refused one marked; nothing half-written.
    boxes.clear();
    EXPECT_FALSE(lib->SaveAllRecord());
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(lib->isChanged(r));
    EXPECT_FALSE(lib->isChanged(other));
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=1 AND CoreCode='JN'")).toDouble(), 101);
    EXPECT_DOUBLE_EQ(sys(QStringLiteral("SELECT CorePrice FROM D_CJDJSD WHERE MateID=3 AND CoreCode='JN'")).toDouble(), 65);
    // A reload is not made while a row cannot be stored: the edit stays on screen.
    EXPECT_FALSE(lib->Reload(QString()));
    EXPECT_EQ(s(lib->grid().text(r, 5)), "66");
    // A record deleted under the window is named, not stored silently.
    boxes.clear();
    open(View::QT);
    {
        db::Connection c;
        c.open(QDir(data()).filePath(QStringLiteral("BillMain.mdb")));
        c.execute(QStringLiteral("DELETE FROM D_QT WHERE ID=1"));
    }
    type(1, 4, QStringLiteral("1"));
    EXPECT_FALSE(lib->SaveRecord(1));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("D_QT"))) << s(boxes.lastText());
    EXPECT_TRUE(lib->isChanged(1));
}

TEST_F(MaterialRecords, APriceTypedAsTextIsRefusedInItsCell)
{
    open(View::CL);
    struct Case {
        int col;
        const char* text;
        bool refused;
    };
    for (const Case& c : {Case{5, "12.5", false}, Case{5, "", false}, Case{5, " 7 ", false}, Case{5, "1e3", false},
                          Case{5, "abc", true}, Case{5, "12元", true}, Case{4, "inf", true}, Case{5, "1e999", true},
                          Case{2, "abc", false}, Case{3, "m3", false}}) {
        EXPECT_EQ(lib->refusalOf(c.col, QString::fromUtf8(c.text)).isEmpty(), !c.refused) << c.col << " " << c.text;
    }
    open(View::SJ);
    EXPECT_EQ(lib->refusalOf(9, QStringLiteral("元")), matlib::kNotANumber);
    open(View::BC);
    EXPECT_EQ(lib->refusalOf(8, QStringLiteral("x")), matlib::kNotANumber);
    EXPECT_TRUE(lib->refusalOf(2, QStringLiteral("x")).isEmpty());
}

TEST_F(MaterialRecords, ANumberTypedAsANameCopiesThatRowAndEnterWalksTheRow)
{
    open(View::ZC);  // codes 1 to 4
    grid::GridModel& g = lib->grid();
    // From the current row down when its own number is smaller, from the top otherwise.
    g.setText(4, 2, QStringLiteral("2"));
    ASSERT_TRUE(lib->LookUpByNumber(4, QStringLiteral("用户主材二")));
    EXPECT_EQ(s(g.text(4, 2) + "|" + g.text(4, 3) + "|" + g.text(4, 4) + "|" + g.text(4, 5)), "铝合金窗|m2|300|");
    EXPECT_TRUE(lib->isChanged(4));
    EXPECT_EQ(s(g.text(4, 7)), "ZC");  // past the last Enter column nothing is copied
    struct Case {
        const char* typed;
        bool copied;
    };
    for (const Case& c : {Case{"123456", false}, Case{"0", false}, Case{"水泥", false}, Case{"9", false}}) {
        g.setText(3, 2, QString::fromUtf8(c.typed));
        EXPECT_EQ(lib->LookUpByNumber(3, QStringLiteral("用户主材")), c.copied) << c.typed;
        EXPECT_EQ(s(g.text(3, 2)), c.typed);
    }
    // An unchanged text looks nothing up.
    g.setText(3, 2, QStringLiteral("1"));
    EXPECT_FALSE(lib->LookUpByNumber(3, QStringLiteral("1")));

    // Enter: the name goes to the price; the next shown column, else the next row's name.
    using P = std::pair<int, int>;
    EXPECT_EQ(lib->EnterTarget(2, 2), P(2, 4));
    EXPECT_EQ(lib->EnterTarget(2, 4), P(2, 5));
    EXPECT_EQ(lib->EnterTarget(2, 5), P(3, 2));
    EXPECT_EQ(lib->EnterTarget(4, 5), P(-1, -1));  // the last row
    region(QStringLiteral("Z8"));
    open(View::CL);
    EXPECT_EQ(lib->EnterTarget(1, 4), P(2, 2));  // the base region's price column is hidden
    open(View::QT);
    EXPECT_EQ(lib->EnterTarget(1, 4), P(2, 2));
}

TEST_F(MaterialRecords, AKindCodeToolWritesTheKindWhereTheViewLetsIt)
{
    open(View::CL);
    grid::GridModel& g = lib->grid();
    const int library = rowOf(QStringLiteral("黄砂"));
    const int user = rowOf(QStringLiteral("用户材料"));
    g.setCurrentCell(library, 7);
    EXPECT_FALSE(lib->SetRowKind(QStringLiteral("frmKind_CL_AB")));  // a library item's kind is locked
    g.setCurrentCell(user, 7);
    EXPECT_FALSE(lib->SetRowKind(QStringLiteral("Edit_Add")));
    EXPECT_FALSE(lib->SetRowKind(QStringLiteral("frmKind_ZC_ZS")));  // another view's kind
    ASSERT_TRUE(lib->SetRowKind(QStringLiteral("frmKind_CL_AB")));
    EXPECT_EQ(s(g.text(user, 7)), "AB");
    EXPECT_TRUE(lib->isChanged(user));
    lib->setChanged(user, false);
    EXPECT_FALSE(lib->SetRowKind(QStringLiteral("frmKind_CL_AB")));  // already that kind
    EXPECT_FALSE(lib->isChanged(user));
    // In the main materials every row takes a kind, the last one too.
    open(View::ZC);
    lib->grid().setCurrentCell(1, 7);
    EXPECT_TRUE(lib->SetRowKind(QStringLiteral("frmKind_ZC_ZS")));
    lib->grid().setCurrentCell(4, 7);
    EXPECT_TRUE(lib->SetRowKind(QStringLiteral("frmKind_ZC_ZS")));
    ASSERT_TRUE(lib->SaveAllRecord());
    EXPECT_EQ(sys(QStringLiteral("SELECT GROUP_CONCAT(Kind) FROM (SELECT Kind FROM D_ZC ORDER BY ID)")).toString(),
              QStringLiteral("ZS,ZC,ZC,ZS"));
}

TEST_F(MaterialRecords, CopyCollectsTheTaggedRowsAndPasteFillsEmptyRecords)
{
    ui::RecordingResponder boxes;
    open(View::QT);  // 暂列金额, 计日工, 计日工(重复), 总承包服务费, and an empty record
    grid::GridModel& g = lib->grid();
    EXPECT_EQ(lib->CopyRecords(), 0);
    EXPECT_EQ(s(boxes.lastText()), "共复制0记录！");
    EXPECT_EQ(boxes.requests().last().caption, matlib::kShortTitle);
    lib->SetRowTag(1);
    lib->SetRowTag(4);
    lib->SetRowTag(2);
    lib->SetRowTag(2);  // a second tag takes it off again
    EXPECT_EQ(s(g.text(1, 0)), "√");
    EXPECT_TRUE(g.text(2, 0).isEmpty());
    EXPECT_EQ(lib->CopyRecords(), 2);
    EXPECT_EQ(s(boxes.lastText()), "共复制2记录！");
    lib->ClearRowTags();
    EXPECT_TRUE(g.text(1, 0).isEmpty() && g.text(4, 0).isEmpty());

    // A row with a name takes nothing: the records before it stay pasted, the copy is gone.
    g.setCurrentCell(5, 2);  // the empty record, the last row
    EXPECT_EQ(lib->PasteRecords(), 1);
    EXPECT_EQ(s(boxes.lastText()), "粘贴2条记录，无法全部粘贴！");
    EXPECT_EQ(s(g.text(5, 2) + "|" + g.text(5, 4) + "|" + g.text(5, 1) + "|" + g.text(5, 5)), "暂列金额|10000|7|5");
    EXPECT_TRUE(lib->isChanged(5));
    EXPECT_EQ(lib->PasteRecords(), 0);
    EXPECT_EQ(s(boxes.lastText()), "无粘贴内容！");
    ASSERT_TRUE(lib->SaveAllRecord());
    EXPECT_EQ(bill(QStringLiteral("SELECT Name || '/' || Code FROM D_QT WHERE ID=5")).toString(), QStringLiteral("暂列金额/7"));

    // A copy made in one view is nothing to paste in another; a complete paste keeps the copy.
    lib->SetRowTag(4);
    EXPECT_EQ(lib->CopyRecords(), 1);
    open(View::BC);
    g.setCurrentCell(2, 2);
    EXPECT_EQ(lib->PasteRecords(), 0);
    EXPECT_EQ(s(boxes.lastText()), "无粘贴内容！");
    lib->SetRowTag(1);
    EXPECT_EQ(lib->CopyRecords(), 1);
    g.setCurrentCell(2, 2);
    boxes.clear();
    EXPECT_EQ(lib->PasteRecords(), 1);
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(lib->copiedCount(), 1);
    EXPECT_EQ(s(g.text(2, 2) + "|" + g.text(2, 8) + "|" + g.text(2, 9)), "补充砌体|90|2");  // its own ID
}

TEST_F(MaterialRecords, AddingRenumbersTheCodesFromTheCurrentRowOn)
{
    ui::RecordingResponder boxes;
    open(View::SB);  // codes 4, 5, 6, 7
    lib->grid().setCurrentCell(2, 2);  // code 5
    ASSERT_TRUE(lib->InsertRecord());
    EXPECT_EQ(column(1), (QStringList{"4", "5", "6", "7", "8"}));
    EXPECT_EQ(column(2), (QStringList{"水泵", "", "风机", "配电箱", "设备说明"}));
    EXPECT_EQ(s(lib->grid().text(2, 5)), "B");
    EXPECT_EQ(lib->grid().row(), 2);  // the new record in the old row's place
    // A row without a number adds at code 1.
    open(View::BC);
    lib->grid().setCurrentCell(2, 2);
    lib->grid().setText(2, 1, QString());
    ASSERT_TRUE(lib->InsertRecord());
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(2), (QStringList{"", "补充砌体", ""}));
    EXPECT_EQ(bill(QStringLiteral("SELECT ZCPrice || '/' || BasePrice FROM BC WHERE Code=1")).toString(), QStringLiteral("0.0/0.0"));
    // A user main material: kind ZC, Type 2, no price row.
    open(View::ZC);
    lib->grid().setCurrentCell(3, 2);
    ASSERT_TRUE(lib->InsertRecord());
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(sys(QStringLiteral("SELECT Kind || Type FROM D_ZC WHERE SysCode=3")).toString(), QStringLiteral("ZC2"));
    EXPECT_EQ(sys(QStringLiteral("SELECT Name FROM D_ZC WHERE SysCode=4")).toString(), QStringLiteral("用户主材"));
    EXPECT_TRUE(lib->isUserRow(3));
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
    // Not in the views that keep their own lists.
    open(View::CL);
    EXPECT_FALSE(lib->InsertRecord());
}

TEST_F(MaterialRecords, DeletingAsksRefusesShippedMainMaterialsAndRenumbers)
{
    ui::RecordingResponder boxes;
    QStringList asked;
    const auto answer = [&](bool yes) {
        return [&asked, yes](const QString& text) {
            asked << text;
            return yes;
        };
    };
    open(View::QT);  // codes 4, 5, 5, 6, 7
    lib->grid().setCurrentCell(2, 2);
    EXPECT_FALSE(lib->DeleteRecord(answer(false)));
    EXPECT_EQ(asked, QStringList{matlib::kAskDelete});
    EXPECT_EQ(bill(QStringLiteral("SELECT COUNT(*) FROM D_QT")).toInt(), 5);
    ASSERT_TRUE(lib->DeleteRecord(answer(true)));
    EXPECT_EQ(column(1), (QStringList{"4", "5", "6"}));
    EXPECT_EQ(column(2), (QStringList{"暂列金额", "总承包服务费", ""}));
    EXPECT_EQ(lib->grid().row(), 2);

    // A main material shipped with the library stays, unasked.
    open(View::ZC);
    asked.clear();
    lib->grid().setCurrentCell(1, 2);
    EXPECT_FALSE(lib->DeleteRecord(answer(true)));
    EXPECT_EQ(s(boxes.lastText()), "系统主材不能删除！");
    EXPECT_TRUE(asked.isEmpty());
    // A user's goes with its prices of every region, and the codes after it move down.
    lib->grid().setCurrentCell(3, 2);
    ASSERT_TRUE(lib->DeleteRecord(answer(true)));
    EXPECT_EQ(column(2), (QStringList{"成品木门", "铝合金窗", "用户主材二"}));
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) FROM D_ZCDJZ WHERE MateID=3")).toInt(), 0);
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) FROM D_ZCDJSD WHERE MateID=3")).toInt(), 0);
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) FROM D_ZCDJSD WHERE MateID=1")).toInt(), 1);

    // The deletion and the renumbering are one: a renumbering that fails deletes nothing.
    {
        db::Connection c;
        c.open(systemDb());
        c.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF SysCode ON D_ZC BEGIN "
                                       "SELECT RAISE(ABORT, '不能改号'); END;"));
        c.execute(QStringLiteral("INSERT INTO D_ZC (ID,SysCode,Name,Unit,Price,Kind,Type) VALUES (9,4,'尾','m',1,'ZC',2)"));
    }
    open(View::ZC);
    lib->grid().setCurrentCell(3, 2);
    boxes.clear();
    EXPECT_FALSE(lib->DeleteRecord(answer(true)));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("不能改号"))) << s(boxes.lastText());
    EXPECT_EQ(sys(QStringLiteral("SELECT COUNT(*) FROM D_ZC")).toInt(), 4);

    // An empty list deletes nothing.
    open(View::SB);
    lib->setRange(Range::All);
    ASSERT_TRUE(lib->RefreshVsgData(QStringLiteral("没有这个")));
    EXPECT_FALSE(lib->DeleteRecord(answer(true)));
    EXPECT_EQ(bill(QStringLiteral("SELECT COUNT(*) FROM D_SB")).toInt(), 4);
}

TEST_F(MaterialRecords, AddingAndDeletingStoreTheChangedRowsFirst)
{
    open(View::SB);
    lib->grid().setText(3, 4, QStringLiteral("880"));
    lib->setChanged(3, true);
    lib->grid().setCurrentCell(1, 2);
    ASSERT_TRUE(lib->InsertRecord());
    EXPECT_DOUBLE_EQ(bill(QStringLiteral("SELECT Price FROM D_SB WHERE Name='配电箱'")).toDouble(), 880);
}

TEST_F(MaterialRecords, WhereUsedListsTheNormsOfAMaterialOrOfAMainMaterial)
{
    open(View::CL);
    lib->grid().setCurrentCell(rowOf(QStringLiteral("水泥 32.5")), 2);
    ASSERT_TRUE(lib->FindCurrentUse());
    const grid::GridModel& w = lib->whereUsed();
    QStringList codes;
    for (int r = 1; r < w.rows(); ++r)
        codes << w.text(r, 1);
    // By book, chapter, item and conversion; a norm using it twice is listed twice.
    EXPECT_EQ(codes, (QStringList{"1-1-1", "1-1-1", "1-1-1-1", "1-1-1-2", "2-1-1"}));
    EXPECT_EQ((QStringList{w.text(1, 3), w.text(2, 3)}.join(QLatin1Char(' ')).size()), 7);  // 1.1 and 0.1
    EXPECT_EQ(s(w.text(3, 3)), "1.2");
    EXPECT_EQ(s(w.text(5, 0)), "5");
    // Main materials: their own lines only, without the conversion as a sort key (equal book,
    // chapter and item come in the database's order).
    open(View::ZC);
    lib->grid().setCurrentCell(3, 2);
    ASSERT_TRUE(lib->FindCurrentUse());
    codes.clear();
    for (int r = 1; r < w.rows(); ++r)
        codes << w.text(r, 1);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"1-1-1", "1-1-1-1", "1-1-1-2"}));
    // An item used nowhere leaves the header alone; a row without an ID asks nothing.
    lib->grid().setCurrentCell(1, 2);
    ASSERT_TRUE(lib->FindCurrentUse());
    EXPECT_EQ(w.rows(), 1);
    lib->grid().setText(2, 8, QString());
    lib->grid().setCurrentCell(2, 2);
    EXPECT_FALSE(lib->FindCurrentUse());
}

TEST_F(MaterialRecords, AMissingSystemDatabaseIsNamedAndNothingOpens)
{
    QFile::remove(systemDb());
    matlib::MaterialLibrary other(main, {data(), {}});
    try {
        other.LoadSystem(1);
        FAIL() << "loaded";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("A.mdb"))) << e.what();
    }
    EXPECT_FALSE(other.systemConnection().isOpen());
    EXPECT_THROW(other.LoadSystem(3), std::exception);  // no third system
}

TEST_F(MaterialRecords, TheUnitNameOfACode)
{
    EXPECT_EQ(s(lib->GetUnitName(2)), "t");
    EXPECT_TRUE(lib->GetUnitName(9).isEmpty());
}

}  // namespace
