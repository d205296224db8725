#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "platform/db/RowWriter.h"
#include "summary/data/SummaryCollection.h"

namespace grid {
class GridModel;
}

namespace summary {

// The MaterialKind of a kind code: AA labour 10, AD machine shifts 30, ZC main materials 40, any
// other code (compared exactly) 20.
int materialKindOfCode(const QString& kindCode);

// The three fields of an h_Project_CLB row that the summary collection and the price collection
// fill each their own way; the summary's are summaryMaterialFields.
struct MaterialRowFields {
    QVariant materialKind;
    QVariant deKind;
    QVariant nIndex;
};
MaterialRowFields summaryMaterialFields(const grid::GridModel& page, int row);

// The writer of h_Project_CLB rows for appendMaterialRow; flush it when the page is done.
db::RowWriter materialRows(db::Connection& conn);
// Appends row `row` of a materials page (CJGridColumns) to h_Project_CLB for the unit work
// `treeId`, with the three fields given.
void appendMaterialRow(db::RowWriter& rows, const grid::GridModel& page, int row, qint32 treeId,
                       const MaterialRowFields& fields);

// CollectMaterials: every row of the materials page CJ with a material ID (its subtotal and total
// rows with their negative IDs included) into h_Project_CLB.
void CollectMaterials(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);
// CollectMaterialAdjust: every body row of the price adjustment page CJ_TZ, empty ones too, into
// h_Project_CLBTZ; the resource ID, the flags and the kind where the materials page has them, the
// remark from the page's last column.
void CollectMaterialAdjust(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);
// CollectInfoPrices: every row of the information-price page CJXXJ from its third on into
// h_Project_XXJ.
void CollectInfoPrices(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

}  // namespace summary
