#pragma once
#include <QString>

#include <optional>

namespace reports {
struct CoverSource;
}

// The fields of the office covers: a cell whose whole text is "&KEY&" takes the unit work's value
// of that key. The Word, Excel and WPS Spreadsheets covers share the 23 keys and differ in a few
// values, listed in one table (coverRules()).
namespace reports::covers {

enum class CoverTarget { Word, Excel, Wps };

// How the targets differ.
struct CoverRules {
    // "ZY" ends in 结 算 书 / 决 算 书 by budget kind (norm pricing only); otherwise 预 算 书.
    bool titleByBudgetKind = false;
    // "WorkName" with no project name gives the unit-work name; otherwise it stays empty.
    bool workNameFallsBackToUnitWork = false;
};
const CoverRules& coverRules(CoverTarget target);

// The key of a field cell: the text begins with "&" and has a further "&" at its third character
// or later; the key is what stands between the first and the last "&". None otherwise.
std::optional<QString> CoverKey(const QString& text);

// The amounts a cover shows.
struct CoverAmounts {
    double amount = 0;  // the cover amount
    double second = 0;  // the second amount (cover 5 only)
};
// Cover 60, and any cover of a unit work with neither a project nor a single-work name, takes the
// total from the fee pages; others from the fee-summary print data. Cover 5's second amount is
// the project fee summary's. Throws an AppError when a print data file exists but cannot be read.
CoverAmounts coverAmounts(int number, const CoverSource& source, const QString& workFolder,
                          const QString& summaryPath);

// The value a key writes into its cell for the target (an empty text empties the cell); none for
// a text that is no key of the 23, which leaves the cell as it is.
std::optional<QString> coverKeyValue(const QString& key, CoverTarget target, const CoverSource& source,
                                     const CoverAmounts& amounts);

// The new text of a cell: its key's value, or none when the cell is no field.
std::optional<QString> fieldValue(const QString& cellText, CoverTarget target, const CoverSource& source,
                                  const CoverAmounts& amounts);

// The area unit the covers write after an area ("m²").
inline const QString kAreaUnit = QStringLiteral("m\u00B2");

}  // namespace reports::covers
