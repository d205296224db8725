// The rate rows of the measure sheet and the general-contractor service fee.
#include "editor/measures/MeasureRates.h"

#include "editor/measures/MeasureFill.h"
#include "editor/measures/OtherItems.h"
#include "editor/pricing/PricingCells.h"
#include "editor/pricing/SheetRecalc.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace measures {

namespace C = SheetColumns;
using pricing::cellValue;
using pricing::plainNumber;

namespace {

namespace QT = OtherItemsColumns;

const QString kFixed = QStringLiteral("0.00");
constexpr double kMunicipalItem = 84;
// Accepted as a municipal item under Spec2013 alone, where measureTable reads csf_2. The same ID
// in csf is an ordinary item.
constexpr double kMunicipalItem2013 = 39;
constexpr long kMunicipal = 4;

// The first index is the fee setting less 2, the second the sub-kind less 1. The values are
// percentages, so changing the order of a row changes which sub-kind is charged what.
constexpr std::array<std::array<double, 8>, 2> kMunicipalDefault{{
    {1.43, 1.17, 0.98, 1.0, 2.13, 1.39, 1.25, 1.16},
    {1.02, 0.83, 0.69, 0.70, 1.43, 0.93, 0.85, 0.85},
}};

// The rounded sums that the library's FYBase can name. Z also decides whether a specialty is
// refreshed at all.
struct Bases {
    double Z = 0, R = 0, RJ = 0;
};

// Takes the sums of one specialty, or those of the whole sub-item sheet when the measures cover
// the own specialty alone. The choice between current and base prices and the caller's amount
// format apply to the first case; the second uses base prices at two decimals. s must be a valid
// class, since it indexes the totals.
Bases basesOf(const RateRefreshInput& in, long s, bool allSpecialties)
{
    Bases b;
    if (allSpecialties) {
        const pricing::SpecialtyTotal& t = in.specialties[static_cast<int>(s)];
        const QString& f = in.amountFormat;
        if (in.currentPriceBases) {
            b.Z = pricing::formatted(t.Amount, f);
            b.R = pricing::formatted(t.LabourAmount, f);
            b.RJ = pricing::formatted(t.LabourAmount + t.MachineAmount, f);
        } else {
            b.Z = pricing::formatted(t.BaseAmount, f);
            b.R = pricing::formatted(t.BaseLabourAmount, f);
            b.RJ = pricing::formatted(t.BaseLabourAmount + t.BaseMachineAmount, f);
        }
    } else {
        const SubItemSums& t = in.subItems;
        b.Z = pricing::formatted(t.BaseAmount, kFixed);
        b.R = pricing::formatted(t.BaseLabourAmount, kFixed);
        b.RJ = pricing::formatted(t.BaseLabourAmount + t.BaseMachineAmount, kFixed);
    }
    return b;
}

// Looks at the unit work's own specialty, not at the one whose items are being refreshed. The fee
// setting is limited to 2 and 3 because GetSZDefaultFL has rates for those two alone.
bool isMunicipalItem(const RateRefreshInput& in, double id)
{
    return in.specialty == kMunicipal
           && (id == kMunicipalItem || (id == kMunicipalItem2013 && in.billSpec == static_cast<int>(BillSpec::Spec2013)))
           && (in.feeSetting == 2 || in.feeSetting == 3);
}

// The rate row of the item: a row marked 1 in column 51 whose parent holds the ID.
int rateRowOf(const grid::GridModel& g, double id)
{
    for (int r = C::FirstDataRow; r < g.rows(); ++r) {
        if (cellValue(g, r, C::MainMaterialPrice) != 1)
            continue;
        // The test parent > 0 leaves out rows with no parent as well as the header row, so
        // RefreshJSCS can use the parent of a row found here without a further check.
        const int parent = g.outlineParent(r);
        if (parent > 0 && cellValue(g, parent, C::RecordId) == id)
            return r;
    }
    return -1;
}

double fieldNumber(const db::Recordset& rs, const QString& field)
{
    return rs.isNull(field) ? 0 : rs.number(field);
}

// Rewrites the row numbered "2.1" wherever it stands, and does nothing if the list has none. The
// amount is written here directly, without a run of TotalQTPrice, so any total row keeps its old
// figure until that runs.
void refreshServiceFee(grid::GridModel& qt, const RateRefreshInput& in)
{
    int row = -1;
    for (int r = 1; r < qt.rows(); ++r)
        if (qt.text(r, QT::Number) == kServiceFeeNumber) {
            row = r;
            break;
        }
    if (row < 0)
        return;
    // The quantity is the switch for the fee: 0 turns it off, which restores the plain name and
    // blanks the figures. Any other value turns it on and is set to 1 below, so a typed 3 does not
    // triple the fee.
    if (cellValue(qt, row, QT::Quantity) == 0) {
        qt.setText(row, QT::Name, kServiceFeeName);
        for (int col : {QT::Quantity, QT::UnitPrice, QT::Amount, QT::Note})
            qt.setText(row, col, QString());
        return;
    }
    if (row < 2)
        return;
    const ServiceFee f = serviceFee(in);
    qt.setText(row, QT::Name, kServiceFeeName + QStringLiteral("(") + f.text + QStringLiteral(")"));
    qt.setText(row, QT::Quantity, QStringLiteral("1"));
    pricing::writeFixed(qt, row, QT::UnitPrice, f.fee);
    pricing::writeFixed(qt, row, QT::Amount, f.fee);
    qt.setText(row, QT::Note, f.text);
}

}  // namespace

