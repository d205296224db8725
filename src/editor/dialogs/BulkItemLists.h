#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The lists and choices behind the explanation-coefficient dialog (说明系数) and the building
// over-height dialog (建筑物超高人工、机械增加): what they read, how their scopes are captioned in
// each pricing mode, and which list row a button or the locate box works on.
namespace editor {

// An explanation coefficient: a record of the norm system's D_ZC whose kind is not "ZC".
struct ExplanationCoefficient {
    QString code;   // SysCode as text
    QString name;
    QString unit;
    QString price;  // the coefficient as the list shows it
    QString id;
    QString kind;
    QString ch;
};

// The norm system's explanation coefficients in the order of their codes. Throws when the query
// fails.
std::vector<ExplanationCoefficient> ReadExplanationCoefficients(db::Connection& conn);

// A building over-height norm of BillMain's table JX.
struct OverHeightNorm {
    QString code;  // DECode
    QString name;
    QString dmid;
};

// Every over-height norm in the order the table returns them; empty when the table is missing or
// cannot be read (the dialog then offers nothing).
std::vector<OverHeightNorm> ReadOverHeightNorms(db::Connection& mainConn);

// The three scope captions of the explanation dialog: bill mode is PricingMode 2, any other value
// is norm mode.
QStringList ExplanationScopeCaptions(int pricingMode);
// The four scope captions of the over-height dialog: norm mode is PricingMode 1 (where the fourth
// option is hidden), any other value is bill mode.
QStringList OverHeightScopeCaptions(int pricingMode);
bool OverHeightTitleScopeShown(int pricingMode);

// The list row the buttons work on: the current one, or row 1 when the list has rows and none is
// current; nothing when the list has no rows. `rows` counts the grid's rows with its caption row.
std::optional<int> ChosenListRow(int currentRow, int rows);
// The list row the locate box names: its number when it lies between 1 and the last row.
std::optional<int> LocatedListRow(const QString& text, int rows);

// The code "插入(&S)" of the explanation dialog passes for a list row's code and price cells, or
// nothing when the coefficient is not above 0 (no insertion, no message).
std::optional<long> ExplanationCodeToInsert(const QString& codeCell, const QString& priceCell);

}  // namespace editor
