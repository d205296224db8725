// What every e-bid writer reads of a unit work: its saved file. A unit work's record in a package
// states the total its saved fee sheet ends with (the fee lines' own sheet), whatever the project
// tree's copy says; a unit work open with changes not yet saved is saved with the user's consent
// or left out and named, and Cancel writes nothing.
#include "JinanFixture.h"
#include "RizhaoFixture.h"

#include "ebid/bideval/BidEvalBuild.h"
#include "ebid/common/EbidCommon.h"
#include "ebid/rizhao/RizhaoOldDb.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/SavedUnitWorks.h"
#include "common/OpenWorks.h"

#include <QSet>

using namespace ebidtest;

namespace {

// A writer run over the project: false with its message, or the total it states for each unit
// work (by name) and the last fee line it wrote for it, read back from what it published.
struct Written {
    bool ok = false;
    QString error;
    QMap<QString, double> total;
    QMap<QString, double> lastFeeLine;
};

class SavedWorksTest : public JinanFixture {
protected:
    void SetUp() override
    {
        JinanFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"DataExchange_RiZhao.mdb", "PBDWrz.mdb"})
            ASSERT_TRUE(QFile::copy(testdata::refdata(QLatin1String(name)), at(QLatin1String(name))));
        // 办公楼 / 主楼 / {土建, 安装}: each fee sheet ends with its own total, the tree's costs
        // are those of an earlier save.
        UnitWork a = jinanUnitWork(QStringLiteral("土建"));
        a.cost = QStringLiteral("1000.50");
        UnitWork b = jinanUnitWork(QStringLiteral("安装"));
        b.cost = QStringLiteral("2000.25");
        tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {a, b}}});
        for (int r = 1; r < tree.rows(); ++r)
            if (tree.text(r, PrjTreeColumns::Level) == QLatin1String("3"))
                tree.setText(r, PrjTreeColumns::Cost, QStringLiteral("1.00"));
        files = {tree.text(3, PrjTreeColumns::Path), tree.text(4, PrjTreeColumns::Path)};
    }

    static double number(db::Connection& c, const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = c.query(sql, params);
        return rs.eof() ? -1 : rs.number(0);
    }

    Written bidEvaluation()
    {
        bideval::PackageRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.kind = bideval::kKindControl;
        request.programFolder = home.path();
        const bideval::PackageResult r = bideval::MakePackage(request);
        Written w{r.ok, r.error};
        if (!r.ok)
            return w;
        OpenedPackage p = openPackage(r.packagePath);
        for (db::Recordset rs = p.c().query(QStringLiteral("SELECT ID, Title, Sum_ZJ FROM h_ProjectOrg WHERE bStatus=2")); !rs.eof();
             rs.moveNext()) {
            w.total[rs.text(1)] = rs.number(2);
            w.lastFeeLine[rs.text(1)] =
                number(p.c(), QStringLiteral("SELECT Result FROM h_ProjectCharge WHERE dtTreeID=? ORDER BY ID DESC LIMIT 1"), {rs.value(0)});
        }
        return w;
    }

    Written jinanPackage()
    {
        jinan::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.kind = jinan::ExportKind::Bid;
        request.password = QStringLiteral("20240131");
        request.programFolder = home.path();
        const jinan::ExportResult r = jinan::CreatJNData(request);
        Written w{r.ok, r.error};
        if (!r.ok)
            return w;
        auto single = db::ExchangeDb::openAccess(r.singleItemPath);
        for (db::Recordset rs = single.connection().query(QStringLiteral("SELECT DWMC, fyje FROM dxgcfhz")); !rs.eof(); rs.moveNext()) {
            w.total[rs.text(0)] = rs.number(1);
            auto unit = db::ExchangeDb::openAccess(QDir(r.folder).filePath(QStringLiteral("主楼") + rs.text(0) + QStringLiteral(".投标")));
            w.lastFeeLine[rs.text(0)] = number(unit.connection(), QStringLiteral("SELECT fyje FROM fywj WHERE dh='ZZJ'"));
        }
        return w;
    }

    Written rizhaoFiles()
    {
        rizhao::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.programFolder = home.path();
        const rizhao::ExportResult r = rizhao::CreatRZData(request);
        Written w{r.ok, r.error};
        for (const QString& file : r.files) {
            auto x = db::ExchangeDb::openAccess(file);
            db::Recordset rs = x.connection().query(QStringLiteral("SELECT Project_NM, Project_PRC FROM Project_XX"));
            w.total[rs.text(0)] = rs.number(1);
            w.lastFeeLine[rs.text(0)] = number(x.connection(), QStringLiteral("SELECT Price FROM Project_FY ORDER BY ID DESC LIMIT 1"));
        }
        return w;
    }

    Written rizhaoBidDatabase()
    {
        rizhao::OldDbRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.programFolder = home.path();
        request.bidder = QStringLiteral("乙投标");
        request.period = QStringLiteral("90");
        const rizhao::OldDbResult r = rizhao::CreatPBData(request);
        Written w{r.ok, r.error};
        if (r.ok) {
            auto x = db::ExchangeDb::openAccess(r.path);
            w.total[QStringLiteral("合计")] = number(x.connection(), QStringLiteral("SELECT ZBJ FROM TB"));
        }
        return w;
    }

    using Writer = Written (SavedWorksTest::*)();
    struct Case {
        const char* name;
        Writer run;
    };
    static std::vector<Case> writers()
    {
        return {{"bid evaluation", &SavedWorksTest::bidEvaluation},
                {"Jinan", &SavedWorksTest::jinanPackage},
                {"Rizhao", &SavedWorksTest::rizhaoFiles},
                {"Rizhao bid database", &SavedWorksTest::rizhaoBidDatabase}};
    }

    grid::GridModel tree;
    QStringList files;
    testsupport::OpenWorks editors;
    QSet<QString>& unsaved = editors.unsaved;
    QStringList& saved = editors.saved;
    ui::RecordingResponder boxes;
};