double GetSZDefaultFL(long SubKind, long FeeSetting)
{
    // The ranges must be tested before the subtraction, since a negative index cast to size_t
    // would become a huge one. Fee setting 2 with sub-kind 3 gives 0.98; sub-kind 9 gives 0.
    if ((FeeSetting != 2 && FeeSetting != 3) || SubKind < 1 || SubKind > 8)
        return 0;
    return kMunicipalDefault[static_cast<size_t>(FeeSetting - 2)][static_cast<size_t>(SubKind - 1)];
}

// Picks base and rate by specialty: amount for 1 and 2, labour for 3 and 5, labour plus machine
// for 4. For specialty 1 with an amount of 100000 the fee is 300 and the text ends in
// "100000×0.3%", given plain number output. The fee itself is not rounded here.
ServiceFee serviceFee(const RateRefreshInput& in)
{
    const SubItemSums& t = in.subItems;
    const double amount = pricing::formatted(in.currentPriceBases ? t.Amount : t.BaseAmount, kFixed);
    const double labour = pricing::formatted(in.currentPriceBases ? t.LabourAmount : t.BaseLabourAmount, kFixed);
    const double labourMachine = pricing::formatted(
        in.currentPriceBases ? t.LabourAmount + t.MachineAmount : t.BaseLabourAmount + t.BaseMachineAmount, kFixed);
    // Each rate stands beside its text so that the row shows exactly these digits. The two must be
    // changed together, or the text would state another rate than the one charged.
    static const std::array<std::pair<double, const char*>, 8> municipal{{{0.47, "0.47"}, {0.51, "0.51"},
                                                                          {0.49, "0.49"}, {0.43, "0.43"},
                                                                          {1.78, "1.78"}, {1.08, "1.08"},
                                                                          {1.18, "1.18"}, {0.53, "0.53"}}};
    double base = 0, rate = 0;
    QString rateText;
    switch (in.specialty) {
    case 1:
    case 2: base = amount, rate = 0.3, rateText = QStringLiteral("0.3"); break;
    case 3:
        base = labour;
        // A project class outside 1 to 3 sets neither rate nor text, which the check after the
        // switch turns into an empty result.
        if (in.projectClass == 1)
            rate = 8, rateText = QStringLiteral("8");
        else if (in.projectClass == 2)
            rate = 5, rateText = QStringLiteral("5");
        else if (in.projectClass == 3)
            rate = 3, rateText = QStringLiteral("3");
        break;
    case 4:
        base = labourMachine;
        if (in.municipalSubKind >= 1 && in.municipalSubKind <= 8) {
            rate = municipal[static_cast<size_t>(in.municipalSubKind - 1)].first;
            rateText = QString::fromLatin1(municipal[static_cast<size_t>(in.municipalSubKind - 1)].second);
        }
        break;
    case 5: base = labour, rate = 2.45, rateText = QStringLiteral("2.45"); break;
    default: break;
    }
    // The empty text, not a rate of 0, marks the case without a rate. A new branch above must
    // therefore set rateText as well as rate.
    if (rateText.isEmpty())
        return {};
    return {base * rate / 100, QStringLiteral("计费基础") + plainNumber(base) + QStringLiteral("×") + rateText
                                   + QStringLiteral("%")};
}

