/*
 * Works out what the norm-entry dialogs and the norm information window show or insert, without
 * touching a widget. ReadMultipleRule takes a rule from the database and ComputeMultiple turns it
 * and the typed text into an outcome; SelectedRows and AssociatedQuantity do the same for ticking
 * and entering the norms that ReadAssociatedNorms lists. The remaining functions serve the
 * information window, from the file path to its sections, links and related norms. Nothing is kept
 * between calls, and input that cannot be used comes back as an empty result or an outcome kind,
 * not as a message.
 */
#include "editor/iteminfo/NormDialogsCore.h"

#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>

namespace iteminfo {
namespace {

QString textOf(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

// A number written back as text the way a stored 20.0 shows as "20".
QString plainNumber(double value)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3".
    // MultipleRule::noValue() compares this text with "-1", so the format must go on writing a
    // stored -1.0 that way.
    return QString::number(value, 'g', 15);
}

}  // namespace

// ---- 倍数换算 ----

std::optional<MultipleRule> ReadMultipleRule(db::Connection& conn, qint64 dmId)
{
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM D_BS WHERE DMID=? ORDER BY rowid"), {qlonglong(dmId)});
    std::optional<MultipleRule> rule;
    // Each row replaces the one before, so the rowid order decides which rule applies; with no
    // rows the optional stays empty.
    for (; !rs.eof(); rs.moveNext()) {
        MultipleRule r;
        r.label = textOf(rs, QStringLiteral("SM"));
        // Nulls are read as 0 below, so this flag is what tells a missing value from a stored 0.
        r.complete = !rs.isNull(QStringLiteral("BaseNum")) && !rs.isNull(QStringLiteral("SCale"))
                     && !rs.isNull(QStringLiteral("WithDMID"));
        r.baseNum = rs.isNull(QStringLiteral("BaseNum")) ? 0.0 : rs.number(QStringLiteral("BaseNum"));
        r.baseText = plainNumber(r.baseNum);
        r.scale = rs.isNull(QStringLiteral("SCale")) ? 0.0 : rs.number(QStringLiteral("SCale"));
        r.scaleText = plainNumber(r.scale);
        r.ruleCode = textOf(rs, QStringLiteral("BSCode"));
        r.withDmId = rs.isNull(QStringLiteral("WithDMID")) ? 0 : rs.integer(QStringLiteral("WithDMID"));
        r.caption = textOf(rs, QStringLiteral("DECode")) + QLatin1Char(' ') + textOf(rs, QStringLiteral("DEName"));
        r.linkedCaption = QStringLiteral("调用[") + r.ruleCode + QLatin1Char(']') + textOf(rs, QStringLiteral("BSName"));
        rule = r;
    }
    return rule;
}

MultipleOutcome ComputeMultiple(const MultipleRule& rule, const QString& typed)
{
    MultipleOutcome out;
    // Tested before completeness: a base of -1 with a null scale is NoValue, not Incomplete, and
    // so brings no warning.
    if (rule.noValue()) {
        out.kind = MultipleOutcome::Kind::NoValue;
        out.multiple = 1;
        return out;
    }
    if (!rule.complete) {
        out.kind = MultipleOutcome::Kind::Incomplete;
        return out;
    }
    const double v = modFuction::LeadingNumber(typed.trimmed());
    const double step = rule.scale;
    if (step == 0) {
        out.kind = MultipleOutcome::Kind::Nothing;
        return out;
    }
    // With base 20 and step 5, a typed 32 gives 2.4 and ends as 3, a typed 8 gives -2.4 and ends
    // as -2, and 20.04 gives 0.008, which is cut to 0 and becomes Nothing.
    const double a = (v - rule.baseNum) / step;
    const double A = std::fabs(a);
    // A huge typed value or a tiny step can overflow the quotient, and the steps below need a
    // finite number.
    if (!std::isfinite(A)) {
        out.kind = MultipleOutcome::Kind::TooLarge;
        return out;
    }
    // The detour through text keeps trunc from losing a whole step: 0.3 / 0.1 is just under 3 in
    // binary, and for a shortfall, where nothing is added back, it would end as -2 instead of -3.
    double k = std::trunc(QString::number(A, 'g', 15).toDouble());
    if (std::fabs(A - k) > 0.01 && a > 0)
        k += 1;
    const double m = a < 0 ? -k : k;
    // The range is tested on the double, because casting a value that does not fit the integer is
    // undefined.
    if (m > std::numeric_limits<qint32>::max() || m < std::numeric_limits<qint32>::min()) {
        out.kind = MultipleOutcome::Kind::TooLarge;
        return out;
    }
    out.multiple = static_cast<qint32>(m);
    out.kind = out.multiple == 0 ? MultipleOutcome::Kind::Nothing : MultipleOutcome::Kind::Insert;
    return out;
}

// ---- 自动套用关联定额 ----

QVector<AssociatedNorm> ReadAssociatedNorms(db::Connection& conn, qint64 kind)
{
    QVector<AssociatedNorm> list;
    db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM MsgBS WHERE BKind=? ORDER BY Code"), {qlonglong(kind)});
    for (; !rs.eof(); rs.moveNext()) {
        AssociatedNorm norm;
        norm.code = textOf(rs, QStringLiteral("DECode"));
        norm.name = textOf(rs, QStringLiteral("DEName"));
        norm.dmId = rs.isNull(QStringLiteral("DMID")) ? 0 : rs.integer(QStringLiteral("DMID"));
        list.push_back(norm);
    }
    return list;
}

// With a count of 4, "1, 3,3,x,9" gives rows 1 and 3: the set absorbs the repeat, x holds no
// number and 9 is beyond the count.
QSet<int> SelectedRows(const QString& text, int count)
{
    QSet<int> rows;
    const QStringList pieces = text.split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        const QString t = piece.trimmed();
        if (t.isEmpty())
            continue;
        int used = 0;
        const double value = modFuction::LeadingNumber(t, &used);
        if (used == 0)
            continue;
        const std::optional<long> n = checked::roundedInteger<long>(value);
        if (n && *n >= 1 && *n <= count)
            rows.insert(static_cast<int>(*n));
    }
    return rows;
}

