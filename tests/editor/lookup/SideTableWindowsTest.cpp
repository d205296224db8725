// The windows of the materials tab's side tables driven as a user drives them, offscreen: the
// brand and origin table (frmEdit_CJInfo), the price adjustment tables (frmEdit_CJJSTZ) and the
// machine-shift component prices (frmEdit_JXJS), over a unit work whose pages live in a scratch
// working folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "LookupTestSupport.h"
#include "common/TestFiles.h"
#include "common/XlsFixture.h"
#include "editor/lookup/BrandTable.h"
#include "editor/lookup/MachineComponentPage.h"
#include "editor/lookup/PriceAdjustment.h"
#include "editor/lookup/frmEdit_CJInfo.h"
#include "editor/lookup/frmEdit_CJJSTZ.h"
#include "editor/lookup/frmEdit_JXJS.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/XlsReader.h"
#include "platform/office/XlsxReader.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

namespace {

namespace M = CJGridColumns;
namespace B = lookup::CJInfoColumns;
namespace T = lookup::CJTZColumns;
namespace P = lookup::JXCLBPage;

// A unit work as the side tables see it: its pages, its working folder, and a record of what the
// windows asked of it.
class SideEditor : public QObject, public lookup::SideTablesEditor {
public:
    PrjWindowInfo record;  // first: the pages hold it

    SideEditor(db::Connection& mainConn, const QString& workFolder) : m_pages(record, mainConn)
    {
        record.WorkFolder = workFolder;
        record.InfoText[5] = QStringLiteral("一号楼");
        QDir().mkpath(workFolder);
    }
    bool isLoaded() const override { return true; }
    UnitWorkPages& pages() override { return m_pages; }
    PrjWindowInfo& slotRecord() override { return record; }
    void otherItemsChanged() override { ++otherItemsTotalled; }
    void CreatJXDJ2() override { ++machinePricesMade; }
    void markUnitWorkChanged() override { ++changed; }

    QString page(const QString& name) const { return QDir(record.WorkFolder).filePath(name); }

