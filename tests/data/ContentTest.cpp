// The sample content of BillMain.mdb and QDBH.mdb holds together: settings, regions, norm-system
// registry, grid layouts, information rows, the bill library and its links to the norms of HJ.mdb,
// the fee tables, and the rows the renumbering needs.
#include "RefDb.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using refdata_test::RefDb;

namespace {

const QString kBillMain = QStringLiteral("SysData/BillMain.mdb");

QSet<QString> column(const RefDb& db, const QString& sql)
{
    QSet<QString> out;
    for (const QVariantList& r : db.rows(sql))
        out.insert(r.front().toString());
    return out;
}

}  // namespace

TEST(ReferenceContent, SettingsOneToSeventeenExist)
{
    RefDb db(kBillMain);
    ASSERT_TRUE(db.isOpen());
    const auto rows = db.rows(QStringLiteral("SELECT ID, SetValue, Kind FROM SetInfo ORDER BY ID"));
    ASSERT_EQ(rows.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(rows[i][0].toInt(), i + 1);
        EXPECT_TRUE(rows[i][1].isValid()) << "setting " << i + 1 << " has no value";
    }
    // Every choice setting offers the value it holds.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT ID, SetValue FROM SetInfo WHERE Kind = 2")))
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM SetInfoKey WHERE SetID = ? AND Code = ?"), {r[0], r[1].toInt()}).toInt(), 1)
            << "setting " << r[0].toInt();
}

TEST(ReferenceContent, DefaultRegionsOfSettingsFourAndFiveExist)
{
    RefDb db(kBillMain);
    const QString s4 = db.value(QStringLiteral("SELECT SetValue FROM SetInfo WHERE ID = 4")).toString();
    const QString s5 = db.value(QStringLiteral("SELECT SetValue FROM SetInfo WHERE ID = 5")).toString();
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM S_DQ WHERE CoreCode = ?"), {s4.isEmpty() ? QStringLiteral("Z8") : s4}).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM S_TDQ WHERE CoreCode = ?"), {s5.isEmpty() ? QStringLiteral("Z") : s5}).toInt(), 1);
    // The base regions of both tables exist, whatever the settings say.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM S_DQ WHERE CoreCode = 'Z8'")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM S_TDQ WHERE CoreCode = 'Z'")).toInt(), 1);
}

TEST(ReferenceContent, RegionsPointAtGenerationsAndPriceTablesThatExist)
{
    RefDb db(kBillMain);
    db.attach(QStringLiteral("SysData/HJ.mdb"), QStringLiteral("hj"));
    for (const QString& table : {QStringLiteral("S_DQ"), QStringLiteral("S_TDQ")}) {
        for (const QVariantList& r : db.rows(QStringLiteral("SELECT CoreCode, DJCode, BaseCode, OrderCodeTX FROM %1").arg(table))) {
            const QString code = r[0].toString();
            SCOPED_TRACE(table.toStdString() + " " + code.toStdString());
            EXPECT_FALSE(r[3].toString().isEmpty());
            // A region's base is a generation listed in the same table.
            EXPECT_TRUE(r[2].toString().startsWith(u'Z'));
            EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM %1 WHERE CoreCode = ?").arg(table), {r[2]}).toInt(), 1);
            // Regions (not generations) of the system that uses S_DQ have their price tables in HJ.mdb.
            if (table == QLatin1String("S_DQ") && !code.startsWith(u'Z')) {
                for (const QString& family : {QStringLiteral("D_DMDJ"), QStringLiteral("D_CJDJ"), QStringLiteral("D_ZCDJ")})
                    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM hj.sqlite_master WHERE name = ?"), {family + r[1].toString()}).toInt(), 1)
                        << family.toStdString() << r[1].toString().toStdString();
                EXPECT_GT(db.value(QStringLiteral("SELECT count(*) FROM hj.D_DMDJ%1 WHERE CoreCode = ?").arg(r[1].toString()), {code}).toInt(), 0)
                    << "no norm prices for the region";
            }
        }
    }
    // CoreCode is the key of a region table.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) - count(DISTINCT CoreCode) FROM S_DQ")).toInt(), 0);
}

