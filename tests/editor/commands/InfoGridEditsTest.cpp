#include "editor/commands/InfoGridEdits.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A bill-mode unit work U of project P (no single works), open in slot folder Prj/1, with its
// information grid.
struct Tree {
    Tree()
    {
        roots.bill = dir.filePath("清单文件");
        roots.norm = dir.filePath("定额文件");
        record.PricingMode = kBillPricing;
        record.FileExt = ".ZQWJ";
        record.InfoExt = ".MVQ";
        record.FileFolder = roots.bill + "/P";
        record.UnitName = "U";
        record.SlotFolder = dir.filePath("Prj/1");
        record.WorkFolder = record.SlotFolder + "/U";
        record.InfoText[InfoRows::ProjectName] = "P";
        record.InfoText[InfoRows::UnitWorkTitle] = "U";
        touch(record.FilePath(), "container");
        touch(record.SlotFolder + "/U.MVQ", "info");
        touch(record.WorkFolder + "/FB", "page");
        info.setRows(InfoRows::Count);
        info.setCols(InfoColumns::Count);
        info.setFixedRows(1);
        for (int r = 1; r < InfoRows::Count; ++r)
            info.setOutlineLevel(r, 1);
        info.setText(InfoRows::ProjectName, InfoColumns::Value, "P");
        info.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, "U");
    }
    editor::RenameOutcome rename(int row, const QString& typed)
    {
        info.setText(row, InfoColumns::Value, typed);
        return editor::RenameFromInfoRow(info, row, record, roots, &oldPath, &newPath);
    }
    QString value(int row) const { return info.text(row, InfoColumns::Value); }

    QTemporaryDir dir;
    ProjectRootFolders roots;
    PrjWindowInfo record;
    grid::GridModel info;
    QString oldPath, newPath;
    ui::RecordingResponder boxes;
};

}  // namespace

TEST(InfoRenames, AProjectNameMovesTheFileIntoANewMarkedFolder)
{
    Tree t;
    EXPECT_EQ(t.rename(InfoRows::ProjectName, "  P2 "), editor::RenameOutcome::Moved);
    EXPECT_EQ(t.value(InfoRows::ProjectName), "P2");
    EXPECT_EQ(t.record.ProjectName(), "P2");
    EXPECT_EQ(t.record.FileFolder, t.roots.bill + "/P2");
    EXPECT_EQ(contentOf(t.roots.bill + "/P2/U.ZQWJ"), "container");
    EXPECT_FALSE(QFileInfo::exists(t.roots.bill + "/P/U.ZQWJ"));
    EXPECT_TRUE(QFileInfo::exists(t.roots.bill + "/P2/MVPJ.tag"));
    EXPECT_TRUE(QFileInfo(t.roots.bill + "/P").isDir());  // the old folder stays
    EXPECT_EQ(t.newPath, t.roots.bill + "/P2/U.ZQWJ");
    EXPECT_TRUE(t.boxes.texts().isEmpty());

    // The same name in other letter case: nothing happens.
    EXPECT_EQ(t.rename(InfoRows::ProjectName, "p2"), editor::RenameOutcome::Unchanged);
    EXPECT_EQ(t.value(InfoRows::ProjectName), "P2");
    // A name beginning with ".": put back without a message.
    EXPECT_EQ(t.rename(InfoRows::ProjectName, ".x"), editor::RenameOutcome::Refused);
    EXPECT_EQ(t.value(InfoRows::ProjectName), "P2");
    EXPECT_TRUE(t.boxes.texts().isEmpty());
}

TEST(InfoRenames, ProjectAndSingleWorksLevelsGoTogether)
{
    Tree t;
    EXPECT_EQ(t.rename(InfoRows::SingleWorksName, "S"), editor::RenameOutcome::Moved);
    EXPECT_TRUE(QFileInfo::exists(t.roots.bill + "/P/S/U.ZQWJ"));
    EXPECT_TRUE(QFileInfo::exists(t.roots.bill + "/P/S/MVPJ.tag"));

    EXPECT_EQ(t.rename(InfoRows::ProjectName, ""), editor::RenameOutcome::Refused);
    EXPECT_EQ(t.boxes.lastText(), editor::kProjectNameNeeded);
    EXPECT_EQ(t.value(InfoRows::ProjectName), "P");

    EXPECT_EQ(t.rename(InfoRows::SingleWorksName, ""), editor::RenameOutcome::Moved);
    EXPECT_EQ(t.rename(InfoRows::ProjectName, ""), editor::RenameOutcome::Moved);
    EXPECT_EQ(contentOf(t.roots.bill + "/U.ZQWJ"), "container");
    EXPECT_EQ(t.record.FileFolder, t.roots.bill);

    t.boxes.clear();
    EXPECT_EQ(t.rename(InfoRows::SingleWorksName, "S"), editor::RenameOutcome::Refused);
    EXPECT_EQ(t.boxes.lastText(), editor::kSingleWorksNeedsProject);
    EXPECT_EQ(t.value(InfoRows::SingleWorksName), "");
}

