#include "legacy/dialogs/ScaffoldingFees.h"

#include "editor/pricing/PricingCells.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

namespace legacy {

namespace C = JSJColumns;

namespace {

const QString kAmount = QStringLiteral("0.00");

// A field as the grid shows it: empty for a null.
QString fieldText(const db::Recordset& rs, int field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

// A number field: empty for a null or a text that is no number.
QString numberText(const db::Recordset& rs, int field)
{
    if (rs.isNull(field))
        return {};
    bool ok = false;
    const QString text = rs.text(field).trimmed();
    text.toDouble(&ok);
    return ok ? text : QString();
}

}  // namespace

const QStringList& UnitWorkKinds()
{
    static const QStringList kinds{QStringLiteral("建筑工程"), QStringLiteral("装饰工程"), QStringLiteral("安装工程"),
                                   QStringLiteral("市政工程"), QStringLiteral("园林绿化工程")};
    return kinds;
}

const QStringList& ProjectClasses()
{
    static const QStringList classes{QStringLiteral("Ⅰ类工程"), QStringLiteral("Ⅱ类工程"), QStringLiteral("Ⅲ类工程")};
    return classes;
}

int KindOfText(const QString& kindText)
{
    return int(UnitWorkKinds().indexOf(kindText)) + 1;
}

bool KindTicksScaffolding(const QString& kindText)
{
    return KindOfText(kindText) == kInstallationKind;
}

bool PromptOpensScaffolding(int kind, bool ticked)
{
    return ticked && kind == kInstallationKind;
}

void LayOutJSJGrid(grid::GridModel& grid)
{
    using A = grid::Alignment;
    struct Column {
        const char* header;
        int width;
        A alignment;
    };
    static const Column columns[C::Count] = {
        {"序号", 450, A::CenterCenter}, {"□", 400, A::CenterCenter},     {"代号", 0, A::General},
        {"名称", 2500, A::LeftCenter},  {"基数", 850, A::RightCenter},   {"费率(%)", 750, A::RightCenter},
        {"人工(%)", 750, A::RightCenter}, {"单价", 850, A::RightCenter}, {"人工费", 850, A::RightCenter},
        {"材料费", 850, A::RightCenter}, {"Code", 0, A::RightCenter},    {"册号", 0, A::RightCenter},
        {"Kind", 0, A::RightCenter},    {"适用范围", 1500, A::LeftCenter}, {"", 0, A::RightCenter},
    };
    grid.clear();
    grid.setCols(C::Count);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    for (int c = 0; c < C::Count; ++c) {
        grid.setText(0, c, QString::fromUtf8(columns[c].header));
        grid.setColWidth(c, columns[c].width);
        grid.setColHidden(c, columns[c].width == 0);
        if (columns[c].alignment != A::General)
            grid.setColAlignment(c, columns[c].alignment);
    }
    grid.setColCheckBox(C::Check, true);
}

void FillJSJFees(grid::GridModel& grid, int row, const ScaffoldingBaseTable& bases)
{
    using pricing::cellValue;
    const double code = cellValue(grid, row, C::Code);
    if (!(code >= 1 && code <= 19))
        return;
    const double base = bases[size_t(code)];
    grid.setText(row, C::Base, modFuction::FormatNumber(base, kAmount));
    if (base != 0)
        grid.setText(row, C::Check, QStringLiteral("-1"));
    grid.setText(row, C::Fee,
                 modFuction::FormatNumber(cellValue(grid, row, C::Base) * cellValue(grid, row, C::Rate) / 100, kAmount));
    grid.setText(row, C::Labour,
                 modFuction::FormatNumber(cellValue(grid, row, C::Fee) * cellValue(grid, row, C::LabourShare) / 100, kAmount));
    grid.setText(row, C::Material,
                 modFuction::FormatNumber(cellValue(grid, row, C::Fee) - cellValue(grid, row, C::Labour), kAmount));
}

QString FillJSJGrid(grid::GridModel& grid, db::Connection& billMain, const ScaffoldingBaseTable& bases)
{
    LayOutJSJGrid(grid);
    try {
        db::Recordset rs = billMain.query(QStringLiteral("SELECT Code, Name, FL, RGFL, Bak, SM FROM jsj"));
        for (; !rs.eof(); rs.moveNext()) {
            const int row = grid.rows();
            grid.setRows(row + 1);
            grid.setText(row, C::Sequence, QString::number(row));
            grid.setText(row, C::Name, fieldText(rs, 1));
            grid.setText(row, C::Range, fieldText(rs, 4));
            grid.setText(row, C::Explanation, fieldText(rs, 5));
            grid.setText(row, C::Rate, numberText(rs, 2));
            grid.setText(row, C::LabourShare, numberText(rs, 3));
            grid.setText(row, C::Code, numberText(rs, 0));
            FillJSJFees(grid, row, bases);
        }
    } catch (const std::exception& e) {
        return errorDescription(e);
    }
    return {};
}

}  // namespace legacy
