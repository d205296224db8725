#include "ebid/jinan/JinanTender.h"

#include "ebid/common/EbidCommon.h"
#include "ebid/jinan/JinanExport.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CGUnzipFiles.h"
#include "foundation/modFuction.h"
#include "foundation/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxWriter.h"
#include "storage/UnitWorkLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace jinan {

namespace S = SheetColumns;

namespace {

const QString kTenderPackage = QStringLiteral(".招标清单");
const QString kTenderSingle = QStringLiteral(".单项招标");
const QString kTenderUnit = QStringLiteral(".招标");

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString errorText(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e))
        return dbe->message();
    return errorDescription(e);
}

// A database of the tender or the export, read through the Access reader's checks.
std::unique_ptr<db::ExchangeDb> openDatabase(const QString& path, QString* error)
{
    try {
        return std::make_unique<db::ExchangeDb>(db::ExchangeDb::openAccess(path));
    } catch (const std::exception& e) {
        if (error)
            *error = errorText(e);
        return nullptr;
    }
}

// A field's text, empty for NULL or a field the table does not have.
QString fieldText(const db::Recordset& rs, int index) { return index < 0 || rs.isNull(index) ? QString() : rs.text(index); }

// A field's number: NULL, a missing field or a text that is no number count 0.
double fieldNumber(const db::Recordset& rs, int index)
{
    if (index < 0 || rs.isNull(index))
        return 0;
    const QVariant v = rs.value(index);
    if (v.typeId() == QMetaType::QString)
        return numberOf(v.toString());
    return v.toDouble();
}

// A field's value as the report writes it: a number in its general form, a text as stored.
QString reportValue(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return modFuction::PlainNumber(v.toDouble());
}

// The key the Access databases compare texts by: without regard to case.
QString caseless(const QString& text) { return text.toCaseFolded(); }

}  // namespace

// ---- the tender's files ----------------------------------------------------------------------

TenderSource::TenderSource() = default;
TenderSource::~TenderSource() = default;
TenderSource::TenderSource(TenderSource&&) noexcept = default;
TenderSource& TenderSource::operator=(TenderSource&&) noexcept = default;

QString packageBaseName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype at = name.indexOf(kTenderPackage);
    return at >= 0 ? name.left(at) : QFileInfo(path).completeBaseName();
}

bool TenderSource::open(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("招标文件不存在：%1").arg(native(path));
        return false;
    }
    if (!info.fileName().contains(kTenderPackage)) {
        // A single-item database, read where it lies; its unit works lie beside it.
        m_scratch.reset();
        m_path = path;
        m_folder = info.absolutePath();
        m_singleItem = info.absoluteFilePath();
        return true;
    }
    auto scratch = std::make_unique<ebid::ScratchFolder>();
    if (!scratch->isValid()) {
        *error = ebid::kNoScratchFolder;
        return false;
    }
    const QString folder = scratch->subFolder(QStringLiteral("tender"));
    CGUnzipFiles unzip;
    unzip.setHonorDirectories(false);
    unzip.setMaxEntries(10000);
    useExchangePackageBounds(unzip);
    long result = 0;
    try {
        result = unzip.Unzip(path, folder);
    } catch (const std::exception& e) {
        *error = QStringLiteral("招标文件无法解压：%1\n%2").arg(native(path), errorDescription(e));
        return false;
    }
    if (result != 0) {
        *error = QStringLiteral("招标文件无法解压（不是招标清单压缩包或已损坏）：%1\n%2").arg(native(path), unzip.GetLastMessage());
        return false;
    }
    const QString base = packageBaseName(path);
    const QString single = ebid::fileInFolder(folder, base + kTenderSingle);
    if (single.isEmpty()) {
        *error = QStringLiteral("招标文件中没有单项工程数据库“%1”（招标文件可能已改名，请使用导出时的文件名）：%2")
                     .arg(base + kTenderSingle, native(path));
        return false;
    }
    m_scratch = std::move(scratch);
    m_path = path;
    m_folder = folder;
    m_singleItem = single;
    return true;
}

