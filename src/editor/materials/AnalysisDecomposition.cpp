// The decomposition of norm rows (from the norm database or from the row's conversion file) and
// of the nested resources they use: mixes, machine shifts, composite materials and percentage
// resources.
#include "editor/materials/AnalysisEngine.h"

#include "editor/materials/PercentKind.h"
#include "editor/materials/ResourceDatabase.h"
#include "editor/materials/TempConversionFile.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/grid/GridModel.h"

#include <QFileInfo>

#include <algorithm>

namespace materials {

namespace C = SheetColumns;

namespace {

// Turns the current sheet row into calls of AddDMCJRow, each with a resource and its amount.
// AnalyzDM and AnalyzTempHS are the two ways in: both set the three coefficients, scale each line
// by the row quantity and the context's multiple, and pass lines to decomposeResource, which
// decides by kind what is written whole, broken down or both. RowState lives for one row and
// carries decisions from line to line, so the order of the lines matters. Resources absent from
// the database are noted and skipped, while a composite without a usable definition throws.
const QString kLabour = QStringLiteral("AA");
const QString kMachine = QStringLiteral("AD");
const QString kMix = QStringLiteral("BA");
const QString kComposite = QStringLiteral("CA");

// The resources the fixed rules name: the plywood of the variant "[扣胶合板]", the mixes that do
// not end the keeping whole of a ready-mix norm of systems 1 and 3, and the codes of the ready-mix
// materials of a conversion file.
constexpr long kPlywood = 1357;
constexpr long kFirstKeptMix = 1842;
constexpr long kLastKeptMix = 1902;
constexpr long kFirstReadyMixCode = 81012;
constexpr long kLastReadyMixCode = 81071;
// These negative values share the Adjustment column with mix IDs, which are positive there, so
// they never count as a substitute mix.
constexpr long kNoPlywood = -1;
constexpr long kClass34Materials = -2;

QString missingResource(long id)
{
    return QStringLiteral("材机库中没有ID为%1的材机，未计入").arg(id);
}

}  // namespace

// Every kind other than labour and machine, mixes, composites and an empty kind included, takes
// the material coefficient.
double AnalysisEngine::coefficientFor(const QString& kind) const
{
    if (kind == kLabour)
        return m_labour;
    if (kind == kMachine)
        return m_machine;
    return m_material;
}

void AnalysisEngine::AnalyzDM()
{
    const QString name = cellText(C::Name);
    const long recordId = checked::toIntegerOr<long>(cellNumber(C::RecordId), 0);
    const double quantity = cellNumber(C::Quantity);
    RowState state;
    state.mixCode = checked::toIntegerOr<long>(cellNumber(C::Adjustment), 0);
    state.substitute = state.mixCode > 0;
    state.readyMix = cellNumber(C::Check) != 0;
    const int rowKind = checked::toIntegerOr<int>(cellNumber(C::RowKind), 0);

    // The coefficients are members and would otherwise carry over from the row analysed before.
    m_labour = m_material = m_machine = 1;
    if (state.mixCode == kClass34Materials) {
        // The first word is tested first, so a name with both words gets 1.3, not 1.35. The
        // material coefficient stays 1.
        if (name.contains(QStringLiteral("制作"))) {
            m_labour = 1.3;
            m_machine = 1.3;
        } else if (name.contains(QStringLiteral("安装"))) {
            m_labour = 1.35;
            m_machine = 1.35;
        }
    }
    m_ctx.jx = m_systems.jx(m_ctx.qflx);
    NormSystemData& d = data();
    const std::vector<ConsumptionLine>& lines = d.consumption(recordId);
    // In a variant, lines with the IDs -1, -2 and -3 hold coefficients instead of resources. They
    // are read in a pass of their own so that they apply to all resource lines, wherever they
    // stand in the list, and they replace the values set above.
    if (rowKind == int(SheetRowKind::ConversionVariant)) {
        for (const ConsumptionLine& line : lines) {
            if (line.mateId == -1)
                m_labour = line.number;
            else if (line.mateId == -2)
                m_material = line.number;
            else if (line.mateId == -3)
                m_machine = line.number;
        }
    }
    for (const ConsumptionLine& line : lines) {
        if (line.mateId <= 0 || line.mateType >= 4)
            continue;
        const ResourceInfo* resource = d.resource(line.mateId);
        if (!resource) {
            note(AnalysisIssueKind::MissingResource, missingResource(line.mateId));
            continue;
        }
        // With a row quantity of 2, a multiple of 1, 0.5 per unit and a coefficient of 1.3 this
        // gives 1.3 * (1 * (2 * 0.5)) = 1.3.
        double q = coefficientFor(resource->kind) * (m_ctx.multiple * (quantity * line.number));
        if (state.mixCode == kNoPlywood && line.mateId == kPlywood)
            q = 0;
        // The unscaled number goes along too, because a percentage resource uses it as its rate
        // and ignores q.
        decomposeResource(line.mateId, resource->sysCode, resource->kind, q, line.number, state);
    }
}

void AnalysisEngine::decomposeResource(long mateId, long sysCode, const QString& kind, double quantity, double number,
                                       RowState& state)
{
    const PercentKind percent = percentKind(kind);
    if (percent.isPercentage()) {
        AnalyzQTCL(mateId, sysCode, percent, number);
    } else if (kind == kMix) {
        if (state.substitute) {
            // Only the norm's first mix is replaced by the mix chosen for the row.
            state.substitute = false;
            // The flag is already cleared, so if the chosen mix is missing this line is dropped
            // and later mixes stay as the norm has them. The replacement takes over the quantity
            // of the line it replaces.
            const ResourceInfo* chosen = data().resource(state.mixCode);
            if (!chosen) {
                note(AnalysisIssueKind::MissingResource, missingResource(state.mixCode));
                return;
            }
            mateId = state.mixCode;
            sysCode = chosen->sysCode;
        }
        if (state.readyMix && state.keepWhole) {
            AddDMCJRow(mateId, sysCode, quantity, 0);
            if (m_in.options.readyMixSecondAnalysis)
                AnalyzMixMate(mateId, quantity);
            // Tested on the ID after any substitution. In system 1, mix 1500 leaves keepWhole set,
            // while 1842 to 1902 clear it, so the row's next mix is broken down instead of written
            // whole.
            const bool keptMix = (m_ctx.qflx == 1 || m_ctx.qflx == 3) && (mateId < kFirstKeptMix || mateId > kLastKeptMix);
            if (!keptMix)
                state.keepWhole = false;
        } else {
            AnalyzMixMate(mateId, quantity);
        }
    } else if (kind == kComposite) {
        AnalyzFHMate(mateId, quantity);
    } else if (kind == kMachine && m_ctx.jx == 1 && m_in.options.machineSecondAnalysis) {
        // The shift is written whole and its components are written in addition, not in its place.
        AddDMCJRow(mateId, sysCode, quantity, 0);
        AnalyzCJTB(mateId, quantity);
    } else {
        // Labour, materials (an empty kind included) and machine shifts kept whole.
        AddDMCJRow(mateId, sysCode, quantity, 0);
    }
}

void AnalysisEngine::AnalyzTempHS()
{
    const long number = checked::toIntegerOr<long>(cellNumber(C::ConversionFile), 0);
    const QString path = TempConversionFile::path(m_in.workFolder, number);
    TempConversionFile file;
    QString error;
    // A file that does not exist costs only this row, with a note; one that exists but cannot be
    // read throws.
    if (!QFileInfo::exists(path)) {
        note(AnalysisIssueKind::MissingConversionFile,
             QStringLiteral("换算文件%1.hs不存在，该行未分析").arg(number));
        return;
    }
    if (!file.load(path, &error))
        throw AppError(0, QStringLiteral("AnalyzTempHS"), error);
    m_labour = file.coefficients.labour;
    m_material = file.coefficients.material;
    m_machine = file.coefficients.machine;
    m_ctx.jx = m_systems.jx(m_ctx.qflx);
    RowState state;
    // mixCode and substitute keep their defaults, so no mix is replaced on this path.
    state.readyMix = cellNumber(C::Check) != 0;
    const double rowQuantity = cellNumber(C::Quantity);
    for (const ConversionLine& line : file.lines) {
        if (!line.isResource())
            continue;  // the total row
        const long sysCode = line.sysCode();
        // For example, 0.4 in the file, a row quantity of 10, a multiple of 1 and a coefficient of
        // 1.1 give 4.4.
        const double q = line.quantity * rowQuantity * m_ctx.multiple * coefficientFor(line.kind);
        if (line.tempNumber >= 1) {
            // A temporary material keeps its own number, ID and code; no mix, composite or
            // machine-shift rule applies to it.
            AddDMCJRow(line.resourceId, sysCode, q, line.tempNumber);
            if (line.kind == kMix && m_in.options.readyMixSecondAnalysis)
                AnalyzMixMate(line.resourceId, q);
            // Both bounds belong to the range. Once such a material has been written, a later
            // ordinary mix line of the row is broken down.
            if (sysCode >= kFirstReadyMixCode && sysCode <= kLastReadyMixCode)
                state.keepWhole = false;
            continue;
        }
        decomposeResource(line.resourceId, sysCode, line.kind, q, line.quantity, state);
    }
}

// Goes down one level only: each component is written as it is, whatever its kind, so no recursion
// can arise here. The quantity already contains the row's coefficient, and none is applied again;
// 0.3 per unit in a quantity of 2 gives 0.6. The text and owner ID serve only the note.
void AnalysisEngine::writeComponents(const std::vector<Component>& components, double quantity, const char* what,
                                     long ownerId)
{
    NormSystemData& d = data();
    for (const Component& c : components) {
        const ResourceInfo* resource = d.resource(c.mateId);
        if (!resource) {
            note(AnalysisIssueKind::MissingResource,
                 QStringLiteral("%1（ID %2）的组成材机ID %3不在材机库中，未计入")
                     .arg(QString::fromUtf8(what)).arg(ownerId).arg(c.mateId));
            continue;
        }
        AddDMCJRow(c.mateId, resource->sysCode, c.number * quantity, 0);
    }
}

void AnalysisEngine::AnalyzMixMate(long mixId, double quantity)
{
    writeComponents(data().mixComponents(mixId), quantity, "配合比", mixId);
}

// Writes the components alone; the callers write the machine shift itself first.
void AnalysisEngine::AnalyzCJTB(long machineId, double quantity)
{
    writeComponents(data().machineComponents(machineId), quantity, "机械台班", machineId);
}

void AnalysisEngine::AnalyzFHMate(long compositeId, double quantity)
{
    // The stack holds only the chain now being decomposed. A composite may therefore occur twice
    // side by side, but not inside itself, which would recurse without end.
    if (std::find(m_compositeStack.begin(), m_compositeStack.end(), compositeId) != m_compositeStack.end()) {
        note(AnalysisIssueKind::CompositeCycle,
             QStringLiteral("复合材料（ID %1）的组成中含有它自身，未再分解").arg(compositeId));
        return;
    }
    NormSystemData& d = data();
    const std::optional<CompositeDefinition> def = d.composite(compositeId);
    if (!def)
        throw AppError(3021, QStringLiteral("AnalyzFHMate"),
                       QStringLiteral("复合材料（ID %1）没有组成定额").arg(compositeId));
    if (def->unitBase == 0)
        throw AppError(11, QStringLiteral("AnalyzFHMate"), QStringLiteral("除数为零"));
    // The definition's amounts are for unitBase units: a quantity of 20 with a base of 10 gives 2,
    // so a line of 1.5 yields 3.
    const double perUnit = quantity / def->unitBase;
    m_ctx.jx = m_systems.jx(m_ctx.qflx);

    m_compositeStack.push_back(compositeId);
    // Popping in a destructor also covers exceptions. Callers such as AnalyzGJ catch them and go
    // on with the next row, where an ID left on the stack would be reported as a cycle.
    struct Pop {
        std::vector<long>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{m_compositeStack};
    for (const ConsumptionLine& line : d.consumption(def->dmid)) {
        if (line.mateId <= 0)
            continue;  // coefficient lines are no resources
        const ResourceInfo* resource = d.resource(line.mateId);
        if (!resource) {
            note(AnalysisIssueKind::MissingResource,
                 QStringLiteral("复合材料（ID %1）的组成材机ID %2不在材机库中，未计入").arg(compositeId).arg(line.mateId));
            continue;
        }
        const double q = line.number * perUnit;
        // A nested mix is broken down at once; the row's ready-mix state is not consulted at this
        // level.
        if (resource->kind == kMix)
            AnalyzMixMate(line.mateId, q);
        else if (resource->kind == kComposite)
            AnalyzFHMate(line.mateId, q);
        else if (resource->kind == kMachine && m_ctx.jx == 1 && m_in.options.machineSecondAnalysis) {
            AddDMCJRow(line.mateId, resource->sysCode, q, 0);
            AnalyzCJTB(line.mateId, q);
        } else {
            AddDMCJRow(line.mateId, resource->sysCode, q, 0);
        }
    }
}

// The base is a price column of the current sheet row times its quantity and the multiple, without
// the row's coefficients: quantity 10, multiple 1 and labour price 5 give 50. m_ctx.row must
// therefore still be the row being decomposed. With no price part the base stays 0.
void AnalysisEngine::AnalyzQTCL(long resourceId, long sysCode, const PercentKind& kind, double rate)
{
    const double q = cellNumber(C::Quantity);
    const double m = m_ctx.multiple;
    const auto base = [&](int col) { return q * m * cellNumber(col); };
    double b = 0;
    switch (kind.base) {
    case PricePart::Labour: b = base(C::LabourPrice); break;
    case PricePart::Material: b = base(C::MaterialPrice); break;
    case PricePart::Machine: b = base(C::MachinePrice); break;
    case PricePart::Whole: b = base(C::UnitPrice); break;
    case PricePart::None: break;
    }
    AddDMCJRow(resourceId, sysCode, percentAmount(kind, rate, b), 0);
}

}  // namespace materials
