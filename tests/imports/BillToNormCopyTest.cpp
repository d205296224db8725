// 清单转换定额 over a folder fixture: pages kept, converted and deleted; an existing target.
#include "imports/BillToNormCopy.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a page with one fixed header row and one node row per level, so levels[0] belongs to row
// 1. Column 3 gets "row" and the row number, which lets a test tell after the conversion where a
// row came from. A failed ASSERT here leaves only this helper; the calling test runs on.
void savePage(const QString& path, const std::vector<int>& levels)
{
    grid::GridModel g;
    g.setCols(6);
    g.setRows(static_cast<int>(levels.size()) + 1);
    g.setFixedRows(1);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        g.setNode(i + 1, true);
        g.setOutlineLevel(i + 1, levels[size_t(i)]);
        g.setText(i + 1, 3, QStringLiteral("row%1").arg(i + 1));
    }
    ASSERT_TRUE(grid::GridFile::save(g, path));
}

TEST(BillToNormCopy, PagesAreConvertedKeptOrDeletedAndAnExistingTargetIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("土建工程"));
    QDir().mkpath(work + QStringLiteral("/Undo"));
    // Level 0 is a bill, 1 a norm and 2 a resource. Rows 1 and 4 are the bills that the conversion
    // drops, which leaves rows 2, 3 and 5.
    savePage(work + QStringLiteral("/FB"), {0, 1, 2, 0, 1});
    savePage(work + QStringLiteral("/CSFB"), {0, 0});
    savePage(work + QStringLiteral("/FB_1"), {0, 1});
    savePage(work + QStringLiteral("/FY"), {0});
    savePage(work + QStringLiteral("/TotalFY"), {0});
    savePage(work + QStringLiteral("/Undo/1"), {0});
    // The work consists of the folder and an information file of the same name beside it.
    QFile info(work + QStringLiteral(".MVQ"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("info");
    info.close();

    const imports::BillToNormResult r = imports::CopyBillToNormMode(work, QStringLiteral(".MVQ"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // FB and CSFB are converted; FB_1 is carried over as it is and does not count.
    EXPECT_EQ(r.pagesConverted, 2);
    const QString target = work + QStringLiteral("-1");
    grid::GridModel fb;
    ASSERT_TRUE(grid::GridFile::load(target + QStringLiteral("/FB"), fb));
    // The header, the three rows kept and ten empty rows.
    ASSERT_EQ(fb.rows(), 1 + 3 + 10);
    EXPECT_EQ(fb.text(1, 3), QStringLiteral("row2"));  // the norm and resource rows keep their cells
    EXPECT_EQ(fb.text(2, 3), QStringLiteral("row3"));
    EXPECT_EQ(fb.text(3, 3), QStringLiteral("row5"));
    // The loop covers the empty rows too: they are nodes of level 1 like the rest. The resource
    // row, once at level 2, has moved up to 1.
    for (int row = 1; row < fb.rows(); ++row) {
        EXPECT_TRUE(fb.isNode(row));
        EXPECT_EQ(fb.outlineLevel(row), 1);
    }
    grid::GridModel bills;
    ASSERT_TRUE(grid::GridFile::load(target + QStringLiteral("/CSFB"), bills));
    EXPECT_EQ(bills.rows(), 11);  // bills only: the header and ten empty rows
    grid::GridModel kept;
    ASSERT_TRUE(grid::GridFile::load(target + QStringLiteral("/FB_1"), kept));
    // The header and both rows are still there, the bill at level 0 included.
    EXPECT_EQ(kept.rows(), 3);
    EXPECT_EQ(kept.outlineLevel(1), 0);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/FY")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/TotalFY")));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Undo/1")));
    // The copy's information file takes the extension .MVD in place of .MVQ.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral(".MVD")));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/FY")));  // the source is untouched

    // A second conversion finds the target and refuses, naming it; nothing changes.
    const imports::BillToNormResult again = imports::CopyBillToNormMode(work, QStringLiteral(".MVQ"));
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.error.contains(QDir::toNativeSeparators(target)));
    ASSERT_TRUE(grid::GridFile::load(target + QStringLiteral("/FB"), fb));
    // Still the 14 rows of the first conversion, so the refusal came before anything was written
    // over.
    EXPECT_EQ(fb.rows(), 14);

    // A work folder that is not there is a failure, and leaves no target behind.
    const imports::BillToNormResult missing = imports::CopyBillToNormMode(dir.filePath(QStringLiteral("无")), QStringLiteral(".MVQ"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("无-1"))));
}

// A page that cannot be read stops the conversion, and the half-made copy goes again.
TEST(BillToNormCopy, APageThatCannotBeConvertedLeavesNoCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("安装工程"));
    QDir().mkpath(work);
    // A readable page stands beside the damaged one, so the failure concerns a work that could be
    // converted in part.
    savePage(work + QStringLiteral("/FB"), {0, 1});
    QFile damaged(work + QStringLiteral("/CSFB"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a grid file");
    damaged.close();
    QFile info(work + QStringLiteral(".MVQ"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.close();

    const imports::BillToNormResult r = imports::CopyBillToNormMode(work, QStringLiteral(".MVQ"));
    EXPECT_FALSE(r.ok);
    // The message has to name the page, since a work holds several.
    EXPECT_TRUE(r.error.contains(QStringLiteral("CSFB"))) << r.error.toStdString();
    // The folder and its information file must both be gone. A leftover target folder would make
    // the next attempt fail as already existing, even after the page was repaired.
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("-1")));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("-1.MVD")));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/CSFB")));  // the source is untouched
}

}  // namespace