QString TenderSource::unitWorkPath(const QString& mc) const
{
    if (m_folder.isEmpty())
        return {};
    QString found = ebid::fileInFolder(m_folder, mc + kTenderUnit);
    if (found.isEmpty())
        found = ebid::fileInFolder(m_folder, ebid::fileNameOf(mc) + kTenderUnit);
    return found;
}

QString TenderSource::words(const QString& text) const
{
    return m_scratch ? ebid::inPackageWords(text, m_folder, m_path) : text;
}

// ---- the listing --------------------------------------------------------------------------------

QStringList specialtyTexts()
{
    return {QStringLiteral("建筑"), QStringLiteral("装饰"), QStringLiteral("安装"), QStringLiteral("市政"), QStringLiteral("园林")};
}

int specialtyNumber(const QString& text)
{
    const qsizetype at = specialtyTexts().indexOf(text);
    return at >= 0 ? int(at) + 1 : 1;
}

QString proposedSpecialty(const QString& fileName)
{
    if (fileName.contains(QStringLiteral("建筑")) || fileName.contains(QStringLiteral("土建")))
        return QStringLiteral("建筑");
    if (fileName.contains(QStringLiteral("装饰")))
        return QStringLiteral("装饰");
    return QStringLiteral("安装");
}

namespace {

// The value of a key of a tender's key/value table (dxgcxx, gcxx); empty when it has none.
QString infoValue(db::Connection& c, const QString& table, const QString& key)
{
    db::Recordset rs = c.query(QStringLiteral("SELECT gcxxz FROM %1 WHERE gcxxbh=?").arg(table), {key});
    return rs.eof() ? QString() : fieldText(rs, 0).trimmed();
}

// The particulars of a key/value table: a table that cannot be read tells nothing.
TenderParticulars particularsOf(db::Connection& c, const QString& table, const QStringList& areaKeys)
{
    TenderParticulars p;
    try {
        p.client = infoValue(c, table, QStringLiteral("JSDW"));
        for (const QString& key : areaKeys)
            if (p.area.isEmpty())
                p.area = areaOf(infoValue(c, table, key));
    } catch (const std::exception&) {
        return {};
    }
    return p;
}

}  // namespace

