#include "imports/oldedition/OldEditionCodes.h"

#include "storage/PrjWindowInfo.h"

namespace imports::oldedition {

const EditionInfo& editionInfo(Edition edition)
{
    static const EditionInfo table[] = {
        {Edition::MVPX2000, QStringLiteral("MVPX2000(综合定额)"), QStringLiteral("Software\\MVPX2000_2.0\\Path"),
         QStringLiteral("Tdata"), kNormPricing},
        {Edition::MVPX03, QStringLiteral("MVPX03(消耗量定额)"), QStringLiteral("Software\\MVPX02\\Path"),
         QStringLiteral("Workdata"), kNormPricing},
        {Edition::MVPX04, QStringLiteral("MVPX04(清单)"), QStringLiteral("Software\\MVPX2004\\Path"),
         QStringLiteral("Workdata"), kBillPricing},
    };
    return table[static_cast<int>(edition)];
}

const std::vector<Edition>& editions()
{
    static const std::vector<Edition> all = {Edition::MVPX2000, Edition::MVPX03, Edition::MVPX04};
    return all;
}

const std::vector<NormClass>& normClasses(Edition edition)
{
    static const std::vector<NormClass> classes2000 = {
        {QStringLiteral("建筑工程"), QStringLiteral("J"), QStringLiteral("Tdata"), 2},
        {QStringLiteral("装饰工程"), QStringLiteral("K"), QStringLiteral("Tdata"), 4},
        {QStringLiteral("综合安装"), QStringLiteral("D"), QStringLiteral("Ldata"), 6},
        {QStringLiteral("全统安装"), QStringLiteral("G"), QStringLiteral("Adata"), 7},
        {QStringLiteral("市政工程"), QStringLiteral("P"), QStringLiteral("Qdata"), 10},
        {QStringLiteral("修缮工程"), QStringLiteral("X"), QStringLiteral("Xdata"), 14},
    };
    static const std::vector<NormClass> classes2003 = {
        {QStringLiteral("建筑工程"), QStringLiteral("J"), QStringLiteral("workdata"), 1},
        {QStringLiteral("安装工程"), QStringLiteral("A"), QStringLiteral("workdata"), 5},
        {QStringLiteral("市政工程"), QStringLiteral("S"), QStringLiteral("workdata"), 8},
        {QStringLiteral("市政养护"), QStringLiteral("W"), QStringLiteral("workdata"), 9},
        {QStringLiteral("园林工程"), QStringLiteral("U"), QStringLiteral("workdata"), 11},
    };
    static const std::vector<NormClass> none;
    switch (edition) {
    case Edition::MVPX2000: return classes2000;
    case Edition::MVPX03: return classes2003;
    case Edition::MVPX04: break;
    }
    return none;
}

std::optional<NormClass> normClassOf(Edition edition, const QString& letter)
{
    for (const NormClass& c : normClasses(edition))
        if (c.letter.compare(letter, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

QString dataFolderOf(Edition edition, const QString& letter)
{
    if (const std::optional<NormClass> c = normClassOf(edition, letter))
        return c->dataFolder;
    const std::vector<NormClass>& classes = normClasses(edition);
    return classes.empty() ? editionInfo(edition).dataFolder : classes.front().dataFolder;
}

long normSystemOfClass(Edition edition, const QString& letter)
{
    const std::optional<NormClass> c = normClassOf(edition, letter);
    return c ? c->normSystem : 0;
}

std::optional<long> itemNormSystem2000(const QString& letter, qint16 classCode)
{
    const QChar first = QString::number(classCode).at(0);
    const QString l = letter.toUpper();
    if (l == QLatin1String("J") || l == QLatin1String("K"))
        return first == u'4' ? 4 : 2;
    if (l == QLatin1String("D") || l == QLatin1String("G"))
        return first == u'6' ? 7 : 6;
    if (l == QLatin1String("P"))
        return 10;
    if (l == QLatin1String("X"))
        return 14;
    return std::nullopt;
}

bool isLeftOut2000(qint16 classCode)
{
    return QString::number(classCode).endsWith(u'4');
}

std::optional<long> itemNormSystem2003(const QString& classCode)
{
    static const std::pair<const char*, long> table[] = {{"HJ", 1}, {"HA", 5}, {"SD", 8}, {"SW", 9}, {"YL", 11}};
    const QString head = classCode.left(2);
    for (const auto& [prefix, system] : table)
        if (head == QLatin1String(prefix))
            return system;
    return std::nullopt;
}

bool isLeftOut2003(qint16 rowType)
{
    return rowType == 4 || rowType == 5;
}

long normSystemOfUnitWorkClass(const QString& normClass)
{
    switch (normClass.isEmpty() ? 0 : normClass.at(0).unicode()) {
    case u'A': return 1;
    case u'B': return 5;
    case u'C': return 8;
    case u'D': return 11;
    default: return 0;
    }
}

long normSystemOfNormClass(const QString& normClass)
{
    const QString c = normClass.trimmed();
    if (c == QLatin1String("B"))
        return 5;
    if (c == QLatin1String("C"))
        return 8;
    if (c == QLatin1String("D") || c == QLatin1String("E"))
        return 11;
    return 1;  // "A" and anything else
}

long unitDisplayOfGclFlag(qint32 flag)
{
    return flag == 1 ? 1 : 2;
}

long unitDisplayOfSheetFlag(double flag)
{
    if (flag == 0)
        return 1;
    if (flag == 1)
        return 2;
    return 0;
}

}  // namespace imports::oldedition
