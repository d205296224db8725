/*
 * Chooses what writes the body of a report table, and runs it. The data kind and table code go
 * through an ordered list of tests; a hit hands the whole table to the registered filler and the
 * generic path is not tried. Without a hit, the page the data kind names is framed in a SheetCopy,
 * and a registered body or the default one writes into that frame. The registrations sit in two
 * hash maps, which standard() fills before its first caller gets the dispatch.
 */
#include "reports/FillPrintData.h"

#include "reports/CompositeAnalysisTables.h"
#include "reports/FeeTables.h"
#include "reports/MaterialTables.h"
#include "reports/MeasureItemTables.h"
#include "reports/OtherItemTables.h"
#include "reports/PageLoading.h"
#include "reports/SheetCopy.h"
#include "reports/SheetTables.h"

#include "platform/grid/GridModel.h"

#include <QStringList>

namespace reports {

namespace {

// The test is a plain function pointer, so the lambdas in the table below cannot capture anything.
struct Route {
    Filler filler;
    bool (*applies)(const QString& tableCode, const QString& dataKind);
};

// The dispatch's tests in their order; the first that holds decides. Comparisons are exact.
const Route kRoutes[] = {
    {Filler::Materials,
     [](const QString&, const QString& kind) { return kind == QStringLiteral("CJ") || kind == QStringLiteral("CJXXJ"); }},
    {Filler::OtherItems, [](const QString&, const QString& kind) { return kind.startsWith(QStringLiteral("QT")); }},
    {Filler::MeasureSummary, [](const QString&, const QString& kind) { return kind == QStringLiteral("CS_HZ"); }},
    {Filler::Equipment, [](const QString&, const QString& kind) { return kind == QStringLiteral("SB"); }},
    {Filler::MeasureItems,
     [](const QString& code, const QString&) {
         return code == QStringLiteral("B112") || code == QStringLiteral("B113") || code == QStringLiteral("B114");
     }},
    {Filler::CompositeAnalysis,
     [](const QString& code, const QString&) { return code.startsWith(QStringLiteral("B6")) && code.size() > 2; }},
    {Filler::Fees,
     [](const QString& code, const QString& kind) {
         // Reached only when no earlier test held: code "B61" with a kind beginning "FY" goes to
         // CompositeAnalysis, and code "FY_T" with kind "CJ" to Materials.
         return kind.startsWith(QStringLiteral("FY")) || code == QStringLiteral("FY_T");
     }},
};

// Codes that must not fall back to the default body when none is registered for them. "B6" belongs
// here because the composite route asks for more than two characters: "B61" takes that route, "B6"
// itself does not.
const QStringList& ownBodies()
{
    static const QStringList codes = {
        QStringLiteral("A3"),   QStringLiteral("A4"),   QStringLiteral("B6"),   QStringLiteral("B9"),
        QStringLiteral("B129"), QStringLiteral("B130"), QStringLiteral("B83"),  QStringLiteral("B84"),
        QStringLiteral("YS"),   QStringLiteral("B91"),  QStringLiteral("B92"),  QStringLiteral("B81"),
        QStringLiteral("B82"),  QStringLiteral("B101"), QStringLiteral("B102"), QStringLiteral("BE"),
    };
    return codes;
}

}  // namespace

std::optional<Filler> fillerFor(const QString& tableCode, const QString& dataKind)
{
    for (const Route& route : kRoutes)
        if (route.applies(tableCode, dataKind))
            return route.filler;
    return std::nullopt;
}

bool hasOwnBody(const QString& tableCode)
{
    return ownBodies().contains(tableCode);
}

ReportDispatch::ReportDispatch() : m_defaultBody(defaultBody)
{
    // A later setBody for "BE" replaces this entry, since insert overwrites the value of an
    // existing key.
    m_bodies.insert(QStringLiteral("BE"), plainCopyBody);
}

// The fillers of the materials, other items, equipment, measure summary, fees and summaries.
static void registerListFillers(ReportDispatch& dispatch)
{
    dispatch.setFiller(Filler::Materials, FillCJData);
    dispatch.setFiller(Filler::OtherItems, FillQTData);
    dispatch.setFiller(Filler::MeasureSummary, FillCSHZData);
    dispatch.setFiller(Filler::Equipment, FillSBData);
    dispatch.setFiller(Filler::Fees, FillFYData);
}

// The composite unit-price analysis tables and the measure item tables.
static void registerItemTables(ReportDispatch& dispatch)
{
    dispatch.setFiller(Filler::CompositeAnalysis, FillZHDJFXB);
    dispatch.setFiller(Filler::MeasureItems, FillFiledataCS);
}

ReportDispatch& ReportDispatch::standard()
{
    // The lambda runs once, on the first call; later calls return the same object, so a change
    // made through the reference shows in every later fill.
    static ReportDispatch dispatch = [] {
        ReportDispatch d;
        // The sheet-copy tables with a walk of their own.
        registerSheetTables(d);
        registerListFillers(d);
        registerItemTables(d);
        return d;
    }();
    return dispatch;
}

void ReportDispatch::setFiller(Filler filler, FillerFn fn)
{
    m_fillers.insert(int(filler), std::move(fn));
}

void ReportDispatch::setBody(const QString& tableCode, BodyFn fn)
{
    m_bodies.insert(tableCode, std::move(fn));
}

bool ReportDispatch::hasFiller(Filler filler) const
{
    return m_fillers.contains(int(filler));
}

bool ReportDispatch::hasBody(const QString& tableCode) const
{
    return m_bodies.contains(tableCode);
}

void ReportDispatch::FillPrintData(FillContext& context, const QString& tableCode, const QString& dataKind) const
{
    if (const std::optional<Filler> filler = fillerFor(tableCode, dataKind)) {
        const auto it = m_fillers.constFind(int(*filler));
        if (it != m_fillers.constEnd())
            (*it)(context, tableCode, dataKind);
        // Returns even when the chosen filler is not registered; the generic path is no substitute
        // for it.
        return;
    }
    const grid::GridModel* page = context.pages.page(dataKind);
    if (!page)
        return;
    // Stays null for a code that hasOwnBody lists but that has no registered body. The map is
    // asked first, so a registered body also wins for codes outside that list.
    const BodyFn* body = nullptr;
    const auto own = m_bodies.constFind(tableCode);
    if (own != m_bodies.constEnd())
        body = &*own;
    else if (!hasOwnBody(tableCode))
        body = &m_defaultBody;
    SheetCopy copy(context, *page);
    if (body)
        (*body)(copy);
    // Runs without a body too, so the frame is finished on either path.
    copy.finish();
}

}  // namespace reports
