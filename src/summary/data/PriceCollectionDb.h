#pragma once
#include <QString>
#include <QtGlobal>

#include <vector>

#include "summary/data/Materials.h"
#include "summary/data/SummaryCollection.h"

// The project's price-collection database: the reduced form of the summary database XMHZ.hz that
// the project-wide change of material prices works on. The same file in the project folder, built
// afresh from the same template: one h_ProjectOrg row per index row of the project, the materials
// of every unit work in h_Project_CLB, the snapshot h_Project_CLB_A of them as collected, and the
// version mark "CJ" (the summary output then rebuilds its own database before its next use).
namespace summary {

inline const QString kCollectionVersion = QStringLiteral("CJ");
inline const QString kTemplateLost = QStringLiteral("原数据库文件丢失！");
inline const QString kCollectingPrices = QStringLiteral("正在搜集价格信息");
// Our own text: the unit works whose materials could not be collected, named at the end.
inline const QString kMaterialsFailed = QStringLiteral("以下工程的材料未能汇总：");

// The MaterialKind of the price collection: AA labour 10, AD machine shifts 30, ZC main
// materials 40, BA mixes 50, any other code (compared exactly) 20.
int collectionKindOfCode(const QString& kindCode);
// The three fields the price collection writes its own way: the kind above, DeKind the number of
// the resource's norm system (page column 24), nIndex its fee class or norm system (column 26).
MaterialRowFields collectionMaterialFields(const grid::GridModel& page, int row);

// CollectWorkMaterials: every row of the unit work's materials page with a material ID into
// h_Project_CLB; nothing without the page. Returns the rows written. Throws PageError for a page
// that cannot be read.
int CollectWorkMaterials(const QString& folder, qint32 unitWorkId, db::Connection& conn);

// BuildCollectionDb: the whole build into a temporary file renamed over XMHZ.hz at the end; the
// previous file is kept when the build fails. A missing template stops it with its path named; a
// unit-work file that cannot be unpacked is told and keeps its row without materials; a unit work
// whose materials fail is named at the end (kMaterialsFailed) and the walk goes on, as is one an
// older version saved without its resource analysis whose materials page lists nothing although its
// sheets hold rows the analysis counts (page GCCJ.mdb). `failures`
// receives those. Progress through the source's callbacks.
BuildResult BuildCollectionDb(const CollectionSource& source, std::vector<CollectFailure>* failures = nullptr);

}  // namespace summary