QString areaOf(const QString& text)
{
    static const QRegularExpression area(QStringLiteral("^(?:建筑面积\\s*[:：]?)?\\s*(\\d{1,3}(?:,\\d{3})+|\\d+)(\\.\\d+)?"
                                                        "\\s*(?:m2|m²|㎡|平方米|平米)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = area.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return m.captured(1).remove(u',') + m.captured(2);
}

TenderParticulars unitWorkParticulars(db::Connection& unitWork)
{
    return particularsOf(unitWork, QStringLiteral("gcxx"), {QStringLiteral("JZMJ")});
}

bool LoadZBGC(const QString& singleItemPath, TenderListing* listing, QString* error)
{
    QString why;
    auto database = openDatabase(singleItemPath, &why);
    if (!database) {
        *error = QStringLiteral("招标文件的单项工程数据库无法读取：%1\n%2").arg(native(singleItemPath), why);
        return false;
    }
    try {
        db::Connection& c = database->connection();
        TenderListing read;
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM dxgcfhz ORDER BY rowid"));
        const int mc = rs.fieldIndex(QStringLiteral("mc")), sslh = rs.fieldIndex(QStringLiteral("sslh"));
        const int dwmc = rs.fieldIndex(QStringLiteral("dwmc")), gcxxz = rs.fieldIndex(QStringLiteral("gcxxz"));
        for (; !rs.eof(); rs.moveNext()) {
            TenderUnitWork uw{fieldText(rs, mc), fieldText(rs, sslh), fieldText(rs, dwmc), fieldText(rs, gcxxz), QString()};
            uw.specialty = proposedSpecialty(uw.mc);
            read.unitWorks.push_back(uw);
        }
        read.projectName = infoValue(c, QStringLiteral("dxgcxx"), QStringLiteral("XMMC"));
        read.project = particularsOf(c, QStringLiteral("dxgcxx"), {QStringLiteral("JZMJ"), QStringLiteral("JSGC")});
        *listing = read;
        return true;
    } catch (const std::exception& e) {
        *error = QStringLiteral("招标文件的单项工程数据库不是济南招标文件：%1\n%2").arg(native(singleItemPath), errorText(e));
        return false;
    }
}

void InitTenderGrid(grid::GridModel& grid, bool withSpecialty)
{
    namespace T = TenderGridColumns;
    grid = grid::GridModel();
    grid.setCols(withSpecialty ? 7 : 6);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setEditable(withSpecialty);
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("文件名称"), QStringLiteral("单项名称"),
                                  QStringLiteral("单位工程名称"), QStringLiteral("选择"), QStringLiteral("工程信息值"),
                                  QStringLiteral("专业")};
    const int widths[] = {600, 2500, 2000, 2000, 0, 0, 800};
    for (int c = 0; c < grid.cols(); ++c) {
        grid.setText(0, c, captions[c]);
        grid.setColWidth(c, widths[c]);
        grid.setColHidden(c, widths[c] == 0);
    }
    grid.setColCheckBox(T::Chosen, true);
    if (withSpecialty)
        grid.setColComboList(T::Specialty, u'|' + specialtyTexts().join(u'|'));
}

void fillTenderGrid(grid::GridModel& grid, const QList<TenderUnitWork>& unitWorks)
{
    namespace T = TenderGridColumns;
    grid.setRows(1 + int(unitWorks.size()));
    for (int i = 0; i < unitWorks.size(); ++i) {
        const TenderUnitWork& uw = unitWorks[i];
        const int r = i + 1;
        grid.setText(r, T::Number, QString::number(r));
        grid.setText(r, T::FileName, uw.mc);
        grid.setText(r, T::SingleWorks, uw.sslh);
        grid.setText(r, T::UnitWork, uw.dwmc);
        grid.setText(r, T::Chosen, QStringLiteral("-1"));
        grid.setText(r, T::Identifier, uw.gcxxz);
        if (grid.cols() > T::Specialty)
            grid.setText(r, T::Specialty, uw.specialty);
        grid.setRowHeight(r, 300);
    }
}

QList<TenderUnitWork> tenderUnitWorksOf(const grid::GridModel& grid)
{
    namespace T = TenderGridColumns;
    QList<TenderUnitWork> out;
    for (int r = 1; r < grid.rows(); ++r) {
        if (grid.text(r, T::Chosen) == QLatin1String("0"))
            continue;
        out.push_back({grid.text(r, T::FileName), grid.text(r, T::SingleWorks), grid.text(r, T::UnitWork),
                       grid.text(r, T::Identifier), grid.cols() > T::Specialty ? grid.text(r, T::Specialty) : QString()});
    }
    return out;
}

// ---- the rows of the sheets -------------------------------------------------------------------

namespace {

// The rows of `table` (which `tail` filters and orders), reading only the fields a row takes.
QList<TenderRow> rowsOf(db::Connection& c, const QString& table, const QString& tail, const QString& codeField)
{
    QList<TenderRow> rows;
    const QByteArray code8 = codeField.toLatin1();
    db::Recordset rs = c.query(QStringLiteral("SELECT %1 FROM %2 %3")
                                   .arg(ebid::selectList(c, table, {code8.constData(), "mc", "xmtz", "dw", "sl"}), table, tail));
    const int code = rs.fieldIndex(codeField), name = rs.fieldIndex(QStringLiteral("mc"));
    const int features = rs.fieldIndex(QStringLiteral("xmtz")), unit = rs.fieldIndex(QStringLiteral("dw"));
    const int quantity = rs.fieldIndex(QStringLiteral("sl"));
    if (code < 0)
        throw AppError(0, codeField, QStringLiteral("数据表中没有字段 %1").arg(codeField));
    // A record without a code is kept: it counts in the sheet's size, and is not written.
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({fieldText(rs, code), joinedName(fieldText(rs, name), fieldText(rs, features)), fieldText(rs, unit),
                        fieldNumber(rs, quantity)});
    return rows;
}

}  // namespace

QList<TenderRow> tenderBills(db::Connection& unitWork)
{
    return rowsOf(unitWork, QStringLiteral("qdxm"), QStringLiteral("WHERE qdxmid>1 ORDER BY xh"), QStringLiteral("qdbm"));
}

QList<TenderRow> tenderMeasures(db::Connection& unitWork)
{
    return rowsOf(unitWork, QStringLiteral("csxm"), QStringLiteral("WHERE csxmid>1 ORDER BY rowid"), QStringLiteral("csbm"));
}

// ---- the other items the bidder may not change ---------------------------------------------------

namespace {

// The lines of a detail table with a name; none when the table is missing or all its amounts are 0.
QList<measures::CarriedDetailLine> detailLines(db::Connection& c, const QString& table, const QString& second)
{
    QList<measures::CarriedDetailLine> lines;
    if (!c.tableExists(table))
        return lines;
    bool any = false;
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY xh").arg(table));
    const int mc = rs.fieldIndex(QStringLiteral("mc")), other = rs.fieldIndex(second);
    const int je = rs.fieldIndex(QStringLiteral("je")), bz = rs.fieldIndex(QStringLiteral("bz"));
    for (; !rs.eof(); rs.moveNext()) {
        measures::CarriedDetailLine line{fieldText(rs, mc).trimmed(), fieldText(rs, other), fieldNumber(rs, je), fieldText(rs, bz)};
        if (line.name.isEmpty())
            continue;
        any = any || modFuction::Round2(line.amount) != 0;
        lines << line;
    }
    return any ? lines : QList<measures::CarriedDetailLine>{};
}

// The summary line of an item number as one detail line; none when its amount is 0.
QList<measures::CarriedDetailLine> summaryLine(db::Connection& c, const QString& number, const QString& name)
{
    if (!c.tableExists(QStringLiteral("qtxm")))
        return {};
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM qtxm WHERE xh=?"), {number});
    if (rs.eof())
        return {};
    const double amount = fieldNumber(rs, rs.fieldIndex(QStringLiteral("je")));
    if (modFuction::Round2(amount) == 0)
        return {};
    const QString mc = fieldText(rs, rs.fieldIndex(QStringLiteral("mc"))).trimmed();
    return {measures::CarriedDetailLine{mc.isEmpty() ? name : mc, fieldText(rs, rs.fieldIndex(QStringLiteral("dw"))), amount, {}}};
}

double sumOf(const QList<measures::CarriedDetailLine>& lines)
{
    double sum = 0;
    for (const measures::CarriedDetailLine& line : lines)
        sum += modFuction::Round2(line.amount);
    return sum;
}

}  // namespace

TenderOtherItems tenderOtherItems(db::Connection& unitWork)
{
    TenderOtherItems items;
    items.provisional = detailLines(unitWork, QStringLiteral("zlje"), QStringLiteral("dw"));
    if (items.provisional.isEmpty())
        items.provisional = summaryLine(unitWork, QStringLiteral("1"), QStringLiteral("暂列金额"));
    items.specialist = detailLines(unitWork, QStringLiteral("Zygczgj"), QStringLiteral("gcnr"));
    if (items.specialist.isEmpty())
        items.specialist = summaryLine(unitWork, QStringLiteral("2.2"), QStringLiteral("专业工程暂估价"));
    return items;
}

QString carriedText(const TenderOtherItems& items)
{
    QStringList parts;
    if (!items.provisional.isEmpty())
        parts << QStringLiteral("暂列金额 ") + modFuction::FormatNumber(sumOf(items.provisional), QStringLiteral("0.00"));
    if (!items.specialist.isEmpty())
        parts << QStringLiteral("专业工程暂估价 ") + modFuction::FormatNumber(sumOf(items.specialist), QStringLiteral("0.00"));
    return parts.join(QStringLiteral("，"));
}

// ---- carrying the tender's values over -----------------------------------------------------------

QStringList carriedProjectKeys()
{
    return {QStringLiteral("xmbh"), QStringLiteral("xmmc"), QStringLiteral("gclb"), QStringLiteral("gcyt"),
            QStringLiteral("jsdw"), QStringLiteral("jsgc"), QStringLiteral("gq"),   QStringLiteral("kgrq"),
            QStringLiteral("jgrq"), QStringLiteral("stbd")};
}

namespace {

QList<QPair<qint64, QPair<QString, QString>>> projectRows(db::Connection& c)
{
    QStringList marks;
    QVariantList keys;
    for (const QString& key : carriedProjectKeys()) {
        marks << QStringLiteral("?");
        keys << key;
    }
    QList<QPair<qint64, QPair<QString, QString>>> rows;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT rowid, gcxxbh, gcxxz FROM dxgcxx WHERE gcxxbh IN (%1) ORDER BY rowid")
                                        .arg(marks.join(u',')),
                                    keys);
         !rs.eof(); rs.moveNext())
        rows.push_back({rs.integer(0), {fieldText(rs, 1), fieldText(rs, 2)}});
    return rows;
}

}  // namespace

