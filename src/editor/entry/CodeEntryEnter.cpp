// Enter in the code box: what the typed code is, checked against the unit work's mode and the
// norm system's chapter index, and the row filled for its kind, or the code completed, or the
// conversion box opened beside it.
#include "editor/entry/CodeEntry.h"
#include "editor/entry/CodeEntryShared.h"

#include "editor/sheets/EntryCells.h"
#include "editor/entry/EntryCore.h"
#include "editor/entry/NormRecord.h"
#include "editor/entry/TypedCode.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <QMetaObject>
#include <QWidget>

namespace editor {
namespace {

using namespace codeentry;

namespace C = SheetColumns;

const QString kEntryFailed = QStringLiteral("录入有误!");
const QString kMarkRefused = QStringLiteral("该定额不能设置为商品砼、三四类木材或扣胶合板!");
const QString kBillInNormMode = QStringLiteral("定额模式下不允许输入清单编码");
const QString kIllegalVolume = QStringLiteral("章号非法！");
const QString kNoMainMaterials = QStringLiteral("该系统不含主材！");
const QString kMainMaterialMissing = QStringLiteral("未找到该项主材！");
const QString kResourceMissing = QStringLiteral("未找到该项材机！");
const QString kReplaceItemWithRows = QStringLiteral("当前行下已有子目，是否替换当前行？");
constexpr int kBillCodeTyped = 12;   // a full bill code is written as typed
constexpr long kMaxVolume = 30;
constexpr long kExplanationAbove = 300;  // explanation items: the user types the name next

// A method of a loaded window of another subsystem, by its signature; nothing when the window
// or the method is not there.
template <class... Args>
void callWindow(QWidget* window, const char* signature, const char* name, Args... args)
{
    if (!window || window->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) < 0)
        return;
    QMetaObject::invokeMethod(window, name, Qt::DirectConnection, args...);
}

}  // namespace

db::Connection& CodeEntry::currentSystem()
{
    db::Connection* conn = openNormSystem(static_cast<int>(m_core.code.mlCurSystemXH));
    if (!conn)
        throw AppError(9, QStringLiteral("txtCode_KeyDown"),
                       QStringLiteral("定额库%1无法打开").arg(m_core.code.mlCurSystemXH));
    return *conn;
}

void CodeEntry::leaveToQuantity(int row)
{
    HideColForEdit();
    m_state.focus = CodeEditorState::Focus::Grid;
    sheet().setCurrentCell(row, m_core.quantityColumn());
}

// A quantity filled in for the user (a norm's, taken from its bill) prices the row as a typed
// one does: the cell-edit handler runs on it at once.
void CodeEntry::priceFilledQuantity(int row)
{
    const grid::GridModel& g = sheet();
    const modFuction::ExpressionResult q = modFuction::TryEvalExpression(g.text(row, C::BaseQuantity));
    if (!q.ok() || q.value == 0 || !m_core.hooks.vsfEdit_AfterEdit.isSet())
        return;
    m_core.hooks.vsfEdit_AfterEdit(gridIndex(), row, m_core.quantityColumn());
}

void CodeEntry::renumber()
{
    m_core.hooks.RefreshXH();
}

void CodeEntry::selectAllCode()
{
    m_state.selStart = 0;
    m_state.selLength = static_cast<int>(m_state.text.size());
}

// The quantity handed to a norm fill: in norm mode that of the row above (none above the first
// row: its neighbour is the header), replaced by the row's own when it has one; in bill mode
// the row's own, else 0 (the fill then takes the bill item's).
double CodeEntry::quantityForNorm(int row)
{
    const grid::GridModel& g = sheet();
    double N = 0;
    if (m_core.pages().isNormMode() && row > C::FirstDataRow)
        N = modFuction::EvalExpression(g.text(row - 1, C::BaseQuantity));
    const QString own = g.text(row, C::BaseQuantity);
    if (!own.isEmpty())
        N = modFuction::EvalExpression(own);
    return N;
}

