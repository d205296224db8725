/*
 * Builds a snapshot of the analysed sheet, the materials grid and the resource records, then
 * answers lookups from it without going back to the editor or the database. load checks that the
 * records still fit the rows, reads them into one bucket per sheet row and calls indexMaterials,
 * which fills the hash maps in one pass over the materials grid. Until a load succeeds, the group
 * and record queries come back empty and the row lookups give -1.
 */
#include "analysis/AnalysisSource.h"

#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisNumbers.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace analysis {

namespace G = CJGridColumns;
namespace N = numbers;

// Equal keys must hash alike, so this mixes the same four fields that operator== compares.
size_t qHash(const MaterialKey& k, size_t seed)
{
    return ::qHashMulti(seed, k.cjid, k.qflx, k.hscode, k.bak1);
}

int AnalysisSource::sheetForTab(int tab)
{
    return tab == 1 ? EditorGrid::SubItems : EditorGrid::Measures;
}

QString AnalysisSource::noAnalysisText()
{
    return QStringLiteral("本单位工程还没有工料分析的结果（GCCJ.mdb），请先进行工料分析，再生成本表。");
}

QString AnalysisSource::outOfDateText()
{
    return QStringLiteral("工料分析之后表格的行已有变化，工料分析的结果已经过时，请重新进行工料分析，再生成本表。");
}

QString AnalysisSource::unreadableText(const QString& why)
{
    return QStringLiteral("工料分析的结果（GCCJ.mdb）不能读取，本表没有生成。\n%1").arg(why);
}

bool AnalysisSource::load(AnalysisEditor& editor, int sheetIndex, QString* message)
{
    const QString path = QDir(editor.slotRecord().WorkFolder).filePath(UnitWorkFiles::GCCJ);
    return load(editor.grid(EditorGrid::SubItems), editor.grid(EditorGrid::Measures), editor.grid(EditorGrid::Materials),
                sheetIndex, path, message);
}

bool AnalysisSource::load(const grid::GridModel& subItems, const grid::GridModel& measures,
                          const grid::GridModel& materials, int sheetIndex, const QString& databasePath,
                          QString* message)
{
    // Each refusal passes through here, so data from an earlier successful load cannot be taken
    // for this one's. message may be null.
    const auto fail = [&](const QString& text) {
        if (message)
            *message = text;
        m_sheet = grid::GridModel();
        m_materials = grid::GridModel();
        m_byRow.clear();
        m_marked.clear();
        m_mainMaterials.clear();
        m_labour.fill(0);
        m_markedAny.clear();
        m_byKey.clear();
        m_records = 0;
        m_labourDay = 76;
        return false;
    };
    // The records name sheet rows by number: they serve only while the rows are those the
    // analysis numbered.
    const QString key = materials.colData(G::AnalysedLayoutCol).toString();
    // A grid without a layout key skips this check and its records are taken as they are. The
    // check comes before the file test, so outdated rows are reported even when the database is
    // missing.
    if (!key.isEmpty() && !materials::layoutKeyFits(key, subItems, measures))
        return fail(outOfDateText());
    if (!QFileInfo(databasePath).isFile())
        return fail(noAnalysisText());

    m_sheetIndex = sheetIndex;
    const grid::GridModel& live = sheetIndex == EditorGrid::SubItems ? subItems : measures;
    // The number under which the records of the chosen sheet are stored; it must change together
    // with the choice of live above.
    const int tabXH = sheetIndex == EditorGrid::SubItems ? 2 : 3;
    // One bucket per sheet row, filled locally so that a read failing halfway leaves no partial
    // records in the members.
    std::vector<std::vector<ResourceGroup>> byRow(static_cast<size_t>(std::max(live.rows(), 0)));
    int records = 0;
    try {
        db::Connection conn;
        conn.open(databasePath, modStart::DatabasePassword);
        // The order by ID fixes the sequence within each bucket, and groups and systemGroups take
        // their first occurrences from it.
        db::Recordset rs = conn.query(
            QStringLiteral("SELECT DMXH, CJID, QFLX, HSCode, Bak1, Number, SysCode FROM DMCJ WHERE TabXH = %1 ORDER BY ID")
                .arg(tabXH));
        for (; !rs.eof(); rs.moveNext()) {
            const double row = rs.number(0);
            // Rows the sheet does not have (a record beyond its end) name nothing.
            if (!(row >= 0 && row < static_cast<double>(byRow.size())))
                continue;
            ResourceGroup g;
            g.cjid = N::whole(rs.number(1));
            g.qflx = N::whole(rs.number(2));
            g.hscode = N::whole(rs.number(3));
            // This field is read as text and only its leading number counts, so "5x" gives 5 and
            // an empty text gives 0.
            g.bak1 = N::whole(N::leading(rs.text(4)));
            g.number = N::figure(rs.number(5));
            g.sysCode = N::whole(rs.number(6));
            byRow[static_cast<size_t>(row)].push_back(g);
            ++records;
        }
    } catch (const db::Error& e) {
        return fail(unreadableText(e.message()));
    } catch (const std::exception& e) {
        return fail(unreadableText(QString::fromUtf8(e.what())));
    }
    m_byRow = std::move(byRow);
    m_records = records;
    // The grids are copied before indexMaterials runs, because it reads m_materials and stores row
    // numbers of that copy.
    m_sheet = live;
    m_materials = materials;
    indexMaterials();
    return true;
}