TEST(ReferenceContent, NormSystemsAreRegisteredConsistently)
{
    RefDb db(kBillMain);
    const auto systems = db.rows(QStringLiteral("SELECT XH, SystemCode, DbName, PID, Code, BaseCore FROM DEIndex ORDER BY XH"));
    ASSERT_FALSE(systems.empty());
    for (const QVariantList& s : systems) {
        SCOPED_TRACE("DEIndex XH " + s[0].toString().toStdString());
        EXPECT_TRUE(QFileInfo::exists(QDir(refdata_test::refdataDir()).filePath(QStringLiteral("SysData/") + s[2].toString())))
            << s[2].toString().toStdString();
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM BillIndex WHERE Code = ?"), {s[3]}).toInt(), 1);
        // The library windows see the same system under System.DEIndex = DEIndex.SystemCode.
        EXPECT_EQ(db.value(QStringLiteral("SELECT DBName FROM System WHERE DEIndex = ?"), {s[1]}).toString(), s[2].toString());
        EXPECT_EQ(db.value(QStringLiteral("SELECT BaseCore FROM System WHERE DEIndex = ?"), {s[1]}).toString(), s[5].toString());
        // Systems 1, 3, 5, 8, 9, 11, 13, 15 use S_DQ and its base region "Z8", every other one S_TDQ and "Z".
        const bool sdq = QList<int>{1, 3, 5, 8, 9, 11, 13, 15}.contains(s[0].toInt());
        EXPECT_EQ(db.value(QStringLiteral("SELECT DQTabe FROM System WHERE DEIndex = ?"), {s[1]}).toString(), sdq ? QStringLiteral("S_DQ") : QStringLiteral("S_TDQ"));
        EXPECT_EQ(s[5].toString(), sdq ? QStringLiteral("Z8") : QStringLiteral("Z"));
    }
    // Code numbers the systems of one specialty 1, 2, ... in XH order.
    for (const QVariantList& pid : db.rows(QStringLiteral("SELECT DISTINCT PID FROM DEIndex"))) {
        int expected = 1;
        for (const QVariantList& r : db.rows(QStringLiteral("SELECT Code FROM DEIndex WHERE PID = ? ORDER BY XH"), {pid.front()}))
            EXPECT_EQ(r.front().toInt(), expected++);
    }
    // The regions of each system's DQ list are regions of its region table.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT DQ.Code, System.DQTabe FROM DQ JOIN System ON System.SystemCode = DQ.System")))
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM %1 WHERE CoreCode = ?").arg(r[1].toString()), {r[0]}).toInt(), 1) << r[0].toString().toStdString();
    // The norm library manager finds a system's information file by its SystemCode, as the editor
    // finds it by the database's name: the shipped system's code is "HJ", like HJ.mdb and HJ_GC.GZ.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT SystemCode, DBName FROM System"))) {
        EXPECT_EQ(r[0].toString() + QStringLiteral(".mdb"), r[1].toString());
        EXPECT_TRUE(QFileInfo::exists(QDir(refdata_test::refdataDir()).filePath(QStringLiteral("SysFile/HelpSM/") + r[0].toString() + QStringLiteral("_GC.GZ"))))
            << r[0].toString().toStdString();
    }
}

TEST(ReferenceContent, GridLayoutsHaveTheColumnsTheSheetsAddress)
{
    RefDb db(kBillMain);
    struct Layout {
        const char* key;
        int atLeast;
        int atMost;
    };
    const Layout layouts[] = {{"E1", 8, 8}, {"YS", 53, 53}, {"QT", 8, 99}, {"CJ", 30, 30}, {"FY", 9, 9}, {"QT_1", 7, 99},
                              {"QT_2", 8, 8}, {"QT_3", 7, 99}, {"QT_4", 8, 8}, {"QT_5", 6, 6}, {"QT_6", 7, 99}, {"E0", 1, 99}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.key);
        const auto rows = db.rows(QStringLiteral("SELECT code FROM TableHead WHERE key = ? ORDER BY code"), {QString::fromLatin1(l.key)});
        EXPECT_GE(static_cast<int>(rows.size()), l.atLeast);
        EXPECT_LE(static_cast<int>(rows.size()), l.atMost);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].front().toInt(), static_cast<int>(i) + 1) << "codes number the columns 1, 2, ...";
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM TableHead WHERE FieldLenth1 IS NULL OR FieldLenth1 < 0 OR Align NOT BETWEEN 0 AND 9")).toInt(), 0);
}

