#pragma once
#include "editor/entry/CodeEntry.h"
#include "editor/entry/EntryFixtures.h"
#include "editor/entry/EntryTestSupport.h"

// The code editor over the fixture's unit work: typing a text into the code box at a row and
// pressing Enter, with every sheet-command hook recording its call.
namespace entrytest {

// A three-level norm system for the conversion box and the pick lists (prices of 济南 and of
// Z8). Norm 6-1-1 has variants 3 and 1 (stored in that order), its own mix 8005 and the
// alternatives 1 (8006) and 2 (8007); 6-1-2 has a mix and no alternative; 6-1-3 neither
// mix nor variant; 6-1-4 is a concrete item without a mix line; 10-4-20 a plywood formwork
// without plywood; 10-4-21 one with plywood. Mix category A spans two ranges (8001-8099 and
// 8100-8120), with mix 100 (8100) among them; category B is mortar.
inline const QString kConversionSystem = QStringLiteral(R"SQL(
INSERT INTO D_DMSY (TomeCode, ChartCode, Name, Col, MaxNuchaCode) VALUES
 (6, 0, '第六章', 1, 9), (6, 1, '第一节', 2, 7), (7, 0, '第七章', 1, NULL), (8, 1, '第一节', 2, 0);
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS) VALUES
 (1, '6-1-1', '现浇混凝土 C20 基础', '10m3', 6, 1, 1, 0, 0),
 (2, '6-1-1-3', '现浇混凝土 C20 基础 变体三', '10m3', 6, 1, 1, 3, 0),
 (3, '6-1-1-1', '现浇混凝土 C20 基础 变体一', '10m3', 6, 1, 1, 1, 0),
 (4, '6-1-2', '细石混凝土 找平层', '10m2', 6, 1, 2, 0, 0),
 (5, '6-1-3', '砌块墙', '10m3', 6, 1, 3, 0, 0),
 (6, '6-1-4', 'C15 垫层', '10m3', 6, 1, 4, 0, 0),
 (7, '10-4-20', '胶合板模板 无胶合板', '10m2', 10, 4, 20, 0, 0),
 (8, '10-4-21', '胶合板模板 矩形梁', '10m2', 10, 4, 21, 0, 0),
 (32, '6-1-6', '现浇混凝土 一个变体', '10m3', 6, 1, 6, 0, 0),
 (33, '6-1-6-1', '现浇混凝土 一个变体 甲', '10m3', 6, 1, 6, 1, 0),
 (34, '6-1-7', '砂浆找平层', '10m2', 6, 1, 7, 0, 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS)
 SELECT 19 + i, '6-1-5-' || i, '十二变体 ' || i, '10m3', 6, 1, 5, i, 0 FROM n;
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS) VALUES
 (19, '6-1-5', '十二变体', '10m3', 6, 1, 5, 0, 0);
INSERT INTO D_DMDJZ (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice)
 SELECT ID, 'Z8', 100, 50, 40, 10 FROM D_DM WHERE ID BETWEEN 19 AND 34;
INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice)
 SELECT ID, 'JN', 120, 60, 50, 10 FROM D_DM WHERE ID BETWEEN 19 AND 34;
WITH RECURSIVE m(c) AS (SELECT 8150 UNION ALL SELECT c + 1 FROM m WHERE c < 8160)
INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Price, Kind)
 SELECT 300 + c - 8150, c, '8011' || c, '砂浆' || c, 'm3', 150, 'BA' FROM m WHERE c <> 8155;
INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES
 (1, 'JN', 3000, 800, 2100, 100), (2, 'JN', 3100, 850, 2150, 100), (3, 'JN', 3050, 820, 2130, 100),
 (4, 'JN', 200, 80, 110, 10), (5, 'JN', 1000, 300, 650, 50), (6, 'JN', 2500, 600, 1850, 50),
 (7, 'JN', 500, 200, 250, 50), (8, 'JN', 600, 200, 350, 50);
INSERT INTO D_DMDJZ (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES
 (1, 'Z8', 2800, 700, 2000, 100), (2, 'Z8', 2900, 750, 2050, 100), (3, 'Z8', 2850, 720, 2030, 100),
 (4, 'Z8', 180, 70, 100, 10), (5, 'Z8', 900, 250, 600, 50), (6, 'Z8', 2300, 500, 1750, 50),
 (7, 'Z8', 450, 180, 230, 40), (8, 'Z8', 550, 180, 330, 40);
INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES
 (1, 200, 3, 10.15), (2, 200, 3, 10.15), (3, 200, 3, 10.15), (4, 200, 3, 0.202), (8, 1357, 1, 2),
 (8, 200, 3, 1), (34, 204, 3, 0.5);
INSERT INTO D_ZH (DMID, MixMateID, Code) VALUES (1, 202, 2), (1, 201, 1);
INSERT INTO D_PBIndex (Kind, Name, StartPB, EndPB) VALUES
 ('A', '混凝土', 8001, 8099), ('B', '砂浆', 8150, 8160), ('A', '混凝土二', 8100, 8120);
INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Price, Kind) VALUES
 (200, 8005, '80210005', 'C20混凝土', 'm3', 250, 'BA'),
 (201, 8006, '80210006', 'C25混凝土', 'm3', 260, 'BA'),
 (202, 8007, '80210007', 'C30混凝土', 'm3', 270, 'BA'),
 (203, 8100, '80210100', 'C35混凝土', 'm3', 280, 'BA'),
 (204, 8155, '80110155', 'M5水泥砂浆', 'm3', 180, 'BA'),
 (1357, 1357, '1357', '胶合板模板 12mm厚', 'm2', 25, 'AC');
