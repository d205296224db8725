#pragma once
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

#include "summary/reports/ReportFrame.h"

// A table of the three builders as rows of rules, read by one skeleton: the query, the unit
// work's key and name column, the serial rule with its own-code field and the rows that take a
// number, the columns with their fields and formats (and what the tender-bill stage leaves out),
// and the unit work's total row with the rows whose shown amount counts.
namespace summary::reports {

enum class RowCell {
    Field,         // the field through its format
    FeeLine,       // Title, two blanks, strRate, then " ×" rate "%" where the rate shows
    SecondAmount,  // on lines with a Code: ZgResult's money text, or "-"
    Literal,       // the column's text itself
    Computed,      // the column's value from the record, through its format
};
struct RowColumn {
    int column = 0;
    QString field;  // the field, or the text of a Literal
    Format format = Format::Text;
    RowCell cell = RowCell::Field;
    bool blankAtTender = false;  // left out at the tender-bill stage
    bool withOwnCode = false;    // written only on rows whose own code shows
    int whenShown = -1;          // written only when this column of the row (written before) shows
    bool onCondition = false;    // written only where the table's condition holds (items with children)
    std::function<QVariant(const db::Recordset& rs)> value = {};  // of a Computed cell
};

// The text of a Field, Literal or Computed cell of a record (`field` the index of a Field's field).
QString cellText(const RowColumn& column, const db::Recordset& rs, int field);
// The index of a field the result must have; a missing one fails with the database layer's
// "no such field".
int needField(const db::Recordset& rs, const QString& name);
enum class TotalFormat {
    Plain,  // 1234.5
    Money,  // 1234.50
};
struct RowTable {
    QString select;
    QString from;
    QString tail;  // after the filter: further conditions and the order
    QVariantList params;
    QString keyField = QStringLiteral("dtTreeID");
    int nameColumn = 1;
    SerialRule serial = SerialRule::None;
    QString serialField;  // the row's own code for the serial rule
    // The rows that take a number (all when unset); the others show nothing in column 0.
    std::function<bool(const db::Recordset& rs)> numbered;
    std::vector<RowColumn> columns;  // written in this order
    // The unit work's total row, when `counts` is set: the label in labelColumn, the sum of the
    // counted rows' shown amounts of totalColumn.
    std::function<bool(const db::Recordset& rs)> counts;
    int labelColumn = 2;
    int totalColumn = 5;
    TotalFormat totalFormat = TotalFormat::Plain;
    bool totalBlankAtTender = false;  // at the tender-bill stage the label alone, nothing counted
    QString columnTypes;
};

// Every row counts towards the total.
bool everyRow(const db::Recordset&);

// The label of the total rows.
extern const QString kTotalLabel;

SectionEnd runRowTable(PreviewBuild& build, const ReportInputs& inputs, const RowTable& table);

}  // namespace summary::reports
