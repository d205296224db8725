#include "summary/billreports/FillReportQD.h"

#include "summary/reports/MaterialSummary.h"
#include "summary/reports/MaterialTable.h"

namespace summary::billreports {

using reports::DispatchTable;
using reports::Entry;

namespace {

QStringList codes(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list)
        out << QString::fromLatin1(c);
    return out;
}

}  // namespace

const DispatchTable& dispatch03()
{
    static const DispatchTable table = {
        {codes({"B5"}), Entry::Table, feeSheet03},
        {codes({"B13"}), Entry::Table, feeDetail03},
        {codes({"B55", "B56"}), Entry::Table, feeSummary},
        {codes({"BA", "B121", "B122", "B123", "B124", "B125", "B126"}), Entry::Table, otherItems03},
        {codes({"B9", "B101", "B102"}), Entry::Table, measureItems03},
        {codes({"A3", "B6"}), Entry::Table, billItems03},
        {codes({"B91", "B92", "B82"}), Entry::Table, measuresWithNorms03},
        {codes({"B62", "B81"}), Entry::Table, billsWithNorms03},
        {codes({"B61"}), Entry::Table, priceAnalysis03},
        {codes({"BC", "C2"}), Entry::Table, reports::flaggedMaterialSection},
        {codes({"CA"}), Entry::Table, reports::informationPriceSection},
        {codes({"CB"}), Entry::Table, reports::labourAndMachineSection},
        {codes({"C1", "C9"}), Entry::Table, reports::materialSummary03},
    };
    return table;
}

const DispatchTable& dispatch13()
{
    static const DispatchTable table = {
        {codes({"B57"}), Entry::Table, feeSheet13},
        {codes({"B13"}), Entry::Table, feeDetail13},
        {codes({"B55", "B56"}), Entry::Table, feeSummary},
        {codes({"B83", "B81"}), Entry::Table, billsWithNorms13},
        {codes({"C11", "C9"}), Entry::Table, reports::materialSummary13},
        {codes({"BA", "B121", "B122", "B123", "B124", "B125", "B126"}), Entry::Table, otherItems13},
        {codes({"B129", "B130"}), Entry::Table, priceAdjustments13},
        {codes({"B9"}), Entry::None, {}},
        {codes({"B100", "B101", "B102"}), Entry::Table, measureItems13},
        {codes({"A3"}), Entry::None, {}},
        {codes({"B6"}), Entry::Table, billItems13},
        {codes({"B84", "B82"}), Entry::Table, measuresWithNorms13},
        {codes({"B62", "B61"}), Entry::None, {}},
        {codes({"BC", "C2"}), Entry::Table, reports::flaggedMaterialSection},
        {codes({"CA"}), Entry::Table, reports::informationPriceSection},
        {codes({"CB"}), Entry::Table, reports::labourAndMachineSection},
    };
    return table;
}

void FillReportQD03(PreviewBuild& build, const ReportInputs& inputs)
{
    reports::runReport(build, inputs, dispatch03());
}

void FillReportQD13(PreviewBuild& build, const ReportInputs& inputs)
{
    reports::runReport(build, inputs, dispatch13());
}

}  // namespace summary::billreports