bool copyProjectValues(const QString& tenderSingle, const QString& exportSingle, QList<CheckLine>* changes, QString* error)
{
    QString why;
    auto tender = openDatabase(tenderSingle, &why);
    if (!tender) {
        *error = QStringLiteral("招标文件的单项工程数据库无法读取：%1\n%2").arg(native(tenderSingle), why);
        return false;
    }
    auto bid = openDatabase(exportSingle, &why);
    if (!bid) {
        *error = QStringLiteral("%1\n%2").arg(kNoExportProject, why);
        return false;
    }
    try {
        const auto tenderRows = projectRows(tender->connection());
        db::Connection& c = bid->connection();
        bool changed = false;
        db::Transaction transaction(c);
        for (const auto& [rowid, pair] : projectRows(c)) {
            const auto& [key, value] = pair;
            for (const auto& t : tenderRows) {
                if (t.second.first != key)
                    continue;
                if (t.second.second != value) {
                    c.execute(QStringLiteral("UPDATE dxgcxx SET gcxxz=? WHERE rowid=?"), {t.second.second, rowid});
                    changes->push_back({CheckLine::Kind::Note, QStringLiteral("项目信息[%1]已按招标清单写为“%2”（原为“%3”）")
                                                                   .arg(key, t.second.second, value)});
                    changed = true;
                }
                break;
            }
        }
        transaction.commit();
        if (changed)
            ebid::saveDatabaseOver(*bid, exportSingle);
        return true;
    } catch (const std::exception& e) {
        changes->clear();
        *error = errorText(e);
        return false;
    }
}

