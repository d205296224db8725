#pragma once
#include <QSet>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The headless cores of the dialogs that follow a norm's entry and the norm information viewer:
// the multiple rule of a norm (倍数换算), the associated norms (自动套用关联定额) and the sections
// and links of the norm information file (查看定额信息).
namespace iteminfo {

// ---- 倍数换算 ----

inline const QString kIncompleteRuleText = QStringLiteral("倍数换算规则不完整，未插入增减定额！");
inline const QString kMultipleTooLargeText = QStringLiteral("倍数超出范围，未插入增减定额！");

// The multiple rule of a norm (D_BS): the last row of the norm in table order.
struct MultipleRule {
    QString label;        // SM
    QString baseText;     // BaseNum as a number and back to text ("20", "-1")
    double baseNum = 0;
    double scale = 0;     // SCale
    QString scaleText;
    QString ruleCode;     // BSCode
    qint64 withDmId = 0;  // WithDMID
    QString caption;      // DECode + " " + DEName
    QString linkedCaption;  // "调用[" + BSCode + "]" + BSName
    bool complete = true;   // BaseNum, SCale and WithDMID all hold values
    bool noValue() const { return baseText == QLatin1String("-1"); }
};
std::optional<MultipleRule> ReadMultipleRule(db::Connection& conn, qint64 dmId);

// What OK does with the typed text.
struct MultipleOutcome {
    enum class Kind {
        Insert,      // the increment norm goes in `multiple` times
        NoValue,     // a rule without a value to type: the sheet stays (PutBSNum)
        Nothing,     // no step of difference (or a step of 0)
        Incomplete,  // the rule lacks a value: said, nothing inserted
        TooLarge     // the multiple does not fit 32 bits: said, nothing inserted
    };
    Kind kind = Kind::Nothing;
    qint32 multiple = 0;
};
// A positive excess over whole steps is rounded up beyond a tolerance of 0.01 of a step, a
// shortfall is cut; the quotient is first rounded to 15 significant digits. A typed -1 means "no
// value" only on a rule whose base is -1; elsewhere it is a value like any other.
MultipleOutcome ComputeMultiple(const MultipleRule& rule, const QString& typed);

// ---- 自动套用关联定额 ----

struct AssociatedNorm {
    QString code;
    QString name;
    qint64 dmId = 0;
};
// The norms of an association kind (MsgBS), by their sort key.
QVector<AssociatedNorm> ReadAssociatedNorms(db::Connection& conn, qint64 kind);
// The list rows (1 to count) a selection text ticks: its pieces between commas, each a row
// number (rounded); empty, non-numeric and out-of-range pieces tick nothing.
QSet<int> SelectedRows(const QString& text, int count);
// The label under the list: "关联定额：" + code + "   用量：" + the ratio.
QString AssociatedLabel(const QString& code, double withNumber);
// The quantity each ticked norm is entered with: deNumber x withNumber in the quantity display
// format, read back. A product the format shows as no digits at all (below 0.5 in "#") is 0.
double AssociatedQuantity(double deNumber, double withNumber, const QString& quantityFormat);

// ---- 查看定额信息 ----

inline const QString kNoWorkContentText = QStringLiteral("未找到相应工作内容！");

// The information file of a norm system's prefix under the program folder.
QString NormInfoFile(const QString& programFolder, const QString& prefix);
// The folder its links are relative to.
QString NormInfoFolder(const QString& programFolder);

struct InfoSection {
    QString title;        // 工作内容, 换算依据, 定额勘误, 补充依据
    QString text;
    QString linkCaption;  // empty for a section without a link
    QString link;         // the link cell's content (may be empty)
};
// The sections shown for norm `dmId` (the file's row): in the fixed order, those whose text is
// not empty. None when the row is beyond the file.
QVector<InfoSection> NormInfoSections(const grid::GridModel& info, qint64 dmId);

// The file a document link names, inside the help folder; nothing for an empty link or one that
// leads out of the folder (an absolute path, "..").
std::optional<QString> LinkedDocument(const QString& helpFolder, const QString& link);

// The related norms of a code list ("1-1-1;1-1-2;"): the pieces before each ";", in order, each
// with its name in D_DM; a code not found stays a blank row (code and name empty) so the
// following rows keep their positions. The piece after the last ";" is never listed.
struct RelatedNorm {
    int position = 0;  // 0 for a blank row
    QString code;
    QString name;
};
QVector<RelatedNorm> RelatedNorms(db::Connection& conn, const QString& codeList);
// The norm system whose database a prefix's related norms are looked up in: "HJ" 1, "HA" 5,
// "SD" 8; 0 for any other prefix.
long RelatedNormSystem(const QString& prefix);

}  // namespace iteminfo