TEST(ReferenceContent, InformationRowsSitWhereTheProgramAddressesThem)
{
    RefDb db(kBillMain);
    const auto rows = db.rows(QStringLiteral("SELECT code, Kind, Name FROM DWinfo ORDER BY code"));
    ASSERT_EQ(rows.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(rows[i][0].toInt(), i + 1);
    // Rows 25 to 31 carry the list kinds whose lists match the codes the program writes.
    const QMap<int, int> kinds = {{7, 2}, {8, 2}, {25, 4}, {26, 5}, {27, 6}, {28, 7}, {29, 8}, {30, 9}, {31, 10}};
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        EXPECT_EQ(rows[it.key() - 1][1].toInt(), it.value()) << "row " << it.key();
    for (int row : {3, 4, 5})
        EXPECT_EQ(rows[row - 1][1].toInt(), 1) << "row " << row << " offers the names of the tree";
    // The covers, the page footers and the project index read the people and parties by row.
    const QMap<int, QString> names = {{8, QStringLiteral("编制日期")},  {9, QStringLiteral("建筑面积(m2)")},
                                      {10, QStringLiteral("编制单位")}, {11, QStringLiteral("编制人")},
                                      {12, QStringLiteral("审核人")},   {15, QStringLiteral("建设单位")},
                                      {20, QStringLiteral("施工单位")}};
    for (auto it = names.begin(); it != names.end(); ++it)
        EXPECT_EQ(rows[it.key() - 1][2].toString(), it.value()) << "row " << it.key();
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM DWinfo WHERE Visible1 NOT IN (-1, 0) OR Visible2 NOT IN (-1, 0)")).toInt(), 0);
}

TEST(ReferenceContent, FeeListsAndSpecialtiesAreNumberedInListOrder)
{
    RefDb db(kBillMain);
    int expected = 1;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT Code FROM BillIndex ORDER BY Code")))
        EXPECT_EQ(r.front().toInt(), expected++);
    EXPECT_EQ(expected, 6);
    for (int list = 1; list <= 4; ++list) {
        expected = 1;
        for (const QVariantList& r : db.rows(QStringLiteral("SELECT Code FROM FY_K WHERE ID = ? ORDER BY Code"), {list}))
            EXPECT_EQ(r.front().toInt(), expected++) << "list " << list;
        EXPECT_GT(expected, 2) << "list " << list;
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT Code FROM FY_K WHERE ID = 1 AND Name = '装饰工程'")).toInt(), 2);
    EXPECT_EQ(db.value(QStringLiteral("SELECT Name FROM FY_K WHERE ID = 2 AND Code = 3")).toString(), QStringLiteral("Ⅲ类"));
    // The norm system's own copy of the lists, which the project manager reads, is the same.
    db.attach(QStringLiteral("SysData/HJ.mdb"), QStringLiteral("hj"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM (SELECT ID, Code, Name FROM FY_K EXCEPT SELECT ID, Code, Name FROM hj.FY_K)")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM (SELECT ID, Code, Name FROM hj.FY_K EXCEPT SELECT ID, Code, Name FROM FY_K)")).toInt(), 0);
}

TEST(ReferenceContent, FeeTemplatesAndSheetsAreComplete)
{
    RefDb db(kBillMain);
    for (const char* family : {"A", "B", "C", "D", "E", "A1", "B1", "C1", "D1", "E1"}) {
        SCOPED_TRACE(family);
        const QString f = QString::fromLatin1(family);
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM Billfy WHERE BillSys = ? AND FLCode = 1"), {f}).toInt(), 1) << "management fee row";
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM Billfy WHERE BillSys = ? AND FLCode = 2"), {f}).toInt(), 1) << "profit row";
    }
    // The rates of fl cover every works kind and project class of the fee-class lists.
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT dwkind, code FROM FYK WHERE Kind = 1")))
        for (int cls = 1; cls <= 3; ++cls)
            for (int kind = 1; kind <= 2; ++kind)
                EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM fl WHERE DWKind = ? AND ZYKind = ? AND GCKind = ? AND FYKind = ?"),
                                   {r[0], r[1], cls, kind}).toInt(), 1)
                    << "DWKind " << r[0].toInt() << " ZYKind " << r[1].toInt() << " class " << cls << " kind " << kind;
    // Every specialty has the fallback sheet "Z6" and a sheet for each region; rows are numbered
    // 1, 2, ... and row formulas name only rows of the sheet.
    for (int s = 1; s <= 5; ++s) {
        const QString table = QStringLiteral("FY_%1").arg(s);
        for (const char* area : {"Z6", "JN", "QD"}) {
            const auto rows = db.rows(QStringLiteral("SELECT Code, Base FROM %1 WHERE AreaCode = ? ORDER BY Code").arg(table), {QString::fromLatin1(area)});
            ASSERT_FALSE(rows.empty()) << table.toStdString() << " " << area;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i][0].toInt(), static_cast<int>(i) + 1);
                static const QRegularExpression number(QStringLiteral("\\d+"));
                for (const auto& m : number.globalMatch(rows[i][1].toString()))
                    EXPECT_LE(m.captured().toInt(), static_cast<int>(rows.size())) << table.toStdString() << " row " << i + 1;
            }
        }
    }
    // Municipal items of the special default rate: csf ID 84, csf_2 ID 39.
    EXPECT_EQ(db.value(QStringLiteral("SELECT System FROM csf WHERE ID = 84")).toString(), QStringLiteral("4"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT System FROM csf_2 WHERE ID = 39")).toString(), QStringLiteral("4"));
    // Ready-mix prices of the generation the editor reads, for both kinds.
    for (int kind = 1; kind <= 2; ++kind)
        EXPECT_GT(db.value(QStringLiteral("SELECT count(*) FROM D_SHPrice WHERE CoreCode = 'Z3' AND Kind = ?"), {kind}).toInt(), 0);
}

TEST(ReferenceContent, BillLibraryOutlineAndTextsHoldTogether)
{
    RefDb db(kBillMain);
    for (const QString& suffix : {QString(), QStringLiteral("_2")}) {
        SCOPED_TRACE("Bill" + suffix.toStdString());
        const auto bills = db.rows(QStringLiteral("SELECT ID, Code, GradeKind, BeWrite, Unit FROM Bill%1 ORDER BY Code").arg(suffix));
        ASSERT_GT(bills.size(), 30u);
        const QSet<QString> writes = column(db, QStringLiteral("SELECT ID FROM BillWrite%1").arg(suffix));
        QSet<QString> codes;
        int items = 0;
        for (const QVariantList& b : bills) {
            const QString code = b[1].toString();
            const int grade = b[2].toInt();
            EXPECT_FALSE(codes.contains(code)) << "duplicate code " << code.toStdString();
            codes.insert(code);
            const int length[] = {2, 4, 6, 9};
            ASSERT_TRUE(grade >= 0 && grade <= 3) << code.toStdString();
            EXPECT_EQ(code.size(), length[grade]) << code.toStdString();
            if (grade > 0)
                EXPECT_TRUE(codes.contains(code.left(length[grade - 1]))) << code.toStdString() << " has no parent";
            if (grade == 3) {
                ++items;
                EXPECT_FALSE(b[4].toString().trimmed().isEmpty()) << code.toStdString() << " has no unit";
                for (const QString& piece : b[3].toString().split(u';', Qt::SkipEmptyParts))
                    EXPECT_TRUE(writes.contains(piece)) << code.toStdString() << " names characteristic " << piece.toStdString();
            }
        }
        EXPECT_GT(items, suffix.isEmpty() ? 30 : 300);
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM WorkDM%1 w LEFT JOIN BillWork%1 t ON t.ID = w.WorkID "
                                          "LEFT JOIN Bill%1 b ON b.ID = w.BillID WHERE t.ID IS NULL OR b.GradeKind IS NOT 3").arg(suffix)).toInt(), 0)
            << "work contents of items only, with a text";
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM BillWriteValue%1 v LEFT JOIN BillWrite%1 w ON w.ID = v.BeID WHERE w.ID IS NULL").arg(suffix)).toInt(), 0);
        // Chapter titles: one per chapter of the library, Code the chapter code.
        EXPECT_EQ(column(db, QStringLiteral("SELECT Code FROM BT%1 WHERE class = 1").arg(suffix)),
                  column(db, QStringLiteral("SELECT Code FROM Bill%1 WHERE GradeKind = 1").arg(suffix)));
    }
    // The row source of the where-used search follows the work contents: each reference then ";".
    EXPECT_EQ(db.value(QStringLiteral("SELECT DMID FROM BillWorkDM_2 JOIN Bill_2 ON Bill_2.ID = BillID WHERE Code = '010101001'")).toString(),
              QStringLiteral("A1-3-1;A1-3-2;"));
}

