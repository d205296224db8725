/*
 * Checks that the pages of a unit work survive saving, loading and failures on the way. Most tests
 * fill the grids through editEverything, save with SaveAllFile and look at the files, the log, the
 * tag or a second editor from reopen. A save runs in a fixed order, the information file first,
 * then DWInfo, FB, CS, QT, CJ and FY, and stops at the first failure, so later pages keep their
 * old content. The editors share the slot record of the fixture, and SaveLog is a global that
 * outlasts a single save.
 */
#include "common/TestFiles.h"
#include "EditorTestSupport.h"

#include "editor/sheets/InfoGrid.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/SaveLog.h"
#include "storage/UnitWorkFile.h"

#include <unistd.h>

using namespace edtest;

namespace {

// fillSheet paints the bill row with this colour and the reopen test looks for it, so both have to
// use the one constant.
const QColor kBillBack(231, 235, 239);

// A bill row with two norm rows under it, a subtotal, and settings in the column data: what a
// sheet carries that a page must keep.
void fillSheet(grid::GridModel& sheet, const QString& tag)
{
    namespace C = SheetColumns;
    // The header and four rows. Tests rely on the places: bill in row 1, norms in rows 2 and 3,
    // subtotal in row 4.
    sheet.setRows(5);
    // Level and record id are each stored twice, as cell text and as the row's outline level or
    // row data. A page has to keep both copies, and a row filled by hand needs both as well.
    const auto row = [&](int r, SheetRowKind kind, int level, long long id, const QString& code, const QString& name) {
        sheet.setText(r, C::Code, code);
        sheet.setText(r, C::Name, name);
        sheet.setText(r, C::RowKind, rowKindText(kind));
        sheet.setText(r, C::Level, QString::number(level));
        sheet.setText(r, C::RecordId, QString::number(id));
        sheet.setRowData(r, id);
        sheet.setNode(r, true);
        sheet.setOutlineLevel(r, level);
    };
    row(1, SheetRowKind::BillItem, 0, 77, QStringLiteral("010101001001"), tag + QStringLiteral("平整场地"));
    sheet.setText(1, C::Quantity, QStringLiteral("120.5"));
    sheet.setText(1, C::Features, QStringLiteral("土壤类别:$弃土运距:$"));
    sheet.setBold(grid::CellRange(1, 0, 1, sheet.cols() - 1), true);
    sheet.setBackColor(grid::CellRange(1, 1, 1, sheet.cols() - 1), kBillBack);
    row(2, SheetRowKind::Norm, 1, 1001, QStringLiteral("1-1-1"), QStringLiteral("人工挖土方"));
    sheet.setText(2, C::Check, ReadyMix::None);
    sheet.setText(2, C::UnitPrice, QStringLiteral("35.20"));
    row(3, SheetRowKind::ConversionVariant, 1, 1002, QStringLiteral("1-1-2*2"), QStringLiteral("[换]"));
    sheet.setText(3, C::Mark, CheckValue::Checked);
    // A subtotal has no record of its own, so its id is the marker value, which the reopen test
    // reads back from the row data.
    row(4, SheetRowKind::Subtotal, 0, static_cast<int>(RowMarker::Subtotal), QString(), SubtotalName);
    sheet.setCollapsed(1, true);
    // The settings of a sheet sit in the data attached to its columns, not in cells. A page that
    // saved only texts would lose them.
    sheet.setColData(FBSettings::BillSpecCol, static_cast<int>(BillSpec::Spec2008));
    sheet.setColData(FBSettings::BillLockCol, 1);
    sheet.setColData(FBSettings::BudgetKindCol, static_cast<int>(BudgetKind::Settlement));
    sheet.setColData(FBSettings::InstallationRateSwitchCol, 1);
    sheet.setColData(FBSettings::BorrowedInstallationSwitchCol, 1);
    sheet.setColWidth(C::Volume, 0);
    sheet.setText(C::HeaderRow, C::MarketDifferenceModeCol, QStringLiteral("2"));
}

// Gives every cell its own text, such as 费用-2-3 for row 2, column 3, so a shifted row or column
// shows up in a comparison. The row data is a string and the column data a fraction, to cover
// values that are not whole numbers. rows must be at least 2, because row 1 gets row data.
void fillRows(grid::GridModel& g, int rows, const QString& tag)
{
    g.setRows(rows);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setText(r, c, QStringLiteral("%1-%2-%3").arg(tag).arg(r).arg(c));
    g.setRowData(1, QStringLiteral("行数据"));
    g.setColData(0, 3.5);
}

// Splitting a log that ends in CRLF leaves an empty last piece, which is removed so that tests can
// compare whole lists of lines.
QStringList logLines()
{
    QStringList lines = SaveLog.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class PageFilesTest : public EditorFixture {
protected:
    // An edited unit work: values in the information grid and content in every page grid.
    void editEverything()
    {
        // Comes first because it lays out the columns and headers; the fill helpers set rows and
        // cells but no column count.
        pages->NewUnitWork();
        grid::GridModel& info = pages->vsfEdit(EditorGrid::Info);
        // Starts at 1 because row 0 holds the header caption, which is part of the tag too.
        for (int r = 1; r < info.rows(); ++r)
            info.setText(r, InfoColumns::Value, QStringLiteral("值%1").arg(r));
        // Loading writes the slot's unit name into these two rows. Giving them that name now keeps
        // the saved and the loaded grid equal.
        info.setText(InfoRows::UnitNameAgain, InfoColumns::Value, slot.UnitName);
        info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, slot.UnitName);
        info.setText(InfoRows::Region, InfoColumns::Code, QStringLiteral("JN"));
        info.setText(InfoRows::NormSystem, InfoColumns::NormSystemNumber, QStringLiteral("1"));
        fillSheet(pages->vsfEdit(EditorGrid::SubItems), QStringLiteral("分部"));
        fillSheet(pages->vsfEdit(EditorGrid::Measures), QStringLiteral("措施"));
        // Set on the measures only, after fillSheet, so the two sheets differ in their settings as
        // well as in their names.
        pages->vsfEdit(EditorGrid::Measures).setColData(FBSettings::MeasureListVariantCol, 1);
        fillRows(pages->vsfEdit(EditorGrid::OtherItems), 6, QStringLiteral("其他"));
        fillRows(pages->vsfEdit(EditorGrid::Materials), 9, QStringLiteral("材机"));
        fillRows(pages->vsfEdit(EditorGrid::Fees), 12, QStringLiteral("费用"));
        // With the index at 3, the fee grid is expected on disk under two names, FY and FY3.
        pages->mlFYIndex = 3;
    }

    ui::RecordingResponder boxes;
};

TEST_F(PageFilesTest, EveryPageSurvivesSaveCloseAndReopen)
{
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    pages->LoadDWInfo();  // what a load prepares in the information grid, for the comparison

    auto reopened = reopen();
    // Compares whole grids, not chosen cells, so formats, widths, outline and attached data count
    // as far as the grid's own comparison covers them.
    for (int index = EditorGrid::Info; index < EditorGrid::Count; ++index)
        EXPECT_TRUE(reopened->vsfEdit(index) == pages->vsfEdit(index)) << "grid " << index;

    // The pages on disk are whole grids: the page DWInfo is the information file's grid too.
    grid::GridModel copy;
    grid::GridModel infoFile;
    ASSERT_TRUE(grid::GridFile::load(page(UnitWorkFiles::DWInfo), copy));
    ASSERT_TRUE(grid::GridFile::load(slot.InfoFilePath(), infoFile));
    EXPECT_TRUE(copy == infoFile);
    EXPECT_EQ(infoFile.text(InfoRows::Region, InfoColumns::Code), QStringLiteral("JN"));
    ASSERT_TRUE(grid::GridFile::load(page(QStringLiteral("FY3")), copy));
    EXPECT_TRUE(copy == pages->vsfEdit(EditorGrid::Fees));
    // Compared byte by byte: both names have to hold the same saved fee grid.
    EXPECT_EQ(readFile(page(UnitWorkFiles::FY)), readFile(page(QStringLiteral("FY3"))));

    // The settings came back with the sheet.
    const grid::GridModel& sheet = reopened->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(sheet.colData(FBSettings::BudgetKindCol).toInt(), BudgetKind::Settlement);
    EXPECT_EQ(sheet.text(4, SheetColumns::Name), SubtotalName);
    // The id has to come back in the row data as well as in the cell text.
    EXPECT_EQ(sheet.rowData(4).toInt(), static_cast<int>(RowMarker::Subtotal));
    EXPECT_TRUE(sheet.isCollapsed(1));
    EXPECT_EQ(sheet.cellBackColor(1, SheetColumns::Name), kBillBack);
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(PageFilesTest, NewUnitWorkOpensWithEveryPageInItsEmptyForm)
{
    // What the project manager leaves: the information file and an empty working folder.
    grid::GridModel info;
    // Only the information file is written. The working folder holds no page yet, so reopen has to
    // give each page its empty form.
    BuildInfoGrid(mainConn, info);
    ASSERT_TRUE(grid::GridFile::save(info, slot.InfoFilePath()));

    auto opened = reopen();
    const grid::GridModel& infoGrid = opened->vsfEdit(EditorGrid::Info);
    ASSERT_EQ(infoGrid.rows(), InfoRows::Count);
    EXPECT_EQ(infoGrid.text(InfoRows::UnitNameAgain, InfoColumns::Value), slot.UnitName);
    EXPECT_EQ(infoGrid.text(InfoRows::UnitWorkTitle, InfoColumns::Value), slot.UnitName);
    // The layout rows were inserted in reverse and carry an id of 100 plus their code. Code 26
    // therefore gives the name ending in 26, input kind 5 and row data 126, and a row in the wrong
    // place would fail all three.
    EXPECT_EQ(infoGrid.text(InfoRows::Specialty, InfoColumns::ItemName), QStringLiteral("信息项26"));
    EXPECT_EQ(infoGrid.text(InfoRows::Specialty, InfoColumns::InputKind), QStringLiteral("5"));
    EXPECT_EQ(infoGrid.rowData(InfoRows::Specialty).toInt(), 126);

    for (int index : {EditorGrid::SubItems, EditorGrid::Measures}) {
        const grid::GridModel& sheet = opened->vsfEdit(index);
        // The header and 49 empty rows, with one column more than the layout table names.
        ASSERT_EQ(sheet.rows(), 50) << index;
        ASSERT_EQ(sheet.cols(), SheetColumns::Count + 1) << index;
        // The test table names its columns from 0, so column 8 has to show YS列8. This holds only
        // if the reader sorts the rows, which were inserted backwards.
        EXPECT_EQ(sheet.text(0, SheetColumns::Quantity), QStringLiteral("YS列8"));
        EXPECT_EQ(sheet.colWidth(SheetColumns::Count), 0);  // the trailing column
        EXPECT_TRUE(sheet.isColCheckBox(SheetColumns::Mark));
        EXPECT_TRUE(sheet.isColCheckBox(SheetColumns::Check));
        for (int r = 1; r < sheet.rows(); ++r) {
            EXPECT_TRUE(sheet.isNode(r));
            EXPECT_EQ(sheet.outlineLevel(r), SheetLevel::BaseBillMode);
        }
    }
    // Other items start with 29 empty rows, while materials and fees start with the header alone.
    // That difference decides below which pages are written.
    EXPECT_EQ(opened->vsfEdit(EditorGrid::OtherItems).rows(), 30);
    EXPECT_EQ(opened->vsfEdit(EditorGrid::OtherItems).cols(), kOtherItemColumns + 1);
    EXPECT_EQ(opened->vsfEdit(EditorGrid::Materials).rows(), 1);
    EXPECT_EQ(opened->vsfEdit(EditorGrid::Materials).cols(), kMaterialColumns + 1);
    EXPECT_TRUE(opened->vsfEdit(EditorGrid::Materials).isColCheckBox(29));
    EXPECT_EQ(opened->vsfEdit(EditorGrid::Fees).rows(), 1);
    EXPECT_EQ(opened->vsfEdit(EditorGrid::Fees).cols(), kFeeColumns + 1);

    // Saved at once (first activation), a new unit work writes the pages that have content.
    ASSERT_TRUE(opened->SaveAllFile());
    EXPECT_TRUE(QFileInfo(page(UnitWorkFiles::DWInfo)).isFile());
    EXPECT_TRUE(QFileInfo(page(UnitWorkFiles::FB)).isFile());
    EXPECT_TRUE(QFileInfo(page(UnitWorkFiles::QT)).isFile());
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::CS)));
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::CJ)));
    EXPECT_FALSE(QFileInfo::exists(page(UnitWorkFiles::FY)));
}

