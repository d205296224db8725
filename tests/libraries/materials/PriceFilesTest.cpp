// Price files, region copies and market columns of the material library on the small fixture:
// the file's bytes read back (gaps, the older marker, damaged files), writing and reading per
// view, a file read into another region with the same prices, the copies from a reference
// region, the market-column copy and paste with their messages, and the call dialog.
#include "libraries/materials/MaterialLibrary.h"
#include "libraries/materials/PriceFiles.h"
#include "libraries/materials/frmManagerCJ.h"
#include "libraries/materials/frmManagerCJ_CallDJ.h"

#include "MaterialFixture.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

#include <QFileInfo>
#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QtEndian>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using matlib::View;
using ui::Answer;

std::string s(const QString& text) { return text.toStdString(); }

QByteArray records(std::initializer_list<double> values)
{
    QByteArray bytes;
    for (double v : values) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        char raw[8];
        qToLittleEndian(bits, raw);
        bytes.append(raw, 8);
    }
    return bytes;
}

TEST(PriceFile, RecordsHoldTheMarkerThenAPriceByIDWithGapsOfZero)
{
    const QByteArray bytes = matlib::EncodePriceFile({{1, 12.5}, {2, 350}, {5, 7.25}});
    ASSERT_EQ(bytes.size(), 48);
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("0000000008830841"));  // 200801.0
    EXPECT_EQ(bytes, records({200801.0, 12.5, 350, 0, 0, 7.25}));
    EXPECT_EQ(matlib::EncodePriceFile({}), records({200801.0}));
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<matlib::PriceList> prices;
    };
    const Case cases[] = {
        {"this edition's", records({200801.0, 12.5, 350, 0, 0, 7.25}), matlib::PriceList{{1, 12.5}, {2, 350}, {5, 7.25}}},
        {"the older marker", records({5892347.0, 1.5, 0, 2.25}), matlib::PriceList{{1, 1.5}, {3, 2.25}}},
        {"a partial last record", records({200801.0, 3.5}) + QByteArray("\\x01\\x02\\x03", 3), matlib::PriceList{{1, 3.5}}},
        {"the marker alone", records({200801.0}), matlib::PriceList{}},
        {"another marker", records({1.0, 12.5}), std::nullopt},
        {"a marker a bit off", records({200801.00000000003, 12.5}), std::nullopt},
        {"too short", QByteArray::fromHex("000000000883"), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matlib::DecodePriceFile(c.bytes), c.prices) << c.name;
}

class PriceFiles : public matfixture::LibraryFixture {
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
        const bool base = code == QLatin1String("Z8");
        lib->setRegion(code, base ? QStringLiteral("定额15(76)") : (code == QLatin1String("QD") ? QStringLiteral("青岛市") : QStringLiteral("济南市")),
                       base ? QStringLiteral("Z") : QStringLiteral("SD"));
    }

    void open(View view, int col = 2)
    {
        lib->setView(view);
        ASSERT_TRUE(lib->RefreshVsgData(QString()));
        lib->grid().setCurrentCell(1, col);
    }

    QString prices(const QString& table, const QString& core, const QString& field = QStringLiteral("CorePrice")) const
    {
        return read(QStringLiteral("A.mdb"),
                    QStringLiteral("SELECT GROUP_CONCAT(MateID || '=' || IFNULL(%1, 'null')) FROM (SELECT * FROM %2 WHERE CoreCode=? "
                                   "ORDER BY MateID)")
                        .arg(field, table),
                    {core})
            .toString();
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    QByteArray bytesOf(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeBytes(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    std::unique_ptr<matlib::MaterialLibrary> lib;
};

TEST_F(PriceFiles, ARegionsPricesWrittenAreReadIntoAnotherRegionWithTheSamePrices)
{
    ui::RecordingResponder boxes;
    open(View::CL);
    const QString path = file(QStringLiteral("济南.CJDJ"));
    ASSERT_TRUE(lib->WritePriceFile(path));
    EXPECT_EQ(matlib::DecodePriceFile(bytesOf(path)), (matlib::PriceList{{1, 100}, {2, 12.5}, {3, 65}, {5, 240}}));
    EXPECT_EQ(bytesOf(path).size(), 48);
    // Read into 青岛: the region's list is the file's.
    region(QStringLiteral("QD"));
    open(View::CL);
    boxes.queueAnswers({Answer::Yes});
    ASSERT_TRUE(lib->ReadPriceFile(path));
    EXPECT_EQ(s(boxes.lastText()), "是否要覆盖现有材料价格？");
    EXPECT_EQ(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD")), prices(QStringLiteral("D_CJDJSD"), QStringLiteral("JN")));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"))), "1=100.0,2=12.5,3=65.0,5=240.0");
    // Answered No, or no such file: nothing.
    boxes.queueAnswers({Answer::No});
    writeBytes(path, matlib::EncodePriceFile({{1, 1}}));
    EXPECT_FALSE(lib->ReadPriceFile(path));
    EXPECT_FALSE(lib->ReadPriceFile(file(QStringLiteral("没有.CJDJ"))));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"))), "1=100.0,2=12.5,3=65.0,5=240.0");
}

