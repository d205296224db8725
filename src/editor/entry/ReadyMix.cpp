/*
 * Sets and clears the ready-mix marks of norm rows, and tells from a norm's library name whether
 * it is a special one. Both setters flag the project record, collect the rows of a scope and
 * rewrite the norm rows among them; the concrete one also ends the code with an apostrophe. The
 * check column ties setting and clearing together: a row takes a mark only while its flag is 0, so
 * it never carries concrete and mortar at once. Clearing concrete reads the norm's database to
 * learn which word to put back.
 */
#include "editor/entry/ReadyMix.h"

#include "editor/sheets/EntryCells.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

#include <vector>

namespace editor {
namespace {

namespace C = SheetColumns;

const QString kCastInPlace = QStringLiteral("现浇");
const QString kFineAggregate = QStringLiteral("细石");
const QString kCommercial = QStringLiteral("商品");
const QString kConcreteMark = QStringLiteral("[商砼]");
const QString kMortarMark = QStringLiteral("[商浆]");
// Compared with the system ID of a row, not with the position normSystemPosition makes of it.
constexpr long kSystemWithoutMarks = 10;

void setFlags(PrjWindowInfo& record)
{
    record.NeedAnalyse = -1;
    record.NeedCollect = -1;
    record.NeedSave = -1;
}

// The rows of a scope, top to bottom.
std::vector<int> scopeRows(const grid::GridModel& sheet, int SendType)
{
    std::vector<int> rows;
    switch (SendType) {
    case ReadyMixScope::CurrentRow:
        if (sheet.row() >= C::FirstDataRow && sheet.row() < sheet.rows())
            rows.push_back(sheet.row());
        break;
    case ReadyMixScope::MarkedRows:
    case ReadyMixScope::AllRows:
        // The current row is not enough here: the whole sheet is walked, and a marked row is one
        // whose mark column reads as other than 0.
        for (int r = C::FirstDataRow; r < sheet.rows(); ++r)
            if (SendType == ReadyMixScope::AllRows || cells::number(sheet, r, C::Mark) != 0)
                rows.push_back(r);
        break;
    default: break;
    }
    return rows;
}

bool isNormRow(const grid::GridModel& sheet, int r)
{
    return cells::number(sheet, r, C::Level) == SheetLevel::Norm;
}

// The setters compare this with 0 (free to be marked), 1 (cleared by Makeconcret) and 2 (cleared
// by MakeSPSJ).
double flagOf(const grid::GridModel& sheet, int r)
{
    return cells::number(sheet, r, C::Check);
}

// The wider the scope, the stricter the test: "M5.0混合砂浆" passes as the current row only, "C20梁"
// also as a marked row, and a run over all rows wants "现浇" beside the C. "细石" is enough in each
// scope. The letters are matched in upper case only.
bool qualifiesForConcrete(const QString& name, int SendType)
{
    if (name.isEmpty())
        return false;
    switch (SendType) {
    case ReadyMixScope::CurrentRow:
        return name.contains(kFineAggregate) || name.contains(u'C') || name.contains(u'M');
    case ReadyMixScope::MarkedRows: return name.contains(kFineAggregate) || name.contains(u'C');
    case ReadyMixScope::AllRows:
        return name.contains(kFineAggregate) || (name.contains(kCastInPlace) && name.contains(u'C'));
    default: return false;
    }
}

// The word that setting concrete replaced by "商品" in a row's name, read from the norm's own
// name: "现浇" when it holds it, else "细石" when it holds that, else "" (the mark was appended
// and no word replaced). "现浇" when the norm's name cannot be read.
QString replacedWord(const grid::GridModel& sheet, int r, long mainSystemID)
{
    try {
        long system = cells::whole(sheet, r, C::RowSystem);
        if (system == 0)
            system = mainSystemID;
        // The row's record ID is the norm's D_DM.ID, so the look-up does not depend on the code
        // text, which may carry a multiplier or an apostrophe.
        const qlonglong id = static_cast<qlonglong>(cells::number(sheet, r, C::RecordId));
        const int position = normSystemPosition(system);
        db::Connection* conn = position > 0 && id > 0 ? openNormSystem(position) : nullptr;
        if (!conn)
            return kCastInPlace;
        db::Recordset rs = conn->query(QStringLiteral("SELECT Name FROM D_DM WHERE ID=?"), {id});
        if (rs.eof() || rs.isNull(0))
            return kCastInPlace;
        const QString name = rs.text(0);
        // Same order as in Makeconcret, which replaces "现浇" before it tries "细石"; the two must
        // stay in step or clearing puts back the wrong word.
        if (name.contains(kCastInPlace))
            return kCastInPlace;
        if (name.contains(kFineAggregate))
            return kFineAggregate;
        return QString();
    } catch (const std::exception&) {
        // Caught here so that one norm that cannot be read does not end the caller's loop over the
        // remaining rows.
        return kCastInPlace;
    }
}

// Changes one occurrence only, where QString::replace with two strings would change them all; a
// text without the word stays as it is.
void replaceFirst(QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
}

// Cuts a mark found after the name's first character off, with everything behind it.
void cutMark(QString& name, const QString& mark)
{
    const qsizetype at = name.indexOf(mark);
    if (at > 0)
        name.truncate(at);
}

// ASCII digits only; QChar::isDigit would also accept full-width and other Unicode digits.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void Makeconcret(grid::GridModel* sheet, PrjWindowInfo& record, int SendSetupKind, int SendType, long mainSystemID)
{
    if (!sheet)
        return;
    // Raised before the rows are looked at, so the flags are set even when no row qualifies or the
    // loop is abandoned.
    setFlags(record);
    try {
        for (int r : scopeRows(*sheet, SendType)) {
            if (!isNormRow(*sheet, r))
                continue;
            QString name = sheet->text(r, C::Name);
            QString code = sheet->text(r, C::Code);
            if (SendSetupKind == 1) {
                if (flagOf(*sheet, r) != 0 || !qualifiesForConcrete(name, SendType))
                    continue;
                sheet->setText(r, C::Check, ReadyMix::Concrete);
                // "现浇C20梁" becomes "商品C20梁", while "C20梁" holds neither word and becomes
                // "C20梁[商砼]".
                if (name.contains(kCastInPlace))
                    replaceFirst(name, kCastInPlace, kCommercial);
                else if (name.contains(kFineAggregate))
                    replaceFirst(name, kFineAggregate, kCommercial);
                else
                    name += kConcreteMark;
                sheet->setText(r, C::Name, name);
                // Old apostrophes go first, so the code ends with exactly one: "3-45" becomes
                // "3-45'".
                code.remove(u'\'');
                sheet->setText(r, C::Code, code + u'\'');
            } else {
                if (flagOf(*sheet, r) != 1)
                    continue;
                // The row's name no longer tells which word gave way to "商品", so the library is
                // asked. An empty answer means nothing was replaced and any "商品" in the name is
                // the norm's own.
                const QString word = replacedWord(*sheet, r, mainSystemID);
                if (!word.isEmpty())
                    replaceFirst(name, kCommercial, word);
                cutMark(name, kConcreteMark);
                sheet->setText(r, C::Name, name);
                code.remove(u'\'');
                sheet->setText(r, C::Code, code);
                sheet->setText(r, C::Check, ReadyMix::None);
            }
        }
    } catch (const std::exception&) {
        // Abandoned without a message; the rows changed so far stay changed.
    }
}

// Works like Makeconcret but leaves the code alone, and since it only appends a mark, clearing
// needs no database.
void MakeSPSJ(grid::GridModel* sheet, PrjWindowInfo& record, int SendSetupKind, int SendType)
{
    if (!sheet)
        return;
    setFlags(record);
    try {
        for (int r : scopeRows(*sheet, SendType)) {
            if (!isNormRow(*sheet, r))
                continue;
            QString name = sheet->text(r, C::Name);
            if (SendSetupKind == 1) {
                if (flagOf(*sheet, r) != 0 || name.isEmpty() || !name.contains(u'浆'))
                    continue;
                sheet->setText(r, C::Check, ReadyMix::Mortar);
                sheet->setText(r, C::Name, name + kMortarMark);
            } else {
                if (flagOf(*sheet, r) != 2)
                    continue;
                // Searched without the closing bracket, so the name is cut from the opening of the
                // mark onwards.
                cutMark(name, QStringLiteral("[商浆"));
                sheet->setText(r, C::Name, name);
                sheet->setText(r, C::Check, ReadyMix::None);
            }
        }
    } catch (const std::exception&) {
        // Abandoned without a message; the rows changed so far stay changed.
    }
}

// Reduces a row's code to the part the library is searched by: "A1-5*-2'" gives "A1-5". The
// multiplier must go first, because FillOneDE may write a negative one and its minus sign would
// then be taken for the last dash. Behind the dash only the digits stay, which drops suffixes and
// the apostrophe; a code without a dash loses no more than its multiplier.
QString bareNormCode(const QString& code)
{
    QString bare = code;
    const qsizetype star = bare.lastIndexOf(u'*');
    if (star > 0)
        bare.truncate(star);
    const qsizetype dash = bare.lastIndexOf(u'-');
    if (dash >= 0) {
        qsizetype end = dash + 1;
        while (end < bare.size() && isDigit(bare.at(end)))
            ++end;
        bare.truncate(end);
    }
    return bare;
}

bool CheckSpecialDE(const grid::GridModel& sheet, int row, const QString& codeBoxText, long curSystemID)
{
    if (row < C::FirstDataRow || row > sheet.rows() - 1)
        return false;
    try {
        const QString level = sheet.text(row, C::Level);
        const bool rowHasCode = level.contains(u'-');
        if (!rowHasCode && !codeBoxText.contains(u'-'))
            return false;
        const QString systemText = sheet.text(row, C::RowSystem);
        const long system = systemText.isEmpty() ? curSystemID : cells::whole(sheet, row, C::RowSystem);
        // Answered before any database is opened.
        if (system == kSystemWithoutMarks)
            return false;
        const int position = normSystemPosition(system);
        const QString code = bareNormCode(rowHasCode ? sheet.text(row, C::Code) : codeBoxText);
        db::Connection* conn = openNormSystem(position);
        // The throw ends in the catch below, so a library that cannot be opened gives a message
        // and false, unlike a norm that is not found, which gives false silently.
        if (!conn)
            throw AppError(9, QStringLiteral("CheckSpecialDE"), QStringLiteral("定额库%1无法打开").arg(position));
        db::Recordset rs = conn->query(QStringLiteral("SELECT Name FROM D_DM WHERE DECode=?"), {code});
        if (rs.eof())
            return false;
        // A Null name becomes empty and fails each test below.
        const QString name = rs.isNull(0) ? QString() : rs.text(0);
        if (name.startsWith(u'C', Qt::CaseInsensitive) || name.contains(QStringLiteral("胶合板模")))
            return true;
        if (name.contains(kFineAggregate))
            return true;
        // The same words by which FillOneDE picks the labour and machine factor of class 3-4
        // timber, 1.3 for "制作" and 1.35 for the other two.
        return name.contains(QStringLiteral("制作")) || name.contains(QStringLiteral("安装"))
               || name.contains(QStringLiteral("安执"));
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical);
        return false;
    }
}

}  // namespace editor