    int otherItemsTotalled = 0;
    int machinePricesMade = 0;
    int changed = 0;

private:
    UnitWorkPages m_pages;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Double-clicks a cell, types the text into its editor and presses Enter, as a user does.
void typeInto(grid::GridWidget* view, int row, int col, const QString& text)
{
    const QModelIndex index = view->tableModel()->indexOf(row, col);
    ASSERT_TRUE(index.isValid()) << row << "," << col;
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no cell editor at " << row << "," << col;
    editor->selectAll();
    for (const QChar c : text) {
        // QTest types ASCII only; a Chinese character arrives as the key event an input method sends.
        if (c.unicode() < 0x80) {
            QTest::keyClick(editor, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
    }
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

class SideTableWindows : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        testdata::ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        editor = std::make_unique<SideEditor>(mainConn, path(QStringLiteral("Prj/1/一号楼")));
        savedAmount = modFuction::AmountFormat;
        modFuction::AmountFormat = QStringLiteral("0.00");
        savedExcel = modStart::AppFolders.Excel;
        modStart::AppFolders.Excel = path(QStringLiteral("Excel"));
        QDir().mkpath(modStart::AppFolders.Excel);
        editor::Environment env;
        env.mainConnection = [this] { return &mainConn; };
        editor::setEnvironment(env);
    }
    void TearDown() override
    {
        editor::setEnvironment(editor::Environment{});
        modFuction::AmountFormat = savedAmount;
        modStart::AppFolders.Excel = savedExcel;
        testdata::ShippedDatabasesFixture::TearDown();
    }

    // The materials page: labour, three materials (steel and sand main materials, cement
    // provisional), a machine shift and the closing total.
    void fillMaterials()
    {
        grid::GridModel& g = editor->pages().vsfEdit(EditorGrid::Materials);
        g.clear();
        g.setCols(30);
        g.setRows(1);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setText(0, M::Name, QStringLiteral("名称"));
        const auto add = [&](const char* code, const char* name, const char* qty, const char* price, const char* kind,
                             bool main, bool provisional, int id) {
            const int r = g.rows();
            g.setRows(r + 1);
            g.setText(r, M::Sequence, QString::number(r));
            g.setText(r, M::Code, QString::fromUtf8(code));
            g.setText(r, M::Name, QString::fromUtf8(name));
            g.setText(r, M::Unit, QStringLiteral("t"));
            g.setText(r, M::Quantity, QString::fromUtf8(qty));
            g.setText(r, M::TaxIncludedPrice, QString::fromUtf8(price));
            g.setText(r, M::KindCode, QString::fromUtf8(kind));
            g.setText(r, M::MainMaterialList, main ? QStringLiteral("1") : QStringLiteral("0"));
            g.setText(r, M::Provisional, provisional ? QStringLiteral("1") : QStringLiteral("0"));
            g.setText(r, M::MaterialId, QString::number(id));
        };
        add("00001", "综合工日", "10", "110.00", "AA", false, false, 1);
        add("0101", "钢筋", "2", "4000.00", "JJ", true, false, 5);
        add("0201", "水泥", "3.5", "100.00", "JJ", false, true, 6);
        add("0301", "中砂", "10", "80.00", "JJ", true, false, 7);
        add("9901", "载重汽车", "1", "500.00", "AD", false, false, 8);
        add("", "合计", "", "", "", false, false, int(CJRowMarker::MaterialTotal));
    }

    // The other items of the 2013 list, with "价格调整费用" in row 6 (or without it).
    void fillOtherItems(bool withPriceAdjustment = true)
    {
        grid::GridModel& q = editor->pages().vsfEdit(EditorGrid::OtherItems);
        q.clear();
        q.setCols(8);
        q.setRows(1);
        for (const char* name : {"暂列金额", "暂估价", "材料暂估价", "专业工程暂估价", "计日工", "价格调整费用", "总承包服务费"}) {
            if (!withPriceAdjustment && QString::fromUtf8(name) == lookup::kPriceAdjustmentItem)
                continue;
            const int r = q.rows();
            q.setRows(r + 1);
            q.setText(r, 2, QString::fromUtf8(name));
        }
    }

    std::unique_ptr<SideEditor> editor;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    QString savedAmount;
    QString savedExcel;
};

// ---- the brand and origin table ----

TEST_F(SideTableWindows, BrandTableListsMainMaterialsKeepsWhatWasTypedAndComesBackWithIt)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    {
        frmEdit_CJInfo dlg(editor.get());
        dlg.show();
        settle();
        const grid::GridModel& t = dlg.vsfCJModel;
        ASSERT_EQ(t.rows(), 4);  // two header rows, steel and sand
        EXPECT_EQ(t.text(B::CaptionRow, B::Brand), QStringLiteral("品牌"));
        EXPECT_EQ(t.text(2, B::Name), QStringLiteral("钢筋"));
        EXPECT_EQ(t.text(3, B::Name), QStringLiteral("中砂"));
        EXPECT_EQ(t.text(3, B::Number), QStringLiteral("2"));
        typeInto(dlg.vsfCJ, 2, B::Brand, QStringLiteral("莱钢"));
        typeInto(dlg.vsfCJ, 2, B::Origin, QStringLiteral("莱芜"));
        // The name comes from the materials page and is not typed over.
        EXPECT_FALSE(dlg.vsfCJ->editCell(2, B::Name));
        QTest::mouseClick(dlg.cmdClose, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(editor->changed, 1);
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(editor->page(lookup::kBrandPageName), kept));
    EXPECT_EQ(kept.text(2, B::Brand), QStringLiteral("莱钢"));
    EXPECT_EQ(kept.text(2, B::Origin), QStringLiteral("莱芜"));

    // The materials change: a new main material and the steel renamed. The kept brand follows
    // the code and name, so the renamed steel loses it.
    grid::GridModel& g = editor->pages().vsfEdit(EditorGrid::Materials);
    g.setText(1, M::MainMaterialList, QStringLiteral("0"));
    g.setText(3, M::MainMaterialList, QStringLiteral("1"));
    {
        frmEdit_CJInfo dlg(editor.get());
        EXPECT_EQ(dlg.vsfCJModel.rows(), 5);
        EXPECT_EQ(dlg.vsfCJModel.text(2, B::Brand), QStringLiteral("莱钢"));
        dlg.reject();
    }
    g.setText(2, M::Name, QStringLiteral("钢筋 HRB400"));
    {
        frmEdit_CJInfo dlg(editor.get());
        EXPECT_TRUE(dlg.vsfCJModel.text(2, B::Brand).isEmpty());
        dlg.reject();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(SideTableWindows, ClosingWithNoMainMaterialKeepsTheBrandsSavedBefore)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    {
        frmEdit_CJInfo dlg(editor.get());
        dlg.vsfCJModel.setText(2, B::Brand, QStringLiteral("莱钢"));
        dlg.accept();
    }
    const QByteArray before = testfiles::readFile(editor->page(lookup::kBrandPageName));
    grid::GridModel& g = editor->pages().vsfEdit(EditorGrid::Materials);
    for (int r = 1; r < g.rows(); ++r)
        g.setText(r, M::MainMaterialList, QStringLiteral("0"));
    frmEdit_CJInfo dlg(editor.get());
    EXPECT_EQ(dlg.vsfCJModel.rows(), 2);
    dlg.reject();
    EXPECT_EQ(testfiles::readFile(editor->page(lookup::kBrandPageName)), before);
}

TEST_F(SideTableWindows, BrandsMergeFromOriginFilesAndWorkbooksInAnyLetterCase)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    frmEdit_CJInfo dlg(editor.get());
    // An origin file saved from another unit work: steel with "0101" written "101".
    grid::GridModel origin = dlg.vsfCJModel;
    origin.setText(2, B::Code, QStringLiteral("101"));
    origin.setText(2, B::Brand, QStringLiteral("莱钢"));
    origin.setText(2, B::Origin, QStringLiteral("莱芜"));
    const QString cdxx = path(QStringLiteral("模板/甲.CDXX"));
    QDir().mkpath(QFileInfo(cdxx).absolutePath());
    ASSERT_TRUE(grid::GridFile::save(origin, cdxx));
    // A workbook laid out as the export writes it: a title row, then the table's columns; a later
    // row for steel wins over the origin file.
    const QString xls = path(QStringLiteral("模板/乙.xls"));
    testfiles::writeFile(xls, testfiles::xlsWorkbook({testfiles::xlsSheetOfRows(
                                  QStringLiteral("Sheet1"),
                                  {{QString(), QStringLiteral("主要材料价格表")},
                                   {QString(), QStringLiteral("1"), QStringLiteral("301"), QStringLiteral("中砂"),
                                    QStringLiteral("黄河"), QStringLiteral("济南")},
                                   {QString(), QStringLiteral("2"), QStringLiteral("0101"), QStringLiteral("钢筋"),
                                    QStringLiteral("济钢"), QStringLiteral("济南")}})}));

    files.queueFiles({cdxx, xls});
    QTest::mouseClick(dlg.cmdLoad, Qt::LeftButton);
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.lastRequest().kind, ui::FileDialogKind::OpenMany);
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("导入..."));
    EXPECT_EQ(files.lastRequest().filter, lookup::kBrandLoadFilter);
    EXPECT_EQ(dlg.vsfCJModel.text(2, B::Brand), QStringLiteral("济钢"));
    EXPECT_EQ(dlg.vsfCJModel.text(3, B::Brand), QStringLiteral("黄河"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A cancelled dialog changes nothing; neither does a file of another kind.
    const grid::GridModel merged = dlg.vsfCJModel;
    files.queueAnswer(QString());
    QTest::mouseClick(dlg.cmdLoad, Qt::LeftButton);
    files.queueFiles({path(QStringLiteral("模板/丙.txt"))});
    QTest::mouseClick(dlg.cmdLoad, Qt::LeftButton);
    EXPECT_TRUE(dlg.vsfCJModel == merged);
    EXPECT_TRUE(boxes.texts().isEmpty());
    dlg.reject();
    EXPECT_EQ(editor->changed, 1);
}

TEST_F(SideTableWindows, AnUnreadableFileIsNamedAndTheTableStays)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    frmEdit_CJInfo dlg(editor.get());
    dlg.vsfCJModel.setText(2, B::Brand, QStringLiteral("莱钢"));
    const grid::GridModel before = dlg.vsfCJModel;
    const QString bad = path(QStringLiteral("坏.xls"));
    testfiles::writeFile(bad, QByteArray("编码\t名称\n0101\t钢筋\n"));
    const QString damaged = path(QStringLiteral("坏.cdxx"));
    testfiles::writeFile(damaged, QByteArray("not a grid file"));
    for (const QString& file : {bad, damaged}) {
        boxes.clear();
        files.queueFiles({file});
        QTest::mouseClick(dlg.cmdLoad, Qt::LeftButton);
        ASSERT_EQ(boxes.texts().size(), 1) << file.toStdString();
        EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("无法读取文件“%1”").arg(QDir::toNativeSeparators(file))))
            << boxes.lastText().toStdString();
        EXPECT_EQ(boxes.requests().last().icon, ui::Icon::Warning);
        EXPECT_TRUE(dlg.vsfCJModel == before);
    }
    dlg.reject();
}

