/*
 * Offers four lists of fee settings, preselects them from the unit work's values and hands the
 * user's choices back. Load reads the system and class from the totals file, fills the lists from
 * the norm database and then sets the positions through select. Positions count from 0 with -1 for
 * no choice, while the codes going in and out count from 1. Accept turns positions back into codes
 * for the rate change, the information grid and the record.
 */
#include "editor/fees/FeeSettings.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "editor/fees/FeeTab.h"
#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"

namespace fees {

namespace {

long whole(const QString& text)
{
    return checked::roundedIntegerOr<long>(modFuction::LeadingNumber(text), 0);
}

bool showsEnterpriseGrade(long mainSystem)
{
    switch (mainSystem) {
    case 2: case 4: case 6: case 7: case 10: case 14: return true;
    default: return false;
    }
}

}  // namespace

FeeSettings::FeeSettings(Inputs inputs, Services services) : m_in(std::move(inputs)), m_services(std::move(services)) {}

void FeeSettings::select(int i, int position)
{
    if (i < 0 || i > 3)
        return;
    // The position is checked against the list, so the lists must be filled before anything is
    // selected. A code of 0 arrives as -1 and means no choice.
    m_selected[size_t(i)] = position >= 0 && position < m_lists[size_t(i)].size() ? position : -1;
}

void FeeSettings::Load()
{
    const QString totalPath = QDir(m_in.workFolder).filePath(UnitWorkFiles::TotalFY);
    if (!QFileInfo::exists(totalPath))
        return;
    try {
        grid::GridModel total;
        const grid::FileResult loaded = grid::GridFile::load(totalPath, total);
        if (!loaded)
            throw std::runtime_error(loaded.error.toStdString());
        if (m_in.GetFYRow >= 0 && m_in.GetFYRow < total.rows()) {
            m_system = whole(total.text(int(m_in.GetFYRow), TotalFYCols::System));
            m_kind = whole(total.text(int(m_in.GetFYRow), TotalFYCols::FeeClass));
        }
        // Set once the totals file has been read and before the database is opened, so Accept
        // depends on that file and not on the lists.
        m_hasSheet = true;
        db::Connection* norm = m_services.normDatabase
                                   ? m_services.normDatabase(m_system)
                                   : editor::openNormSystem(editor::normSystemPosition(m_system));
        if (!norm)
            throw std::runtime_error("no norm database");
        for (int i = 0; i < 4; ++i) {
            // List i is stored under ID i + 1. The order matters, because Accept reports an
            // entry's position plus 1 as its code.
            db::Recordset rs = norm->query(QStringLiteral("select * from fy_k where ID=%1 order by code").arg(i + 1));
            for (; !rs.eof(); rs.moveNext())
                m_lists[size_t(i)] << rs.text(QStringLiteral("Name"));
        }
        // System 1 with class 2 takes the second entry whatever the works kind. System 14 goes by
        // its class, so class 3 selects position 2; the others go by the works kind.
        if (m_system == 1 && m_kind == 2)
            select(0, 1);
        else if (m_system == 14)
            select(0, int(m_kind - 1));
        else
            select(0, int(m_in.worksKind - 1));
        // A nonzero GetGCLB overrides the project class: 0 with project class 2 selects position
        // 1.
        select(1, int((m_in.GetGCLB != 0 ? m_in.GetGCLB : m_in.projectClass) - 1));
        m_gradeShown = showsEnterpriseGrade(m_in.mainSystem);
        if (m_gradeShown)
            select(2, int(m_in.enterpriseGrade - 1));
        select(3, int(m_in.location - 1));
    } catch (const std::exception&) {
        ui::MsgBox(kFeeSettingsFailedText, ui::Buttons::Ok, ui::Icon::Warning, kFeeSettingsCaption);
    }
}

void FeeSettings::Accept(grid::GridModel* infoGrid, PrjWindowInfo* record)
{
    if (!m_hasSheet)
        return;  // no fee sheet is known
    std::array<long, 4> c{};
    std::array<QString, 4> t;
    for (int i = 0; i < 4; ++i) {
        // No choice, -1, becomes code 0 with an empty text.
        c[size_t(i)] = m_selected[size_t(i)] + 1;
        t[size_t(i)] = m_selected[size_t(i)] >= 0 ? m_lists[size_t(i)][m_selected[size_t(i)]] : QString();
    }
    // Comes before the main system test, so rates can also change for a sheet whose settings are
    // not written to the unit work.
    if (m_in.pricingMode == kNormPricing && m_system > 0 && m_kind >= 0 && m_services.changeRates)
        m_services.changeRates(m_system, 0, c[0], c[1], c[2], c[3]);
    // Only a sheet of the main system with class 1 or lower may change the unit work's own
    // information.
    if (m_system != m_in.mainSystem || m_kind > 1)
        return;
    for (int i = 0; i < 4; ++i) {
        if (i == 2 && !m_gradeShown)
            continue;  // the grade was not offered: the unit work keeps its own
        const int row = InfoRows::WorkType + i;
        // Column 3 takes the code and column 2 its text. A grid that is absent or too small is
        // passed over, and the record is still updated.
        if (infoGrid && infoGrid->rows() > row && infoGrid->cols() > 3) {
            infoGrid->setText(row, 3, QString::number(c[size_t(i)]));
            infoGrid->setText(row, 2, t[size_t(i)]);
        }
        if (record)
            record->InfoCode[size_t(row)] = static_cast<qint32>(c[size_t(i)]);
    }
}

}  // namespace fees