TEST(InfoRenames, AnExistingTargetInAnyCaseIsNeverOverwritten)
{
    Tree t;
    touch(t.roots.bill + "/Q/u.zqwj", "other");
    EXPECT_EQ(t.rename(InfoRows::ProjectName, "Q"), editor::RenameOutcome::Refused);
    EXPECT_EQ(t.boxes.lastText(), editor::kSameNameExists);
    EXPECT_EQ(contentOf(t.roots.bill + "/Q/u.zqwj"), "other");
    EXPECT_EQ(contentOf(t.record.FilePath()), "container");
    EXPECT_EQ(t.value(InfoRows::ProjectName), "P");
    EXPECT_EQ(t.record.ProjectName(), "P");

    touch(t.roots.bill + "/P/v.ZQWJ", "other");
    EXPECT_EQ(t.rename(InfoRows::UnitWorkTitle, "V"), editor::RenameOutcome::Refused);
    EXPECT_EQ(t.boxes.lastText(), editor::kSameNameExists);
    EXPECT_EQ(t.value(InfoRows::UnitWorkTitle), "U");
}

TEST(InfoRenames, AFailureHalfWayLeavesEverythingAsItWas)
{
    Tree t;
    // A file where the new project folder must go: the folder cannot be made.
    touch(t.roots.bill + "/R", "file");
    EXPECT_EQ(t.rename(InfoRows::ProjectName, "R"), editor::RenameOutcome::Failed);
    EXPECT_EQ(t.boxes.texts().size(), 1);
    EXPECT_EQ(contentOf(t.record.FilePath()), "container");
    EXPECT_EQ(t.record.FileFolder, t.roots.bill + "/P");
    EXPECT_EQ(t.value(InfoRows::ProjectName), "P");

    // The work folder's new name is taken: the container and information file are put back.
    t.boxes.clear();
    touch(t.record.SlotFolder + "/u2", "in the way");
    EXPECT_EQ(t.rename(InfoRows::UnitWorkTitle, "U2"), editor::RenameOutcome::Failed);
    EXPECT_EQ(t.boxes.texts().size(), 1);
    EXPECT_EQ(contentOf(t.roots.bill + "/P/U.ZQWJ"), "container");
    EXPECT_FALSE(QFileInfo::exists(t.roots.bill + "/P/U2.ZQWJ"));
    EXPECT_EQ(contentOf(t.record.SlotFolder + "/U.MVQ"), "info");
    EXPECT_TRUE(QFileInfo::exists(t.record.WorkFolder + "/FB"));
    EXPECT_EQ(t.record.UnitName, "U");
    EXPECT_EQ(t.value(InfoRows::UnitWorkTitle), "U");
}

TEST(InfoRenames, AUnitWorkRenameRenamesItsThreePlaces)
{
    Tree t;
    EXPECT_EQ(t.rename(InfoRows::UnitWorkTitle, ""), editor::RenameOutcome::Refused);
    EXPECT_TRUE(t.boxes.texts().isEmpty());
    EXPECT_EQ(t.rename(InfoRows::UnitWorkTitle, "U2"), editor::RenameOutcome::Moved);
    EXPECT_EQ(contentOf(t.roots.bill + "/P/U2.ZQWJ"), "container");
    EXPECT_EQ(contentOf(t.record.SlotFolder + "/U2.MVQ"), "info");
    EXPECT_TRUE(QFileInfo::exists(t.record.SlotFolder + "/U2/FB"));
    EXPECT_EQ(t.record.WorkFolder, t.record.SlotFolder + "/U2");
    EXPECT_EQ(t.record.UndoFolder, t.record.SlotFolder + "/U2/Undo");
    EXPECT_EQ(t.record.UnitName, "U2");
    EXPECT_EQ(t.value(InfoRows::UnitNameAgain), "U2");
    EXPECT_EQ(t.newPath, t.roots.bill + "/P/U2.ZQWJ");

    // A pasted name with a separator is refused.
    EXPECT_EQ(t.rename(InfoRows::UnitWorkTitle, "a/b"), editor::RenameOutcome::Refused);
    EXPECT_EQ(t.value(InfoRows::UnitWorkTitle), "U2");
}

TEST(InfoEditing, WhichCellsMayBeEdited)
{
    Tree t;
    t.info.setOutlineLevel(6, 0);
    EXPECT_FALSE(editor::InfoEditAllowed(t.info, 6, InfoColumns::Value, t.record, t.roots));
    EXPECT_FALSE(editor::InfoEditAllowed(t.info, 9, InfoColumns::Code, t.record, t.roots));
    EXPECT_TRUE(editor::InfoEditAllowed(t.info, 9, InfoColumns::Value, t.record, t.roots));
    EXPECT_TRUE(editor::InfoEditAllowed(t.info, InfoRows::ProjectName, InfoColumns::Value, t.record, t.roots));
    t.record.FileFolder = t.dir.filePath("elsewhere");
    EXPECT_FALSE(editor::InfoEditAllowed(t.info, InfoRows::ProjectName, InfoColumns::Value, t.record, t.roots));
    EXPECT_FALSE(editor::InfoEditAllowed(t.info, InfoRows::SingleWorksName, InfoColumns::Value, t.record, t.roots));
    EXPECT_TRUE(editor::InfoEditAllowed(t.info, InfoRows::UnitWorkTitle, InfoColumns::Value, t.record, t.roots));

    EXPECT_FALSE(editor::InfoKeyAllowed(InfoRows::ProjectName, '.'));
    EXPECT_FALSE(editor::InfoKeyAllowed(InfoRows::UnitWorkTitle, '\\'));
    EXPECT_TRUE(editor::InfoKeyAllowed(6, '.'));
    EXPECT_TRUE(editor::InfoKeyAllowed(InfoRows::ProjectName, 'a'));

    PrjWindowInfo record;
    editor::InfoCellChanged(InfoRows::BuildingArea, InfoColumns::Value, record);
    EXPECT_EQ(record.NeedCollect, -1);
}

