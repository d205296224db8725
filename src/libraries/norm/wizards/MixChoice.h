#pragma once
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The mixes a norm may be switched to by grade substitution (标号换算), as the dialog
// frmManagerDE_MixHS keeps them: every mix material of the norm system (kind "BA", in the table's
// order) and the norm's choice of at most four, stored in D_ZH with their positions 1 to 4.
namespace normwiz {

inline const QString kFourMixesOnly = QStringLiteral("只能建四项配比换算！");
inline constexpr int kMaxMixes = 4;

struct MixEntry {
    long long id = 0;  // D_CJ.ID of the mix
    QString text;      // its name in the list of all; "<position>.<name>" in the choice
};

class MixChoice {
public:
    // The norm system's mixes and the choice stored for norm `dmId` (each numbered with its stored
    // Code). Throws db::Error.
    void load(db::Connection& conn, long long dmId);
    long long dmId() const { return m_dmId; }

    const std::vector<MixEntry>& all() const { return m_all; }        // lstAll
    const std::vector<MixEntry>& chosen() const { return m_chosen; }  // lstSelect

    enum class Added { Added, Full, Already, NothingSelected };
    // "->" on entry `index` of all(): appended as "<position>.<name>"; with four chosen already
    // "只能建四项配比换算！" is shown (before the test for a mix chosen twice, which adds nothing).
    Added AddPBToSelect(int index);
    // "<-" on entry `index` of chosen(): removed; the others keep the numbers in their texts.
    bool DelPBFromSelect(int index);
    // "<<-": none chosen.
    void Clear() { m_chosen.clear(); }

    // The norm's D_ZH rows replaced by the choice, Code = the position (1 for the first), in one
    // transaction. False, after the database's reason was shown, when it failed; D_ZH is then as
    // it was.
    bool SaveZH(db::Connection& conn) const;

private:
    long long m_dmId = 0;
    std::vector<MixEntry> m_all;
    std::vector<MixEntry> m_chosen;
};

}  // namespace normwiz