// ---- the check ------------------------------------------------------------------------------------

namespace {

// A section of the report: its problems set the flags, its closing line says whether it passed.
class Report {
public:
    explicit Report(QList<CheckLine>& lines) : m_lines(lines) {}
    void heading(const QString& text) { m_lines.push_back({CheckLine::Kind::Heading, text}); }
    void problem(const QString& text)
    {
        m_lines.push_back({CheckLine::Kind::Problem, text});
        m_section = true;
    }
    void close(const QString& what)
    {
        if (m_section) {
            m_lines.push_back({CheckLine::Kind::Closing, what + QStringLiteral("核查完毕，请按核查信息进行修正！")});
            m_section = false;
            m_any = true;
        } else {
            m_lines.push_back({CheckLine::Kind::Closing, what + QStringLiteral("核查完毕，符合招标清单！")});
        }
    }
    bool any() const { return m_any; }

private:
    QList<CheckLine>& m_lines;
    bool m_section = false;
    bool m_any = false;
};

// The first row of each text of a field (compared as the Access databases compare it).
QHash<QString, QVariant> firstByField(db::Connection& c, const QString& table, const QString& keyField, const QString& valueField)
{
    QHash<QString, QVariant> out;
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    const int key = rs.fieldIndex(keyField), value = rs.fieldIndex(valueField);
    if (key < 0 || value < 0)
        throw AppError(0, table, QStringLiteral("数据表 %1 中没有字段 %2 或 %3").arg(table, keyField, valueField));
    for (; !rs.eof(); rs.moveNext()) {
        const QString k = caseless(fieldText(rs, key));
        if (!out.contains(k))
            out.insert(k, rs.value(value));
    }
    return out;
}

QString itemNumber(const db::Recordset& rs, int xh)
{
    // A row without a number is reported without one, not under the number read before it.
    return xh < 0 || rs.isNull(xh) ? QString() : rs.text(xh);
}

void quantityTest(Report& report, const QString& item, const QString& code, double tender, const QVariant& bid)
{
    if (bid.isNull())
        return;
    const double b = bid.typeId() == QMetaType::QString ? numberOf(bid.toString()) : bid.toDouble();
    if (std::fabs(b - tender) > 0.00001)
        report.problem(QStringLiteral("招标清单第%1项:%2 数量为:[%3],与投标清单中:[%4]不符！")
                           .arg(item, code, modFuction::PlainNumber(tender), reportValue(bid)));
}

QString exportUnitWork(const CheckInput& in, const QString& mc)
{
    QString path = ebid::fileInFolder(in.exportFolder, mc + in.unitWorkExtension);
    if (path.isEmpty())
        path = ebid::fileInFolder(in.exportFolder, ebid::fileNameOf(mc) + in.unitWorkExtension);
    return path;
}

// The tender's provisional material prices take the place of the bid's, in one transaction: the
// bid keeps its rows when the copy fails. The bid's database is written back whole.
void copyProvisionalPrices(db::Connection& tender, db::ExchangeDb& bid, const QString& bidPath)
{
    db::Connection& c = bid.connection();
    {
        db::Transaction transaction(c);
        c.execute(QStringLiteral("DELETE FROM clzgj"));
        for (db::Recordset rs = tender.query(QStringLiteral("SELECT xh, clmc, dw, dj, bz FROM clzgj ORDER BY rowid")); !rs.eof();
             rs.moveNext())
            c.execute(QStringLiteral("INSERT INTO clzgj (xh, clmc, dw, dj, bz) VALUES (?,?,?,?,?)"),
                      {rs.value(0), rs.value(1), rs.value(2), rs.value(3), rs.value(4)});
        transaction.commit();
    }
    ebid::saveDatabaseOver(bid, bidPath);
}

}  // namespace

