/*
 * Checks the window helpers of modFuction and the registry read of modRegistry by their visible
 * effects, with recorders and temporary stores in place of dialogs and machine settings. A
 * RecordingResponder collects the message boxes, the registry tests work on an ini file in a
 * temporary directory, and the unit list is read from a database created inside the test. The
 * fixture points sys::registry at its file in SetUp, so writing with writeString and reading with
 * GetRegString meet in the same store. The helper tests for windows and edit boxes also pass null
 * where the helper has to accept it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "foundation/modRegistry.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

using namespace modFuction;

TEST(ShowErrorBox, ShowsTheDescriptionAsAWarning)
{
    // Declared before the first call, because the checks below read the requests it has gathered.
    ui::RecordingResponder boxes;
    ShowErrorBox(AppError(5, QStringLiteral("Source"), QStringLiteral("无法打开数据库")));
    ShowErrorBox(std::runtime_error("disk full"));
    // The last argument picks the side of the bracketed procedure name: Before gives
    // "[RefreshVsgData]描述", After gives "描述[TotalQTMXPrice]". Without a name the description
    // stands alone.
    ShowErrorBox(AppError(5, QStringLiteral("S"), QStringLiteral("描述")), QStringLiteral("RefreshVsgData"),
                 ProcedureName::Before);
    ShowErrorBox(AppError(5, QStringLiteral("S"), QStringLiteral("描述")), QStringLiteral("TotalQTMXPrice"),
                 ProcedureName::After);

    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("无法打开数据库"), QStringLiteral("disk full"),
                                          QStringLiteral("[RefreshVsgData]描述"), QStringLiteral("描述[TotalQTMXPrice]")}));
    for (const ui::MessageRequest& r : boxes.requests()) {
        EXPECT_EQ(r.caption, QStringLiteral("墨凡套价营改增版"));
        EXPECT_EQ(r.icon, ui::Icon::Warning);
        EXPECT_EQ(r.buttons, ui::Buttons::Ok);
    }
}

TEST(SetFormTopmost, KeepsPlaceSizeAndVisibility)
{
    QWidget shown;
    shown.setGeometry(100, 120, 300, 200);
    shown.show();
    // Qt hides a visible widget when its window flags change, so the helper has to show it again
    // and keep its place. The geometry is taken after show() to compare like with like.
    const QRect before = shown.geometry();
    SetFormTopmost(&shown);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), before);

    // A window that was not visible must stay so; a helper that called show() every time would
    // fail here.
    QWidget hidden;
    SetFormTopmost(&hidden);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());

    SetFormTopmost(nullptr);  // nothing to do, no failure
}

TEST(SelectAllText, SelectsTheWholeText)
{
    QLineEdit box(QStringLiteral("中文abc"));
    // Puts the cursor in the middle, so a selection running from the cursor would start at 2 and
    // hold only "abc".
    box.setCursorPosition(2);
    SelectAllText(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), QStringLiteral("中文abc"));
    SelectAllText(nullptr);
}

TEST(DigitsOnly, OfABox)
{
    QLineEdit box(QStringLiteral("12a.5元"));
    // The decimal point is kept along with the digits; only "a" and "元" drop out.
    EXPECT_EQ(DigitsOnly(&box), QStringLiteral("12.5"));
    EXPECT_EQ(box.text(), QStringLiteral("12a.5元"));  // the caller puts it back
}

class GetRegStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        sys::registry::setFile(m_dir.filePath(QStringLiteral("registry.ini")));
    }
    // The fixture deletes m_dir after TearDown, so the path into it is withdrawn first and does
    // not carry over to later tests.
    void TearDown() override { sys::registry::setFile(QString()); }
    QTemporaryDir m_dir;
};

TEST_F(GetRegStringTest, ReadsAStringValue)
{
    const QString key = QStringLiteral("SOFTWARE\\墨凡软件\\算量");
    ASSERT_TRUE(sys::registry::writeString(modRegistry::RootKey::LocalMachine, key, QStringLiteral("Path"),
                                           QStringLiteral("/opt/算量")));
    QString value = QStringLiteral("keep");
    EXPECT_TRUE(modRegistry::GetRegString(modRegistry::RootKey::LocalMachine, key, QStringLiteral("Path"), value));
    EXPECT_EQ(value, QStringLiteral("/opt/算量"));
}

TEST_F(GetRegStringTest, FalseLeavesTheOutputUnchanged)
{
    ASSERT_TRUE(sys::registry::writeString(modRegistry::RootKey::LocalMachine, QStringLiteral("SOFTWARE\\A"),
                                           QStringLiteral("V"), QStringLiteral("x")));
    // Near misses of the one stored value: an unknown value name, an unknown key, then a leading,
    // a trailing and a doubled backslash. Keys are matched as written and not tidied up.
    const struct {
        const char* subKey;
        const char* valueName;
    } cases[] = {
        {"SOFTWARE\\A", "Missing"}, {"SOFTWARE\\B", "V"},  {"\\SOFTWARE\\A", "V"},
        {"SOFTWARE\\A\\", "V"},     {"SOFTWARE\\\\A", "V"},
    };
    for (const auto& c : cases) {
        QString value = QStringLiteral("keep");
        EXPECT_FALSE(modRegistry::GetRegString(modRegistry::RootKey::LocalMachine, QString::fromUtf8(c.subKey),
                                               QString::fromUtf8(c.valueName), value))
            << c.subKey;
        EXPECT_EQ(value, QStringLiteral("keep")) << c.subKey;
    }
    // The same key and value name under another root is a different entry.
    QString value = QStringLiteral("keep");
    EXPECT_FALSE(modRegistry::GetRegString(modRegistry::RootKey::CurrentUser, QStringLiteral("SOFTWARE\\A"),
                                           QStringLiteral("V"), value));
}

TEST_F(GetRegStringTest, CutsAtNul)
{
    // Seven characters are stored with the NUL at index 3, so the read gives the three before it.
    ASSERT_TRUE(sys::registry::writeString(modRegistry::RootKey::LocalMachine, QStringLiteral("K"), QStringLiteral("V"),
                                           QStringLiteral("abc") + QChar(0) + QStringLiteral("def")));
    QString value;
    EXPECT_TRUE(modRegistry::GetRegString(modRegistry::RootKey::LocalMachine, QStringLiteral("K"), QStringLiteral("V"), value));
    EXPECT_EQ(value, QStringLiteral("abc"));
}

TEST(FillUnitComboList, TheCurrentColumnListsTheUnitsInCodeOrderAndAcceptsTypedUnits)
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(dir.filePath(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.execute(QStringLiteral("create table unit (code integer, unitname text)"));
    grid::GridModel grid;
    grid.setRows(2);
    grid.setCols(4);
    grid.setCurrentCell(1, 2);

    FillUnitComboList(grid, conn);
    EXPECT_EQ(grid.colComboList(2), QString()) << "no rows give the column no list";

    // The rows go in as 2, 1, 3, so insertion order would put m3 first and text order 10m3; only
    // sorting by code gives m2, m3, 10m3. The first element names std::pair, which fixes the type
    // of the other braces.
    for (const auto& [code, name] : {std::pair{2, "m3"}, {1, "m2"}, {3, "10m3"}})
        conn.execute(QStringLiteral("insert into unit values (?, ?)"), {code, QString::fromUtf8(name)});
    FillUnitComboList(grid, conn);
    EXPECT_EQ(grid.colComboList(2), QStringLiteral("|m2|m3|10m3|"));
    EXPECT_EQ(grid.colComboList(1), QString()) << "only the current column";
}

TEST(FillUnitComboList, AFailingReadReachesTheCaller)
{
    // This connection is not opened, so the query throws, and the helper must let the exception
    // through instead of leaving an empty list.
    db::Connection closed;
    grid::GridModel grid;
    grid.setRows(1);
    grid.setCols(1);
    EXPECT_THROW(FillUnitComboList(grid, closed), std::exception);
}
