// The Jinan tender import on real editor windows of the shipped sample: each unit work opened
// for it is filled with the tender's bills and measures, given its rate lines by the editor,
// saved into its file and closed; a discarded one closes without a question.
#include "editor/window/SampleWindowFixture.h"

#include "EbidFixture.h"
#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanTenderImport.h"
#include "editor/measures/OtherItems.h"
#include "platform/grid/GridFile.h"
#include "foundation/modFuction.h"
#include "editor/sheets/UnitWorkPages.h"
#include "editor/window/frmEdit.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QPointer>
#include <QTemporaryDir>

using namespace wintest;
namespace C = SheetColumns;

namespace {

// Exports a small tender in SetUp, reads its listing back, and then imports it through a host that
// opens real editor windows. Control runs from ImportJNZB to Host::create, which shows a window
// and hands it back wrapped as the unit work to fill. The results are then read from the saved
// file, not from the window. A RecordingResponder stands by in the tests to show that no message
// box came up. The host needs its fixture pointer set before the import starts.
class JinanTenderEditorTest : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        // A skip in the base SetUp ends just that function, so this one has to look for itself.
        // Without the check the lines below would run on a fixture that was not prepared.
        if (IsSkipped())
            return;
        // The export below is given dir.path() as its program folder, so the two template
        // databases are put in place before CreatJNData runs.
        for (const char* name : {"单项工程.mdb", "单位工程.mdb"})
            ASSERT_TRUE(QFile::copy(refdata(QString::fromUtf8(name)), path(QString::fromUtf8(name))));
        // The tender: 办公楼 / 主楼 / 土建 with a bill and two measure items, one of them rated.
        ebidtest::UnitWork uw = ebidtest::sampleUnitWork(QStringLiteral("土建"));
        uw.fb = {{{C::Code, QStringLiteral("010101001001")}, {C::Name, QStringLiteral("平整场地")}, {C::Unit, QStringLiteral("m2")},
                  {C::Quantity, QStringLiteral("150")}, {C::Level, QStringLiteral("0")}}};
        uw.cs = {{{C::Code, QStringLiteral("011701001001")}, {C::Name, QStringLiteral("综合脚手架")}, {C::Unit, QStringLiteral("m2")},
                  {C::Quantity, QStringLiteral("1200")}, {C::Level, QStringLiteral("0")}},
                 {{C::Code, QStringLiteral("011707002001")}, {C::Name, QStringLiteral("夜间施工费")}, {C::Unit, QStringLiteral("项")},
                  {C::Quantity, QStringLiteral("1")}, {C::Level, QStringLiteral("0")}}};
        const grid::GridModel tree = ebidtest::makeProjectTree(path(QStringLiteral("出标")), QStringLiteral("办公楼"),
                                                               {{QStringLiteral("主楼"), {uw}}});
        jinan::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = 1;
        request.kind = jinan::ExportKind::Tender;
        request.programFolder = dir.path();
        const jinan::ExportResult r = jinan::CreatJNData(request);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open tender and a filled listing.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        QString error;
        ASSERT_TRUE(tender.open(r.packagePath, &error)) << error.toStdString();
        ASSERT_TRUE(jinan::LoadZBGC(tender.singleItemPath(), &listing, &error)) << error.toStdString();
    }

    // The project manager: a sample unit work of the names, opened in a real editor window.
    struct Host : jinan::TenderImportHost {
        // Both unitWorkFile and create go through this pointer, so a test sets it right after
        // making the host.
        JinanTenderEditorTest* t = nullptr;
        // A QPointer turns null when its window is deleted. That lets a test ask about the window
        // after the import has closed it, whether it was destroyed or just hidden.
        QPointer<frmEdit> last;
        QString unitWorkFile(const QString& p, const QString& s, const QString& u) override
        {
            return t->path(QStringLiteral("清单文件/%1/%2/%3.ZQWJ").arg(p, s, u));
        }
        bool isOpen(const QString& file) override { return modMDI::IsPrjOpen(file, false); }
        std::unique_ptr<jinan::ImportedUnitWork> create(const QString& p, const QString& s, const QString& u, const QString&) override
        {
            UnitWorkSetup setup;
            setup.project = p;
            setup.singleWorks = s;
            setup.name = u;
            // The window has to exist before its edition can be set, and the edition is set before
            // the wrapper is returned, so the import meets a 2013 unit work from its first step.
            // It is kept in two places, the column data of the bill grid and the pages, and both
            // are given the same value.
            last = t->showWindow(t->prepareUnitWork(setup));
            // A new unit work of the program is on the 2013 edition.
            last->vsfEdit(EditorGrid::SubItems)->setColData(FBSettings::BillSpecCol, int(BillSpec::Spec2013));
            last->pages().setBillSpec(static_cast<long>(BillSpec::Spec2013));
            return jinan::editorUnitWork(*last, nullptr);
        }
        // These tests look at files and windows and keep no project tree on screen, so there is
        // nothing to redraw.
        void refreshTree() override {}
    };

    // Kept as a member because the import request holds a pointer to it, so it has to stay alive
    // for as long as the import runs.
    jinan::TenderSource tender;
    jinan::TenderListing listing;
};

