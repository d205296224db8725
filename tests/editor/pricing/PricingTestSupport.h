#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/pricing/SheetPricing.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "common/TestFiles.h"
#include "platform/ui/RecordingResponder.h"

// Sheets laid out as entry leaves them (bill items at outline level 0, their rows at 1, main
// materials at 2), a unit work's folder for the fee templates, and the pricing object over them.
namespace pricetest {

namespace C = SheetColumns;

// A cell of a row: column and text.
using Cells = std::vector<std::pair<int, QString>>;

inline QString num(double v) { return QString::number(v, 'g', 15); }

inline Cells operator+(Cells a, const Cells& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The eight price columns of a row: unit price, labour, material, machine, then the same on base
// prices.
inline const int kPriceColumns[] = {C::UnitPrice,     C::LabourPrice,      C::MaterialPrice,      C::MachinePrice,
                                    C::BaseUnitPrice, C::BaseLabourPrice, C::BaseMaterialPrice, C::BaseMachinePrice};

// The texts of a row's eight price cells.
inline QStringList prices(const grid::GridModel& g, int row)
{
    QStringList out;
    for (int col : kPriceColumns)
        out << g.text(row, col);
    return out;
}

inline QStringList list(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

// One row of a template: number, formula, rate text, kind.
struct TemplateRow {
    const char* formula;
    const char* rate;
    int kind;
    const char* text = "";
};

// The shipped building template: composite = parts + fee on base labour + profit.
inline std::vector<TemplateRow> shippedTemplate(const char* feeRate = "25.6%", const char* profitRate = "15%")
{
    return {{"A", "", 0}, {"M", "", 0}, {"2", feeRate, 1}, {"2", profitRate, 2}, {"1+3+4", "", 4}};
}

class SheetBuilder {
public:
    explicit SheetBuilder(grid::GridModel& grid) : m_grid(grid)
    {
        m_grid.setCols(C::Count);
        m_grid.setRows(1);
        m_grid.setFixedRows(1);
    }

    // Appends a row: a node at the level, column 49 the level, the cells given.
    int add(int level, const Cells& cells)
    {
        const int row = m_grid.rows();
        m_grid.setRows(row + 1);
        m_grid.setNode(row, true);
        m_grid.setOutlineLevel(row, level);
        m_grid.setText(row, C::Level, QString::number(level));
        for (const auto& [col, text] : cells)
            m_grid.setText(row, col, text);
        return row;
    }
    // Makes an existing row a node at the level, column 49 the level, with the cells given.
    void set(int row, int level, const Cells& cells)
    {
        m_grid.setNode(row, true);
        m_grid.setOutlineLevel(row, level);
        m_grid.setText(row, C::Level, QString::number(level));
        for (const auto& [col, text] : cells)
            m_grid.setText(row, col, text);
    }
    // A bill item of the code and quantity.
    int bill(const QString& code, double quantity, const Cells& more = {})
    {
        Cells cells{{C::Code, code}, {C::Quantity, num(quantity)}, {C::RowKind, QStringLiteral("0")}};
        cells.insert(cells.end(), more.begin(), more.end());
        return add(SheetLevel::Bill, cells);
    }
    // A norm row with its quantity, unit prices (labour, material, machine) and base prices.
    int norm(double quantity, double labour, double material, double machine, double baseLabour = -1,
             double baseMaterial = -1, double baseMachine = -1, const Cells& more = {}, int level = SheetLevel::Norm)
    {
        if (baseLabour < 0) baseLabour = labour;
        if (baseMaterial < 0) baseMaterial = material;
        if (baseMachine < 0) baseMachine = machine;
        Cells cells{{C::Code, QStringLiteral("1-1-1")},
                    {C::Quantity, num(quantity)},
                    {C::RowKind, QStringLiteral("1")},
                    {C::UnitPrice, num(labour + material + machine)},
                    {C::LabourPrice, num(labour)},
                    {C::MaterialPrice, num(material)},
                    {C::MachinePrice, num(machine)},
                    {C::BaseUnitPrice, num(baseLabour + baseMaterial + baseMachine)},
                    {C::BaseLabourPrice, num(baseLabour)},
                    {C::BaseMaterialPrice, num(baseMaterial)},
                    {C::BaseMachinePrice, num(baseMachine)}};
        cells.insert(cells.end(), more.begin(), more.end());
        return add(level, cells);
    }
    int mainMaterial(double quantity, double price)
    {
        return add(SheetLevel::MainMaterial, {{C::Code, QStringLiteral("主材-1")},
                                              {C::Quantity, num(quantity)},
                                              {C::RowKind, QStringLiteral("5")},
                                              {C::UnitPrice, num(price)},
                                              {C::MaterialPrice, num(price)},
                                              {C::BaseUnitPrice, num(price)},
                                              {C::BaseMaterialPrice, num(price)}});
    }
    int title(int level, const QString& name = QStringLiteral("土石方工程"))
    {
        return add(level, {{C::Name, name}, {C::RowKind, QStringLiteral("7")}});
    }
    int subtotal(int level)
    {
        return add(level, {{C::Name, SubtotalName}, {C::RowKind, QStringLiteral("8")}});
    }
    // An empty top-level row, as the empty sheet has them.
    int empty() { return add(SheetLevel::BaseBillMode, {}); }

private:
    grid::GridModel& m_grid;
};

class PricingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        facts.workFolder = dir.path();
        facts.pricingMode = 2;
        facts.dwKind = 1;
        facts.mainSystem = 1;
        facts.billSpec = 2;
        pricing = std::make_unique<pricing::SheetPricing>([this] { return facts; });
        pricing::PricingSettings s;
        s.amountFormat = QStringLiteral("0.00");
        pricing->setSettings(s);
    }
    void TearDown() override { editor::setEnvironment({}); }

    void settings(long rowLevel, long percentFromAmounts = 0, const char* amountFormat = "0.00")
    {
        pricing::PricingSettings s;
        s.rowLevelFees = rowLevel;
        s.percentFromAmounts = percentFromAmounts;
        s.amountFormat = QString::fromLatin1(amountFormat);
        pricing->setSettings(s);
    }

    // Writes the template of a specialty into the unit work's folder (cell texts only).
    void writeTemplate(const QString& name, const std::vector<TemplateRow>& rows)
    {
        grid::GridModel t;
        t.setCols(10);
        t.setRows(int(rows.size()) + 1);
        t.setText(0, 2, QStringLiteral("费用名称"));
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = int(i) + 1;
            t.setText(r, fees::BillFeeColumns::Number, QString::number(r));
            t.setText(r, fees::BillFeeColumns::Name, QStringLiteral("费用%1").arg(r));
            t.setText(r, fees::BillFeeColumns::Rate, QString::fromUtf8(rows[i].rate));
            t.setText(r, fees::BillFeeColumns::BaseText, QString::fromUtf8(rows[i].text));
            t.setText(r, fees::BillFeeColumns::Formula, QString::fromUtf8(rows[i].formula));
            t.setText(r, fees::BillFeeColumns::Kind, QString::number(rows[i].kind));
        }
        ASSERT_TRUE(grid::GridFile::save(t, fees::BillFeeTemplatePath(dir.path(), name), grid::FileContent::CellTexts));
    }

    QString text(int row, int col) const { return sheet.text(row, col); }

    QTemporaryDir dir;
    pricing::UnitWorkFacts facts;
    std::unique_ptr<pricing::SheetPricing> pricing;
    grid::GridModel sheet;
    SheetBuilder rows{sheet};
};

}  // namespace pricetest
