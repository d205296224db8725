#pragma once
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

#include "summary/reports/ReportFrame.h"

// The fee tables of the three builders as rows of rules: the query, the name column, the serial
// rule with its own-code field, the columns with their fields and formats, and the unit work's
// total row with the rows whose shown amount counts.
namespace summary::reports {

enum class FeeCell {
    Field,         // the field through its format
    FeeLine,       // Title, two blanks, strRate, then " ×" rate "%" where the rate shows
    SecondAmount,  // on lines with a Code: ZgResult's money text, or "-"
};
struct FeeColumn {
    int column = 0;
    QString field;
    Format format = Format::Text;
    FeeCell cell = FeeCell::Field;
    bool blankAtTender = false;  // left out at the tender-bill stage
};
struct FeeTable {
    QString select;
    QString from;
    QString tail;  // after the filter: further conditions and the order
    QVariantList params;
    QString keyField = QStringLiteral("dtTreeID");
    int nameColumn = 1;
    SerialRule serial = SerialRule::None;
    QString serialField;  // the row's own code for the serial rule
    std::vector<FeeColumn> columns;
    // The unit work's total row, when `counts` is set: the label in labelColumn, the sum of the
    // counted rows' shown amounts of totalColumn as a plain number.
    std::function<bool(const db::Recordset& rs)> counts;
    int labelColumn = 2;
    int totalColumn = 5;
    bool totalBlankAtTender = false;  // at the tender-bill stage the label alone, nothing counted
};

// The label of the fee total row.
extern const QString kTotalLabel;

SectionEnd runFeeTable(PreviewBuild& build, const ReportInputs& inputs, const FeeTable& table);

}  // namespace summary::reports