// A workbook that makes the reading library crash ends the reader's process only: the window
// names the file as damaged, the table stays, and the window goes on.
TEST_F(SideTableWindows, AWorkbookThatCrashesTheReaderIsNamedAndTheWindowGoesOn)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    frmEdit_CJInfo dlg(editor.get());
    dlg.vsfCJModel.setText(2, B::Brand, QStringLiteral("莱钢"));
    const grid::GridModel before = dlg.vsfCJModel;
    const QString xls = path(QStringLiteral("乙.xls"));
    testfiles::writeFile(xls, testfiles::xlsWorkbook({testfiles::xlsSheetOfRows(
                                  QStringLiteral("Sheet1"), {{QString(), QStringLiteral("主要材料价格表")},
                                                             {QString(), QStringLiteral("1"), QStringLiteral("0101"),
                                                              QStringLiteral("钢筋"), QStringLiteral("济钢"),
                                                              QStringLiteral("济南")}})}));
    const QString crashing = path(QStringLiteral("crashing-reader"));
    testfiles::writeFile(crashing, "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(crashing, QFile::permissions(crashing) | QFileDevice::ExeOwner);
    office::setXlsReaderProgram(crashing);
    files.queueFiles({xls});
    QTest::mouseClick(dlg.cmdLoad, Qt::LeftButton);
    office::setXlsReaderProgram(QString());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QDir::toNativeSeparators(xls))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("工作簿已损坏"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(dlg.vsfCJModel == before);

    // The same workbook through the program's own reader merges.
    boxes.clear();
    files.queueFiles({xls});
    QTest::mouseClick(dlg.cmdLoad, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(dlg.vsfCJModel.text(2, B::Brand), QStringLiteral("济钢"));
    dlg.reject();
}

TEST_F(SideTableWindows, SaveAsAsksBeforeReplacingAndWritesAnOriginFile)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    frmEdit_CJInfo dlg(editor.get());
    dlg.vsfCJModel.setText(3, B::Origin, QStringLiteral("黄河"));
    const QString target = path(QStringLiteral("产地"));  // the suffix is added
    files.queueAnswer(target);
    QTest::mouseClick(dlg.cmdSave, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().kind, ui::FileDialogKind::Save);
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("另存为..."));
    EXPECT_EQ(files.lastRequest().filter, QStringLiteral("产地信息文件(*.cdxx)|*.cdxx"));
    grid::GridModel written;
    ASSERT_TRUE(grid::GridFile::load(target + QStringLiteral(".cdxx"), written));
    EXPECT_TRUE(written == dlg.vsfCJModel);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // The same name again: the user refuses to replace it and cancels the dialog that comes back.
    dlg.vsfCJModel.setText(3, B::Origin, QStringLiteral("长江"));
    const QByteArray before = testfiles::readFile(target + QStringLiteral(".cdxx"));
    files.queueAnswers({target + QStringLiteral(".cdxx"), QString()});
    boxes.queueAnswers({ui::Answer::No});
    QTest::mouseClick(dlg.cmdSave, Qt::LeftButton);
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.requests().last().caption, ui::kOverwriteCaption);
    EXPECT_EQ(testfiles::readFile(target + QStringLiteral(".cdxx")), before);
    dlg.reject();
}