CheckResult CheckZBQD(const CheckInput& in)
{
    CheckResult result;
    if (in.unitWorks.isEmpty()) {
        result.ran = true;
        return result;
    }
    QString why;
    auto exportSingle = openDatabase(in.exportSingle, &why);
    if (!exportSingle) {
        result.error = kNoExportProject;
        return result;
    }
    result.ran = true;
    Report report(result.lines);
    QString unitWork;
    try {
        report.heading(QStringLiteral("工程结构核查:"));
        const QHash<QString, QVariant> structure =
            firstByField(exportSingle->connection(), QStringLiteral("dxgcfhz"), QStringLiteral("mc"), QStringLiteral("gcxxz"));
        for (const TenderUnitWork& uw : in.unitWorks) {
            const auto found = structure.constFind(caseless(uw.mc));
            if (found == structure.constEnd())
                report.problem(QStringLiteral("投标清单中缺少单位工程:[%1]").arg(uw.mc));
            else if (!found->isNull() && reportValue(*found) != uw.gcxxz)
                report.problem(QStringLiteral("招标清单[%1]中工程信息值为:[%2],与投标清单:[%3]不符！")
                                   .arg(uw.mc, uw.gcxxz, reportValue(*found)));
        }
        report.close(QStringLiteral("工程结构"));

        for (const TenderUnitWork& uw : in.unitWorks) {
            unitWork = storage::UnitWorkLabel(QString(), uw.sslh, uw.dwmc);
            report.heading(uw.mc + QStringLiteral("分部分项核查:"));
            const QString tenderPath = in.tender ? in.tender->unitWorkPath(uw.mc) : QString();
            auto tender = tenderPath.isEmpty() ? nullptr : openDatabase(tenderPath, nullptr);
            const QString bidPath = exportUnitWork(in, uw.mc);
            auto bid = tender && !bidPath.isEmpty() ? openDatabase(bidPath, nullptr) : nullptr;
            if (!tender || !bid)
                continue;
            db::Connection& t = tender->connection();
            db::Connection& b = bid->connection();

            const QHash<QString, QVariant> bills = firstByField(b, QStringLiteral("qdxm"), QStringLiteral("qdbm"), QStringLiteral("sl"));
            {
                db::Recordset rs = t.query(QStringLiteral("SELECT * FROM qdxm ORDER BY rowid"));
                const int xh = rs.fieldIndex(QStringLiteral("xh")), code = rs.fieldIndex(QStringLiteral("qdbm"));
                const int sl = rs.fieldIndex(QStringLiteral("sl"));
                for (; !rs.eof(); rs.moveNext()) {
                    const QString item = itemNumber(rs, xh), qdbm = fieldText(rs, code);
                    const auto found = bills.constFind(caseless(qdbm));
                    if (found == bills.constEnd())
                        report.problem(QStringLiteral("招标清单第%1项:%2 在投标清单中未找到对应项！").arg(item, qdbm));
                    else
                        quantityTest(report, item, qdbm, fieldNumber(rs, sl), *found);
                }
            }
            report.close(QStringLiteral("分部分项"));

            report.heading(uw.mc + QStringLiteral("措施项目核查:"));
            const QHash<QString, QVariant> byCode = firstByField(b, QStringLiteral("csxm"), QStringLiteral("csbm"), QStringLiteral("sl"));
            const QHash<QString, QVariant> byName = firstByField(b, QStringLiteral("csxm"), QStringLiteral("mc"), QStringLiteral("sl"));
            {
                db::Recordset rs = t.query(QStringLiteral("SELECT * FROM csxm ORDER BY rowid"));
                const int xh = rs.fieldIndex(QStringLiteral("xh")), code = rs.fieldIndex(QStringLiteral("csbm"));
                const int name = rs.fieldIndex(QStringLiteral("mc")), sl = rs.fieldIndex(QStringLiteral("sl"));
                const int kind = rs.fieldIndex(QStringLiteral("xmlb"));
                for (; !rs.eof(); rs.moveNext()) {
                    const QString item = itemNumber(rs, xh);
                    if (kind >= 0 && !rs.isNull(kind) && rs.number(kind) == 1) {
                        const QString csbm = fieldText(rs, code);
                        const auto found = byCode.constFind(caseless(csbm));
                        if (found == byCode.constEnd())
                            report.problem(QStringLiteral("招标清单第%1项:%2 在投标清单中未找到对应项！").arg(item, csbm));
                        else
                            quantityTest(report, item, csbm, fieldNumber(rs, sl), *found);
                    } else {
                        // A lump-sum item is matched by its name, without a quantity test.
                        const QString mc = fieldText(rs, name);
                        if (!byName.contains(caseless(mc)))
                            report.problem(QStringLiteral("招标清单第%1项:%2 在投标清单中未找到对应项！").arg(item, mc));
                    }
                }
            }
            report.close(QStringLiteral("措施项目"));

            if (in.copyProvisional)
                copyProvisionalPrices(t, *bid, bidPath);
        }
    } catch (const std::exception& e) {
        result.error = unitWork.isEmpty() ? errorText(e)
                                          : QStringLiteral("单位工程“%1”核查失败：%2").arg(unitWork, errorText(e));
    }
    result.problems = report.any();
    return result;
}