void AnalysisSource::indexMaterials()
{
    m_labour.fill(0);
    m_marked.clear();
    m_mainMaterials.clear();
    m_markedAny.clear();
    m_byKey.clear();
    m_labourDay = 76;
    // A separate flag is needed because the first labour row counts even when its price reads as
    // 0; 76 stays only if there is no labour row.
    bool labourDaySeen = false;
    const grid::GridModel& m = m_materials;
    for (int r = G::FirstDataRow; r < m.rows(); ++r) {
        const QString kind = m.text(r, G::KindCode);
        if (kind == CJKind::Labour && !labourDaySeen) {
            m_labourDay = N::value(m, r, G::TaxIncludedPrice);
            labourDaySeen = true;
        }
        // This key reads whole cells, whereas the keys built further down take leading numbers. A
        // cell "12 kg" is 0 here and 12 there, so materialRow and markedMaterialRow can differ for
        // the same key.
        const MaterialKey valueKey{N::whole(N::value(m, r, G::MaterialId)), N::whole(N::value(m, r, G::NormBase)),
                                   N::whole(N::value(m, r, G::TempLink)), N::whole(N::value(m, r, G::GroupKey))};
        if (!m_byKey.contains(valueKey))
            m_byKey.insert(valueKey, r);
        // Unlike m_marked, this takes in labour and other kinds and keeps each matching row
        // instead of the first.
        if (kind != CJKind::MainMaterial && N::value(m, r, G::MainMaterialList) != 0)
            m_markedAny[valueKey].append(r);
        if (kind == CJKind::Labour) {
            const long n = N::whole(N::value(m, r, G::Code));
            // The code doubles as the index into m_labour, whose slot 0 stays unused. If a class
            // occurs twice, the later row's price wins.
            if (n >= 1 && n <= 6)
                m_labour[static_cast<size_t>(n)] = N::value(m, r, G::TaxIncludedPrice);
        } else if (kind == CJKind::MaterialAC || kind == CJKind::Mix) {
            if (N::value(m, r, G::MainMaterialList) == 0)
                continue;
            const MaterialKey key{N::whole(N::leading(m.text(r, G::MaterialId))), N::whole(N::leading(m.text(r, G::NormBase))),
                                  N::whole(N::leading(m.text(r, G::TempLink))), N::whole(N::leading(m.text(r, G::GroupKey)))};
            if (!m_marked.contains(key))
                m_marked.insert(key, r);
        } else if (kind == CJKind::MainMaterial) {
            // The name is part of the key, so main materials sharing an ID but named differently
            // stay apart.
            const QPair<long, QString> key{N::whole(N::leading(m.text(r, G::MaterialId))), m.text(r, G::Name)};
            if (!m_mainMaterials.contains(key))
                m_mainMaterials.insert(key, r);
        }
    }
}

