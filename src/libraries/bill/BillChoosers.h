#pragma once
#include <QString>

#include "libraries/data/BillLibrary.h"
#include "platform/grid/GridModel.h"

namespace db {
class Connection;
}

// The two choosers of the bill library manager without a window: the work contents of a bill
// item (rows of WorkDM, in WorkOrder) and its characteristics (Bill.BeWrite). Each keeps the
// item's current list at the left and the library's texts at the right; adding and renaming a
// text is stored at once, the list only by Write.
namespace billmgr {

namespace TargetCol {
inline constexpr int Order = 0;
inline constexpr int Text = 1;
inline constexpr int Id = 2;
inline constexpr int Count = 3;
}  // namespace TargetCol
namespace SourceCol {
inline constexpr int Text = 0;
inline constexpr int Id = 1;
inline constexpr int Spare = 2;
inline constexpr int Count = 3;
}  // namespace SourceCol

inline const QString kSure = QStringLiteral("Sure");
inline const QString kCancel = QStringLiteral("Cancel");

class BillListChooser {
public:
    enum class Kind { WorkContents, Characteristics };

    explicit BillListChooser(Kind kind);
    // The library, its edition's tables, the bill item and (characteristic chooser) its list as the
    // manager holds it; set before load.
    void bind(db::Connection& library, const billlib::BillTables& tables, long billId,
              const QString& billWriteString = QString());

    Kind kind() const { return m_kind; }
    grid::GridModel& current() { return m_current; }
    grid::GridModel& source() { return m_source; }

    // Lays out both lists, reads every text and the item's list. Throws db::Error.
    void load();
    // The library's texts that contain the filter (every non-empty one for an empty filter).
    void FillSourceList(const QString& filter);

    // Appends the available list's current text. The characteristic chooser refuses one already
    // listed. False when nothing was appended.
    bool SelectSourceRow();
    bool RemoveCurrentRow();
    bool MoveUp();
    bool MoveDown();

    // Stores a new text in the library and lists it; an empty or blank answer is refused.
    // False when nothing was added; throws db::Error on a failure (nothing stored).
    bool AddText(const QString& answer);
    // Renames the available list's current text (work contents only). Same rules.
    bool RenameText(const QString& answer);
    // The text and ID of the available list's current row; 0 when there is none.
    QString currentSourceText() const;
    long currentSourceId() const;

    // Writes the list to the bill item in one transaction. True, and the state "Sure", only when
    // it wrote: no bill item (ID 0 or gone) writes nothing and leaves "Cancel". Throws db::Error
    // after rolling back.
    bool Write();

    QString GetFormUnloadState = kCancel;
    QString GetBillWriteString;

private:
    void renumber();
    bool listed(long id) const;

    Kind m_kind;
    db::Connection* m_library = nullptr;
    billlib::BillTables m_tables;
    long m_billId = 0;
    grid::GridModel m_current;
    grid::GridModel m_source;
};

}  // namespace billmgr