TEST_F(SideTableWindows, TheExportProposesTheExcelFolderAndReadsBack)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    frmEdit_CJInfo dlg(editor.get());
    dlg.vsfCJModel.setText(2, B::Brand, QStringLiteral("莱钢"));
    const QString proposal = QDir(modStart::AppFolders.Excel).filePath(QStringLiteral("主要材料价格表.xlsx"));
    files.queueAnswer(proposal);
    QTest::mouseClick(dlg.cmdEXCEL, Qt::LeftButton);
    EXPECT_EQ(files.lastRequest().start, proposal);
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(proposal, 0, sheet));
    // The title is the centre header; the grid's row 2 is the sheet's second row, its brand
    // column one column further left (the fixed column is not written).
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("主要材料价格表")));
    EXPECT_EQ(sheet.text(1, B::Brand - 1), QStringLiteral("莱钢"));
    EXPECT_TRUE(sheet.header.contains(QStringLiteral("工程名称:一号楼")));
    EXPECT_TRUE(boxes.texts().isEmpty());
    dlg.reject();
}

// A road test: the window shown modally, a brand typed with real keys and the window closed by
// its button from a timer; then the replace question of the export as a real message box.
TEST_F(SideTableWindows, RoadTestTypedBrandKeptAfterAModalRun)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    frmEdit_CJInfo dlg(editor.get());
    bool ran = false;
    QTimer::singleShot(0, &dlg, [&] {
        typeInto(dlg.vsfCJ, 3, B::Brand, QStringLiteral("黄河"));
        QTest::mouseClick(dlg.cmdClose, Qt::LeftButton);
        ran = true;
    });
    dlg.exec();
    ASSERT_TRUE(ran);
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(editor->page(lookup::kBrandPageName), kept));
    EXPECT_EQ(kept.text(3, B::Brand), QStringLiteral("黄河"));

    // The export over an existing file, without a recorded answer: the real question is shown and
    // answered "是" by a timer.
    const QString existing = path(QStringLiteral("Excel/主要材料价格表.xlsx"));
    testfiles::writeFile(existing, QByteArray("old"));
    ui::setMessageResponder(nullptr);
    frmEdit_CJInfo again(editor.get());
    files.queueAnswer(existing);
    QString question;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Yes))
            return;
        answer.stop();
        question = box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    answer.start();
    QTest::mouseClick(again.cmdEXCEL, Qt::LeftButton);
    answer.stop();
    ui::setMessageResponder(&boxes);
    EXPECT_EQ(question, ui::overwriteQuestion(existing));
    office::XlsxReadSheet sheet;
    ASSERT_TRUE(office::readXlsxSheet(existing, 0, sheet));
    EXPECT_EQ(sheet.text(2, B::Brand - 1), QStringLiteral("黄河"));
    again.reject();
}