double AnalysisSource::labourPrice(int labourClass) const
{
    return labourClass >= 1 && labourClass <= 6 ? m_labour[static_cast<size_t>(labourClass)] : 0;
}

std::vector<ResourceGroup> AnalysisSource::groups(int first, int last) const
{
    std::vector<ResourceGroup> out;
    first = std::max(first, 0);
    // Clamping makes an out-of-range request harmless: with no rows loaded last becomes -1, first
    // is 0, and the result is empty.
    last = std::min(last, static_cast<int>(m_byRow.size()) - 1);
    if (first == last) {
        // One row (a norm's own resources): its few records summed by key without a hash.
        for (const ResourceGroup& g : m_byRow[static_cast<size_t>(first)]) {
            auto same = std::find_if(out.begin(), out.end(), [&](const ResourceGroup& o) {
                return o.cjid == g.cjid && o.qflx == g.qflx && o.hscode == g.hscode && o.bak1 == g.bak1;
            });
            if (same == out.end())
                out.push_back(g);
            else
                same->number += g.number;
        }
        return out;
    }
    // Maps each key to its position in out. Positions stay valid when the vector grows, which
    // pointers to its elements would not.
    QHash<MaterialKey, size_t> at;
    for (int r = first; r <= last; ++r) {
        for (const ResourceGroup& g : m_byRow[static_cast<size_t>(r)]) {
            const MaterialKey key{g.cjid, g.qflx, g.hscode, g.bak1};
            const auto it = at.constFind(key);
            if (it == at.constEnd()) {
                at.insert(key, out.size());
                out.push_back(g);
            } else {
                // Amounts of 2 on one row and 3 on another under the same key end as a single
                // group of 5.
                out[*it].number += g.number;
            }
        }
    }
    return out;
}

const std::vector<ResourceGroup>& AnalysisSource::records(int row) const
{
    // An empty list that outlives the call, so a reference can be returned for rows out of range.
    // References to real rows hold only until the next load.
    static const std::vector<ResourceGroup> none;
    return row >= 0 && row < static_cast<int>(m_byRow.size()) ? m_byRow[static_cast<size_t>(row)] : none;
}

std::vector<ResourceGroup> AnalysisSource::systemGroups(int row) const
{
    std::vector<ResourceGroup> out;
    for (const ResourceGroup& g : records(row)) {
        // Leaves cjid and bak1 out of the comparison, so records that groups keeps apart can merge
        // here.
        auto same = std::find_if(out.begin(), out.end(), [&](const ResourceGroup& o) {
            return o.sysCode == g.sysCode && o.qflx == g.qflx && o.hscode == g.hscode;
        });
        if (same == out.end())
            out.push_back(g);
        else
            same->number += g.number;
    }
    return out;
}

int AnalysisSource::materialRow(const MaterialKey& key) const
{
    // Row numbers start at 0, so -1 cannot be confused with a hit.
    return m_byKey.value(key, -1);
}

int AnalysisSource::markedMaterialRow(const MaterialKey& key) const
{
    return m_marked.value(key, -1);
}

QList<int> AnalysisSource::markedRows(const MaterialKey& key) const
{
    return m_markedAny.value(key);
}

int AnalysisSource::mainMaterialRow(long id, const QString& name) const
{
    // The name must match exactly, blanks and case included, since the index stores the cell text
    // unchanged.
    return m_mainMaterials.value(QPair<long, QString>{id, name}, -1);
}

}  // namespace analysis