TEST_F(PageFilesTest, NormModeEmptySheetsSitAtLevelOneAndHideTheCompositeColumns)
{
    // Replaces the bill-mode slot and editor made by SetUp. It has to run before NewUnitWork,
    // which works on the new pages object.
    prepareSlot(kNormPricing);
    pages->NewUnitWork();
    const grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
    EXPECT_EQ(pages->miBaseLevel, SheetLevel::BaseNormMode);
    EXPECT_EQ(sheet.outlineLevel(1), SheetLevel::BaseNormMode);
    // These columns are hidden by a width of 0. The two checks after the loop make sure that the
    // neighbouring columns were not swept away with them.
    for (int col = SheetColumns::FirstCompositeCol; col <= SheetColumns::LastCompositeCol; ++col)
        EXPECT_EQ(sheet.colWidth(col), 0) << col;
    EXPECT_NE(sheet.colWidth(SheetColumns::Amount), 0);
    EXPECT_NE(sheet.colWidth(SheetColumns::LabourAmount), 0);
}

TEST_F(PageFilesTest, TagHasOnePieceForEveryRowAndAnEmptyLastPiece)
{
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    // Each of the 41 rows, header included, ends with ";", so splitting gives 42 pieces and the
    // last is empty. The piece number is therefore also the row number.
    const QStringList pieces = pages->msFileTag.split(QLatin1Char(';'));
    ASSERT_EQ(pieces.size(), 42);
    EXPECT_EQ(pieces[0], pages->vsfEdit(EditorGrid::Info).text(0, InfoColumns::Value));  // the header caption
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(pieces[n], pages->vsfEdit(EditorGrid::Info).text(n, InfoColumns::Value)) << n;
    EXPECT_TRUE(pieces[41].isEmpty());
    EXPECT_TRUE(pages->msFileTag.endsWith(QStringLiteral("值40;")));

    // A value with ";" keeps the tag at 42 pieces, and reading it gives the value back.
    pages->vsfEdit(EditorGrid::Info).setText(InfoRows::ProjectName, InfoColumns::Value, QStringLiteral("甲;乙"));
    pages->SaveDWInfo();
    EXPECT_EQ(pages->msFileTag.split(QLatin1Char(';')).size(), 42);
    EXPECT_EQ(UnitWorkFile::splitTag(pages->msFileTag).at(InfoRows::ProjectName), QStringLiteral("甲;乙"));
}