INSERT INTO D_CJDJSD (MateID, CoreCode, CorePrice) VALUES
 (200, 'JN', 300), (201, 'JN', 310), (202, 'JN', 320), (203, 'JN', 330), (204, 'JN', 200), (1357, 'JN', 30);
INSERT INTO D_CJDJZ (MateID, CoreCode, CorePrice) VALUES
 (200, 'Z8', 250), (201, 'Z8', 260), (202, 'Z8', 270), (203, 'Z8', 280), (204, 'Z8', 180), (1357, 'Z8', 25);
)SQL");

// The position and code of the conversion system: position 3, so that its "10-4-" codes with
// the mark read as plywood deduction, as the systems at positions 1 and 3 do.
inline constexpr int kConversionPosition = 3;

class CodeEntryFixture : public EntryFixture {
protected:
    using Focus = editor::CodeEditorState::Focus;
    using Outcome = editor::EntryOutcome;

    void SetUp() override
    {
        EntryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        makeEntry();
    }

    void TearDown() override
    {
        entry.reset();
        EntryFixture::TearDown();
    }

    // A fresh unit work of a mode and unit display, with its code editor.
    void prepareEntry(qint32 mode, int unitDisplay = UnitDisplay::BaseUnits)
    {
        entry.reset();
        prepare(mode, unitDisplay);
        makeEntry();
    }

    // The conversion system as the unit work's main system.
    void useConversionSystem()
    {
        if (systems.find(kConversionPosition) == systems.end())
            addSystem(kConversionPosition, kConversionPosition, 1, kConversionSystem);
        core->mlMainSystemID = kConversionPosition;
        core->mlMainSystemXH = kConversionPosition;
        core->code.mlCurSystemID = kConversionPosition;
        core->code.mlCurSystemXH = kConversionPosition;
    }

    void makeEntry()
    {
        entry = std::make_unique<editor::CodeEntry>(*core);
        core->hooks.RefreshXH = [this] { calls.push_back({QStringLiteral("RefreshXH")}); };
        core->hooks.InputXJ = [this](int index) { calls.push_back({QStringLiteral("InputXJ"), index}); };
        core->hooks.InputBT = [this] { calls.push_back({QStringLiteral("InputBT")}); };
        core->hooks.RowAdd = [this](grid::GridModel&, int index, int kind) {
            calls.push_back({QStringLiteral("RowAdd"), index, kind});
        };
        core->hooks.RowDelete = [this](grid::GridModel&, int index) {
            calls.push_back({QStringLiteral("RowDelete"), index});
        };
    }

    editor::CodeEditorState& st() { return entry->state(); }

    // The code editor opened over the code cell of `row` with `text` typed in it, the caret
    // at its end.
    void open(int row, const QString& text)
    {
        sheet().setCurrentCell(row, C::Code);
        entry->EditCode(gridIndex);
        st().text = text;
        st().selStart = static_cast<int>(text.size());
        st().selLength = 0;
        st().focus = Focus::Code;
    }

    editor::EntryOutcome type(int row, const QString& text)
    {
        open(row, text);
        return entry->Enter();
    }

    // The conversion box's text typed after what it holds, and Enter in it.
    editor::EntryOutcome commit(const QString& boxText)
    {
        entry->setConversionText(boxText);
        int key = 13;
        entry->txtHSCode_KeyDown(key, 0);
        return entry->lastOutcome();
    }

    int calledCount(const QString& name) const
    {
        int n = 0;
        for (const HookCall& c : calls)
            n += c.name == name ? 1 : 0;
        return n;
    }

    // Every cell text of a row, its row data and outline.
    QStringList rowTexts(int row)
    {
        QStringList texts;
        for (int c = 0; c < sheet().cols(); ++c)
            texts << sheet().text(row, c);
        texts << sheet().rowData(row).toString() << QString::number(sheet().outlineLevel(row));
        return texts;
    }

    std::unique_ptr<editor::CodeEntry> entry;
};

inline const char* outcomeName(editor::EntryOutcome o)
{
    switch (o) {
    case editor::EntryOutcome::Unchanged: return "Unchanged";
    case editor::EntryOutcome::Copied: return "Copied";
    case editor::EntryOutcome::Completed: return "Completed";
    case editor::EntryOutcome::NotFound: return "NotFound";
    case editor::EntryOutcome::ChooseConversion: return "ChooseConversion";
    case editor::EntryOutcome::AllMixesListed: return "AllMixesListed";
    case editor::EntryOutcome::RowFilled: return "RowFilled";
    case editor::EntryOutcome::MovedToQuantity: return "MovedToQuantity";
    case editor::EntryOutcome::MainMaterialFilled: return "MainMaterialFilled";
    case editor::EntryOutcome::MaterialFilled: return "MaterialFilled";
    case editor::EntryOutcome::NameColumn: return "NameColumn";
    case editor::EntryOutcome::Subtotal: return "Subtotal";
    case editor::EntryOutcome::Warning: return "Warning";
    }
    return "?";
}

}  // namespace entrytest

namespace editor {
inline std::ostream& operator<<(std::ostream& os, EntryOutcome o)
{
    return os << entrytest::outcomeName(o);
}
}  // namespace editor