// The mix material a selector names: for 100, 200, 300 and 400 (and 0) the norm's own
// alternative of that order when it has one; otherwise the material MixmateStart + selector.
// 0 when there is none.
long CodeEntry::mixOfSelector(db::Connection& conn, qint64 normId, long selector, bool fallBackToMaterial)
{
    if (selector % 100 == 0 && selector < 500) {
        db::Recordset zh = conn.query(QStringLiteral("SELECT MixMateID FROM D_ZH WHERE DMID=? AND Code=?"),
                                      {normId, static_cast<qlonglong>(selector / 100)});
        if (!zh.eof() && !zh.isNull(0))
            return static_cast<long>(zh.integer(0));
        if (!fallBackToMaterial)
            return 0;
    }
    const long start = normSystem(static_cast<int>(m_core.code.mlCurSystemXH)).MixmateStart;
    db::Recordset cj = conn.query(QStringLiteral("select ID from D_cj where syscode=?"),
                                  {static_cast<qlonglong>(start) + selector});
    return cj.eof() ? 0 : static_cast<long>(cj.integer(0));
}

EntryOutcome CodeEntry::Enter()
{
    EntryOutcome outcome;
    try {
        outcome = enterCode();
    } catch (const std::exception&) {
        ui::MsgBox(kEntryFailed, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        outcome = EntryOutcome::Warning;
    }
    m_lastOutcome = outcome;
    ++m_outcomes;
    return outcome;
}

EntryOutcome CodeEntry::enterCode()
{
    grid::GridModel& g = sheet();
    const int index = gridIndex();
    const int R = g.row();
    if (R < C::FirstDataRow || R >= g.rows())
        return EntryOutcome::Unchanged;
    TypedCode& code = m_core.code;

    // 1. "=": the row above.
    if (m_state.text.startsWith(u'=')) {
        CopyRowFromAbove(m_state.text, index);
        return EntryOutcome::Copied;
    }

    // 2. A full-width apostrophe is the mark.
    m_state.text.replace(QChar(0x2019), u'\'');
    QString typed = m_state.text.trimmed();

    // 3. The mark only on norms that may carry it.
    if (typed.contains(u'\'') && !CheckSpecialDE(index, R)) {
        warn(kMarkRefused);
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::Warning;
    }

    // 4. Rows not entered by code.
    if (cells::number(g, R, C::RowKind) == static_cast<int>(SheetRowKind::SupplementaryBeforeTax)
        || typed.contains(u'H')) {
        leaveToQuantity(R);
        return EntryOutcome::MovedToQuantity;
    }

    // 5. The row's norm system, else the unit work's.
    const long rowSystem = cells::whole(g, R, C::RowSystem);
    if (rowSystem != 0) {
        code.mlCurSystemID = rowSystem;
        code.mlCurSystemXH = normSystemPosition(rowSystem);
    } else {
        code.mlCurSystemID = m_core.mlMainSystemID;
        code.mlCurSystemXH = m_core.mlMainSystemXH;
    }

    // 6. Its database.
    currentSystem();

    // 7. "*" alone opens the main-material lookup.
    if (typed == QLatin1String("*")) {
        if (m_core.hooks.ShowZCFind.isSet())
            m_core.hooks.ShowZCFind();
        return EntryOutcome::Unchanged;
    }

    // 8. An empty code repeats the volume and chapter of the last norm above.
    if (typed.isEmpty() && R > C::FirstDataRow) {
        for (int r = R; r >= C::FirstDataRow; --r) {
            if (cells::number(g, r, C::Volume) > 0) {
                typed = g.text(r, C::Volume);
                if (cells::number(g, r, C::Chapter) > 0)
                    typed += QLatin1Char('-') + g.text(r, C::Chapter);
                break;
            }
        }
        m_state.text = typed;
        m_state.selStart = static_cast<int>(typed.size());
        m_state.selLength = 0;
    }

    // 9. The quantity a norm fill takes.
    const double N = quantityForNorm(R);

    // 10. The parse; a code it cannot read ends the Enter after its message.
    QString parsed = typed;
    if (!m_core.GetInputinfo(parsed))
        return EntryOutcome::Warning;

    // A code never replaces a bill, or a norm with rows under it, without a word.
    const RowPlace place = placeTypedRow(code.msCodeKind);
    if (place == RowPlace::Kept) {
        selectAllCode();
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::Warning;
    }
    if (place == RowPlace::UnderBill || place == RowPlace::AboveClosingRows) {
        const EntryOutcome outcome = enterKind(typed, quantityForNorm(g.row()));
        // Nothing went into the row made for it: it goes again, and the editor back to the bill.
        if (outcome == EntryOutcome::Warning || outcome == EntryOutcome::NotFound || outcome == EntryOutcome::Unchanged) {
            const int made = g.row();
            const bool expected = place == RowPlace::UnderBill ? made == R + 1 : made < R;
            if (expected && g.text(made, C::Code).isEmpty() && g.text(made, C::Name).isEmpty()) {
                g.removeRows(made);
                g.setCurrentCell(R, C::Code);
                m_state.row = R;
            }
        }
        return outcome;
    }
    return enterKind(typed, N);
}

CodeEntry::RowPlace CodeEntry::placeTypedRow(CodeKind kind)
{
    grid::GridModel& g = sheet();
    const int R = g.row();
    const bool rowLevelKind = kind == CodeKind::Nucha || kind == CodeKind::ZC || kind == CodeKind::CJ;
    if (!rowLevelKind && kind != CodeKind::Bill)
        return RowPlace::Here;
    if (kind == CodeKind::Bill && !m_core.pages().isNormMode() && g.text(R, C::Code).isEmpty()
        && g.text(R, C::Name).isEmpty()) {
        // A bill typed below the sheet's closing subtotal and total goes above them: the sheet
        // keeps one pair of closing rows.
        int named = R - 1;
        while (named >= C::FirstDataRow && g.text(named, C::Name).isEmpty() && g.text(named, C::Code).isEmpty())
            --named;
        if (named >= C::FirstDataRow
            && cells::whole<int>(g, named, C::RecordId) == static_cast<int>(RowMarker::Total)) {
            int at = named;
            if (at - 1 >= C::FirstDataRow
                && cells::whole<int>(g, at - 1, C::RecordId) == static_cast<int>(RowMarker::Subtotal))
                --at;
            int level = SheetLevel::Bill;
            for (int r = at - 1; r >= C::FirstDataRow; --r)
                if (!g.text(r, C::Code).isEmpty() && !g.text(r, C::Level).isEmpty()
                    && cells::whole<int>(g, r, C::Level) == SheetLevel::Bill) {
                    level = g.outlineLevel(r);
                    break;
                }
            g.insertRows(at, 1);
            g.setNode(at, true);
            g.setOutlineLevel(at, level);
            g.setText(at, C::Level, QString::number(SheetLevel::Bill));
            g.setCurrentCell(at, C::Code);
            m_state.row = at;
            return RowPlace::AboveClosingRows;
        }
        return RowPlace::Here;
    }
    if (g.text(R, C::Code).isEmpty() || g.text(R, C::Level).isEmpty())
        return RowPlace::Here;
    const int level = cells::whole<int>(g, R, C::Level);
    const bool hasRowsUnder = g.isNode(R) && g.firstChild(R) > R;
    if (level == SheetLevel::Bill && !m_core.pages().isNormMode() && rowLevelKind) {
        // A norm typed on a bill goes under it, as its first row.
        g.insertRows(R + 1, 1);
        g.setNode(R + 1, true);
        g.setOutlineLevel(R + 1, SheetLevel::Norm);
        g.setCurrentCell(R + 1, C::Code);
        m_state.row = R + 1;
        return RowPlace::UnderBill;
    }
    if (!hasRowsUnder)
        return RowPlace::Here;
    if (ui::MsgBox(kReplaceItemWithRows, ui::Buttons::YesNo, ui::Icon::Question, ui::kShortTitle, 1) != ui::Answer::Yes)
        return RowPlace::Kept;
    return RowPlace::Here;
}

EntryOutcome CodeEntry::enterKind(const QString& typed, double N)
{
    grid::GridModel& g = sheet();
    const int index = gridIndex();
    const int R = g.row();
    TypedCode& code = m_core.code;

    // 11. The kind.
    switch (code.msCodeKind) {
    case CodeKind::Bill: return enterBill(typed);
    case CodeKind::Tome:
        if (code.mlTomeCode >= 0 && code.mlTomeCode <= kMaxVolume) {
            m_state.text = code.msSystemLetter + QString::number(code.mlTomeCode)
                           + (code.miCodeMark == 2 ? QStringLiteral("B-") : QStringLiteral("-"));
            m_state.selStart = static_cast<int>(m_state.text.size());
            m_state.selLength = 0;
            m_state.focus = CodeEditorState::Focus::Code;
            return EntryOutcome::Completed;
        }
        warn(kIllegalVolume);
        return EntryOutcome::Warning;
    case CodeKind::Chart:
        m_state.text += QLatin1Char('-');
        m_state.selStart = static_cast<int>(m_state.text.size());
        m_state.selLength = 0;
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::Completed;
    case CodeKind::Nucha: return enterNorm(currentSystem(), N);
    case CodeKind::XJ:
        if (!m_core.hooks.InputXJ.isSet())
            return EntryOutcome::Unchanged;
        m_core.hooks.InputXJ(0);
        MoveRowText(R, QStringLiteral("DOWN"));
        EditCode(index);
        m_state.focus = CodeEditorState::Focus::Code;
        renumber();
        return EntryOutcome::Subtotal;
    case CodeKind::ZC: return enterMainMaterial();
    case CodeKind::CJ:
        if (m_core.FillOneCJ(code.mlCJCode, 0)) {
            g.setCurrentCell(R, m_core.quantityColumn());
            renumber();
            return EntryOutcome::MaterialFilled;
        }
        warn(kResourceMissing);
        return EntryOutcome::Warning;
    case CodeKind::BT:
        if (!m_core.hooks.InputBT.isSet())
            return EntryOutcome::Unchanged;
        m_core.hooks.InputBT();
        HideColForEdit();
        m_state.focus = CodeEditorState::Focus::Grid;
        g.setCurrentCell(std::max(g.row(), static_cast<int>(C::FirstDataRow)), C::Name);
        renumber();
        return EntryOutcome::NameColumn;
    case CodeKind::BC:
    case CodeKind::None: break;
    }
    return EntryOutcome::Unchanged;
}

EntryOutcome CodeEntry::enterBill(const QString& typed)
{
    grid::GridModel& g = sheet();
    const int R = g.row();
    if (m_core.pages().isNormMode()) {
        warn(kBillInNormMode);
        return EntryOutcome::Warning;
    }
    if (typed.size() == kBillCodeTyped) {
        g.setText(R, C::Code, typed);
        leaveToQuantity(R);
        return EntryOutcome::RowFilled;
    }
    const QString B = AnalyzBillCode(typed);
    if (ui::CommandBars* bars = mainBars(); bars && bars->isBandVisible(QStringLiteral("barLeft")))
        callWindow(loadedWindow(QStringLiteral("frmBillGuide")), "SetBill(QString)", "SetBill", Q_ARG(QString, B));
    if (B.startsWith(u'补') || B.contains(u'B')) {
        m_core.FillOneBCBill(B);
        HideColForEdit();
        m_state.focus = CodeEditorState::Focus::Grid;
        g.setCurrentCell(R, C::Name);
        renumber();
        return EntryOutcome::NameColumn;
    }
    if (B.size() < kBillCodeTyped) {
        m_core.FillOneBill(B);
        if (gridIndex() == EditorGrid::Measures)
            g.setText(R, C::Code, B);
        renumber();
    }
    leaveToQuantity(R);
    return EntryOutcome::RowFilled;
}

EntryOutcome CodeEntry::enterNorm(db::Connection& conn, double N)
{
    grid::GridModel& g = sheet();
    const int R = g.row();
    TypedCode& code = m_core.code;
    const RegionInfo& region = m_core.region();

    if (!code.msDECode.isEmpty())
        m_state.text = code.msDECode;
    if (m_core.pages().isNormMode())
        callWindow(loadedWindow(QStringLiteral("frmDeGuide")), "SetposDE(QString)", "SetposDE",
                   Q_ARG(QString, m_state.text));

    const modSQL::Query q = modSQL::SQLDMByCode(region.CoreCode, region.BaseCode, region.DJCode);
    std::optional<NormRecord> norm;
    {
        db::Recordset rs = conn.query(q.sql, q.bind({static_cast<qlonglong>(code.mlTomeCode),
                                                     static_cast<qlonglong>(code.mlChartCode),
                                                     static_cast<qlonglong>(code.mlNuchaCode), code.miHSCode}));
        if (!rs.eof())
            norm = readNormRecord(rs);
    }
    if (!norm) {
        const bool withChapter = code.mlChartCode >= 1;
        db::Recordset index =
            withChapter ? conn.query(QStringLiteral("select * from D_DMSY where col=2 and tomecode=? and ChartCode=?"),
                                     {static_cast<qlonglong>(code.mlTomeCode), static_cast<qlonglong>(code.mlChartCode)})
                        : conn.query(QStringLiteral("select * from D_DMSY where col=1 and tomecode=?"),
                                     {static_cast<qlonglong>(code.mlTomeCode)});
        if (!index.eof()) {
            const QString field = QStringLiteral("MaxNuchaCode");
            if (index.isNull(field) || index.number(field) == 0) {
                warn(kNormMissing);
            } else {
                const QString range = QStringLiteral("定额范围为[1-") + cells::plain(index.number(field)) + u']';
                if (withChapter)
                    warn(QStringLiteral("第%1册,第%2章").arg(code.mlTomeCode).arg(code.mlChartCode) + range);
                else
                    warn(QStringLiteral("第%1册").arg(code.mlTomeCode) + range);
            }
        }
        selectAllCode();
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::NotFound;
    }

    // A fill writes the norm's ID into the row itself: a refused fill leaves the row as it was.
    const qint64 id = norm->ID;
    const long mix = code.mlMixMateSysCode;
    const int variant = code.miHSCode;
    const auto fill = [&](long mixMate) {
        double multiple = code.mdBS;
        double quantity = N;
        return m_core.FillOneDE(conn, *norm, mixMate, multiple, quantity);
    };
    // The row takes the code as typed, then the ready-mix mark when the code carries it.
    const auto filled = [&](bool writeCode, bool readyMix) {
        if (writeCode)
            g.setText(R, C::Code, m_state.text);
        if (readyMix && code.miCodeMark == 1)
            Makeconcret(1, 1);
        leaveToQuantity(R);
        priceFilledQuantity(R);
        renumber();
        return EntryOutcome::RowFilled;
    };

    if (mix == 0 && variant > 0) {
        // a. A variant: filled, then its mixes offered.
        if (fill(0)) {
            if (ShowMixMateWarning(id)) {
                openConversion(QStringLiteral("."));
                return EntryOutcome::ChooseConversion;
            }
            return filled(true, true);
        }
    } else if (mix == -1 || mix == -2) {
        // b. Plywood deducted or class 3-4 materials. A norm that refuses it is not filled
        // plain under the marked code: the refusal is reported (a failure of the class 3-4 fill
        // has reported itself).
        if (fill(mix))
            return filled(true, false);
        if (mix == -1)
            warn(kMarkRefused);
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::Warning;
    } else if (mix <= 0 && variant <= 0) {
        // c. A plain code: the variants, else the mixes, are offered first.
        if (!m_state.dotEnter && ShowCommHSWarning()) {
            ShowHSLst();
            openConversion(QStringLiteral("-"));
            return EntryOutcome::ChooseConversion;
        }
        if (ShowMixMateWarning(id)) {
            openConversion(QStringLiteral("."));
            return EntryOutcome::ChooseConversion;
        }
        if (fill(0))
            return filled(code.mlCurSystemXH != kSystemKeepingFillCode, true);
        return EntryOutcome::Warning;  // the fill reported why
    }

    // d. A mix: the norm's own alternative or the material of that number. A number that names
    // no material, or a mix the norm cannot take, is refused, never filled plain under the code.
    const long mixId = mixOfSelector(conn, id, mix, true);
    if (mix > 0 && mixId == 0) {
        warn(kConversionFailed);
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::Warning;
    }
    if (fill(mixId))
        return filled(true, true);
    if (mix > 0) {
        warn(kConversionFailed);
        m_state.focus = CodeEditorState::Focus::Code;
        return EntryOutcome::Warning;
    }
    return EntryOutcome::Unchanged;
}

EntryOutcome CodeEntry::enterMainMaterial()
{
    grid::GridModel& g = sheet();
    const int R = g.row();
    TypedCode& code = m_core.code;
    if (normSystem(static_cast<int>(code.mlCurSystemXH)).ZC == 0) {
        warn(kNoMainMaterials);
        return EntryOutcome::Warning;
    }
    const long n = code.mlCJCode;
    if (!m_core.FillOneZC(n, R, cells::number(g, R, C::BaseQuantity))) {
        warn(kMainMaterialMissing);
        return EntryOutcome::Warning;
    }
    if (QWidget* finder = loadedWindow(QStringLiteral("frmEdit_ZCFind")); finder && finder->isVisible())
        callWindow(finder, "ShowFindCJ(int,QString)", "ShowFindCJ", Q_ARG(int, 1), Q_ARG(QString, QString::number(n)));
    callWindow(loadedWindow(QStringLiteral("frmZCGuide")), "ShowFindCJ(int,QString)", "ShowFindCJ", Q_ARG(int, 1),
               Q_ARG(QString, QString::number(n)));
    HideColForEdit();
    m_state.focus = CodeEditorState::Focus::Grid;
    g.setCurrentCell(R, n > kExplanationAbove ? static_cast<int>(C::Name) : m_core.quantityColumn());
    m_state.startCellEdit = true;
    renumber();
    return EntryOutcome::MainMaterialFilled;
}

}  // namespace editor