TEST_F(PageFilesTest, SaveLogRecordsTheInformationStepThenEveryPageWrittenInOrder)
{
    editEverything();
    // The save has to start a log of its own: this text does not occur in the list expected below.
    SaveLog = QStringLiteral("earlier text\r\n");
    ASSERT_TRUE(pages->SaveAllFile());
    const QString p = QStringLiteral("Path:") + slot.WorkFolder;
    // Every page adds two lines, its success line and then the path. The first two lines come from
    // the information step and include the whole tag.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("frmEdit_SaveDWInfo"), pages->msFileTag,
                                      QStringLiteral("DWInfo SUCCESS"), p, QStringLiteral("FB SUCCESS"), p,
                                      QStringLiteral("CS SUCCESS"), p, QStringLiteral("QT SUCCESS"), p,
                                      QStringLiteral("CJ SUCCESS"), p, QStringLiteral("FY AND FY3 SUCCESS"), p}));
    EXPECT_TRUE(SaveLog.endsWith(QStringLiteral("\r\n")));
}

// Which pages a save writes, skips (an older file stays) or deletes.
struct PageRule {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the pages they are handed.
    void (*arrange)(UnitWorkPages&);
    QString page;
    // OldKept means the save neither writes nor removes the page, so an older file with that name
    // stays as it is; Deleted means that such a file has to go.
    enum { Written, OldKept, Deleted } expected;
    const char* logLine;  // the page's success line, or nullptr when it writes none
};

