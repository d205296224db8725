// The backup store 备份/BackData.dat as the backup browser and a save open it: listed, every
// backup taken out and checked, a new backup added. A damaged store goes aside.
#include "FuzzSupport.h"

#include "foundation/AppError.h"
#include "platform/db/Error.h"
#include "storage/BackupStore.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"

namespace {

// A small unit-work file to back up.
const QString& sampleUnitWork()
{
    static const QString file = [] {
        const QString work = fuzz::freshFolder(QStringLiteral("sample")) + QStringLiteral("/单位工程");
        fuzz::writeInput(work + QStringLiteral("/FB"), "page");
        const QString target = fuzz::scratch() + QStringLiteral("/sample/单位工程.ZQWJ");
        UnitWorkFile::pack({work}, target, QStringLiteral("tag;"));
        return target;
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    const QString home = fuzz::freshFolder(QStringLiteral("home"));
    storage::setProgramFolder(home);
    fuzz::writeInput(storage::BackDataPath(), fuzz::bytesOf(data, size));
    try {
        BackupStore store;
        for (const BackupStore::Row& row : store.list()) {
            store.count(row.sourcePath);
            try {
                store.extract(row.id, fuzz::scratch() + QStringLiteral("/extracted.ZQWJ"));
            } catch (const AppError&) {
            }
        }
        store.sources();
        store.add(sampleUnitWork(), sampleUnitWork(), QStringLiteral("单位工程"), QString(), QString(), 2);
    } catch (const AppError&) {
    } catch (const db::Error&) {
    }
    storage::setProgramFolder(QString());
    return 0;
}
