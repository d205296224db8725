// The older chapter and region bands beside a norm library window offscreen: choosing a region,
// a specialty and a chapter drives the window; the find rules; a chapter table that cannot be
// read; the region window found with real keys.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "common/ModalRoad.h"
#include "legacy/library/NormLibraryBands.h"
#include "legacy/library/frmManagerDE_ChartIndex.h"
#include "legacy/library/frmManagerDQ.h"
#include "libraries/data/NormBand.h"
#include "libraries/data/NormList.h"
#include "libraries/norm/NormWindowSupport.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/db/Connection.h"
#include "platform/ui/RecordingResponder.h"

namespace {

namespace C = normlib::DMGridColumns;

std::string s(const QString& text)
{
    return text.toStdString();
}

class Bands : public normwindowtest::Fixture {
protected:
    void SetUp() override
    {
        normwindowtest::Fixture::SetUp();
        norm = openNorm();
        norm.executeScript(QStringLiteral(R"(
CREATE TABLE D_DMSY (TomeCode INTEGER, ChartCode INTEGER, Name TEXT, Col INTEGER, KindCode TEXT, BCKindCode TEXT);
INSERT INTO D_DMSY VALUES (1,0,'第一章 土石方',1,'01','01');
INSERT INTO D_DMSY VALUES (1,1,'第一节 挖土',2,'0101','0101');
INSERT INTO D_DMSY VALUES (2,0,'第二章 砌筑',1,'02','02');
)"));
        bill.open(QDir(dataFolder()).filePath(QStringLiteral("BillMain.mdb")));
        library = std::make_unique<frmManagerDE>(inputs(1, QStringLiteral("01")));
        ASSERT_TRUE(library->load());
        library->show();
        legacy::setNormLibraryLookup([this] { return library.get(); });
    }
    void TearDown() override { legacy::setNormLibraryLookup({}); }

    // The lists as their owner fills them: the system's regions, the systems.
    void fill(frmManagerDE_ChartIndex& band)
    {
        normlib::FillDQToVsg(bill, band.regions(), QStringLiteral("S_DQ"));
        normlib::FillSystemToVsg(normlib::LoadSystemList(bill, dataFolder()), 1, band.systems());
        band.setGetConectionStr(&norm);
        band.setGetSystemCode(QStringLiteral("HJ"));
    }

    ui::RecordingResponder boxes;
    db::Connection norm, bill;
    std::unique_ptr<frmManagerDE> library;
};

TEST_F(Bands, TheChapterBandsTabsDriveTheNormLibrary)
{
    frmManagerDE_ChartIndex band;
    fill(band);
    band.show();
    QStringList tabs;
    for (int i = 0; i < band.tabs()->count(); ++i)
        tabs << band.tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"地区", "专业", "章节"}));
    EXPECT_EQ(band.tabs()->currentIndex(), 2);
    // The outline: books shaded roots, the chapter under the book before it.
    ASSERT_EQ(band.chapters().rows(), 3);
    EXPECT_EQ(band.chapters().outlineLevel(0), 0);
    EXPECT_EQ(band.chapters().outlineLevel(1), 1);
    EXPECT_EQ(band.chapters().cellBackColor(0, 9), QColor(228, 237, 237));
    EXPECT_EQ(s(band.chapters().text(1, 5)), "0101");
    EXPECT_EQ(band.systems().colWidth(0), 1000);
    EXPECT_EQ(band.regions().row(), 0);

    // 章节: the first norm whose chapter index code holds the chapter's.
    band.chapters().setCurrentCell(2, 0);
    EXPECT_EQ(s(library->normList().text(library->normList().row(), C::DECode)), "2-1");
    // 地区: another row sets the region; the same row again passes nothing on.
    band.regions().setCurrentCell(3, 1);
    EXPECT_EQ(s(library->coreCode()), "02");
    library->setCoreCode(QStringLiteral("01"));
    band.regions().setCurrentCell(3, 2);
    EXPECT_EQ(s(library->coreCode()), "01");
    // 专业: the other system.
    band.systems().setCurrentCell(1, 0);
    EXPECT_EQ(library->systemPosition(), 2);
    EXPECT_TRUE(boxes.requests().isEmpty()) << s(boxes.lastText());
}

TEST_F(Bands, TheRegionFindContainsTheTextExactlyAndStartsAtTheTop)
{
    frmManagerDE_ChartIndex band;
    fill(band);
    band.show();
    legacy::RegionListPane& pane = *band.regionPane();
    const struct {
        const char* text;
        const char* region;  // the library's region after the find
    } finds[] = {
        {"岛", "02"},       // a part of the name, wherever it stands
        {"历下", "0101"},
        {"历下", "0101"},   // the same text finds the same row again
        {" 济南", "0101"},  // a blank in the text never matches
        {"", "0101"},
        {"无此地", "0101"},
        {"济南", "01"},
    };
    for (const auto& f : finds) {
        pane.find(QString::fromUtf8(f.text));
        EXPECT_EQ(s(library->coreCode()), f.region) << f.text;
    }
}

TEST_F(Bands, AChapterTableThatCannotBeReadIsToldOnceAndTheBandStaysUsable)
{
    norm.execute(QStringLiteral("DROP TABLE D_DMSY"));
    frmManagerDE_ChartIndex band;
    fill(band);
    band.show();
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(band.chapters().rows(), 0);
    band.regions().setCurrentCell(3, 1);
    EXPECT_EQ(s(library->coreCode()), "02");
    EXPECT_EQ(boxes.requests().size(), 1);
}

TEST_F(Bands, RoadTheRegionWindowFindsWithTypedTextAndEnter)
{
    frmManagerDQ window;
    normlib::FillDQToVsg(bill, window.regions(), QStringLiteral("S_DQ"));
    window.show();
    testroad::activate(&window);
    EXPECT_EQ(window.regions().row(), 0);
    QLineEdit* text = window.regionPane()->findText();
    text->setFocus();
    testroad::typeText(text, QStringLiteral("青岛"));
    EXPECT_EQ(s(library->coreCode()), "01") << "typing alone finds nothing";
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(s(library->coreCode()), "02");
    EXPECT_EQ(s(window.regions().text(window.regions().row(), 1)), "青岛");
    text->clear();
    testroad::typeText(text, QStringLiteral("历下"));
    window.regionPane()->findChild<QToolButton*>(QStringLiteral("tool_Find"))->click();
    EXPECT_EQ(s(library->coreCode()), "0101");
}

}  // namespace
