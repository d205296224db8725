// The write-back into real editor windows: two unit works of a project, one open in the user's
// window, the other closed. 保存 opens the closed one in an editor of its own, found by its path
// (not the active window), hidden; writes, re-prices, saves and packs it and closes it, so that it
// opens again with the new price. The open one takes the prices in the user's window, which is
// saved and stays open; with changes not yet saved only when the user agrees, else it is named
// and left as it is.
#include <gtest/gtest.h>

#include "analysis/prices/EditorWriteBack.h"
#include "analysis/prices/PriceWriteBack.h"
#include "common/RefData.h"
#include "editor/window/WindowTestSupport.h"
#include "summary/data/PriceCollectionDb.h"
#include "summary/data/SummaryDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

using namespace analysis::prices;
namespace M = CJGridColumns;

class EditorWriteBack : public wintest::WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        // The tables the re-pricing reads that the fixture's small database lacks, from the shipped one.
        mainConn.execute(QStringLiteral("ATTACH DATABASE ? AS shipped"), {testdata::refdata(QStringLiteral("SysData/BillMain.mdb"))});
        QStringList missing;
        for (db::Recordset rs = mainConn.query(QStringLiteral("SELECT name FROM shipped.sqlite_master WHERE type='table' AND name NOT IN"
                                                              " (SELECT name FROM main.sqlite_master WHERE type='table')"));
             !rs.eof(); rs.moveNext())
            missing << rs.text(0);
        for (const QString& table : missing)
            if (!table.startsWith(QStringLiteral("sqlite_")))
                mainConn.execute(QStringLiteral("CREATE TABLE main.\"%1\" AS SELECT * FROM shipped.\"%1\"").arg(table));
        mainConn.execute(QStringLiteral("DETACH DATABASE shipped"));
        modMDI::setEditorFactory([this](int slot) -> QWidget* {
            auto* w = new frmEdit(slot);
            windows << w;
            return w;
        });
        // The program's OpenPro, as far as the write-back needs it: a free slot, the file
        // unpacked into it, an editor window shown and active.
        applyEnvironment([this](editor::Environment& env) {
            env.openPro = [this](const QString& file) -> qint32 {
                ++opened;
                const QFileInfo info(file);
                const int slot = modMDI::GetNextFreeIndex();
                modMDI::ResetSlotFolder(slot, nullptr);
                if (!modMDI::OpenPrjFile(info.absoluteFilePath(), modStart::AppFolders.PrjPath + QLatin1Char('/') + QString::number(slot)))
                    return 2;
                CurPrjInfo.FileFolder = info.absolutePath();
                CurPrjInfo.UnitName = info.fileName().chopped(5);
                CurPrjInfo.PricingMode = kBillPricing;
                CurPrjInfo.FileExt = info.fileName().right(5);
                CurPrjInfo.InfoExt = infoExtension(kBillPricing);
                modMDI::OpenEditWindow();
                PrjWindows[slot].SaveOnClose = -1;
                return 0;
            };
        });
        project = path(QStringLiteral("清单文件/办公楼"));
        const int open = prepareWithMaterials(QStringLiteral("土建"), QStringLiteral("主楼"));
        const int closed = prepareWithMaterials(QStringLiteral("装饰"), QStringLiteral("附楼"));
        closedRecord = PrjWindows[closed];
        modMDI::releaseSlot(closed);
        user = showWindow(open);
        dbPath = summary::summaryDbPath(project);
        ASSERT_TRUE(QFile::copy(shipped, dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        conn.open(dbPath);
        summary::writeVersionMark(conn, summary::kCollectionVersion);
        conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (ID, Title, OppPath, bStatus) VALUES (1,'土建','\\\\主楼\\土建.ZQWJ',2),"
                                    " (2,'装饰','\\\\附楼\\装饰.ZQWJ',2)"));
        for (int work : {1, 2})
            conn.execute(QStringLiteral("INSERT INTO h_Project_CLB (TreeID, Code, jcName, MaterialKind, DeKind, nIndex, Price_S, bYJ)"
                                        " VALUES (?,'14','圆钉',20,1,1,6.5,-1)"),
                         {work});
    }

    void TearDown() override
    {
        conn.close();
        modMDI::setEditorFactory(nullptr);
        WindowFixture::TearDown();
    }

    // A unit work of the project with a materials page of one material, packed; its slot stays open.
    int prepareWithMaterials(const QString& name, const QString& singleWorks)
    {
        wintest::UnitWorkSetup setup;
        setup.name = name;
        setup.singleWorks = singleWorks;
        const int slot = prepareUnitWork(setup);
        PrjWindowInfo& r = PrjWindows[slot];
        UnitWorkPages pages(r, mainConn);
        pages.LoadDWInfo();
        pages.LoadDWFile(r.WorkFolder);
        grid::GridModel& cj = pages.vsfEdit(EditorGrid::Materials);
        if (cj.cols() < 30)
            cj.setCols(30);
        cj.setRows(2);
        const auto set = [&](int col, const char* text) { cj.setText(1, col, QString::fromUtf8(text)); };
        set(M::Sequence, "1");
        set(M::Tick, "1");
        set(M::Code, "14");
        set(M::Name, "圆钉");
        set(M::Unit, "kg");
        set(M::Quantity, "2");
        set(M::TaxIncludedPrice, "6.08");
        set(M::TaxRate, "0.13");
        set(M::MarketPrice, "5.38");
        set(M::RegionPrice, "5.38");
        set(M::BasePrice, "5.08");
        set(M::MaterialId, "14");
        set(M::KindCode, "AC");
        set(M::NormBase, "1");
        set(M::TempLink, "0");
        set(M::GroupKey, "1");
        pages.SaveDWInfo();
        pages.SaveDWFile(r.WorkFolder);
        EXPECT_TRUE(modMDI::ZipOneFile({r.WorkFolder, r.InfoFilePath()}, r.FilePath(), false, nullptr, pages.msFileTag));
        return slot;
    }

    // The materials page of a packed unit work, unpacked afresh.
    grid::GridModel packedMaterials(const PrjWindowInfo& record)
    {
        const int slot = reopenSlot(record);
        grid::GridModel cj;
        if (slot > 0)
            EXPECT_TRUE(grid::GridFile::load(PrjWindows[slot].WorkFolder + QLatin1Char('/') + UnitWorkFiles::CJ, cj));
        modMDI::releaseSlot(slot);
        return cj;
    }

    QString project, dbPath;
    db::Connection conn;
    PrjWindowInfo closedRecord;
    frmEdit* user = nullptr;
    int opened = 0;
};