TEST_F(JinanTenderEditorTest, UnitWorkFilledSavedAndClosed)
{
    // Made before the import so that a box raised at any point of it is recorded and can be
    // checked afterwards.
    ui::RecordingResponder boxes;
    Host host;
    host.t = this;
    jinan::TenderImportRequest request;
    request.tender = &tender;
    request.projectName = QStringLiteral("投标工程");
    request.unitWorks = listing.unitWorks;
    request.library = &mainConn;
    const jinan::TenderImportResult r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // Closing a window can leave events in the queue. They are run here so that the check below
    // sees the final state.
    QApplication::processEvents();
    EXPECT_TRUE(host.last.isNull() || !host.last->isVisible()) << "the editor window is closed";

    // The saved file holds the tender's rows, linked to the 2013 library, and the rate line.
    ASSERT_EQ(r.created.size(), 1);
    QTemporaryDir out;
    // The saved file is opened into a fresh folder, so the checks below read what reached the disk
    // and not what the grids held in memory.
    ASSERT_TRUE(modMDI::OpenPrjFile(r.created[0], out.path()));
    grid::GridModel fb, cs;
    ASSERT_TRUE(grid::GridFile::load(out.path() + QStringLiteral("/土建/FB"), fb).ok);
    ASSERT_TRUE(grid::GridFile::load(out.path() + QStringLiteral("/土建/CS"), cs).ok);
    EXPECT_EQ(fb.text(1, C::Code), QStringLiteral("010101001001"));
    // Numbered, the quantity as the sheet shows typed ones.
    EXPECT_EQ(fb.text(1, C::Sequence), QStringLiteral("1"));
    EXPECT_EQ(fb.text(1, C::Quantity), modFuction::FormatNumber(150, modFuction::QuantityFormat));
    EXPECT_EQ(fb.text(1, C::Quantity), QStringLiteral("150.00"));
    EXPECT_FALSE(fb.text(1, C::RecordId).isEmpty());
    EXPECT_EQ(cs.text(1, C::Code), QStringLiteral("011701001001"));
    // The row is searched for by its code, since rate lines can push measure rows down. If it is
    // not found, night stays -1 and the assertion stops the test before night + 1 is read.
    int night = -1;
    for (int row = 1; row < cs.rows(); ++row)
        if (cs.text(row, C::Code) == QLatin1String("011707002001"))
            night = row;
    ASSERT_GT(night, 0);
    EXPECT_EQ(cs.text(night, C::RecordId), QStringLiteral("1"));
    EXPECT_TRUE(cs.text(night + 1, C::Name).startsWith(QStringLiteral("计费基础"))) << cs.text(night + 1, C::Name).toStdString();
}

