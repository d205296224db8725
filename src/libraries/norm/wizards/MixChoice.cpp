/*
 * Loads the mixes of kind "BA" and the stored choice of one norm into two lists, lets the choice
 * be edited in memory and writes it back as a whole. load comes first, because it sets the norm ID
 * under which SaveZH deletes and inserts. Adding, removing and clearing touch only the chosen
 * list, so the database keeps the earlier choice until SaveZH commits.
 */
#include "libraries/norm/wizards/MixChoice.h"

#include <algorithm>
#include <map>

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageBox.h"

namespace normwiz {

namespace {

const QString kCaption = QStringLiteral("墨凡套价");

QString textOf(const db::Recordset& rs, int i)
{
    return rs.isNull(i) ? QString() : rs.text(i);
}

}  // namespace

void MixChoice::load(db::Connection& conn, long long dmId)
{
    m_dmId = dmId;
    m_all.clear();
    m_chosen.clear();
    std::map<long long, QString> names;
    for (db::Recordset rs = conn.query(QStringLiteral("SELECT ID, Name FROM D_CJ WHERE Kind='BA' ORDER BY rowid")); !rs.eof();
         rs.moveNext()) {
        MixEntry e{checked::leadingIntegerOr<long long>(textOf(rs, 0), 0), textOf(rs, 1)};
        names.emplace(e.id, e.text);
        m_all.push_back(std::move(e));
    }
    for (db::Recordset rs = conn.query(
             QStringLiteral("SELECT D_ZH.MixMateID, D_ZH.Code, D_CJ.Name FROM D_ZH LEFT JOIN D_CJ ON D_CJ.ID=D_ZH.MixMateID "
                            "WHERE D_ZH.DMID=? ORDER BY D_ZH.rowid"),
             {dmId});
         !rs.eof(); rs.moveNext())
        m_chosen.push_back({checked::leadingIntegerOr<long long>(textOf(rs, 0), 0), textOf(rs, 1) + QLatin1Char('.') + textOf(rs, 2)});
}

MixChoice::Added MixChoice::AddPBToSelect(int index)
{
    if (index < 0 || index >= int(m_all.size()))
        return Added::NothingSelected;
    if (m_chosen.size() >= size_t(kMaxMixes)) {
        ui::MsgBox(kFourMixesOnly, ui::Buttons::Ok, ui::Icon::Warning, kCaption);
        return Added::Full;
    }
    const MixEntry& mix = m_all[size_t(index)];
    // Mixes are compared by ID and not by text, since the texts in the choice carry a number
    // prefix that those in the full list lack.
    if (std::any_of(m_chosen.begin(), m_chosen.end(), [&](const MixEntry& e) { return e.id == mix.id; }))
        return Added::Already;
    // The number is the count before appending plus one: with two mixes chosen, the new text
    // begins "3.".
    m_chosen.push_back({mix.id, QString::number(m_chosen.size() + 1) + QLatin1Char('.') + mix.text});
    return Added::Added;
}

bool MixChoice::DelPBFromSelect(int index)
{
    if (index < 0 || index >= int(m_chosen.size()))
        return false;
    m_chosen.erase(m_chosen.begin() + index);
    return true;
}

bool MixChoice::SaveZH(db::Connection& conn) const
{
    try {
        db::Transaction tx(conn);
        // The old rows go first, so an empty choice simply leaves the norm without any. Codes come
        // from the list order and not from the texts: after the first of three is removed, the
        // entries reading "2." and "3." are stored with Codes 1 and 2.
        conn.execute(QStringLiteral("DELETE FROM D_ZH WHERE DMID=?"), {m_dmId});
        for (size_t i = 0; i < m_chosen.size(); ++i)
            conn.execute(QStringLiteral("INSERT INTO D_ZH (DMID, MixMateID, Code) VALUES (?, ?, ?)"),
                         {m_dmId, m_chosen[i].id, qlonglong(i + 1)});
        tx.commit();
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, kCaption);
        return false;
    }
    return true;
}

}  // namespace normwiz
