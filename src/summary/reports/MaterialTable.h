#pragma once
#include <QString>

#include <vector>

#include "summary/reports/ReportFrame.h"

// The material tables over h_Project_CLB and its neighbours, in the two displays of the window's
// option: collected (汇总显示: one grouped row per distinct material over the chosen works, no name
// rows, one running serial, one total row at the end) or separate (单独显示: each work's stored rows
// under its name rows, numbered by 连续编排序号, each work closed by its total row).
namespace summary::reports {

struct MaterialColumn {
    int column = 0;
    QString collectedField;  // the field, or the sum's name, of the grouped query
    Format collectedFormat = Format::Text;
    QString separateField;
    Format separateFormat = Format::Text;
};

struct MaterialTable {
    // Collected display: select & from & "Where " & filter & condition & group & having & order.
    QString collectedSelect;
    QString collectedCondition;
    QString groupBy;
    QString having;
    QString collectedOrder;  // the numeric code order, then a fixed tie-break
    // Separate display: select & from & separateWhere & filter & condition & order.
    QString separateSelect = QStringLiteral("SELECT h_Project_CLB.* ");
    QString separateWhere = QStringLiteral("WHERE (");  // the condition then closes the bracket
    QString separateCondition;
    QString separateOrder;
    QString from = QStringLiteral("FROM h_ProjectOrg INNER JOIN h_Project_CLB ON h_ProjectOrg.ID = h_Project_CLB.TreeID ");
    QString keyField = QStringLiteral("TreeID");
    int nameColumn = 2;
    std::vector<MaterialColumn> columns;
    // The total row: the label, and the sum of the shown texts of sumColumn with "0.00"; none
    // when sumColumn is -1.
    int labelColumn = 2;
    int sumColumn = 7;
    QString columnTypes;
};

SectionEnd runMaterialTable(PreviewBuild& build, const ReportInputs& inputs, const MaterialTable& table);

// 汇总显示 merges one material over the chosen works by its code, name, unit and market price
// (with the table's own keys: kind, fee class, provisional or flag mark). A price that is not
// part of that identity (the region and the base price, which two works of two regions price
// apart) is the grouped column `alias`: the one price where the works agree, else the group's
// amount over its quantity, so that the row's quantity, price and amount still agree.
QString mergedPrice(const QString& priceField, const QString& amountField, const QString& alias);

// The thirteen columns of the labour, material and machine entries: grouped by code, name, unit,
// the three prices and the kind with quantities and amounts summed and the quantity per building
// area averaged (汇总显示, ordered by kind and the code's number), or stored (单独显示).
MaterialTable kindGroupedMaterials();

// The information prices ("CA") and the labour and machine table ("CB") of the bill builders.
SectionEnd informationPriceSection(PreviewBuild& build, const ReportInputs& inputs);
SectionEnd labourAndMachineSection(PreviewBuild& build, const ReportInputs& inputs);

// The key-material ("BC", bZL) and owner-supplied ("C2", bJB) tables: one for the three builders.
MaterialTable flaggedMaterials(const QString& flag);
SectionEnd flaggedMaterialSection(PreviewBuild& build, const ReportInputs& inputs);

}  // namespace summary::reports
