#include "projects/BillCodeRenumbering.h"

#include "editor/sheets/InfoGrid.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "projects/PrjTreeGrid.h"
#include "storage/AtomicFileWriter.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace BillCodeRenumbering {
namespace {

const QString kSource = QStringLiteral("OrderQDBH");
const QString kBC = QStringLiteral("BC");
const QChar kSupplement(0x8865);  // 补

// The sheets' code and row-kind columns.
constexpr int kCodeCol = 3;
constexpr int kRowKindCol = 38;


// Loads a page of the unpacked unit work, renumbers it and saves it back. A page that is not
// there is left out (a unit work without measure items has no CS).
void renumberPage(const QString& path, Counters& counters, SheetPass pass)
{
    if (!QFileInfo(path).isFile())
        return;
    grid::GridModel sheet;
    const grid::FileResult loaded = grid::GridFile::load(path, sheet);
    if (!loaded)
        throw AppError(75, kSource, loaded.error);
    if (RenumberSheet(sheet, counters, pass) == 0)
        return;
    const grid::FileResult saved = grid::GridFile::save(sheet, path);
    if (!saved)
        throw AppError(75, kSource, saved.error);
}

}  // namespace

QString PadCount(const QString& text, int width)
{
    QString out = text.size() > width ? text.right(width) : text;
    while (out.size() < width)
        out.prepend(QLatin1Char('0'));
    return out;
}

std::optional<CodeKey> ClassifyCode(const QString& code, Edition edition, SheetPass pass)
{
    const bool edition13 = edition == Edition::Bill2013;
    const bool standardPasses = edition13 || pass == SheetPass::SubItem;
    const QString mainTable = edition13 ? QStringLiteral("QD13") : QStringLiteral("QD");
    const QChar first = code.size() > 0 ? code.at(0) : QChar();
    const QChar second = code.size() > 1 ? code.at(1) : QChar();
    const QChar third = code.size() > 2 ? code.at(2) : QChar();
    const QChar b(QLatin1Char('B'));

    if ((code.size() == 11 || code.size() == 12) && first != kSupplement && second != b) {
        if (standardPasses)
            return CodeKey{mainTable, code.left(9), 3};
        return std::nullopt;
    }
    if (first == kSupplement) {
        if (standardPasses)
            return CodeKey{kBC, code.left(10), 2};
        return std::nullopt;
    }
    if (second == b)
        return CodeKey{mainTable, code.left(2), 3};
    if (third == b && edition13)
        return CodeKey{mainTable, code.left(3), 3};
    return std::nullopt;
}

// ---- counters --------------------------------------------------------------------------------

Counters::Counters(db::Connection& connection, Edition edition) : m_connection(connection), m_edition(edition) {}

QString Counters::table() const { return m_edition == Edition::Bill2013 ? QStringLiteral("QD13") : QStringLiteral("QD"); }

void Counters::ResetTable() { m_connection.execute(QStringLiteral("UPDATE %1 SET QDCount = 0").arg(table())); }

void Counters::SetTable(long offset)
{
    m_connection.execute(QStringLiteral("UPDATE %1 SET QDCount = %2").arg(table()).arg(offset));
}

void Counters::RecreateBC()
{
    // A run that stopped between the two steps must not keep every later run from starting.
    db::Transaction transaction(m_connection);
    if (m_connection.tableExists(kBC))
        m_connection.execute(QStringLiteral("DROP TABLE BC"));
    m_connection.execute(
        QStringLiteral("CREATE TABLE BC(Code text(20) not null constraint Code primary key,QDCount long)"));
    transaction.commit();
}

void Counters::ResetBC() { m_connection.execute(QStringLiteral("UPDATE BC SET QDCount = 0")); }

long Counters::Next(const CodeKey& key)
{
    const QString tableName = key.table == kBC ? kBC : table();
    const long long changed = m_connection.execute(
        QStringLiteral("UPDATE %1 SET QDCount = QDCount + 1 WHERE Code = ?").arg(tableName), {key.key});
    if (changed == 0) {
        if (tableName != kBC)
            throw AppError(3021, kSource,
                           QStringLiteral("清单编码“%1”在编号表%2中没有记录，无法重新编号。").arg(key.key, tableName));
        m_connection.execute(QStringLiteral("INSERT INTO BC (Code, QDCount) VALUES (?, 1)"), {key.key});
    }
    db::Recordset rs = m_connection.query(QStringLiteral("SELECT QDCount FROM %1 WHERE Code = ?").arg(tableName),
                                          {key.key});
    if (rs.eof())
        throw AppError(3021, kSource, QStringLiteral("清单编码“%1”在编号表%2中没有记录，无法重新编号。").arg(key.key, tableName));
    return static_cast<long>(rs.integer(0));
}

