/*
 * Checks that program settings behave the same in three places: the SetInfo rows, the in-memory
 * SettingsTable with the display formats derived from it, and the settings dialog. Tests that need
 * the database call prepareProgram() first, then change values through SaveSettings, direct SQL or
 * the dialog. Results are read back from both the database and memory, because a save has to reach
 * both or, when it fails, leave memory alone.
 */
#include "AppTestSupport.h"

#include "startup/SettingsTable.h"
#include "app/frmSystemSet.h"
#include "app/modStart.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/ui/RecordingResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace modStart;

namespace {

QString storedValue(int id)
{
    db::Recordset rs = MainConn.Connection().query("select SetValue from SetInfo where ID = ?", {id});
    return rs.eof() ? QStringLiteral("<none>") : rs.text(0);
}

}  // namespace

TEST_F(AppTest, SavedSettingsReachTheDatabaseAndMemory)
{
    prepareProgram();
    // The quotes and the semicolon would end or alter a statement built by joining strings; the
    // text must come back character for character.
    const QString folder = QStringLiteral("/数据/it's \"quoted\"; drop table SetInfo");
    SaveSettings({{6, folder}, {16, "0"}, {17, "2"}});

    EXPECT_EQ(storedValue(6), folder);
    EXPECT_EQ(storedValue(16), QStringLiteral("0"));
    EXPECT_EQ(SettingsTable.Text(6), folder);
    // The formats follow the saved values at once, before any reload: 16 = "0" gives no decimals,
    // 17 = "2" gives two.
    EXPECT_EQ(modFuction::AmountFormat, QStringLiteral("0"));
    EXPECT_EQ(modFuction::QuantityFormat, QStringLiteral("0.00"));

    // Read back as the next start reads them.
    SettingsTable.Load(MainConn.Connection());
    EXPECT_EQ(SettingsTable.Value(17), 2);
    EXPECT_EQ(SettingsTable.Records().size(), SettingsTableClass::kCount);
}

TEST_F(AppTest, ASettingWithoutARowGetsOne)
{
    prepareProgram();
    // With the row gone, a plain update would match nothing and the value would be lost.
    MainConn.Connection().execute("delete from SetInfo where ID = 13");
    SaveSettings({{13, "7"}});
    EXPECT_EQ(storedValue(13), QStringLiteral("7"));
}

TEST_F(AppTest, EmptyRegionSettingsMeanTheBaseRegions)
{
    // A table of its own, never loaded, so the regions come from the fallbacks.
    SettingsTableClass settings;
    EXPECT_EQ(settings.DefaultRegionDQ(), QStringLiteral("Z8"));
    EXPECT_EQ(settings.DefaultRegionTDQ(), QStringLiteral("Z"));
    settings.SetText(4, "JN");
    // A lone space counts as empty, so the region falls back to Z.
    settings.SetText(5, " ");
    EXPECT_EQ(settings.DefaultRegionDQ(), QStringLiteral("JN"));
    EXPECT_EQ(settings.DefaultRegionTDQ(), QStringLiteral("Z"));
    EXPECT_EQ(settings.Value(9), 0);
    settings.SetText(7, "15分钟");
    EXPECT_EQ(settings.Value(7), 15);
}

// A number that no integer holds is as invalid as a text that is no number: it reads as 0, and
// start-up, the display formats and the settings dialog go on with that.
TEST_F(AppTest, SettingsOutOfRangeReadAsInvalidAtStartUp)
{
    prepareProgram();
    // Written by SQL so the bad texts are in place before the second start loads them. Both
    // 99999999999999999999 and -1e19 lie outside even 64 bits, which end near 9.2e18 either way.
    MainConn.Connection().execute("update SetInfo set SetValue = '1e300' where ID = 16");
    MainConn.Connection().execute("update SetInfo set SetValue = '99999999999999999999' where ID = 17");
    MainConn.Connection().execute("update SetInfo set SetValue = '-1e19' where ID = 7");
    Shutdown();
    prepareProgram();
    EXPECT_EQ(SettingsTable.Value(16), 0);
    EXPECT_EQ(SettingsTable.Value(17), 0);
    EXPECT_EQ(SettingsTable.Value(7), 0);
    EXPECT_EQ(modFuction::AmountFormat, QStringLiteral("0"));
    // The same 0 gives "#" for quantities but "0" for amounts.
    EXPECT_EQ(modFuction::QuantityFormat, QStringLiteral("#"));
    frmSystemSet dialog;
    EXPECT_EQ(qobject_cast<QSpinBox*>(dialog.editorFor(7))->value(), 0);
}

TEST_F(AppTest, TheSettingsDialogEditsEverySettingAndWritesTheChangedOnes)
{
    prepareProgram();
    frmSystemSet dialog;
    EXPECT_EQ(dialog.settingIds().size(), 17);
    EXPECT_NE(qobject_cast<QComboBox*>(dialog.editorFor(16)), nullptr);  // a choice
    EXPECT_NE(qobject_cast<QSpinBox*>(dialog.editorFor(7)), nullptr);    // a number
    EXPECT_NE(qobject_cast<QLineEdit*>(dialog.editorFor(4)), nullptr);   // a text
    EXPECT_NE(dialog.editorFor(6)->findChild<QLineEdit*>(), nullptr);    // a folder
    for (int reserved : {2, 8, 9, 13})
        EXPECT_FALSE(dialog.editorFor(reserved)->isEnabled()) << reserved;
    EXPECT_TRUE(dialog.editorFor(17)->isEnabled());
    EXPECT_EQ(dialog.valueText(16), QStringLiteral("1"));
    EXPECT_EQ(qobject_cast<QComboBox*>(dialog.editorFor(16))->currentText(), QStringLiteral("两位小数（0.00）"));
    EXPECT_TRUE(dialog.changedValues().isEmpty());

    dialog.setValueText(16, "0");
    dialog.setValueText(7, "25");
    dialog.setValueText(4, "QD");
    // QMap sorts by ID, so the order of the edits above does not matter.
    EXPECT_EQ(dialog.changedValues(), (QMap<int, QString>{{4, "QD"}, {7, "25"}, {16, "0"}}));

    ui::RecordingResponder boxes;
    EXPECT_TRUE(dialog.Save());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(storedValue(16), QStringLiteral("0"));
    EXPECT_EQ(storedValue(7), QStringLiteral("25"));
    EXPECT_EQ(storedValue(4), QStringLiteral("QD"));
    EXPECT_EQ(storedValue(3), QStringLiteral("1"));  // untouched
    EXPECT_EQ(modFuction::AmountFormat, QStringLiteral("0"));
    EXPECT_TRUE(boxes.requests().isEmpty());
}

TEST_F(AppTest, AFailedSaveKeepsTheDialogOpenAndMemoryUnchanged)
{
    prepareProgram();
    frmSystemSet dialog;
    dialog.setValueText(16, "0");
    // Dropped after the dialog is built, so only the save meets the missing table.
    MainConn.Connection().execute("drop table SetInfo");

    ui::RecordingResponder boxes;
    EXPECT_FALSE(dialog.Save());
    EXPECT_EQ(boxes.requests().size(), 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Had memory been changed before the write succeeded, this would read "0" and the format below
    // would lose its decimals.
    EXPECT_EQ(SettingsTable.Text(16), QStringLiteral("1"));
    EXPECT_EQ(modFuction::AmountFormat, QStringLiteral("0.00"));
}