TEST_F(SavedWorksTest, AUnitWorksRecordStatesItsFeeSheetsTotal)
{
    for (const Case& c : writers()) {
        SCOPED_TRACE(c.name);
        const Written w = (this->*c.run)();
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        if (w.total.contains(QStringLiteral("合计"))) {
            EXPECT_DOUBLE_EQ(w.total.value(QStringLiteral("合计")), 3000.75);
            continue;
        }
        EXPECT_DOUBLE_EQ(w.total.value(QStringLiteral("土建")), 1000.5);
        EXPECT_DOUBLE_EQ(w.total.value(QStringLiteral("安装")), 2000.25);
        for (auto it = w.total.begin(); it != w.total.end(); ++it)
            EXPECT_DOUBLE_EQ(w.lastFeeLine.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(SavedWorksTest, AnOpenUnitWorkWithChangesIsSavedOrLeftOutAndNamed)
{
    for (const Case& c : writers()) {
        SCOPED_TRACE(c.name);
        // Yes: saved first, then written.
        unsaved = {files[0]};
        saved.clear();
        boxes.clear();
        boxes.queueAnswers({ui::Answer::Yes});
        Written w = (this->*c.run)();
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        EXPECT_EQ(saved, QStringList{QStringLiteral("土建")});
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.lastText().startsWith(storage::kAskSaveOpenWorks));
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("土建")));

        // No: left out, named, the rest written.
        unsaved = {files[0]};
        saved.clear();
        boxes.clear();
        boxes.queueAnswers({ui::Answer::No});
        w = (this->*c.run)();
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        EXPECT_TRUE(saved.isEmpty());
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(boxes.lastText(), storage::kWorksLeftOut + QStringLiteral("\n    主楼/土建"));
        if (w.total.contains(QStringLiteral("合计")))
            EXPECT_DOUBLE_EQ(w.total.value(QStringLiteral("合计")), 2000.25);
        else
            EXPECT_EQ(w.total.keys(), QStringList{QStringLiteral("安装")});

        // Cancel: nothing is written.
        unsaved = {files[0], files[1]};
        boxes.clear();
        boxes.queueAnswers({ui::Answer::Cancel});
        w = (this->*c.run)();
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.error.contains(ebid::kRunCancelled), true) << w.error.toStdString();

        // No with every unit work open: nothing to write.
        boxes.queueAnswers({ui::Answer::No});
        w = (this->*c.run)();
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.error.contains(ebid::kEveryWorkLeftOut)) << w.error.toStdString();
        unsaved.clear();
    }
}

// A unit work whose materials page was saved with its analysis out of date: every writer that
// reads the materials stops and names the unit work, and asks for a new analysis.
TEST_F(SavedWorksTest, AnAnalysisOutOfDateStopsTheWriterAndIsNamed)
{
    UnitWork a = jinanUnitWork(QStringLiteral("土建"));
    UnitWork b = jinanUnitWork(QStringLiteral("安装"));
    b.analysisOutOfDate = true;
    tree = makeTree(QStringLiteral("办公楼"), {{QStringLiteral("主楼"), {a, b}}});
    for (const Case& c : writers()) {
        SCOPED_TRACE(c.name);
        const Written w = (this->*c.run)();
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.error.contains(QStringLiteral("安装"))) << w.error.toStdString();
        EXPECT_TRUE(w.error.contains(CJGridColumns::kOutOfDateText)) << w.error.toStdString();
    }
}

}  // namespace