// Several rows come in pairs on either side of a limit, such as other items with 1 row (skipped)
// and with 2 (written).
const PageRule kPageRules[] = {
    {"measure sheet without an item deletes CS",
     [](UnitWorkPages& p) { p.vsfEdit(EditorGrid::Measures).setText(1, SheetColumns::Name, QString()); },
     QStringLiteral("CS"), PageRule::Deleted, nullptr},
    {"measure item only in row 2 still counts as empty",
     [](UnitWorkPages& p) {
         // Only the name in row 1 decides. An item in row 2 with row 1 empty does not save the
         // sheet, and an older CS is deleted all the same.
         p.vsfEdit(EditorGrid::Measures).setText(1, SheetColumns::Name, QString());
         p.vsfEdit(EditorGrid::Measures).setText(2, SheetColumns::Name, QStringLiteral("模板"));
     },
     QStringLiteral("CS"), PageRule::Deleted, nullptr},
    {"measure sheet with an item", [](UnitWorkPages&) {}, QStringLiteral("CS"), PageRule::Written, "CS SUCCESS"},
    {"other items with the header only",
     [](UnitWorkPages& p) { p.vsfEdit(EditorGrid::OtherItems).setRows(1); }, QStringLiteral("QT"),
     PageRule::OldKept, nullptr},
    {"other items with one row", [](UnitWorkPages& p) { p.vsfEdit(EditorGrid::OtherItems).setRows(2); },
     QStringLiteral("QT"), PageRule::Written, "QT SUCCESS"},
    {"materials with the header only", [](UnitWorkPages& p) { p.vsfEdit(EditorGrid::Materials).setRows(1); },
     QStringLiteral("CJ"), PageRule::OldKept, nullptr},
    {"materials with rows", [](UnitWorkPages&) {}, QStringLiteral("CJ"), PageRule::Written, "CJ SUCCESS"},
    {"fee sheet whose first row has no name",
     [](UnitWorkPages& p) { p.vsfEdit(EditorGrid::Fees).setText(1, FeeColumns::Name, QString()); },
     QStringLiteral("FY"), PageRule::OldKept, nullptr},
    {"fee sheet with the header only", [](UnitWorkPages& p) { p.vsfEdit(EditorGrid::Fees).setRows(1); },
     QStringLiteral("FY3"), PageRule::OldKept, nullptr},
    {"fee sheet with a named first row", [](UnitWorkPages&) {}, QStringLiteral("FY3"), PageRule::Written,
     "FY AND FY3 SUCCESS"},
    {"sub-item sheet even when empty", [](UnitWorkPages& p) { p.InitEmptyPage(EditorGrid::SubItems); },
     QStringLiteral("FB"), PageRule::Written, "FB SUCCESS"},
    {"information page always", [](UnitWorkPages&) {}, QStringLiteral("DWInfo"), PageRule::Written,
     "DWInfo SUCCESS"},
};

