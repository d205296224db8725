// The older editions' files as the conversion reads them. The first byte chooses the reader:
// 0 GCL1 of the 2000 edition, 1 GCL1 of the 2003 edition, 2 the 2004 edition's .dw record,
// 3 its EditA text, 4 a .lib and a .XM project record, 5 a project index of the edition copy
// (the rest as fuzz::gridFileBytes takes it). What the readers take is staged and written by the
// edition's writer into a target whose entry operations write nothing; a refusal always says why.
// The index is loaded, every row ticked, and the copy run over empty roots of the scratch folder.
#include "FuzzImportTarget.h"
#include "FuzzSupport.h"

#include "imports/EditionCopy.h"
#include "imports/oldedition/OldEditionRecords.h"
#include "imports/oldedition/OldEditionStaging.h"
#include "imports/oldedition/OldEditionWriters.h"
#include "platform/grid/GridModel.h"

using namespace imports::oldedition;

namespace {

void refusedWithReason(bool ok, const QString& refusal)
{
    if (!ok && refusal.isEmpty())
        __builtin_trap();
}

void writeStaged(const grid::GridModel& staging, bool billMode)
{
    // Keep each run short: the writers walk every row.
    if (staging.rows() > 3000)
        return;
    fuzz::Sheets target(billMode ? 2 : 1);
    if (billMode)
        (void)OutToMVPX(target, staging, 2);
    else
        (void)OutDEToMVPX(target, staging, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    QString refusal;
    switch (data[0] % 6) {
    case 0:
    case 1: {
        const Edition edition = data[0] % 6 == 0 ? Edition::MVPX2000 : Edition::MVPX03;
        const std::optional<GclFile> file = readGcl(bytes, edition, QStringLiteral("GCL1"), refusal);
        refusedWithReason(file.has_value(), refusal);
        if (file) {
            grid::GridModel staging;
            stageGcl(*file, edition, edition == Edition::MVPX2000 ? QStringLiteral("J") : QStringLiteral("A"), staging);
            writeStaged(staging, false);
        }
        break;
    }
    case 2:
        refusedWithReason(readDw(bytes, QStringLiteral("a.dw"), refusal).has_value(), refusal);
        break;
    case 3: {
        const std::optional<SheetText> sheet = readEditA(bytes, QStringLiteral("EditA"), refusal);
        refusedWithReason(sheet.has_value(), refusal);
        if (sheet) {
            grid::GridModel staging;
            stageSheet(*sheet, staging);
            writeStaged(staging, true);
        }
        break;
    }
    case 4: {
        const QString lib = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/J1.lib"), bytes);
        const QString xm = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/AB.XM"), bytes);
        (void)libProjectName(lib);
        (void)xmProjectName(xm);
        break;
    }
    default: {
        const QString index = fuzz::writeInput(fuzz::scratch() + QStringLiteral("/index/DEOpen.Buff"),
                                               fuzz::gridFileBytes(data + 1, size - 1));
        grid::GridModel list;
        QString error;
        if (!imports::editioncopy::LoadPrjIndex(index, list, &error)) {
            if (error.isEmpty() || list.rows() != 1)
                __builtin_trap();
            break;
        }
        if (list.rows() > 3000)
            break;
        for (int r = 1; r < list.rows(); ++r)
            if (!imports::editioncopy::isTicked(list, r))
                imports::editioncopy::CheckGCRow(list, r);
        imports::editioncopy::Sides sides;
        sides.sourceRoot = fuzz::freshFolder(QStringLiteral("source"));
        sides.targetRoot = fuzz::freshFolder(QStringLiteral("target"));
        sides.sourceExt = QStringLiteral(".MVDE");
        sides.targetExt = QStringLiteral(".ZDWJ");
        (void)imports::editioncopy::ChangeGCFiles(list, sides);
        break;
    }
    }
    return 0;
}
