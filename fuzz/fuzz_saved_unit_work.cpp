// The pages of a saved unit work that the packages and the summary read before its materials: the
// sheets and the materials page, to tell whether an older version left it without its resource
// analysis, and the sub-item sheet's settings with the information page, which tell the fee class
// each item was priced under. Also the wording that names a package's member in a message built
// from text that came out of it. The first byte chooses the page.
#include "FuzzSupport.h"

#include "ebid/common/EbidCommon.h"
#include "editor/sheets/AnalysedRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::answerBoxes();
    if (size == 0)
        return 0;
    const QString work = fuzz::freshFolder(QStringLiteral("saved"));
    static const char* const pages[] = {"FB", "CS", "CJ", "DWInfo"};
    const QByteArray bytes = fuzz::gridFileBytes(data + 1, size - 1);
    fuzz::writeInput(work + u'/' + QLatin1String(pages[data[0] % 4]), bytes);
    try {
        for (const bool normMode : {false, true})
            for (const editor::AnalysisPart read : {editor::AnalysisPart::Database, editor::AnalysisPart::MaterialsPage})
                (void)editor::SavedAnalysisMissing(work, normMode, read);
        const ebid::FeeClassing classing = ebid::feeClassingOf(work);
        for (const char* code : {"010101001001", "011102003001", "031001001001", "补A01", ""})
            (void)classing.templateSpecialty(QString::fromUtf8(code), 0);
    } catch (const std::exception&) {
        // a damaged page: told by the caller
    }
    (void)ebid::inPackageWords(QString::fromUtf8(bytes), work, QStringLiteral("/外来/包.qdz"));
    return 0;
}