TEST(ReferenceContent, EveryBillToNormLinkResolvesToANormOfHJ)
{
    RefDb db(kBillMain);
    db.attach(QStringLiteral("SysData/HJ.mdb"), QStringLiteral("hj"));
    const QSet<QString> norms = column(db, QStringLiteral("SELECT DECode FROM hj.D_DM"));
    ASSERT_FALSE(norms.isEmpty());
    int links = 0;
    for (const QString& suffix : {QString(), QStringLiteral("_2")}) {
        for (const QVariantList& r : db.rows(QStringLiteral("SELECT b.Code, w.DMID FROM WorkDM%1 w JOIN Bill%1 b ON b.ID = w.BillID WHERE w.DMID <> ''").arg(suffix))) {
            const QString bill = r[0].toString();
            for (const QString& ref : r[1].toString().split(u';')) {
                ++links;
                ASSERT_FALSE(ref.isEmpty()) << bill.toStdString() << ": empty reference";
                // Bill codes beginning "01" or "02" take their norms from HJ.mdb, letter "A".
                EXPECT_TRUE(ref.startsWith(u'A')) << bill.toStdString() << " " << ref.toStdString();
                EXPECT_TRUE(bill.startsWith(QLatin1String("01")) || bill.startsWith(QLatin1String("02"))) << bill.toStdString();
                EXPECT_TRUE(norms.contains(ref.mid(1))) << bill.toStdString() << " links to " << ref.toStdString() << ", which HJ.mdb does not have";
            }
        }
    }
    EXPECT_GT(links, 300);
    // The norm list of the bill library is the norms of HJ.mdb with their names.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM DM d LEFT JOIN hj.D_DM n ON n.DECode = d.DECode AND n.Name = d.Name WHERE d.System <> 'A' OR n.ID IS NULL")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM hj.D_DM n LEFT JOIN DM d ON d.DECode = n.DECode WHERE d.DECode IS NULL")).toInt(), 0);
}