// ---- the identifier values --------------------------------------------------------------------

GcxxImport ImportGcxxValue(const QList<TenderUnitWork>& unitWorks, const QString& exportSingle,
                           const QString& exportFolder, const QString& unitWorkExtension)
{
    GcxxImport result;
    auto single = openDatabase(exportSingle, nullptr);
    if (!single) {
        result.error = kNoExportProject;
        return result;
    }
    try {
        db::Connection& c = single->connection();
        QList<QPair<qint64, QPair<QString, QString>>> rows;
        for (db::Recordset rs = c.query(QStringLiteral("SELECT rowid, mc, gcxxz FROM dxgcfhz ORDER BY rowid")); !rs.eof(); rs.moveNext())
            rows.push_back({rs.integer(0), {fieldText(rs, 1), fieldText(rs, 2)}});
        CheckInput paths;
        paths.exportFolder = exportFolder;
        paths.unitWorkExtension = unitWorkExtension;
        db::Transaction transaction(c);
        for (const auto& [rowid, row] : rows) {
            QString value = row.second;
            for (const TenderUnitWork& uw : unitWorks) {
                if (row.first != uw.mc || value == uw.gcxxz)
                    continue;
                c.execute(QStringLiteral("UPDATE dxgcfhz SET gcxxz=? WHERE rowid=?"), {uw.gcxxz, rowid});
                value = uw.gcxxz;
                // The unit work's own GCID follows; a database that is missing or unreadable is passed over.
                const QString path = exportUnitWork(paths, uw.mc);
                if (auto unit = path.isEmpty() ? nullptr : openDatabase(path, nullptr)) {
                    if (unit->connection().execute(QStringLiteral("UPDATE gcxx SET gcxxz=? WHERE gcxxbh='GCID'"), {uw.gcxxz}) > 0)
                        ebid::saveDatabaseOver(*unit, path);
                }
                result.changed = true;
            }
        }
        transaction.commit();
        if (result.changed)
            ebid::saveDatabaseOver(*single, exportSingle);
        result.ok = true;
    } catch (const std::exception& e) {
        result.error = errorText(e);
    }
    return result;
}

