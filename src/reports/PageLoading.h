#pragma once
#include <QHash>
#include <QString>

#include <memory>

namespace grid {
class GridModel;
}

// The unit-work pages behind the report tables, and the small services the fillers share: the
// combined pages of the sub-item and measure sheets, the engineering kind of a bill code, the
// class of a measure code and the fee rates of the five engineering kinds.
namespace reports {

struct KindFeeRates;

// Whether a data kind names a page of the working folder: a plain file name, no folder part, no
// "." or "..". Any other data kind reads no page.
bool isPlainPageName(const QString& dataKind);

// The page of a data kind: "FBCS" and "FBCS_FX" the combined pages (LoadFBCSFile), any other
// the file of that name in the working folder. Each page is loaded once per build and shared by
// the tables that read it; a missing page (or a data kind that is no plain file name) is null.
class PageCache {
public:
    PageCache(QString workFolder, QString amountFormat);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    // Throws an AppError naming the file when an existing page cannot be loaded.
    const grid::GridModel* page(const QString& dataKind);
    const QString& workFolder() const { return m_workFolder; }
    // Refreshes the fee rates from the fee templates the first time a table of this build asks
    // (LoadKindFeeRates); later tables of the build use them as read.
    void refreshFeeRatesOnce(KindFeeRates& rates);

private:
    QString m_workFolder;
    QString m_amountFormat;
    bool m_feeRatesRead = false;
    QHash<QString, std::shared_ptr<const grid::GridModel>> m_pages;
};

// Loads the combined page of data kind "FBCS" (the sub-item sheet, then the measure sheet's
// unit-priced items numbered on, then their total) or "FBCS_FX" (the two analysis pages) into
// `page`. The caller has made sure FB (or FB_FX) exists. Throws an AppError naming the file when a
// page cannot be loaded.
void LoadFBCSFile(const QString& workFolder, const QString& dataKind, grid::GridModel& page,
                  const QString& amountFormat);

// Engineering kind 1 to 5 of a bill code.
int GetGCKindCode(const QString& code);

// "CS1", "CS2", "CS3", "CS8" for the measure codes CS0k004 … CS0k007 (k 1 to 5); any other code
// unchanged.
QString GetCSClass(const QString& code);

// The management fee and profit rate texts of each engineering kind 1 to 5 (index 0 to 4), held
// by the caller for as long as its window lives.
struct KindFeeRates {
    QString management[5];
    QString profit[5];
};

// The engineering kinds' fee templates in their order.
QString engineeringKindName(int kind);  // 1 "建筑工程" … 5 "园林工程"

// Refreshes the rates from the unit work's .qf fee templates; a missing template keeps its
// kind's texts; the first failure stops the refresh without a message.
void LoadKindFeeRates(const QString& workFolder, KindFeeRates& rates);

}  // namespace reports