TEST_F(PriceFiles, AFileThatIsNoPriceFileChangesNothingAndPricesPastTheLastItemAreCounted)
{
    ui::RecordingResponder boxes;
    region(QStringLiteral("QD"));
    open(View::CL);
    const QString before = prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"));
    for (const QByteArray& bad : {records({1.0, 5}), QByteArray("CJDJ"), QByteArray()}) {
        writeBytes(file(QStringLiteral("bad.CJDJ")), bad);
        boxes.clear();
        boxes.queueAnswers({Answer::Yes});
        EXPECT_FALSE(lib->ReadPriceFile(file(QStringLiteral("bad.CJDJ"))));
        EXPECT_EQ(s(boxes.lastText()), "错误的材料价格文件，无法调用！");
        EXPECT_EQ(boxes.requests().last().icon, ui::Icon::Critical);
        EXPECT_EQ(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD")), before);
    }
    // The older kind; records 12 and 13 name no item of the system (its last ID is 10).
    QByteArray older = records({5892347.0, 0, 13});
    older += QByteArray(8 * 9, '\0') + records({4.5, 5.5});
    writeBytes(file(QStringLiteral("old.CJ")), older);
    boxes.clear();
    boxes.queueAnswers({Answer::Yes});
    ASSERT_TRUE(lib->ReadPriceFile(file(QStringLiteral("old.CJ"))));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"))), "2=13.0");
    EXPECT_EQ(s(boxes.lastText()), "价格文件中有2条价格的材料不在本定额体系中，未调用。");
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("JN"))), "1=100.0,2=12.5,3=65.0,5=240.0");
}

TEST_F(PriceFiles, EachViewReadsAndWritesItsOwnPrices)
{
    ui::RecordingResponder boxes;
    // Main materials: D_ZCDJ.
    open(View::ZC);
    ASSERT_TRUE(lib->WritePriceFile(file(QStringLiteral("zc.CJDJ"))));
    EXPECT_EQ(matlib::DecodePriceFile(bytesOf(file(QStringLiteral("zc.CJDJ")))), (matlib::PriceList{{1, 480}, {3, 11}}));
    // Market prices: the column under the cursor, only that field changed, missing rows added.
    writeBytes(file(QStringLiteral("m.CJDJ")), matlib::EncodePriceFile({{2, 333}, {3, 44}}));
    open(View::SJ, 7);  // market price 3
    boxes.queueAnswers({Answer::Yes});
    ASSERT_TRUE(lib->ReadPriceFile(file(QStringLiteral("m.CJDJ"))));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJSJSD"), QStringLiteral("JN"), QStringLiteral("RialtoPrice3"))), "2=333.0,3=44.0");
    EXPECT_EQ(s(prices(QStringLiteral("D_CJSJSD"), QStringLiteral("JN"), QStringLiteral("RialtoPrice1"))), "2=340.0,3=null");
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("JN"))), "1=100.0,2=12.5,3=65.0,5=240.0");
    lib->grid().setCurrentCell(1, 7);
    ASSERT_TRUE(lib->WritePriceFile(file(QStringLiteral("m3.CJDJ"))));
    EXPECT_EQ(matlib::DecodePriceFile(bytesOf(file(QStringLiteral("m3.CJDJ")))), (matlib::PriceList{{2, 333}, {3, 44}}));
    // Left of the market columns: the regional prices, kept where the file has none.
    lib->grid().setCurrentCell(1, 2);
    boxes.queueAnswers({Answer::Yes});
    ASSERT_TRUE(lib->ReadPriceFile(file(QStringLiteral("m.CJDJ"))));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("JN"))), "1=100.0,2=333.0,3=44.0,5=240.0");
    // Mixes and machine shifts keep no price table of their own here.
    open(View::PB);
    EXPECT_FALSE(lib->priceColumn().has_value());
    EXPECT_FALSE(lib->WritePriceFile(file(QStringLiteral("pb.CJDJ"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("pb.CJDJ"))));
}

