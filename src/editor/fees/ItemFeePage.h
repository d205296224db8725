#pragma once
#include <QString>

namespace grid {
class GridModel;
}

// The fee page of the item pane: for a norm row of a bill-mode unit work, the fee template of
// the specialty of the bill item above it, with an amount against each template row taken from
// the norm row's priced columns.
namespace fees {

inline const QString kItemFeeLoadFailedText = QStringLiteral("未成功加载费用文件");

struct ItemFeeInputs {
    qint32 pricingMode = 2;
    int tab = 0;                              // the editor's current tab
    const grid::GridModel* sheet = nullptr;   // vsfEdit(tab + 1)
    QString workFolder;
    long billSpec = 0;                        // QDType, for the bill item's specialty
};

// FillFYInfo: fills the page and returns true, or leaves it as it was and returns false (norm
// mode, another tab, no current row, no parent bill item, no template file, or a failure, which
// shows "未成功加载费用文件").
bool FillItemFeePage(grid::GridModel& page, const ItemFeeInputs& in);

}  // namespace fees
