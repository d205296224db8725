#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

// 竹胶板关联定额: the norms linked to a formwork norm for bamboo-plywood formwork, per region, and
// what OK does with the chosen one: the formwork row re-entered as its plywood-deducted variant
// (once), the linked norm inserted below it with a quantity from the formwork quantity.
namespace editor {

// The regions of the region list, rows 1 to 10; row 1 ("定额") is taken for any other region.
QStringList FormworkRegions();
// The region row for a unit work's region name: the first row whose name equals the name's first
// two characters, else 1.
int FormworkRegionRow(const QString& coreName);

struct LinkedNorm {
    QString order;     // Code
    QString content;   // GLNR
    QString coefficient;
    QString normCode;  // DEH
    QString normName;  // DEName
    QString ruleKind;  // NumLX
    QString amount;    // CNumber
};

// The linked entries of a formwork norm for a region, ordered by Code. Throws when the query
// fails.
std::vector<LinkedNorm> ReadLinkedNorms(db::Connection& conn, qint64 normId, const QString& regionName);
// The rule text shown for a rule kind.
QString FormworkRuleText(long ruleKind);
// The linked norm's quantity: k x D for rule kind 1, else c x D x k / 10, written in the quantity
// format and read back.
double LinkedQuantity(long ruleKind, double coefficient, double content, double formworkQuantity,
                      const QString& quantityFormat);

// What OK does on the formwork row of code `formworkCode`.
struct FormworkPlan {
    bool reenter = false;       // the row re-entered as `reenteredCode` (its apostrophe variant)
    QString reenteredCode;
    double formworkQuantity = 0;  // the quantity it is re-entered with
    QString linkedCode;
    double quantity = 0;        // of the linked norm
    QString nameSuffix;         // "[系数:k]" appended to the linked norm's name
};
FormworkPlan PlanFormworkLink(const QString& formworkCode, const QString& linkedCode, long ruleKind,
                              double coefficient, double content, double formworkQuantity,
                              const QString& quantityFormat);

}  // namespace editor