TEST_F(PriceFiles, AnExistingFileIsReplacedOnlyAfterTheQuestion)
{
    ui::RecordingResponder boxes;
    open(View::CL);
    const QString path = file(QStringLiteral("old.CJDJ"));
    writeBytes(path, QByteArray("keep me"));
    boxes.queueAnswers({Answer::No});
    EXPECT_FALSE(lib->WritePriceFile(path));
    EXPECT_EQ(s(boxes.lastText()), "文件已存在，是否覆盖？");
    EXPECT_EQ(boxes.requests().last().icon, ui::Icon::None);
    EXPECT_EQ(bytesOf(path), QByteArray("keep me"));
    boxes.queueAnswers({Answer::Yes});
    ASSERT_TRUE(lib->WritePriceFile(path));
    EXPECT_EQ(bytesOf(path).size(), 48);
    // A folder that cannot be written says why and leaves nothing behind.
    boxes.clear();
    EXPECT_FALSE(lib->WritePriceFile(file(QStringLiteral("no/such/folder/x.CJDJ"))));
    EXPECT_EQ(boxes.requests().size(), 1);
}

TEST_F(PriceFiles, AReferenceRegionsPricesAreCopiedIntoTheRegionsColumn)
{
    ui::RecordingResponder boxes;
    region(QStringLiteral("QD"));
    open(View::CL);
    ASSERT_TRUE(lib->CopyRegionPrices(QStringLiteral("JN"), QStringLiteral("SD")));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"))), "1=100.0,2=12.5,3=65.0,5=240.0");
    // Into market price 2 of 青岛: rows added with 青岛's code.
    open(View::SJ, 6);
    ASSERT_TRUE(lib->CopyRegionPrices(QStringLiteral("JN"), QStringLiteral("SD")));
    EXPECT_EQ(s(prices(QStringLiteral("D_CJSJSD"), QStringLiteral("QD"), QStringLiteral("RialtoPrice2"))),
              "1=100.0,2=12.5,3=65.0,5=240.0");
    // Not into the base prices of the materials; the main materials' are the user's.
    region(QStringLiteral("Z8"));
    open(View::CL);
    EXPECT_FALSE(lib->CopyRegionPrices(QStringLiteral("JN"), QStringLiteral("SD")));
    EXPECT_EQ(s(boxes.lastText()), "定额价格无法修改！");
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJZ"), QStringLiteral("Z8"))), "1=76.0,2=350.0");
    open(View::ZC);
    ASSERT_TRUE(lib->CopyRegionPrices(QStringLiteral("JN"), QStringLiteral("SD")));
    EXPECT_EQ(s(prices(QStringLiteral("D_ZCDJZ"), QStringLiteral("Z8"))), "1=480.0,3=11.0");
}