// ---- the price adjustment tables ----

TEST_F(SideTableWindows, AdjustmentTableShowsKindsTakesPricesAndWritesTheOtherItems)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    fillOtherItems();
    ASSERT_TRUE(grid::GridFile::save(editor->pages().vsfEdit(EditorGrid::Materials), editor->page(UnitWorkFiles::CJ)));
    frmEdit_CJJSTZ dlg(editor.get());
    dlg.show();
    settle();
    grid::GridModel& t = dlg.vsfCJTZModel;
    ASSERT_EQ(t.rows(), 6);  // header, five resources; the total is not one
    EXPECT_EQ(dlg.shownKind(), lookup::AdjustKind::Provisional);
    EXPECT_EQ(t.text(0, T::FinalPrice), QStringLiteral("确认单价"));
    EXPECT_FALSE(t.isRowHidden(3));  // cement, provisional
    EXPECT_TRUE(t.isRowHidden(2));
    EXPECT_EQ(t.text(3, T::Number), QStringLiteral("1"));

    typeInto(dlg.vsfCJTZ, 3, T::FinalPrice, QStringLiteral("120"));
    EXPECT_EQ(t.text(3, T::FinalPrice), QStringLiteral("120.00"));
    EXPECT_EQ(t.text(3, T::UnitDifference), QStringLiteral("20.00"));
    EXPECT_EQ(t.text(3, T::AmountDifference), QStringLiteral("70.00"));

    // The other kind by a click on its row of the kind list.
    const QModelIndex others = dlg.vsfLX->tableModel()->indexOf(2, 1);
    QTest::mouseClick(dlg.vsfLX->viewport(), Qt::LeftButton, Qt::NoModifier, dlg.vsfLX->visualRect(others).center());
    settle();
    EXPECT_EQ(dlg.shownKind(), lookup::AdjustKind::Others);
    EXPECT_EQ(t.text(0, T::FinalPrice), QStringLiteral("施工期价"));
    EXPECT_TRUE(t.isRowHidden(3));
    EXPECT_EQ(t.text(4, T::Number), QStringLiteral("3"));
    // Steel at 4300 is 7.5 % above 4000: 100 beyond the 5 % range, twice.
    typeInto(dlg.vsfCJTZ, 2, T::FinalPrice, QStringLiteral("4300"));
    EXPECT_EQ(t.text(2, T::UnitDifference), QStringLiteral("100.00"));
    EXPECT_EQ(t.row(), 4);  // on to the next row shown
    EXPECT_EQ(t.col(), T::FinalPrice);
    // A range of 0 counts the whole change; a remark is kept as typed; other columns refuse.
    dlg.txtD->setText(QStringLiteral("0"));
    typeInto(dlg.vsfCJTZ, 4, T::FinalPrice, QStringLiteral("81"));
    EXPECT_EQ(t.text(4, T::AmountDifference), QStringLiteral("10.00"));
    typeInto(dlg.vsfCJTZ, 4, T::remarks(t), QStringLiteral("按信息价"));
    EXPECT_FALSE(dlg.vsfCJTZ->editCell(4, T::Quantity));

    dlg.accept();
    EXPECT_EQ(editor->otherItemsTotalled, 1);
    const grid::GridModel& q = editor->pages().vsfEdit(EditorGrid::OtherItems);
    EXPECT_EQ(q.text(6, 4), QStringLiteral("1"));
    EXPECT_EQ(q.text(6, 5), QStringLiteral("280.00"));  // 70 + 200 + 10, both kinds
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(editor->page(lookup::kAdjustmentPageName), kept));
    EXPECT_EQ(kept.text(4, T::remarks(kept)), QStringLiteral("按信息价"));

    // Reopened: the prices come back, and closing again changes nothing in the other items.
    frmEdit_CJJSTZ again(editor.get());
    EXPECT_EQ(again.vsfCJTZModel.text(3, T::FinalPrice), QStringLiteral("120.00"));
    EXPECT_EQ(again.vsfCJTZModel.text(2, T::AmountDifference), QStringLiteral("200.00"));
    again.reject();
    EXPECT_EQ(editor->otherItemsTotalled, 1);
    EXPECT_EQ(q.text(6, 5), QStringLiteral("280.00"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SideTableWindows, WithoutAPriceAdjustmentItemTheUserIsToldAndTheTableIsStillKept)
{
    if (!ready())
        GTEST_SKIP();
    fillMaterials();
    fillOtherItems(false);
    ASSERT_TRUE(grid::GridFile::save(editor->pages().vsfEdit(EditorGrid::Materials), editor->page(UnitWorkFiles::CJ)));
    const grid::GridModel before = editor->pages().vsfEdit(EditorGrid::OtherItems);
    frmEdit_CJJSTZ dlg(editor.get());
    lookup::editFinalPrice(dlg.vsfCJTZModel, 3, QStringLiteral("110"), 0.05);
    dlg.reject();
    EXPECT_EQ(boxes.texts(), QStringList{lookup::kNoPriceAdjustmentItem});
    EXPECT_TRUE(editor->pages().vsfEdit(EditorGrid::OtherItems) == before);
    EXPECT_EQ(editor->otherItemsTotalled, 0);
    EXPECT_TRUE(QFileInfo(editor->page(lookup::kAdjustmentPageName)).isFile());
}

TEST_F(SideTableWindows, WithoutAMaterialsPageTheTableIsEmptyAndNothingIsWritten)
{
    if (!ready())
        GTEST_SKIP();
    fillOtherItems();
    const grid::GridModel before = editor->pages().vsfEdit(EditorGrid::OtherItems);
    frmEdit_CJJSTZ dlg(editor.get());
    dlg.show();
    settle();
    EXPECT_EQ(dlg.vsfCJTZModel.rows(), 1);
    // Both kinds can be chosen on the empty table.
    dlg.ShowTZKind(lookup::AdjustKind::Others);
    dlg.reject();
    EXPECT_FALSE(QFileInfo(editor->page(lookup::kAdjustmentPageName)).exists());
    EXPECT_TRUE(editor->pages().vsfEdit(EditorGrid::OtherItems) == before);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// ---- the machine-shift component prices ----

TEST_F(SideTableWindows, MachineComponentsSeedFromJxclbFollowEditsAndCalculate)
{
    if (!ready())
        GTEST_SKIP();
    frmEdit_JXJS dlg(editor.get());
    dlg.setProperty("GetBaseCore", QStringLiteral("Z"));
    dlg.show();
    settle();
    grid::GridModel& page = dlg.vsfJXModel;
    ASSERT_GT(page.rows(), 1) << "the shipped jxclb has rows";
    EXPECT_EQ(page.text(0, P::Reference), QStringLiteral("参考:定额22"));
    for (int r = 1; r < page.rows(); ++r)
        EXPECT_EQ(page.text(r, P::Price), page.text(r, 13)) << r;

    // The first shown row's price typed: every row with its code takes it.
    int row = 1;
    while (row < page.rows() && page.isRowHidden(row))
        ++row;
    ASSERT_LT(row, page.rows());
    typeInto(dlg.vsfJX, row, P::Price, QStringLiteral("135"));
    for (int r = 1; r < page.rows(); ++r)
        if (page.text(r, P::Code) == page.text(row, P::Code))
            EXPECT_EQ(page.text(r, P::Price), QStringLiteral("135")) << r;
    EXPECT_FALSE(dlg.vsfJX->editCell(row, P::Reference));

    QTest::mouseClick(dlg.cmdSure, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(editor->machinePricesMade, 1);
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(editor->page(UnitWorkFiles::JXCLB), kept));
    EXPECT_EQ(kept.text(row, P::Price), QStringLiteral("135"));

    // Next time the page is read back: its prices stay, the reference follows the base code.
    frmEdit_JXJS again(editor.get());
    again.setGetBaseCore(QStringLiteral("Z8"));
    again.Form_Load();
    EXPECT_EQ(again.vsfJXModel.text(row, P::Price), QStringLiteral("135"));
    EXPECT_EQ(again.vsfJXModel.text(0, P::Reference), QStringLiteral("参考:定额15"));
    EXPECT_EQ(again.vsfJXModel.text(row, P::Reference), again.vsfJXModel.text(row, 17));
    QTest::mouseClick(again.cmdSame, Qt::LeftButton);
    EXPECT_EQ(again.vsfJXModel.text(row, P::Price), again.vsfJXModel.text(row, 17));
    QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(editor->machinePricesMade, 1);
    grid::GridModel unchanged;
    ASSERT_TRUE(grid::GridFile::load(editor->page(UnitWorkFiles::JXCLB), unchanged));
    EXPECT_EQ(unchanged.text(row, P::Price), QStringLiteral("135"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(SideTableWindows, AMissingJxclbIsToldAndTheWindowStaysUsable)
{
    if (!ready())
        GTEST_SKIP();
    mainConn.execute(QStringLiteral("DROP TABLE jxclb"));
    frmEdit_JXJS dlg(editor.get());
    dlg.setGetBaseCore(QStringLiteral("Z"));
    dlg.Form_Load();
    EXPECT_EQ(boxes.texts(), QStringList{lookup::kJxclbMissing});
    EXPECT_EQ(dlg.vsfJXModel.rows(), 1);
    QTest::mouseClick(dlg.cmdSure, Qt::LeftButton);
    EXPECT_EQ(editor->machinePricesMade, 1);
}

}  // namespace