TEST_F(PageFilesTest, EachPageIsWrittenSkippedOrDeletedByItsRule)
{
    for (const PageRule& rule : kPageRules) {
        SCOPED_TRACE(rule.what);
        // All rules share one temporary folder, so each starts with a new editor and full grids;
        // otherwise the change made by one rule would reach the next.
        prepareSlot(kBillPricing);
        editEverything();
        const QString target = page(rule.page);
        // The old file makes the three outcomes distinguishable: replaced by a real grid, still
        // holding this text, or gone.
        writeFile(target, "older page");
        rule.arrange(*pages);
        // The log would otherwise still hold the success lines of the rule before.
        SaveLog.clear();
        // Calls the page step directly, without the information file, because the rules concern
        // only the pages in the working folder.
        pages->SaveDWFile(slot.WorkFolder);

        switch (rule.expected) {
        case PageRule::Written: {
            grid::GridModel saved;
            // The text "older page" is no grid, so a load that succeeds proves the file was
            // written anew.
            ASSERT_TRUE(grid::GridFile::load(target, saved));
            break;
        }
        case PageRule::OldKept: EXPECT_EQ(readFile(target), QByteArray("older page")); break;
        case PageRule::Deleted: EXPECT_FALSE(QFileInfo::exists(target)); break;
        }
        if (rule.logLine)
            EXPECT_TRUE(logLines().contains(QString::fromUtf8(rule.logLine)));
        else
            EXPECT_FALSE(SaveLog.contains(rule.page + QStringLiteral(" SUCCESS")));
    }
}

