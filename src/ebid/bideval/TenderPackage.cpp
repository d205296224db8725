#include "ebid/bideval/TenderPackage.h"

#include "ebid/bideval/QdzFile.h"
#include "ebid/common/EbidCommon.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <cmath>

namespace bideval {

// ---- the tree ---------------------------------------------------------------------------------

QList<TenderNode> tenderTree(const QList<TenderNode>& records)
{
    QHash<qint64, int> byId;
    for (int i = 0; i < records.size(); ++i)
        if (!byId.contains(records[i].id))
            byId.insert(records[i].id, i);
    // The parent of each record: TreeID 0 hangs under the record of ID 1.
    const auto parentOf = [&](const TenderNode& n) -> int {
        if (n.treeId == -1)
            return -1;
        const qint64 parentId = n.treeId == 0 ? 1 : n.treeId;
        const auto found = byId.constFind(parentId);
        return found == byId.constEnd() || records[*found].id == n.id ? -1 : *found;
    };
    QList<QList<int>> children(records.size());
    QList<int> roots;
    for (int i = 0; i < records.size(); ++i) {
        const int parent = parentOf(records[i]);
        (parent < 0 ? roots : children[parent]) << i;
    }
    QList<TenderNode> out;
    QList<bool> placed(records.size(), false);
    const auto place = [&](int root) {
        // Depth first, children in the order given; a record is placed once.
        QList<std::pair<int, int>> stack{{root, 0}};
        while (!stack.isEmpty()) {
            const auto [i, depth] = stack.takeLast();
            if (placed[i])
                continue;
            placed[i] = true;
            TenderNode n = records[i];
            n.depth = depth;
            out << n;
            for (qsizetype k = children[i].size() - 1; k >= 0; --k)
                stack.append({children[i][k], depth + 1});
        }
    };
    for (const int root : roots)
        place(root);
    // Records in a loop have no root above them: each loop is shown from its first record.
    for (int i = 0; i < records.size(); ++i)
        if (!placed[i])
            place(i);
    return out;
}

// ---- the package --------------------------------------------------------------------------------

namespace {

constexpr qint64 kWholeDigits = 1'000'000'000'000'000;  // 10^15

// A field of the current record by name, letter case aside; -1 when the table has none.
int field(const db::Recordset& rs, const char* name)
{
    const QLatin1String wanted(name);
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.fieldName(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString textOf(const db::Recordset& rs, int i) { return i < 0 || rs.isNull(i) ? QString() : rs.text(i); }

// NULL, a missing field and a text that is not a number read as 0; a number reads as its text
// (15 significant digits) would. A whole number below 10^15, as most ids and quantities are, is
// its text's number as it stands.
double numberOf(const db::Recordset& rs, int i)
{
    if (i < 0)
        return 0;
    const db::FieldView v = rs.view(i);
    if (v.kind == db::FieldView::Kind::Integer && v.integer > -kWholeDigits && v.integer < kWholeDigits)
        return double(v.integer);
    if (v.kind == db::FieldView::Kind::Real && std::fabs(v.real) < double(kWholeDigits) && v.real == std::trunc(v.real))
        return v.real + 0.0;  // -0 reads as 0, as its text "0" does
    return checked::leadingNumberOf(textOf(rs, i));
}

qint64 idOf(const db::Recordset& rs, int i) { return checked::roundedIntegerOr<qint64>(numberOf(rs, i), 0); }

}  // namespace

struct TenderPackage::Impl {
    QString path;
    std::unique_ptr<db::ExchangeDb> database;
    QList<TenderNode> nodes;
};

TenderPackage::TenderPackage() : d(std::make_unique<Impl>()) {}
TenderPackage::~TenderPackage() = default;
TenderPackage::TenderPackage(TenderPackage&&) noexcept = default;
TenderPackage& TenderPackage::operator=(TenderPackage&&) noexcept = default;

bool TenderPackage::open(const QString& path, QString* error)
{
    // Everything is read into a new state first: a refused package leaves this one as it was.
    auto next = std::make_unique<Impl>();
    next->path = path;
    {
        ebid::ScratchFolder scratch;
        if (!scratch.isValid()) {
            *error = ebid::kNoScratchFolder;
            return false;
        }
        QString databasePath;
        if (!openQdzFile(path, scratch.path(), &databasePath, error))
            return false;
        try {
            next->database = std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(databasePath));
        } catch (const std::exception& e) {
            *error = ebid::inPackageWords(
                QStringLiteral("招标文件中的数据库无法读取：%1\n%2").arg(QDir::toNativeSeparators(path), errorDescription(e)),
                scratch.path(), path);
            return false;
        }
    }
    db::Connection& c = next->database->connection();
    if (!c.tableExists(QStringLiteral("h_ProjectOrg"))) {
        *error = QStringLiteral("文件不是招标文件，其中没有工程结构（h_ProjectOrg）：%1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    try {
        QList<TenderNode> records;
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM h_ProjectOrg"));
        const int id = field(rs, "ID"), treeId = field(rs, "TreeID"), title = field(rs, "Title");
        if (id < 0) {
            *error = QStringLiteral("文件不是招标文件，其中的工程结构没有 ID：%1").arg(QDir::toNativeSeparators(path));
            return false;
        }
        for (; !rs.eof(); rs.moveNext()) {
            TenderNode n;
            n.id = idOf(rs, id);
            // A record without a parent field stands at the top.
            n.treeId = treeId < 0 || rs.isNull(treeId) ? -1 : idOf(rs, treeId);
            n.title = textOf(rs, title);
            records << n;
        }
        next->nodes = tenderTree(records);
    } catch (const std::exception& e) {
        *error = QStringLiteral("招标文件中的工程结构无法读取：%1\n%2").arg(QDir::toNativeSeparators(path), errorDescription(e));
        return false;
    }
    d = std::move(next);
    return true;
}

bool TenderPackage::isOpen() const { return d && d->database != nullptr; }
QString TenderPackage::path() const { return d ? d->path : QString(); }
QList<TenderNode> TenderPackage::nodes() const { return d ? d->nodes : QList<TenderNode>(); }

namespace {

// The fields of a list row, looked up once for a query.
struct ListFields {
    int id, treeId, code, name, unit, quantity;
    ListFields(const db::Recordset& rs, const char* nameField, const char* quantityField)
        : id(field(rs, "ID")), treeId(field(rs, "TreeID")), code(field(rs, "Code")), name(field(rs, nameField)),
          unit(field(rs, "Unit")), quantity(field(rs, quantityField))
    {
    }
    TenderRow row(const db::Recordset& rs, int number) const
    {
        TenderRow r;
        r.number = number;
        r.code = textOf(rs, code);
        r.name = textOf(rs, name);
        r.unit = textOf(rs, unit);
        r.quantity = numberOf(rs, quantity);
        return r;
    }
};

}  // namespace

QList<TenderRow> TenderPackage::bills(qint64 unitWorkId) const
{
    QList<TenderRow> out;
    if (!isOpen())
        return out;
    db::Connection& c = d->database->connection();
    // A table or field that the package lacks ends the list where it stands.
    try {
        QList<qint64> ids;
        db::Recordset bills = c.query(QStringLiteral("SELECT %1 FROM h_ProjectQD WHERE TreeID=? AND bFlag=0 ORDER BY ID")
                                          .arg(ebid::selectList(c, QStringLiteral("h_ProjectQD"), {"ID", "TreeID", "Code", "Title", "Unit", "gclNumber"})),
                                      {unitWorkId});
        const ListFields billFields(bills, "Title", "gclNumber");
        for (; !bills.eof(); bills.moveNext()) {
            out << billFields.row(bills, int(ids.size()) + 1);
            ids << idOf(bills, billFields.id);
        }
        if (ids.isEmpty())
            return out;
        // The quotas of all bills in one pass (the working copy has no index to look them up by
        // bill), each bill then followed by its own.
        QHash<qint64, int> billOf;
        for (int b = 0; b < ids.size(); ++b)
            billOf.insert(ids[b], b);
        QList<QList<TenderRow>> quotas(ids.size());
        try {
            db::Recordset rs = c.query(QStringLiteral("SELECT %1 FROM h_ProjectQuota WHERE bFlag=2 ORDER BY ID")
                                           .arg(ebid::selectList(c, QStringLiteral("h_ProjectQuota"),
                                                                 {"ID", "TreeID", "Code", "Name", "Unit", "Number"})));
            const ListFields quotaFields(rs, "Name", "Number");
            for (; !rs.eof(); rs.moveNext()) {
                const auto found = billOf.constFind(idOf(rs, quotaFields.treeId));
                if (found != billOf.constEnd())
                    quotas[*found] << quotaFields.row(rs, 0);
            }
        } catch (const db::Error&) {
            // No quotas to list: the bills alone.
        }
        qsizetype rows = out.size();
        for (const QList<TenderRow>& q : quotas)
            rows += q.size();
        QList<TenderRow> ordered;
        ordered.reserve(rows);
        for (int b = 0; b < ids.size(); ++b) {
            ordered << std::move(out[b]);
            ordered.append(std::move(quotas[b]));
        }
        return ordered;
    } catch (const db::Error&) {
        return out;
    }
}

QList<TenderRow> TenderPackage::measures(qint64 unitWorkId) const
{
    QList<TenderRow> out;
    if (!isOpen())
        return out;
    try {
        db::Connection& c = d->database->connection();
        db::Recordset rs = c.query(
            QStringLiteral("SELECT %1 FROM h_ProjectCS INNER JOIN h_ProjectQD ON h_ProjectCS.ID = h_ProjectQD.TreeID"
                           " WHERE h_ProjectCS.dtTreeID=? AND h_ProjectQD.bFlag=3 ORDER BY h_ProjectQD.ID")
                .arg(ebid::selectList(c, QStringLiteral("h_ProjectQD"), {"ID", "TreeID", "Code", "Title", "Unit", "gclNumber"},
                                      QStringLiteral("h_ProjectQD."))),
            {unitWorkId});
        const ListFields fields(rs, "Title", "gclNumber");
        for (; !rs.eof(); rs.moveNext())
            out << fields.row(rs, int(out.size()) + 1);
    } catch (const db::Error&) {
    }
    return out;
}

// ---- the list grids ---------------------------------------------------------------------------

namespace {

// A quantity in 15 significant digits; a whole number below 10^15 is written as an integer, as
// those digits give it, without the search for the digits of a double.
QString quantityText(double q)
{
    if (std::fabs(q) < double(kWholeDigits) && q == std::trunc(q) && !(q == 0 && std::signbit(q)))
        return QString::number(static_cast<qint64>(q));
    return QString::number(q, 'g', 15);
}

// A list of the given columns: its header row with the five captions, column 1 left-aligned.
void initList(grid::GridModel& list, int cols)
{
    list = grid::GridModel();
    list.setCols(cols);
    list.setRows(1);
    list.setFixedRows(1);
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("项目编码"), QStringLiteral("项目名称"),
                                  QStringLiteral("单位"), QStringLiteral("数量")};
    for (int c = 0; c < captions.size(); ++c)
        list.setText(0, c, captions[c]);
    list.setColAlignment(1, grid::Alignment::LeftCenter);
}

}  // namespace

void InitQDList(grid::GridModel& list)
{
    initList(list, 10);
    const int widths[] = {400, 1500, 4200, 1000, 1200};
    for (int c = 0; c < 10; ++c)
        list.setColWidth(c, c < 5 ? widths[c] : 0);
}

void InitCSList(grid::GridModel& list) { initList(list, 5); }

void fillList(grid::GridModel& list, const QList<TenderRow>& rows)
{
    grid::GridModel::BatchUpdate batch(list);
    list.setRows(1 + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TenderRow& r = rows[i];
        const int row = i + 1;
        list.setText(row, 0, r.number > 0 ? QString::number(r.number) : QString());
        list.setText(row, 1, r.code);
        list.setText(row, 2, r.name);
        list.setText(row, 3, r.unit);
        list.setText(row, 4, quantityText(r.quantity));
    }
}

}  // namespace bideval