TEST_F(EditorWriteBack, TheClosedUnitWorkIsWrittenInAHiddenEditorOfItsOwnTheOpenOneInItsWindow)
{
    const EditorOpener open = [](const QString& file, QString* error) { return openForWriteBack(file, error); };
    QStringList boxes;
    wintest::CallbackResponder responder([&boxes](const ui::MessageRequest& r) {
        boxes << r.text;
        return ui::Answer::Ok;
    });
    const WriteBackResult result = SaveCJ(conn, project, QStringLiteral("h_ProjectOrg.ID in(1,2)"), grid::GridModel(), open);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(result.written, 2);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(opened, 1) << "only the closed unit work is opened";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result.notices.isEmpty()) << result.notices.join(QLatin1Char('\n')).toStdString();
    // The user's window: the new price where the user sees it, saved, still shown, its slot its own.
    EXPECT_EQ(user->vsfEdit(EditorGrid::Materials)->text(1, M::MarketPrice), QStringLiteral("6.50"));
    EXPECT_EQ(user->vsfEdit(EditorGrid::Materials)->text(1, M::MarketAmount), QStringLiteral("13.00"));
    EXPECT_EQ(user->slotRecord().NeedSave, 0);
    EXPECT_TRUE(user->isVisible());
    const int userSlot = modMDI::ClosePrjWindow(user->slotRecord().FilePath(), 0);
    EXPECT_GT(userSlot, 0);
    EXPECT_EQ(packedMaterials(PrjWindows[userSlot]).text(1, M::MarketPrice), QStringLiteral("6.50"));
    // The written one: closed, its slot free, its file holding the new price.
    EXPECT_EQ(modMDI::ClosePrjWindow(closedRecord.FilePath(), 0), -1);
    const grid::GridModel cj = packedMaterials(closedRecord);
    ASSERT_GE(cj.rows(), 2);
    EXPECT_EQ(cj.text(1, M::MarketPrice), QStringLiteral("6.50"));
    EXPECT_EQ(cj.text(1, M::TaxIncludedPrice), QStringLiteral("7.35"));
    EXPECT_EQ(cj.text(1, M::MarketAmount), QStringLiteral("13.00"));
    // Marks: both unit works written.
    QStringList marks;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT bYJ FROM h_Project_CLB ORDER BY TreeID")); !rs.eof(); rs.moveNext())
        marks << rs.text(0);
    EXPECT_EQ(marks, (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}

// The user's window holds changes not yet saved: one question names the unit work; No leaves it
// as it is and names it, its marks kept; Yes writes the prices and saves them with the changes.
TEST_F(EditorWriteBack, AnOpenUnitWorkWithUnsavedChangesTakesThePricesOnlyWithTheUsersConsent)
{
    const EditorOpener open = [](const QString& file, QString* error) { return openForWriteBack(file, error); };
    grid::GridModel& materials = *user->vsfEdit(EditorGrid::Materials);
    materials.setText(1, M::Quantity, QStringLiteral("3"));  // an edit not yet saved
    user->slotRecord().NeedSave = -1;
    ui::Answer answer = ui::Answer::No;
    wintest::CallbackResponder responder([&answer](const ui::MessageRequest& r) {
        return r.buttons == ui::Buttons::YesNo ? answer : ui::Answer::Ok;
    });
    WriteBackResult result = SaveCJ(conn, project, QStringLiteral("h_ProjectOrg.ID in(1)"), grid::GridModel(), open);
    ASSERT_EQ(responder.m_requests.size(), 1);
    EXPECT_EQ(responder.m_requests[0].text,
              QStringLiteral("单位工程“主楼/土建”已打开，且有未保存的修改。\n是否把价格写入该单位工程，并连同这些修改一起保存？"));
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(result.problems, QStringList{QStringLiteral("主楼\\土建：已打开且有未保存的修改，未写入价格")});
    EXPECT_EQ(materials.text(1, M::MarketPrice), QStringLiteral("5.38"));
    EXPECT_EQ(user->slotRecord().NeedSave, -1);
    EXPECT_EQ(conn.query(QStringLiteral("SELECT bYJ FROM h_Project_CLB WHERE TreeID=1")).integer(0), -1);

    answer = ui::Answer::Yes;
    result = SaveCJ(conn, project, QStringLiteral("h_ProjectOrg.ID in(1)"), grid::GridModel(), open);
    EXPECT_EQ(result.written, 1);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(materials.text(1, M::MarketPrice), QStringLiteral("6.50"));
    EXPECT_EQ(user->slotRecord().NeedSave, 0);
    const grid::GridModel saved = packedMaterials(PrjWindows[modMDI::ClosePrjWindow(user->slotRecord().FilePath(), 0)]);
    EXPECT_EQ(saved.text(1, M::Quantity), QStringLiteral("3"));
    EXPECT_EQ(saved.text(1, M::MarketPrice), QStringLiteral("6.50"));
    EXPECT_EQ(conn.query(QStringLiteral("SELECT bYJ FROM h_Project_CLB WHERE TreeID=1")).integer(0), 0);
}

// A re-pricing that fails inside the unit work: the hidden editor is closed unsaved, the file stays
// as it was, the unit work is named with the reason and keeps its marks.
TEST_F(EditorWriteBack, AFailureInsideTheUnitWorkLeavesItsFileAndItsMarks)
{
    mainConn.execute(QStringLiteral("DROP TABLE csf"));
    const QByteArray before = wintest::readFile(closedRecord.FilePath());
    const EditorOpener open = [](const QString& file, QString* error) { return openForWriteBack(file, error); };
    wintest::CallbackResponder responder([](const ui::MessageRequest&) { return ui::Answer::Ok; });
    const WriteBackResult result = SaveCJ(conn, project, QStringLiteral("h_ProjectOrg.ID in(2)"), grid::GridModel(), open);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(result.written, 0);
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_TRUE(result.problems[0].startsWith(QStringLiteral("附楼\\装饰："))) << result.problems[0].toStdString();
    EXPECT_TRUE(result.problems[0].contains(QStringLiteral("csf"))) << result.problems[0].toStdString();
    EXPECT_EQ(modMDI::ClosePrjWindow(closedRecord.FilePath(), 0), -1) << "the hidden editor is closed";
    EXPECT_EQ(wintest::readFile(closedRecord.FilePath()), before);
    EXPECT_EQ(packedMaterials(closedRecord).text(1, M::MarketPrice), QStringLiteral("5.38"));
    db::Recordset rs = conn.query(QStringLiteral("SELECT bYJ FROM h_Project_CLB WHERE TreeID=2"));
    EXPECT_EQ(rs.integer(0), -1);
}

}  // namespace