TEST_F(PageFilesTest, APageThatIsAFolderFailsTheSaveAndLeavesTheLaterPagesAsTheyWere)
{
    editEverything();
    writeFile(page(UnitWorkFiles::QT), "old QT");
    writeFile(page(UnitWorkFiles::CJ), "old CJ");
    writeFile(page(UnitWorkFiles::FY), "old FY");
    // A folder with something in it, under the name of the page CS, can be neither replaced by a
    // file nor removed like one. CS comes right after FB, which leaves QT, CJ and FY to show that
    // the save stopped.
    QDir().mkpath(page(UnitWorkFiles::CS) + QStringLiteral("/inside"));

    EXPECT_FALSE(pages->SaveAllFile());
    // One message for the whole save, not one for every page that was not reached.
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("SaveAllFile"));
    EXPECT_FALSE(boxes.requests()[0].text.isEmpty());
    // The pages before it are written and logged; the failing one and the rest are not.
    EXPECT_TRUE(QFileInfo(page(UnitWorkFiles::FB)).isFile());
    EXPECT_TRUE(QFileInfo(page(UnitWorkFiles::CS) + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(readFile(page(UnitWorkFiles::QT)), QByteArray("old QT"));
    EXPECT_EQ(readFile(page(UnitWorkFiles::CJ)), QByteArray("old CJ"));
    EXPECT_EQ(readFile(page(UnitWorkFiles::FY)), QByteArray("old FY"));
    EXPECT_TRUE(SaveLog.contains(QStringLiteral("FB SUCCESS")));
    EXPECT_FALSE(SaveLog.contains(QStringLiteral("CS SUCCESS")));
}

TEST_F(PageFilesTest, AnInformationFileThatCannotBeWrittenKeepsTheLastTag)
{
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    // The tag and the page of a save that worked are the state the failed save has to leave
    // behind.
    const QString lastTag = pages->msFileTag;
    const QByteArray lastFB = readFile(page(UnitWorkFiles::FB));
    // A folder takes the place of the information file, so that writing the file fails.
    QFile::remove(slot.InfoFilePath());
    QDir().mkpath(slot.InfoFilePath());
    pages->vsfEdit(EditorGrid::Info).setText(InfoRows::ProjectName, InfoColumns::Value, QStringLiteral("新名称"));
    // FB is changed too. Without this edit its bytes would be the same even if the page step had
    // run, and the check below would prove nothing.
    pages->vsfEdit(EditorGrid::SubItems).setText(2, SheetColumns::Name, QStringLiteral("改过"));

    EXPECT_FALSE(pages->SaveAllFile());
    EXPECT_EQ(pages->msFileTag, lastTag);
    EXPECT_EQ(readFile(page(UnitWorkFiles::FB)), lastFB);  // nothing after the failing step ran
    EXPECT_EQ(boxes.requests().size(), 1);
}

// A write that runs out of room half-way (the file-size limit stands in for a full disk) leaves
// the previous page exactly as it was.
TEST_F(PageFilesTest, AWriteThatFailsHalfWayLeavesThePreviousPageWhole)
{
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    const QByteArray previous = readFile(page(UnitWorkFiles::FB));
    grid::GridModel& sheet = pages->vsfEdit(EditorGrid::SubItems);
    // 3995 added names of at least 14 characters come to more than 55,000 characters. At two or
    // three bytes each, that is well over the 64 KiB allowed, so the write breaks off inside the
    // page.
    sheet.setRows(4000);
    for (int r = 5; r < sheet.rows(); ++r)
        sheet.setText(r, SheetColumns::Name, QStringLiteral("很长的项目名称很长的项目名称%1").arg(r));

    // Starts as true, so the check also fails if the save inside the callback never runs.
    bool saved = true;
    testfiles::withFileSizeLimit(64 * 1024, [&] { saved = pages->SaveAllFile(); });

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(page(UnitWorkFiles::FB)), previous);
    EXPECT_EQ(boxes.requests().size(), 1);
    const QStringList left = QDir(slot.WorkFolder).entryList(QDir::Files | QDir::Hidden);
    // The page itself is called plain FB, so a name beginning with "FB." could only be a leftover
    // of the write.
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(QStringLiteral("FB."))) << name.toStdString();  // no temporary left
}