// A tender with the owner's provisional sum and a specialist work: the bid made from it states
// them in its other items, its other-items sheet and its fee sheet, as saved.
TEST_F(JinanTenderEditorTest, TheOwnersProvisionalSumAndSpecialistWorkReachTheBid)
{
    namespace Q = measures::OtherItemsColumns;
    ebidtest::UnitWork uw = ebidtest::sampleUnitWork(QStringLiteral("土建"));
    uw.fb = {{{C::Code, QStringLiteral("010101001001")}, {C::Name, QStringLiteral("平整场地")}, {C::Unit, QStringLiteral("m2")},
              {C::Quantity, QStringLiteral("150")}, {C::Level, QStringLiteral("0")}}};
    // The quantity is fixed at 1, so unit price and amount are the same text and the line agrees
    // with itself.
    const auto qtRow = [](const char* number, const char* name, const char* amount) {
        return ebidtest::Cells{{Q::Number, QString::fromUtf8(number)}, {Q::Name, QString::fromUtf8(name)},
                               {Q::Quantity, QStringLiteral("1")}, {Q::UnitPrice, QString::fromUtf8(amount)},
                               {Q::Amount, QString::fromUtf8(amount)}};
    };
    uw.qt = {qtRow("1", "暂列金额", "3964.22"), qtRow("2", "特殊项目费用", "10000.00")};
    // The two detail pages back the two summary lines above: column 5 of QT_1 adds up to 3964.22
    // and that of QT_3 to 10000.00.
    uw.pages = {ebidtest::ExtraPage{QStringLiteral("QT_1"), 8,
                                    {{{1, QStringLiteral("暂列金额")}, {2, QStringLiteral("项")}, {5, QStringLiteral("3964.22")}}}, {}, 1},
                ebidtest::ExtraPage{QStringLiteral("QT_3"), 8,
                                    {{{1, QStringLiteral("幕墙工程")}, {2, QStringLiteral("玻璃幕墙")}, {5, QStringLiteral("10000.00")}}}, {}, 1}};
    // SetUp has already exported a project 办公楼 from the folder 出标. Another folder and project name
    // keep this tender apart from that one.
    const grid::GridModel tree = ebidtest::makeProjectTree(path(QStringLiteral("出标2")), QStringLiteral("综合楼"),
                                                           {{QStringLiteral("主楼"), {uw}}});
    jinan::ExportRequest exportRequest;
    exportRequest.tree = &tree;
    exportRequest.selectedRow = 1;
    exportRequest.kind = jinan::ExportKind::Tender;
    exportRequest.programFolder = dir.path();
    const jinan::ExportResult exported = jinan::CreatJNData(exportRequest);
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    jinan::TenderSource source;
    jinan::TenderListing read;
    QString error;
    ASSERT_TRUE(source.open(exported.packagePath, &error)) << error.toStdString();
    ASSERT_TRUE(jinan::LoadZBGC(source.singleItemPath(), &read, &error)) << error.toStdString();

    ui::RecordingResponder boxes;
    Host host;
    host.t = this;
    jinan::TenderImportRequest request;
    request.tender = &source;
    request.projectName = QStringLiteral("投标工程");
    request.unitWorks = read.unitWorks;
    request.library = &mainConn;
    const jinan::TenderImportResult r = jinan::ImportJNZB(request, host);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(r.carried, QStringList{QStringLiteral("主楼/土建：暂列金额 3964.22，专业工程暂估价 10000.00")}) << r.notCarried.join(u'\n').toStdString();
    ASSERT_EQ(r.created.size(), 1);

    QTemporaryDir out;
    ASSERT_TRUE(modMDI::OpenPrjFile(r.created[0], out.path()));
    const QString folder = out.path() + QStringLiteral("/土建/");
    grid::GridModel qt, qt1, qt3, fy;
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("QT"), qt).ok);
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("QT_1"), qt1).ok);
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("QT_3"), qt3).ok);
    ASSERT_TRUE(grid::GridFile::load(folder + QStringLiteral("FY"), fy).ok);
    EXPECT_EQ(qt1.text(1, 1), QStringLiteral("暂列金额"));
    EXPECT_EQ(qt1.text(1, 5), QStringLiteral("3964.22"));
    EXPECT_EQ(qt1.text(1, qt1.cols() - 1), QStringLiteral("0")) << "a fixed line: no base is linked to it";
    EXPECT_EQ(qt3.text(1, 1), QStringLiteral("幕墙工程"));
    EXPECT_EQ(qt3.text(1, 2), QStringLiteral("玻璃幕墙"));
    // The summary rows are looked up by the detail page that feeds them, 1 for QT_1 and 3 for
    // QT_3, so the test does not depend on where the bid's own sheet places them.
    const int provisional = measures::DetailFedRow(qt, 1);
    const int special = measures::DetailFedRow(qt, 3);
    ASSERT_GT(provisional, 0);
    ASSERT_GT(special, 0);
    EXPECT_EQ(qt.text(provisional, Q::Amount), QStringLiteral("3964.22"));
    EXPECT_EQ(qt.text(special, Q::Amount), QStringLiteral("10000.00"));
    // The fee must be the sum of both carried amounts: 3964.22 + 10000.00 = 13964.22. If the fee
    // sheet had no such row the string would stay empty and the comparison would fail.
    QString otherItemsFee;
    for (int row = 1; row < fy.rows(); ++row)
        if (fy.text(row, FeeColumns::Name) == QStringLiteral("其他项目费"))
            otherItemsFee = fy.text(row, FeeColumns::Amount);
    EXPECT_EQ(otherItemsFee, QStringLiteral("13964.22"));
}

TEST_F(JinanTenderEditorTest, DiscardClosesWithoutAQuestion)
{
    ui::RecordingResponder boxes;
    Host host;
    host.t = this;
    std::unique_ptr<jinan::ImportedUnitWork> uw =
        host.create(QStringLiteral("投标工程"), QStringLiteral("主楼"), QStringLiteral("土建"), QString());
    // The window is given an edited cell and its record is marked as needing a save, the state in
    // which a question would matter. Discarding must drop the change without one.
    uw->sheet(EditorGrid::SubItems).setText(1, C::Name, QStringLiteral("改过"));
    host.last->slotRecord().NeedSave = -1;
    uw->discard();
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_TRUE(host.last.isNull() || !host.last->isVisible());
}

}  // namespace
