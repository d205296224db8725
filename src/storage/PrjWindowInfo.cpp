/*
 * Holds the global tables of open editor windows and their records, and maps pricing modes to file
 * extensions and back. Both tables count slots from 1 and grow separately, so whoever adds a slot
 * must grow both to keep them parallel.
 */
#include "storage/PrjWindowInfo.h"

#include "foundation/AppError.h"
#include "storage/UnitWorkLabel.h"
#include "storage/modMDI.h"

#include <QDir>
#include <QWidget>

PrjWindowTable PrjWindows;
EditWindowTable EditWindows;
PrjWindowInfo CurPrjInfo;

namespace {

[[noreturn]] void outOfRange(const char* table)
{
    throw AppError(9, QString::fromLatin1(table), QStringLiteral("下标越界"));
}

}  // namespace

QString containerExtension(qint32 pricingMode)
{
    return pricingMode == kNormPricing ? QStringLiteral(".ZDWJ") : QStringLiteral(".ZQWJ");
}

QString infoExtension(qint32 pricingMode)
{
    return pricingMode == kNormPricing ? QStringLiteral(".MVD") : QStringLiteral(".MVQ");
}

qint32 pricingModeOfFile(const QString& path)
{
    if (path.endsWith(QLatin1String(".ZDWJ"), Qt::CaseInsensitive))
        return kNormPricing;
    if (path.endsWith(QLatin1String(".ZQWJ"), Qt::CaseInsensitive))
        return kBillPricing;
    return 0;
}

// Built from the fields on each call, so it follows a change of folder, name or extension at once.
QString PrjWindowInfo::FilePath() const
{
    // A folder handed over with a trailing or doubled separator still names the same file.
    return QDir::cleanPath(FileFolder + QLatin1Char('/') + UnitName + FileExt);
}

QString PrjWindowInfo::BandCaption() const
{
    return storage::UnitWorkLabel(*this) + FileExt;
}

PrjWindowInfo& PrjWindowTable::operator[](int slot)
{
    if (slot < 1 || slot > count())
        outOfRange("PrjWindows");
    return m_records[static_cast<size_t>(slot - 1)];
}

const PrjWindowInfo& PrjWindowTable::operator[](int slot) const
{
    if (slot < 1 || slot > count())
        outOfRange("PrjWindows");
    return m_records[static_cast<size_t>(slot - 1)];
}

// Appending to a deque leaves references to existing elements valid, which a vector would not. The
// new record starts out free.
int PrjWindowTable::grow()
{
    m_records.emplace_back();
    return count();
}

QWidget* EditWindowTable::operator[](int slot)
{
    if (slot < 1 || slot > count())
        outOfRange("EditWindows");
    // The QPointer becomes null when its window is destroyed, so the next access makes a new
    // window for the slot. Use find to ask without that effect.
    QPointer<QObject>& element = m_windows[static_cast<size_t>(slot - 1)];
    if (!element)
        element = modMDI::makeEditorWindow(slot);
    // The cast is unchecked and relies on only widgets being stored here.
    return static_cast<QWidget*>(element.data());
}

QWidget* EditWindowTable::find(int slot) const
{
    if (slot < 1 || slot > count())
        return nullptr;
    return static_cast<QWidget*>(m_windows[static_cast<size_t>(slot - 1)].data());
}

void EditWindowTable::set(int slot, QWidget* window)
{
    if (slot < 1 || slot > count())
        outOfRange("EditWindows");
    m_windows[static_cast<size_t>(slot - 1)] = window;
}

// Adds an empty element; its window is made on first access through the index operator or put in
// by set.
int EditWindowTable::grow()
{
    m_windows.emplace_back();
    return count();
}
