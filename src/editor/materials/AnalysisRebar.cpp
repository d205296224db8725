// The rebar adjustment: in unit works of main norm system 2, the norms of the rebar table carry
// the total steel of the work as their quantity expression; after the walk each such row gets
// the total minus the steel the other rows already consume, and is decomposed with it.
#include "editor/materials/AnalysisEngine.h"

#include "editor/materials/ResourceDatabase.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

namespace materials {

namespace C = SheetColumns;

namespace {

// The rebar table lives in the second system of the norm-system table, whichever that is.
constexpr int kRebarSystem = 2;
constexpr long kRebarFeeClass = 4;

}  // namespace

void AnalysisEngine::LoadSteelB()
{
    if (!m_steelLoaded) {
        QString error;
        NormSystemData* d = m_systems.data(kRebarSystem, &error);
        if (!d)
            throw AppError(0, QStringLiteral("LoadSteelB"), error);
        m_steel.clear();
        for (const SteelTableEntry& e : d->steelTable())
            m_steel.push_back({e, {}});
        m_steelLoaded = true;
    }
    for (SteelEntry& e : m_steel)
        e.rows.clear();  // rows are those of the sheet being walked
}

bool AnalysisEngine::FindSteelRow(long normId)
{
    for (SteelEntry& e : m_steel) {
        if (e.entry.hmid == normId) {
            e.rows.push_back(m_ctx.row);
            return true;
        }
    }
    return false;
}

void AnalysisEngine::AnalyzGJ()
{
    bool written = false;
    const QString format = m_in.quantityFormat.isEmpty() ? modFuction::QuantityFormat : m_in.quantityFormat;
    const auto failed = [&](const std::exception& e) {
        if (!m_rebarBoxShown) {
            ui::MsgBox(QStringLiteral("钢筋调整有误!"), ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
            m_rebarBoxShown = true;
        }
        note(AnalysisIssueKind::RebarAdjustmentFailed,
             QStringLiteral("钢筋调整有误，按表中数量分析：%1").arg(errorDescription(e)));
    };
    for (const SteelEntry& steel : m_steel) {
        for (int row : steel.rows) {
            m_ctx.row = row;
            m_ctx.systemCode = 2;
            m_ctx.qflx = kRebarSystem;
            m_ctx.bak1 = kRebarFeeClass;
            m_ctx.multiple = 1;
            try {
                const double total = modFuction::EvalExpression(cellText(C::BaseQuantity));
                double deduction = 0;
                for (long mateId : {steel.entry.mateId1, steel.entry.mateId2}) {
                    if (mateId <= 0)
                        continue;
                    const std::optional<double> analysed = m_db.analysedTotal(mateId);
                    if (!analysed)
                        continue;
                    if (steel.entry.base == 0)
                        throw AppError(11, QStringLiteral("AnalyzGJ"), QStringLiteral("除数为零"));
                    deduction += *analysed / steel.entry.base;
                }
                const double net = total - deduction;
                const QString text = modFuction::FormatNumber(net, format);
                if (modFuction::LeadingNumber(text) < 0) {
                    note(AnalysisIssueKind::RebarNegativeNet,
                         QStringLiteral("扣除已分析的钢筋后数量为%1（总量%2），未写入，按表中数量分析")
                             .arg(text, modFuction::FormatNumber(total, format)));
                } else {
                    m_ctx.grid->setText(row, C::Quantity, text);
                    written = true;
                }
            } catch (const std::exception& e) {
                failed(e);
            }
            // The row is analysed whatever became of its adjustment, with the quantity it holds.
            try {
                decomposeSetAsideRow(checked::toIntegerOr<int>(cellNumber(C::RowKind), 0));
            } catch (const std::exception& e) {
                failed(e);
            }
        }
    }
    if (written && m_in.retotal) {
        try {
            m_in.retotal(RetotalStage::AfterRebarAdjustment);
        } catch (const std::exception& e) {
            m_ctx.row = 0;
            failed(e);
        }
    }
}

void AnalysisEngine::decomposeSetAsideRow(int rowKind)
{
    if (rowKind == int(SheetRowKind::OwnConversions))
        AnalyzTempHS();
    else
        AnalyzDM();
}

}  // namespace materials