TEST(ReferenceContent, MachineComponentsAndOverHeightNormsComeFromHJ)
{
    RefDb db(kBillMain);
    db.attach(QStringLiteral("SysData/HJ.mdb"), QStringLiteral("hj"));
    // Every component of a machine shift is listed once, with the code, name and base prices of HJ.mdb.
    EXPECT_EQ(column(db, QStringLiteral("SELECT cjid FROM jxclb")), column(db, QStringLiteral("SELECT DISTINCT MateID FROM hj.D_CJJX")));
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM jxclb j JOIN hj.D_CJ c ON c.ID = j.cjid WHERE j.编号 <> c.Code OR j.材料名称 <> c.Name OR j.类型 <> c.Kind")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM jxclb j JOIN hj.D_CJDJZ p ON p.MateID = j.cjid AND p.CoreCode = 'Z8' "
                                      "WHERE j.类型 <> 'TB' AND abs(j.定额15 - p.CorePrice) > 0.005")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM jxclb WHERE 类型 = 'AA'")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM jxclb WHERE 类型 = 'TB'")).toInt(), 1);
    // The over-height list names norms of HJ.mdb by code and ID.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM JX LEFT JOIN hj.D_DM n ON n.ID = JX.DMID AND n.DECode = JX.DECode WHERE n.ID IS NULL")).toInt(), 0);
}

