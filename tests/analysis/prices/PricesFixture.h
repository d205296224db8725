#pragma once
// A small unit work for the information prices: its materials grid and a sub-item sheet with
// main-material rows, and a fake editor that also writes its grids as the materials tab and the
// pricing do.
#include "analysis/AnalysisFixture.h"
#include "analysis/prices/InfoPriceGrid.h"

namespace pricetest {

namespace C = analysis::prices::CJXXJGridColumns;
namespace M = CJGridColumns;
namespace S = SheetColumns;
using analysis::prices::priceText;

// The editor of the tests: the fake of the analysis tables, which also writes its grids as the
// materials tab and the pricing do (ChangeCJPrice, TotalCurrentCJPrice, TotalCurrentPrice), and
// may refuse a materials row to show a step that fails.
class WritingEditor : public antest::FakeEditor {
public:
    grid::GridModel* editableGrid(int index) override
    {
        return index == EditorGrid::SubItems ? &subItems : index == EditorGrid::Measures ? &measures : &materials;
    }
    bool repriceMaterialRow(int sendKind) override
    {
        const int r = materials.row();
        if (r == refuseRow)
            return false;
        const double rate = materials.text(r, M::TaxRate).toDouble();
        if (sendKind == 0)
            materials.setText(r, M::MarketPrice, priceText(materials.text(r, M::TaxIncludedPrice).toDouble() / (1 + rate)));
        else
            materials.setText(r, M::TaxIncludedPrice, priceText(materials.text(r, M::MarketPrice).toDouble() * (1 + rate)));
        materials.setText(r, M::MarketAmount, priceText(materials.text(r, M::MarketPrice).toDouble() * materials.text(r, M::Quantity).toDouble()));
        repricedMaterials.push_back(r);
        return true;
    }
    void repriceSubItemRow(int row) override
    {
        subItems.setText(row, S::Amount, priceText(subItems.text(row, S::UnitPrice).toDouble() * subItems.text(row, S::Quantity).toDouble()));
        repricedSheetRows.push_back(row);
    }
    void markChanged() override { ++changes; }

    int refuseRow = -1;
    std::vector<int> repricedMaterials;
    std::vector<int> repricedSheetRows;
    int changes = 0;
};

// A materials line: code, name, unit, quantity, tax rate, market price, base price, ID, kind.
inline void material(grid::GridModel& m, const char* code, const char* name, const char* quantity, const char* rate,
              const char* price, const char* base, const char* id, const char* kind)
{
    const int r = m.rows();
    m.setRows(r + 1);
    const std::pair<int, const char*> cells[] = {{M::Code, code},           {M::Name, name},       {M::Unit, "t"},
                                                 {M::Quantity, quantity},   {M::TaxRate, rate},    {M::MarketPrice, price},
                                                 {M::BasePrice, base},      {M::MaterialId, id},   {M::KindCode, kind},
                                                 {M::NormBase, "1"},        {M::TempLink, "0"}};
    for (const auto& [col, text] : cells)
        m.setText(r, col, QString::fromUtf8(text));
}

// The materials of a small unit work: labour, two materials, a mix, a machine, two main materials.
inline grid::GridModel unitWorkMaterials()
{
    grid::GridModel m = antest::emptyMaterials();
    material(m, "00010010", "综合工日", "12", "0", "118.00", "118.00", "1", "AA");
    material(m, "03010012", "镀锌低碳钢丝", "2.5", "0.13", "4.80", "4.76", "12", "AB");
    material(m, "0401031", "水泥 32.5", "10", "0.13", "320.00", "300.00", "31", "AC");
    material(m, "80210001", "C20现浇混凝土", "3", "0.03", "410.00", "400.00", "801", "BA");
    material(m, "990101", "推土机", "1", "0", "800.00", "800.00", "901", "AD");
    material(m, "55001", "钢管", "30", "0.13", "12.30", "11.00", "5001", "ZC");
    material(m, "55002", "阀门", "4", "0.13", "60.00", "60.00", "5002", "ZC");
    return m;
}

// A sub-item sheet with a bill item, a norm and main-material rows.
inline grid::GridModel sheetWithMainMaterials()
{
    grid::GridModel s = antest::emptySheet();
    antest::addRow(s, {"0", "0", "031001001001", "镀锌钢管", "m", "30"});
    antest::addRow(s, {"1", "", "10-1-1", "管道安装", "10m", "3"});
    antest::addRow(s, {"2", "5", "主材-55001", "钢管", "m", "30"});
    antest::addRow(s, {"1", "", "10-1-2", "管道安装", "10m", "1"});
    antest::addRow(s, {"2", "5", "主材-55001", "钢管", "m", "10"});
    antest::addRow(s, {"2", "5", "主材-55002", "钢管", "m", "2"});  // another main material, named alike
    antest::addRow(s, {"2", "5", "主材-55002", "阀门", "个", "4"});
    return s;
}

inline int rowOfName(const grid::GridModel& g, const QString& name)
{
    for (int r = C::FirstDataRow; r < g.rows(); ++r)
        if (g.text(r, C::Name) == name)
            return r;
    return -1;
}

}  // namespace pricetest
