#include "editor/fees/ItemFeePage.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

#include "editor/fees/BillFeeTemplate.h"
#include "editor/sheets/EntryCells.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace fees {

namespace {

// The norm row's priced columns the page reads.
constexpr int kColLabour = 27;
constexpr int kColMaterial = 28;
constexpr int kColMachine = 29;
constexpr int kColManagement = 30;
constexpr int kColProfit = 31;
constexpr int kColComposite = 35;
constexpr int kColB = 23;
constexpr int kColM = 24;
constexpr int kColN = 26;
constexpr int kColQuantity = 8;
constexpr int kColCode = 3;

}  // namespace

bool FillItemFeePage(grid::GridModel& page, const ItemFeeInputs& in)
{
    if (in.pricingMode == 1 || in.tab < 0 || in.tab > 2 || !in.sheet)
        return false;
    const grid::GridModel& sheet = *in.sheet;
    const int r = sheet.row();
    if (r <= 0 || r >= sheet.rows())
        return false;
    const int p = sheet.outlineParent(r);
    if (p <= 0)
        return false;
    const double q = editor::cells::number(sheet, p, kColQuantity);
    double b = 0, m = 0, n = 0;
    if (q != 0) {
        b = editor::cells::number(sheet, r, kColB) / q;
        m = editor::cells::number(sheet, r, kColM) / q;
        n = editor::cells::number(sheet, r, kColN) / q;
    }
    const long specialty = modFuction::GetCodeClass(sheet.text(p, kColCode), in.billSpec, 1);
    const QString path = BillFeeTemplatePath(in.workFolder, BillFeeTemplateNameOf(specialty >= 2 && specialty <= 5 ? specialty : 1));
    if (!QFileInfo::exists(path))
        return false;

    grid::GridModel loaded;
    const grid::FileResult result = grid::GridFile::load(path, loaded);
    if (!result || loaded.rows() < 1) {
        ui::Warning(kItemFeeLoadFailedText, ui::kProductTitle);
        return false;
    }
    if (loaded.cols() < BillFeeColumns::Kind + 1)
        loaded.setCols(BillFeeColumns::Kind + 1);
    static const char* const captions[] = {"序号", "费用名称", "费率", "说明", "金额", "基数", "特征值"};
    for (int col = 1; col <= 7; ++col) {
        loaded.setText(0, col, QString::fromUtf8(captions[col - 1]));
        loaded.setFixedAlignment(col, grid::Alignment::CenterCenter);
    }
    for (int e = 1; e < loaded.rows(); ++e) {
        const QString base = loaded.text(e, BillFeeColumns::Formula);
        const QChar first = base.isEmpty() ? QChar() : base.at(0);
        std::optional<double> amount;
        if (first == u'R')
            amount = editor::cells::number(sheet, r, kColLabour);
        else if (first == u'C')
            amount = editor::cells::number(sheet, r, kColMaterial);
        else if (first == u'J')
            amount = editor::cells::number(sheet, r, kColMachine);
        else if (first == u'B')
            amount = b;
        else if (first == u'M')
            amount = m;
        else if (first == u'N')
            amount = n;
        else {
            switch (checked::roundedIntegerOr<long>(modFuction::LeadingNumber(loaded.text(e, BillFeeColumns::Kind)), 0)) {
            case 1: amount = editor::cells::number(sheet, r, kColManagement); break;
            case 2: amount = editor::cells::number(sheet, r, kColProfit); break;
            case 4: amount = editor::cells::number(sheet, r, kColComposite); break;
            default: break;
            }
        }
        if (amount)
            loaded.setText(e, BillFeeColumns::Amount, modFuction::FormatNumber(*amount, QStringLiteral("0.00")));
    }
    page = std::move(loaded);
    return true;
}

}  // namespace fees
