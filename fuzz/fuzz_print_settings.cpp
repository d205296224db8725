// The print settings: the input as the user's page or table settings file (first byte bit 3;
// the rest as a grid file), loaded over the factory files the program ships, as every reports tab
// loads them, then applied.
#include "FuzzSupport.h"

#include "reports/PrintSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    static const QString program = [] {
        const QString folder = fuzz::freshFolder(QStringLiteral("program"));
        QDir().mkpath(folder + QStringLiteral("/SysFile/PrintSet"));
        QDir().mkpath(folder + QStringLiteral("/UserData"));
        // The factory files of the built reference set, when the fuzzer is told where it lies.
        const QString refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
        for (const QString name : {QStringLiteral("SysFile/PrintSet/PSet"), QStringLiteral("SysFile/PrintSet/TSet")})
            if (!refdata.isEmpty())
                QFile::copy(refdata + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
        return folder;
    }();
    const QString user = program + ((data[0] & 8) ? QStringLiteral("/UserData/UserSetT") : QStringLiteral("/UserData/UserSetP"));
    QFile::remove(program + QStringLiteral("/UserData/UserSetT"));
    QFile::remove(program + QStringLiteral("/UserData/UserSetP"));
    fuzz::writeInput(user, fuzz::gridFileBytes(data, size));
    reports::PrintSettingsStore store;
    if (store.load(program))
        store.apply(store.strings());
    return 0;
}