TEST(ReferenceContent, RenumberingCountersHaveARowForEveryKeyARunMeets)
{
    RefDb db(QStringLiteral("SysData/QDBH.mdb"));
    db.attach(kBillMain, QStringLiteral("bm"));
    // 2003 edition: the plain library's codes; 2013 edition: both libraries and the 2013 measure items.
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM bm.Bill b LEFT JOIN QD q ON q.Code = b.Code WHERE b.GradeKind = 3 AND q.Code IS NULL")).toInt(), 0);
    for (const char* library : {"bm.Bill", "bm.Bill_2"})
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM %1 b LEFT JOIN QD13 q ON q.Code = b.Code WHERE b.GradeKind = 3 AND q.Code IS NULL")
                               .arg(QString::fromLatin1(library))).toInt(), 0) << library;
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM bm.csf_2 c LEFT JOIN QD13 q ON q.Code = substr(c.BillCode, 1, 9) WHERE q.Code IS NULL")).toInt(), 0);
    // Supplementary keys: any character followed by "B"; in 2013 also "01B" and the like.
    for (const char* key : {"AB", "0B", "ZB"}) {
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM QD WHERE Code = ?"), {QString::fromLatin1(key)}).toInt(), 1) << key;
        EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM QD13 WHERE Code = ?"), {QString::fromLatin1(key)}).toInt(), 1) << key;
    }
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM QD13 WHERE Code = '01B'")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM QD WHERE QDCount <> 0")).toInt(), 0);
    EXPECT_EQ(db.value(QStringLiteral("SELECT count(*) FROM BC")).toInt(), 0);
}

namespace {

// The base letters a fee row's formula comes down to, following its row numbers ("2+4",
// "10+...+14") through the rows of the same sheet.
QSet<QChar> baseLetters(const QMap<int, QString>& bases, const QString& formula, int depth = 0)
{
    QSet<QChar> letters;
    if (depth > 20)
        return letters;
    QString f = formula;
    static const QRegularExpression range(QStringLiteral("(\\d+)\\+\\.\\.\\.\\+(\\d+)"));
    for (const auto& m : range.globalMatch(formula))
        for (int row = m.captured(1).toInt(); row <= m.captured(2).toInt(); ++row)
            letters += baseLetters(bases, bases.value(row), depth + 1);
    f.remove(range);
    static const QRegularExpression token(QStringLiteral("\\d+|[A-Za-z]"));
    for (const auto& m : token.globalMatch(f)) {
        const QString t = m.captured();
        if (t.at(0).isDigit())
            letters += baseLetters(bases, bases.value(t.toInt()), depth + 1);
        else
            letters.insert(t.at(0).toUpper());
    }
    return letters;
}

}  // namespace

// The management fee and the profit of building and decoration works are charged on the
// province-price labour in both pricing modes, at the same rates, so that one job priced in bill
// mode and in norm mode comes to the same fees: bill mode's unit-price templates (families A and
// B) on "M", norm mode's fee sheets (FY_FY building, FY_BFY decoration) on "O" and "P".
TEST(ReferenceContent, BothModesChargeManagementFeeAndProfitOnTheSameBase)
{
    RefDb bill(kBillMain);
    RefDb norm(QStringLiteral("SysData/HJ.mdb"));
    struct Family {
        const char* billSys;
        const char* normTable;
    };
    for (const Family& f : {Family{"A", "FY_FY"}, Family{"B", "FY_BFY"}}) {
        const QString billSys = QString::fromLatin1(f.billSys);
        QMap<int, QString> billBases;
        for (const QVariantList& r : bill.rows(QStringLiteral("SELECT Code, Base FROM Billfy WHERE BillSys = ?"), {billSys}))
            billBases.insert(r[0].toInt(), r[1].toString());
        for (const char* area : {"Z6", "JN", "QD"}) {
            SCOPED_TRACE(std::string(f.normTable) + " " + area);
            const QString table = QString::fromLatin1(f.normTable);
            QMap<int, QString> bases;
            for (const QVariantList& r : norm.rows(QStringLiteral("SELECT Code, Base FROM %1 WHERE AreaCode = ?").arg(table),
                                                   {QString::fromLatin1(area)}))
                bases.insert(r[0].toInt(), r[1].toString());
            for (int kind : {1, 2}) {
                const auto normRow = norm.rows(
                    QStringLiteral("SELECT Base, CostRate FROM %1 WHERE AreaCode = ? AND FLCode = ?").arg(table),
                    {QString::fromLatin1(area), kind});
                const auto billRow = bill.rows(
                    QStringLiteral("SELECT Base, CostRate FROM Billfy WHERE BillSys = ? AND FLCode = ?"), {billSys, kind});
                ASSERT_EQ(normRow.size(), 1u) << "fee kind " << kind;
                ASSERT_EQ(billRow.size(), 1u) << "fee kind " << kind;
                EXPECT_EQ(baseLetters(bases, normRow[0][0].toString()), (QSet<QChar>{QChar('O'), QChar('P')}))
                    << "fee kind " << kind << ": the province-price labour of the items and of the measures";
                EXPECT_EQ(baseLetters(billBases, billRow[0][0].toString()), QSet<QChar>{QChar('M')}) << "fee kind " << kind;
                EXPECT_DOUBLE_EQ(normRow[0][1].toDouble(), billRow[0][1].toDouble()) << "fee kind " << kind;
            }
        }
    }
}