TEST_F(PageFilesTest, AReadOnlyWorkingFolderFailsTheSaveAndKeepsItsPages)
{
    // The superuser could write into the folder in spite of its permissions, and the save would
    // not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    const QByteArray previous = readFile(page(UnitWorkFiles::FB));
    pages->vsfEdit(EditorGrid::SubItems).setText(2, SheetColumns::Name, QStringLiteral("改过"));
    // Existing pages can still be read, but no file can be created, renamed or removed in the
    // folder.
    QFile::setPermissions(slot.WorkFolder, QFile::ReadOwner | QFile::ExeOwner);
    const bool saved = pages->SaveAllFile();
    // The permissions come back before the checks, so the pages can be read normally and the
    // temporary folder can be deleted at the end.
    QFile::setPermissions(slot.WorkFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(page(UnitWorkFiles::FB)), previous);
}

TEST_F(PageFilesTest, LoadingTheInformationTakesTheFileNameAndMarksRowsOutsideTheTree)
{
    editEverything();
    // An old name in both rows, as after the unit work was renamed outside the editor. Loading has
    // to prefer the name in the slot to the one in the file.
    pages->vsfEdit(EditorGrid::Info).setText(InfoRows::UnitWorkTitle, InfoColumns::Value, QStringLiteral("旧名"));
    pages->vsfEdit(EditorGrid::Info).setText(InfoRows::UnitNameAgain, InfoColumns::Value, QStringLiteral("旧名"));
    ASSERT_TRUE(pages->SaveAllFile());
    // The editor works on the fixture's slot itself, not on a copy, so the reset to 0 made by the
    // load can be read here.
    slot.NeedCollect = -1;

    auto opened = reopen();
    const grid::GridModel& info = opened->vsfEdit(EditorGrid::Info);
    EXPECT_EQ(slot.NeedCollect, 0);
    EXPECT_EQ(info.text(InfoRows::UnitWorkTitle, InfoColumns::Value), slot.UnitName);
    EXPECT_EQ(info.text(InfoRows::UnitNameAgain, InfoColumns::Value), slot.UnitName);
    // The slot's folder lies under one of the two project roots, so the project and single works
    // names are shown in black.
    EXPECT_EQ(info.cellForeColor(InfoRows::ProjectName, InfoColumns::Value), QColor(Qt::black));
    EXPECT_EQ(info.cellForeColor(InfoRows::SingleWorksName, InfoColumns::Value), QColor(Qt::black));
    // Rows: shown up to 32 unless DWinfo hides them, hidden after 32 unless DWinfo shows them.
    EXPECT_FALSE(info.rowHiddenFlag(InfoRows::Region));
    // Row 14 is below the limit of 32 but hidden by its layout row; row 35 is above the limit but
    // shown by its own.
    EXPECT_TRUE(info.rowHiddenFlag(14));
    EXPECT_TRUE(info.rowHiddenFlag(InfoRows::TotalCost));
    EXPECT_FALSE(info.rowHiddenFlag(35));
    EXPECT_TRUE(info.cellBold(1, InfoColumns::ItemName));   // level 0
    EXPECT_FALSE(info.cellBold(2, InfoColumns::ItemName));  // level 1
    EXPECT_FALSE(info.isColHidden(InfoColumns::Value));
    EXPECT_TRUE(info.isColHidden(InfoColumns::Code));
    EXPECT_EQ(info.colWidth(InfoColumns::ItemName), InfoColumns::ItemNameWidth);

    // This folder lies under neither project root. Loading again on the same editor has to work
    // the colour out anew and turn the project name grey.
    slot.FileFolder = path(QStringLiteral("别处/办公楼"));
    opened->LoadDWInfo();
    EXPECT_EQ(info.cellForeColor(InfoRows::ProjectName, InfoColumns::Value), QColor(160, 160, 160));
}