QString AssociatedLabel(const QString& code, double withNumber)
{
    return QStringLiteral("关联定额：") + code + QStringLiteral("   用量：") + plainNumber(withNumber);
}

double AssociatedQuantity(double deNumber, double withNumber, const QString& quantityFormat)
{
    // The product goes through its display text so that the quantity entered equals the one shown:
    // 12 x 0.35 = 4.2 in "#" is entered as 4.
    const QString shown = modFuction::FormatNumber(deNumber * withNumber, quantityFormat);
    return shown.isEmpty() ? 0.0 : modFuction::LeadingNumber(shown);
}

// ---- 查看定额信息 ----

QString NormInfoFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("SysFile/HelpSM"));
}

QString NormInfoFile(const QString& programFolder, const QString& prefix)
{
    return QDir(NormInfoFolder(programFolder)).filePath(prefix + QStringLiteral("_GC.GZ"));
}

QVector<InfoSection> NormInfoSections(const grid::GridModel& info, qint64 dmId)
{
    QVector<InfoSection> sections;
    // The id doubles as the row index, so it is tested in 64 bits before being narrowed to int.
    if (dmId < 0 || dmId >= info.rows())
        return sections;
    const int r = static_cast<int>(dmId);
    struct Layout {
        const char* title;
        int textCol;
        int linkCol;
        const char* caption;
    };
    // The titles are also keys: frmEdit_GZNR::openLink picks its action by comparing them, so a
    // title changed here must change there too. A linkCol of -1 marks a section without a link.
    static const Layout layout[] = {
        {"工作内容", 9, -1, ""},
        {"换算依据", 6, 7, "更多换算..."},
        {"定额勘误", 2, 3, "勘误文件..."},
        {"补充依据", 4, 5, "定额文件..."},
    };
    for (const Layout& l : layout) {
        const QString text = info.text(r, l.textCol);
        if (text.isEmpty())
            continue;
        InfoSection s;
        s.title = QString::fromUtf8(l.title);
        s.text = text;
        if (l.linkCol >= 0) {
            s.linkCaption = QString::fromUtf8(l.caption);
            s.link = info.text(r, l.linkCol);
        }
        sections.push_back(s);
    }
    return sections;
}

std::optional<QString> LinkedDocument(const QString& helpFolder, const QString& link)
{
    QString relative = link.trimmed();
    // Done first so that the tests below meet only one kind of separator.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/'))
        || (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
        return std::nullopt;
    const QString folder = QDir::cleanPath(QDir(helpFolder).absolutePath());
    // cleanPath folds ".." by text, so "a/../b.doc" ends as b.doc in the folder while "../b.doc"
    // lands beside it. The slash in the comparison below keeps a sibling folder such as HelpSM2
    // from matching and refuses the folder itself. Whether the file exists is not tested.
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    if (!target.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return target;
}

QVector<RelatedNorm> RelatedNorms(db::Connection& conn, const QString& codeList)
{
    QVector<RelatedNorm> rows;
    if (codeList.isEmpty())
        return rows;
    const QStringList pieces = codeList.split(QLatin1Char(';'));
    // Only the pieces that a ";" closes are listed.
    for (int k = 0; k + 1 < pieces.size(); ++k) {
        RelatedNorm row;
        db::Recordset rs = conn.query(QStringLiteral("SELECT Name FROM D_DM WHERE DECode=?"), {pieces.at(k)});
        if (!rs.eof()) {
            row.position = k + 1;
            row.code = pieces.at(k);
            row.name = textOf(rs, QStringLiteral("Name"));
        }
        // Pushed even when the query found nothing; this is what holds the place of an unknown
        // code.
        rows.push_back(row);
    }
    return rows;
}

long RelatedNormSystem(const QString& prefix)
{
    if (prefix == QLatin1String("HJ"))
        return 1;
    if (prefix == QLatin1String("HA"))
        return 5;
    if (prefix == QLatin1String("SD"))
        return 8;
    return 0;
}

}  // namespace iteminfo