// "计费基础" is the fee base of the sheet's column and of the budget table, the letter "B.计费基础"
// of the fee tab: by fee class the base price of the whole norm (building works), the base labour,
// or the base labour and machine (municipal works). A fee row of a shipped sheet or unit-price
// template that bears the name takes that base; a row that takes another base is named for what it
// takes, so that an estimator comparing the 计费基础 of the sheet, the budget table and the fee
// summary compares one figure.
TEST(ReferenceContent, AFeeRowNamedTheFeeBaseTakesTheFeeBaseOfItsClass)
{
    using Letters = QSet<QChar>;
    const Letters baseTotal{QChar('B')}, baseLabour{QChar('M')}, labourMachine{QChar('M'), QChar('N')};
    RefDb bill(kBillMain);
    ASSERT_TRUE(bill.isOpen());
    struct Family {
        const char* billSys;
        Letters base;
    };
    const Family families[] = {{"A", baseTotal}, {"A1", baseTotal}, {"B", baseLabour}, {"B1", baseLabour},
                               {"C", baseLabour}, {"C1", baseLabour}, {"D", labourMachine}, {"D1", labourMachine},
                               {"E", baseLabour}, {"E1", baseLabour}};
    int named = 0;
    for (const Family& f : families) {
        const QString billSys = QString::fromLatin1(f.billSys);
        QMap<int, QString> bases;
        for (const QVariantList& r : bill.rows(QStringLiteral("SELECT Code, Base FROM Billfy WHERE BillSys = ?"), {billSys}))
            bases.insert(r[0].toInt(), r[1].toString());
        for (const QVariantList& r : bill.rows(
                 QStringLiteral("SELECT Base FROM Billfy WHERE BillSys = ? AND Name = '计费基础'"), {billSys})) {
            ++named;
            EXPECT_EQ(baseLetters(bases, r[0].toString()), f.base) << "Billfy " << f.billSys;
        }
    }
    EXPECT_GT(named, 0);

    // Norm mode: the building class's "B" is the base amount of its norms, "D" that of its
    // measures; in the decoration class "B" and "O", "D" and "P" are the same base labour.
    RefDb norm(QStringLiteral("SysData/HJ.mdb"));
    ASSERT_TRUE(norm.isOpen());
    struct Sheet {
        const char* table;
        QList<Letters> items, measures;
    };
    const Sheet sheets[] = {
        {"FY_FY", {{QChar('B')}}, {{QChar('D')}}},
        {"FY_BFY", {{QChar('B')}, {QChar('O')}}, {{QChar('D')}, {QChar('P')}}},
    };
    for (const Sheet& s : sheets) {
        const QString table = QString::fromLatin1(s.table);
        for (const char* area : {"Z6", "JN", "QD"}) {
            SCOPED_TRACE(std::string(s.table) + " " + area);
            QMap<int, QString> bases;
            QMap<QString, QString> byName;
            for (const QVariantList& r : norm.rows(QStringLiteral("SELECT Code, Base, Name FROM %1 WHERE AreaCode = ?").arg(table),
                                                   {QString::fromLatin1(area)})) {
                bases.insert(r[0].toInt(), r[1].toString());
                byName.insert(r[2].toString(), r[1].toString());
            }
            ASSERT_FALSE(bases.isEmpty());
            if (byName.contains(QStringLiteral("计费基础")))
                EXPECT_TRUE(s.items.contains(baseLetters(bases, byName.value(QStringLiteral("计费基础")))))
                    << "计费基础 takes " << byName.value(QStringLiteral("计费基础")).toStdString();
            if (byName.contains(QStringLiteral("措施计费基础")))
                EXPECT_TRUE(s.measures.contains(baseLetters(bases, byName.value(QStringLiteral("措施计费基础")))))
                    << "措施计费基础 takes " << byName.value(QStringLiteral("措施计费基础")).toStdString();
        }
    }
}
