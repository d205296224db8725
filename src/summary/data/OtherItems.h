#pragma once
#include <QString>
#include <QtGlobal>

#include "summary/data/SummaryCollection.h"

namespace summary {

// CollectOtherItems: the other-items page QT into h_ProjectQT and the six detail lists QT_1 to
// QT_6 into h_ProjectQT1 to h_ProjectQT6 (nothing at all without QT; a missing detail list is
// passed over). Which rows are copied and which cell goes to which field is one table of rules
// per page (otherItemRules). Throws PageError for a page that cannot be read.
void CollectOtherItems(const QString& folder, qint32 unitWorkId, db::Connection& conn, CollectMode mode);

}  // namespace summary