TEST_F(PriceFiles, AMarketColumnIsCopiedAndPastedWithItsMessages)
{
    ui::RecordingResponder boxes;
    open(View::SJ, 5);
    EXPECT_FALSE(lib->PasteSJCol());
    EXPECT_EQ(s(boxes.lastText()), "无粘贴内容！");
    lib->grid().setCurrentCell(1, 3);
    EXPECT_FALSE(lib->CopySJCol());
    EXPECT_EQ(s(boxes.lastText()), "请选中要复制市场价列！");
    lib->grid().setCurrentCell(1, 4);  // the region price
    ASSERT_TRUE(lib->CopySJCol());
    EXPECT_EQ(s(boxes.lastText()), "成功复制济南市价！");
    EXPECT_FALSE(lib->PasteSJCol());  // onto the region price
    EXPECT_EQ(s(boxes.lastText()), "请选中要粘贴市场价列！");
    // A row of 青岛 without its code stays as it was; the rows the paste adds carry the code.
    {
        db::Connection c;
        c.open(systemDb());
        c.execute(QStringLiteral("INSERT INTO D_CJSJSD (MateID, CoreCode, RialtoPrice3) VALUES (9, '', 1)"));
    }
    region(QStringLiteral("QD"));
    open(View::SJ, 7);
    ASSERT_TRUE(lib->PasteSJCol());
    EXPECT_EQ(s(prices(QStringLiteral("D_CJSJSD"), QStringLiteral("QD"), QStringLiteral("RialtoPrice3"))),
              "1=100.0,2=12.5,3=65.0,5=240.0");
    EXPECT_EQ(s(prices(QStringLiteral("D_CJSJSD"), QString(), QStringLiteral("RialtoPrice3"))), "9=1.0");
    // Market price 1 of 济南 into market price 5 of the same region: an empty source empties.
    region(QStringLiteral("JN"));
    open(View::SJ, 5);
    ASSERT_TRUE(lib->CopySJCol());
    lib->grid().setCurrentCell(1, 9);
    ASSERT_TRUE(lib->PasteSJCol());
    EXPECT_EQ(s(prices(QStringLiteral("D_CJSJSD"), QStringLiteral("JN"), QStringLiteral("RialtoPrice5"))), "2=340.0");
}

TEST(CallDialog, ARegionIsTickedAndChosenAFileAskedForAndTheCloseBoxCancels)
{
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    frmManagerCJ_CallDJ dialog;
    grid::GridModel& g = dialog.vsgDQ();
    g.setCols(7);
    g.setRows(2);
    for (int r = 0; r < 2; ++r) {
        g.setText(r, 0, QStringLiteral("0"));
        g.setText(r, 1, r == 0 ? QStringLiteral("济南市") : QStringLiteral("青岛市"));
        g.setText(r, 2, r == 0 ? QStringLiteral("JN") : QStringLiteral("QD"));
        g.setText(r, 5, QStringLiteral("SD"));
    }
    dialog.show();
    // 确定 without a ticked current row asks for one and stays.
    dialog.cmdSure->click();
    EXPECT_EQ(s(boxes.lastText()), "请选择一个参考地区！");
    EXPECT_TRUE(dialog.isVisible());
    // A tick on one row clears the other; moving off the ticked row finds none again.
    dialog.ClickRow(0);
    dialog.ClickRow(1);
    EXPECT_EQ(s(g.text(0, 0) + "|" + g.text(1, 0)), "0|-1");
    g.setCurrentCell(0, 1);
    dialog.cmdSure->click();
    EXPECT_TRUE(dialog.isVisible());
    g.setCurrentCell(1, 1);
    dialog.cmdSure->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s(dialog.returnStr() + "|" + dialog.selectCoreCode() + "|" + dialog.selectDJCode() + "|" + dialog.returnPath()),
              "Sure|QD|SD|");
    // 其它: a cancelled file dialog keeps it open; a file closes it.
    dialog.show();
    dialog.setGetPriceFileKind(1);
    dialog.cmdOther->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(s(files.requests().last().caption), "打开材料价格文件…");
    EXPECT_EQ(s(files.requests().last().filter), "材料价格文件 (*.CJDJ)|*.CJDJ|MVPX03材料价格文件 (*.CJ)|*.CJ");
    files.queueAnswer(QStringLiteral("/tmp/a.CJDJ"));
    dialog.cmdOther->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s(dialog.returnStr() + "|" + dialog.returnPath()), "Orther|/tmp/a.CJDJ");
    // Closed by its box: a cancel, not the last showing's result.
    dialog.show();
    dialog.close();
    EXPECT_EQ(s(dialog.returnStr() + "|" + dialog.selectCoreCode() + dialog.returnPath()), "Cancel|");
}