TEST(InfoEditing, ListsOfTheEditKinds)
{
    Tree t;
    const QString file = t.dir.filePath("userinfo");
    EXPECT_EQ(editor::SetInfoList(t.info, 9, 0, file), QString());
    EXPECT_EQ(editor::SetInfoList(t.info, 9, 1, file), QString());  // no file
    EXPECT_EQ(editor::SetInfoList(t.info, 13, 3, file), QStringLiteral("..."));
    EXPECT_EQ(editor::SetInfoList(t.info, 25, 4, file), QStringLiteral("基本单位|定额单位"));
    EXPECT_EQ(editor::SetInfoList(t.info, 8, 2, file), std::nullopt);
    EXPECT_EQ(editor::SetInfoList(t.info, 8, 11, file), std::nullopt);

    // The typical values of item 12: the children of its group.
    grid::GridModel values;
    values.setRows(6);
    values.setCols(6);
    values.setText(1, 5, "11");
    values.setNode(1, true);
    values.setNode(2, true);
    values.setOutlineLevel(2, 1);
    values.setText(2, 1, "other");
    values.setText(3, 5, "12");
    values.setNode(3, true);
    for (int r = 4; r < 6; ++r) {
        values.setNode(r, true);
        values.setOutlineLevel(r, 1);
        values.setText(r, 1, QString("v%1").arg(r));
    }
    ASSERT_TRUE(grid::GridFile::save(values, file));
    t.info.setText(10, InfoColumns::RecordId, "12");
    EXPECT_EQ(editor::SetInfoList(t.info, 10, 1, file), QStringLiteral("|v4|v5|"));
    t.info.setText(10, InfoColumns::RecordId, "99");
    EXPECT_EQ(editor::SetInfoList(t.info, 10, 1, file), QString());

    EXPECT_EQ(editor::InfoListPosition("基本单位|定额单位", "定额单位"), 1);
    EXPECT_EQ(editor::InfoListPosition("a|b|", "a"), 0);
    EXPECT_EQ(editor::InfoListPosition("|a|b|", "b"), 1);
    EXPECT_EQ(editor::InfoListPosition("a|b|", "c"), -1);
}

TEST(InfoEditing, ChoicesOfTheListRowsPerMode)
{
    for (const qint32 mode : {kNormPricing, kBillPricing}) {
        SCOPED_TRACE(mode);
        Tree t;
        t.record.PricingMode = mode;
        QList<int> displays;
        QList<QList<long>> feeClasses;
        int saves = 0;
        editor::InfoEditHooks hooks;
        hooks.ChangeUnitDisplay = [&](int kind) { displays << kind; };
        hooks.SaveDWFile = [&] { ++saves; };
        hooks.ApplyFeeClasses = [&](long dw, long zy, long gc) { feeClasses << QList<long>{dw, zy, gc}; };
        t.info.setText(InfoRows::Specialty, InfoColumns::Code, "1");
        t.info.setText(InfoRows::WorkType, InfoColumns::Code, "2");

        editor::InfoListClosed(t.info, InfoRows::UnitDisplay, 1, t.record, hooks);
        EXPECT_EQ(t.info.text(InfoRows::UnitDisplay, InfoColumns::Code), "2");
        editor::InfoListClosed(t.info, InfoRows::UnitDisplay, 0, t.record, hooks);
        EXPECT_EQ(displays, (QList<int>{0, 1}));

        editor::InfoListClosed(t.info, InfoRows::ProjectClass, 2, t.record, hooks);
        EXPECT_EQ(t.info.text(InfoRows::ProjectClass, InfoColumns::Code), "3");
        editor::InfoListClosed(t.info, InfoRows::EnterpriseGrade, 0, t.record, hooks);
        if (mode == kBillPricing) {
            EXPECT_EQ(t.record.InfoCode[InfoRows::ProjectClass], 3);
            EXPECT_EQ(feeClasses, (QList<QList<long>>{{0, 1, 2}}));
            EXPECT_EQ(saves, 3);
        } else {
            EXPECT_EQ(t.record.InfoCode[InfoRows::ProjectClass], 0);
            EXPECT_TRUE(feeClasses.isEmpty());
            EXPECT_EQ(saves, 2);
        }
    }
}