TEST_F(PageFilesTest, TheSortedViewFlagOfTheSheetGivesTheStatusText)
{
    editEverything();
    EXPECT_EQ(pages->sheetStatusText(), QStringLiteral("状态: 1.原文件"));
    // The flag is a cell of the header row, so it is saved with the page FB and a second editor
    // finds it without any other file.
    pages->vsfEdit(EditorGrid::SubItems).setText(0, SheetColumns::SortedViewCol, QStringLiteral("1"));
    ASSERT_TRUE(pages->SaveAllFile());
    auto opened = reopen();
    EXPECT_TRUE(opened->isSortedView());
    EXPECT_EQ(opened->sheetStatusText(), QStringLiteral("状态: 2.排序文件"));
}

TEST_F(PageFilesTest, NormModeDoesNotReadASavedFeePage)
{
    prepareSlot(kNormPricing);
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    // Makes sure the fee page is really on disk; otherwise a grid with only its header would show
    // nothing about norm mode.
    ASSERT_TRUE(QFileInfo(page(UnitWorkFiles::FY)).isFile());
    auto opened = reopen();
    EXPECT_EQ(opened->vsfEdit(EditorGrid::Fees).rows(), 1);  // the fee tab builds it
    EXPECT_TRUE(opened->vsfEdit(EditorGrid::SubItems) == pages->vsfEdit(EditorGrid::SubItems));
}

TEST_F(PageFilesTest, AMissingPageEmptiesWhatTheGridHeldBefore)
{
    editEverything();
    ASSERT_TRUE(pages->SaveAllFile());
    QFile::remove(page(UnitWorkFiles::CS));
    QFile::remove(page(UnitWorkFiles::QT));
    // Loads into the same editor, whose grids still hold the edited rows. A load that merely
    // skipped missing files would leave those rows on the screen, and the next save would write
    // them back.
    pages->LoadDWFile(slot.WorkFolder);
    const grid::GridModel& measures = pages->vsfEdit(EditorGrid::Measures);
    EXPECT_EQ(measures.rows(), 50);
    for (int r = 1; r < measures.rows(); ++r)
        for (int c = 0; c < measures.cols(); ++c)
            ASSERT_TRUE(measures.text(r, c).isEmpty());
    // Only the rows below the header are emptied. Name is column 4, so its caption from the layout
    // is YS列4.
    EXPECT_EQ(measures.text(0, SheetColumns::Name), QStringLiteral("YS列4"));  // header kept
    EXPECT_EQ(pages->vsfEdit(EditorGrid::OtherItems).rows(), 30);
    EXPECT_TRUE(pages->vsfEdit(EditorGrid::OtherItems).text(1, 1).isEmpty());
}

TEST_F(PageFilesTest, ADamagedPageFailsTheLoadAndLeavesTheGrid)
{
    editEverything();
    // A copy taken by value, because a reference would change together with the grid and the
    // comparison would always succeed.
    const grid::GridModel before = pages->vsfEdit(EditorGrid::SubItems);
    writeFile(page(UnitWorkFiles::FB), "not a grid");
    // Unlike SaveAllFile, which shows a message and returns false, the load passes the error on to
    // its caller. The grid must not be touched before the file has proved readable.
    EXPECT_THROW(pages->LoadDWFile(slot.WorkFolder), std::exception);
    EXPECT_TRUE(pages->vsfEdit(EditorGrid::SubItems) == before);
}

}  // namespace