TEST_F(PriceFiles, TheWindowsToolsWriteAFileAndCallAReferenceRegionOrAFile)
{
    lib.reset();
    ui::RecordingResponder boxes;
    frmManagerCJ w({data(), {}});
    w.setProperty("GetSystemCode", 1);
    w.setProperty("GetConnection", QVariant::fromValue<void*>(&main));
    w.setProperty("GetSCoreName", QStringLiteral("青岛市"));
    w.setProperty("GetDJCode", QStringLiteral("SD"));
    w.setProperty("GetScoreCode", QStringLiteral("QD"));
    ASSERT_TRUE(w.isLoaded());
    w.askPriceFileName = [&] { return file(QStringLiteral("青岛.CJDJ")); };
    w.barCJ().action(QStringLiteral("Edit_SaveAs"))->trigger();
    EXPECT_EQ(matlib::DecodePriceFile(bytesOf(file(QStringLiteral("青岛.CJDJ")))), (matlib::PriceList{{2, 360}}));
    // 调用 of a reference region: the region grid lists the regions with norm prices (none in
    // the fixture), so the dialog is answered as a user would tick 济南.
    w.runCallDialog = [](frmManagerCJ_CallDJ& dialog) {
        grid::GridModel& g = dialog.vsgDQ();
        g.setRows(1);
        g.setText(0, 0, QStringLiteral("0"));
        g.setText(0, 2, QStringLiteral("JN"));
        g.setText(0, 5, QStringLiteral("SD"));
        dialog.show();
        dialog.ClickRow(0);
        dialog.cmdSure->click();
    };
    w.barCJ().action(QStringLiteral("Edit_Call"))->trigger();
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"))), "1=100.0,2=12.5,3=65.0,5=240.0");
    EXPECT_EQ(s(w.mainGrid().text(1, 5)), "100");  // reloaded
    // A showing closed by its box changes nothing.
    w.runCallDialog = [](frmManagerCJ_CallDJ& dialog) {
        dialog.show();
        dialog.close();
    };
    boxes.clear();
    w.barCJ().action(QStringLiteral("Edit_Call"))->trigger();
    EXPECT_TRUE(boxes.requests().isEmpty());
    // 调用 of a file.
    // Its open dialog starts in the program folder, and the next one at the file read last.
    writeBytes(file(QStringLiteral("f.CJDJ")), matlib::EncodePriceFile({{3, 66.5}}));
    QStringList starts;
    w.runCallDialog = [&](frmManagerCJ_CallDJ& dialog) {
        ui::RecordingFileDialogResponder files;
        files.queueAnswer(file(QStringLiteral("f.CJDJ")));
        dialog.show();
        dialog.cmdOther->click();
        starts << files.requests().last().start;
    };
    boxes.queueAnswers({Answer::Yes});
    w.barCJ().action(QStringLiteral("Edit_Call"))->trigger();
    EXPECT_EQ(s(prices(QStringLiteral("D_CJDJSD"), QStringLiteral("QD"))), "3=66.5");
    boxes.queueAnswers({Answer::Yes});
    w.barCJ().action(QStringLiteral("Edit_Call"))->trigger();
    EXPECT_EQ(starts, (QStringList{QFileInfo(data()).absolutePath(), file(QStringLiteral("f.CJDJ"))}));
}

}  // namespace