// Works on rate rows that LoadJSCS has already inserted: library item, its rate row, the parent's
// rate, then the prices. Items without a rate row are passed over, and no rows are added to the
// measure sheet. An empty return means success.
QString RefreshJSCS(grid::GridModel& measures, grid::GridModel& otherItems, db::Connection& library,
                    const RateRefreshInput& in, const RateRefreshSteps& steps)
{
    grid::GridModel& g = measures;
    try {
        if (steps.installationItems)
            steps.installationItems();
        const bool all = in.measureKind == 0;
        std::vector<long> specialties;
        if (all) {
            for (long s = 1; s <= 5; ++s)
                specialties.push_back(s);
        } else {
            // This exception and the one for a missing rate field are caught at the end of this
            // function, so the caller gets them as returned text.
            if (!pricing::SpecialtyTotals::hasClass(in.specialty))
                throw std::runtime_error("专业不在 1 至 5 之间");
            specialties.push_back(in.specialty);
        }
        // The field follows the unit work's own specialty and is used for all specialties in the
        // loop. A municipal work of sub-kind 3 thus reads SZFL3 for items of System 1 too.
        const QString rateField = in.specialty == kMunicipal ? QStringLiteral("SZFL") + QString::number(in.municipalSubKind)
                                                             : QStringLiteral("FL") + QString::number(in.projectClass);
        for (long s : specialties) {
            const Bases b = basesOf(in, s, all);
            // Rate rows of a specialty whose base amount is 0 are left as they stand, including
            // their prices.
            if (b.Z == 0)
                continue;
            db::Recordset rs = library.query(QStringLiteral("SELECT * FROM %1 WHERE System = ?").arg(measureTable(in.billSpec)),
                                             {QString::number(s)});
            // Checked before reading rows, so that a missing column gives a message naming it even
            // if the query returns no items.
            if (rs.fieldIndex(rateField) < 0)
                throw std::runtime_error(QStringLiteral("措施项目库缺少费率列 %1").arg(rateField).toStdString());
            for (; !rs.eof(); rs.moveNext()) {
                const double id = fieldNumber(rs, QStringLiteral("ID"));
                double r = fieldNumber(rs, rateField);
                // With all specialties in play the default rate replaces the library's for these
                // items. The sub-kind is tested first because GetSZDefaultFL would answer 0
                // outside 1 to 8 and wipe out the library rate.
                if (all && isMunicipalItem(in, id) && in.municipalSubKind >= 1 && in.municipalSubKind <= 8)
                    r = GetSZDefaultFL(in.municipalSubKind, in.feeSetting);
                const int R = rateRowOf(g, id);
                if (R < 0)
                    continue;
                const int P = g.outlineParent(R);
                // A rate in the item's Features cell wins over the library. If the cell is blank,
                // the rate found is stored there, so later refreshes keep using it; blanking the
                // cell brings the library rate back.
                if (!g.text(P, C::Features).isEmpty())
                    r = cellValue(g, P, C::Features);
                else
                    g.setText(P, C::Features, plainNumber(r));
                const QString base = rs.isNull(QStringLiteral("FYBase")) ? QString() : rs.text(QStringLiteral("FYBase"));
                const double labourShare = fieldNumber(rs, QStringLiteral("RGFL"));
                double B = 0, A = 0, L = 0, M = 0;
                // Stays empty for an unknown base, and the row then keeps the name it had while
                // its prices go to 0.
                QString name;
                if (base == QStringLiteral("Z") || base == QStringLiteral("R")) {
                    B = base == QStringLiteral("Z") ? b.Z : b.R;
                    // With B = 5000, r = 2 and a labour share of 25, A is 100 and L is 25. M stays
                    // 0 for these two bases, so the material part is 75.
                    A = r * B / 100;
                    L = A * labourShare / 100;
                    name = QStringLiteral("计费基础") + plainNumber(B) + QStringLiteral("×") + plainNumber(r)
                           + QStringLiteral("%,人工占") + plainNumber(labourShare) + QStringLiteral("%");
                } else if (base == QStringLiteral("RJ")) {
                    // For the own specialty alone the default rate replaces whatever was picked
                    // above. With all specialties it steps in where the rate is 0, and is then
                    // stored in Features like any other rate.
                    if (isMunicipalItem(in, cellValue(g, P, C::RecordId))) {
                        if (!all)
                            r = GetSZDefaultFL(in.municipalSubKind, in.feeSetting);
                        else if (r == 0) {
                            r = GetSZDefaultFL(in.municipalSubKind, in.feeSetting);
                            g.setText(P, C::Features, plainNumber(r));
                        }
                    }
                    // This is the one base with a machine part. At B = 8000, r = 1.5, labour share
                    // 10 and machine share 20, A is 120, L is 12, M is 24 and 84 is left as
                    // material.
                    const double machineShare = fieldNumber(rs, QStringLiteral("JXFL"));
                    B = b.RJ;
                    A = r * B / 100;
                    L = A * labourShare / 100;
                    M = A * machineShare / 100;
                    name = QStringLiteral("计费基础") + plainNumber(B) + QStringLiteral("×") + plainNumber(r)
                           + QStringLiteral("%");
                    if (labourShare > 0)
                        name += QStringLiteral(",人工占") + plainNumber(labourShare) + QStringLiteral("%");
                    if (machineShare > 0)
                        name += QStringLiteral(",机械占") + plainNumber(machineShare) + QStringLiteral("%");
                }
                // A base the library does not know prices the row at 0.
                if (!name.isEmpty())
                    g.setText(R, C::Name, name);
                for (int col : {C::UnitPrice, C::BaseUnitPrice})
                    pricing::writeFixed(g, R, col, A);
                for (int col : {C::LabourPrice, C::BaseLabourPrice})
                    pricing::writeFixed(g, R, col, L);
                for (int col : {C::MaterialPrice, C::BaseMaterialPrice})
                    pricing::writeFixed(g, R, col, A - L - M);
                // No machine part: no machine price left over from an earlier rate either.
                for (int col : {C::MachinePrice, C::BaseMachinePrice}) {
                    if (M > 0)
                        pricing::writeFixed(g, R, col, M);
                    else
                        g.setText(R, col, QString());
                }
                // Called once all price columns are written, because it is handed the row itself
                // and no figures.
                if (steps.priceRow)
                    steps.priceRow(g, R);
            }
        }
        if (!in.billMode)
            return {};
        // Must come before the fee refresh: the 2003 default list brings the row "2.1" with
        // quantity 1, and on a blank sheet refreshServiceFee would find no row to fill.
        if (OtherItemsEmpty(otherItems) && steps.loadOtherItemsDefault)
            steps.loadOtherItemsDefault();
        if (in.billSpec == static_cast<int>(BillSpec::Spec2003))
            refreshServiceFee(otherItems, in);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace measures