// ---- the report as a workbook ---------------------------------------------------------------------

bool saveReportWorkbook(const grid::GridModel& report, const QString& path, QString* error)
{
    QList<int> columns;
    for (int c = 0; c < report.cols(); ++c)
        if (report.colWidth(c) != 0 && !report.isColHidden(c))
            columns << c;
    office::XlsxSheet sheet;
    sheet.resize(report.rows(), int(columns.size()));
    office::XlsxStyle plain;
    plain.fontSize = 10;
    office::XlsxStyle text = plain;
    text.numberFormat = QStringLiteral("@");
    const int plainStyle = sheet.styleIndex(plain), textStyle = sheet.styleIndex(text);
    sheet.widths.resize(int(columns.size()));
    for (int n = 0; n < columns.size(); ++n) {
        const int twips = report.colWidth(columns[n]);
        sheet.widths[n] = twips > 0 ? twips * 0.008 : -1;
        for (int r = 0; r < report.rows(); ++r) {
            office::XlsxCell& cell = sheet.cell(r, n);
            cell.text = report.text(r, columns[n]);
            cell.style = n == 1 ? textStyle : plainStyle;
        }
    }
    const office::XlsxResult written = office::writeXlsx(path, {sheet});
    if (!written && error)
        *error = written.error;
    return written.ok;
}

}  // namespace jinan