// ---- sheets and unit works ---------------------------------------------------------------------

int RenumberSheet(grid::GridModel& sheet, Counters& counters, SheetPass pass)
{
    const Edition edition = counters.table() == QLatin1String("QD13") ? Edition::Bill2013 : Edition::Bill2003;
    int changed = 0;
    for (int row = 1; row < sheet.rows(); ++row) {
        if (modFuction::LeadingNumber(sheet.text(row, kRowKindCol)) != 0)
            continue;
        const auto key = ClassifyCode(sheet.text(row, kCodeCol), edition, pass);
        if (!key)
            continue;
        const long count = counters.Next(*key);
        sheet.setText(row, kCodeCol, key->key + PadCount(QString::number(count), key->width));
        ++changed;
    }
    return changed;
}

int OrderOne(const QString& filePath, Counters& counters)
{
    if (!QFileInfo(filePath).isFile())
        return -1;
    // An editor would later write its own copy over the new codes.
    if (modMDI::IsPrjOpen(filePath, false))
        return -3;
    const QString scratch = storage::MVempPath();
    if (scratch.isEmpty())
        throw AppError(76, kSource, QStringLiteral("程序文件夹没有设定。"));
    modMDI::ResetTempFolder();
    if (!modMDI::OpenPrjFile(filePath, scratch))
        return -1;

    const QString name = QFileInfo(filePath).fileName().chopped(5);
    const QString work = scratch + QLatin1Char('/') + name;
    const QString info = work + infoExtension(pricingModeOfFile(filePath));
    renumberPage(work + QStringLiteral("/FB"), counters, SheetPass::SubItem);
    renumberPage(work + QStringLiteral("/CS"), counters, SheetPass::Measure);

    grid::GridModel infoGrid;
    const grid::FileResult loaded = grid::GridFile::load(info, infoGrid);
    if (!loaded)
        throw AppError(75, kSource, loaded.error);

    // The new container takes the file's place in one step, only once it is complete.
    const QString temp = filePath + QStringLiteral("tmp#");
    if (!UnitWorkFile::pack({work, info}, temp, UnitWorkTag(infoGrid)).ok())
        return -2;
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(filePath).constData()) != 0) {
        ::unlink(QFile::encodeName(temp).constData());
        return -2;
    }
    storage::syncFolder(QFileInfo(filePath).absolutePath());
    return 0;
}

// ---- the run over a project --------------------------------------------------------------------

ProjectRows FindProjectRows(const grid::GridModel& tree, int projectRow)
{
    ProjectRows rows;
    rows.first = rows.last = projectRow;
    for (int node = tree.lastChild(projectRow); node >= 0; node = tree.lastChild(node))
        rows.last = node;
    for (int row = rows.first; row <= rows.last; ++row) {
        const QString level = PrjTree::RowLevel(tree, row);
        if (level == QLatin1String("3"))
            ++rows.unitWorks;
        else if (level == QLatin1String("2"))
            ++rows.singleWorks;
    }
    return rows;
}

bool IntervalFits(double interval, int singleWorks) { return !(interval + 999 < singleWorks * interval); }

int RunProject(const grid::GridModel& tree, int projectRow, const RunOptions& options, Counters& counters,
               const RunHooks& hooks, QString* failedFile)
{
    const ProjectRows rows = FindProjectRows(tree, projectRow);
    counters.ResetTable();
    counters.RecreateBC();
    double offset = 0;
    bool hasPrevious = false;
    QString previousParent;
    int done = 0;
    for (int row = rows.first; row <= rows.last; ++row) {
        if (PrjTree::RowLevel(tree, row) != QLatin1String("3"))
            continue;
        if (hooks.beforeUnitWork)
            hooks.beforeUnitWork(row - projectRow);
        db::Transaction transaction(counters.connection());
        if (options.option == PerSingleWorks) {
            const QString parent = tree.text(tree.outlineParent(row), PrjTreeColumns::Name);
            if (hasPrevious && parent != previousParent)
                offset = std::nearbyint(offset + options.interval);
            counters.SetTable(static_cast<long>(offset));
            previousParent = parent;
            hasPrevious = true;
        } else if (options.option == PerUnitWork) {
            counters.ResetTable();
        }
        if (!options.supplementaryContinuous)
            counters.ResetBC();
        const QString path = PrjTree::RowPath(tree, row);
        const int result = OrderOne(path, counters);
        transaction.commit();
        if (result < 0) {
            if (failedFile)
                *failedFile = path;
            return result;
        }
        ++done;
        if (hooks.afterUnitWork)
            hooks.afterUnitWork(done);
    }
    modMDI::ResetTempFolder();
    return 0;
}

}  // namespace BillCodeRenumbering
