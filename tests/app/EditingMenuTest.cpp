/*
 * Checks the editing menus from two sides: the band definitions, which give each tool its caption,
 * and the command table, which tells whether a key is live for the registered editor class. The
 * first test looks bands up by name, then tools by key, and compares captions. The other two
 * register a window class, with or without the classes of its parts, and ask about single keys.
 * That registration outlives a test, so both set it back to null at the end.
 */
#include <gtest/gtest.h>

#include "app/MainBands.h"
#include "app/MainCommandTable.h"
#include "editor/commands/TabCommands.h"
#include "editor/window/frmEdit.h"
#include "platform/ui/CommandBars.h"

namespace {

// The result points into the caller's list, so that list must outlive it. Null means no band has
// the name; with duplicates the first one wins.
const ui::BandDef* bandOf(const QList<ui::BandDef>& bands, const QString& name)
{
    for (const ui::BandDef& b : bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

// An absent key gives a visible marker instead of an empty string, so a failed comparison shows
// whether the tool is gone or merely has another caption.
QString captionIn(const ui::BandDef& band, const QString& key)
{
    for (const ui::ToolDef& t : band.tools)
        if (t.key == key)
            return t.caption;
    return QStringLiteral("<missing>");
}

}  // namespace

TEST(EditingMenuTest, TheSheetsMenuAndItsSpecialReportsHoldTheModeBoundTools)
{
    // Kept in a named variable because both band pointers below refer to its elements.
    const QList<ui::BandDef> bands = app::MainBandDefinitions();
    const ui::BandDef* menu = bandOf(bands, QStringLiteral("Popmenu"));
    const ui::BandDef* reports = bandOf(bands, QStringLiteral("popCreatBB"));
    ASSERT_TRUE(menu && reports);
    const std::pair<const char*, const char*> menuTools[] = {
        {"miESaveQDDE", "清单组价模板另存"}, {"miEGetQDDE", "调用清单模板组价"}, {"miEZYGC", "设为专业工程暂估价/取消"},
        {"miEQF", "改变定额所属专业"},        {"miEBJ", "标记"},                 {"miECreatBJB", "生成特殊报表"}};
    for (const auto& [key, caption] : menuTools)
        EXPECT_EQ(captionIn(*menu, QString::fromLatin1(key)), QString::fromUtf8(caption)) << key;
    const std::pair<const char*, const char*> reportTools[] = {
        {"miECreat_GLJ", "清单带工料机模式"},
        {"miECreat_KJB", "扣除甲方供料模式"},
        {"miECreat_FXB", "表09 工程量清单综合单价分析表"},
        {"miECreat_FXB2", "工程量清单综合单价分析表(带主要消耗)"},
        {"miECreat_FXB3", "全费综合单价分析表(不计措施费)"},
        {"miECreat_QDHJB", "清单合价表"},
        {"miECreat_DE", "工程预算表(显示市场价与地区价差额)"},
        {"miECreat_QFJ", "全费价模式"},
        {"miECreat_FXB4", "综合单价分析表(主材分列)"}};
    for (const auto& [key, caption] : reportTools)
        EXPECT_EQ(captionIn(*reports, QString::fromLatin1(key)), QString::fromUtf8(caption)) << key;
    // Every tool the editor shows or hides by mode stands in the band it names.
    for (const editor::ModeTool& t : editor::ModeTools())
        EXPECT_NE(captionIn(t.band == QLatin1String("Popmenu") ? *menu : *reports, t.key), QStringLiteral("<missing>"))
            << t.key.toStdString();
}

TEST(EditingMenuTest, TheUnitSymbolCommandsAreLiveAndTheNormInformationWaitsForItsViewer)
{
    // Registers the window class without its parts: the unit-symbol commands must be found on the
    // window itself.
    app::setEditorClass(&frmEdit::staticMetaObject);
    EXPECT_TRUE(app::IsCommandLive(QStringLiteral("miEZFTH")));
    EXPECT_TRUE(app::IsCommandLive(QStringLiteral("miEZFTH1")));
    EXPECT_TRUE(app::IsCommandLive(QStringLiteral("miEZFTH2")));
    EXPECT_FALSE(app::IsCommandLive(QStringLiteral("miEGznr")));
    app::setEditorClass(nullptr);
}

TEST(EditingMenuTest, TheEditorCommandsFindTheProceduresTheWindowHandsToItsParts)
{
    // Row, undo, outline, colour, unit-display and row-mark commands call procedures of the
    // window's parts; the saving and unit-symbol ones procedures of the window itself.
    const char* const keys[] = {"miEAdd",     "miEDelete",       "miEPaste", "miEUndo",  "NodeOpen",
                                "miESetFont", "miEBaseunit",     "miEBJAll", "miEDelSSYG", "miEQF_SetTJ",
                                "miEJS",      "miFSave",         "miFSaveAs", "miEZFTH", "miESaveQDDE"};
    app::setEditorClass(&frmEdit::staticMetaObject, EditorParts::classes());
    for (const char* key : keys)
        EXPECT_TRUE(app::IsCommandLive(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(app::IsCommandLive(QStringLiteral("miEGznr")));
    // Registering again without the parts replaces the earlier set, so miEAdd, live a moment ago,
    // no longer is.
    app::setEditorClass(&frmEdit::staticMetaObject);
    EXPECT_FALSE(app::IsCommandLive(QStringLiteral("miEAdd"))) << "RowAdd is a part's";
    app::setEditorClass(nullptr);
}
