#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct PrjWindowInfo;
namespace db {
class Connection;
}
namespace grid {
class GridModel;
}

// The fee settings "取费设置" without the window: the four attributes of the fee sheet on show
// (works kind, project class, enterprise grade, project location) from table fy_k of its norm
// system, preselected from the fee sheet and the unit work, and the OK that rewrites a norm-mode
// fee sheet's rates and stores the attributes of the main fee sheet in the information rows.
namespace fees {

inline const QString kFeeSettingsFailedText = QStringLiteral("无法调用费用设置文件!");
inline const QString kFeeSettingsCaption = QStringLiteral("费用设置");

class FeeSettings {
public:
    struct Inputs {
        long GetFYRow = 0;  // the fee sheet on show: its TotalFY row
        long GetGCLB = 0;   // the project class stored with the fee sheet, 0 none
        QString workFolder;
        qint32 pricingMode = 2;
        long mainSystem = 0;  // SystemCode of the main norm system (information row 27)
        // Information rows 28 to 31 of the unit work (numbers from 1).
        long worksKind = 0, projectClass = 0, enterpriseGrade = 0, location = 0;
    };
    struct Services {
        // The database of a norm system by its SystemCode (opened when needed); throws when it
        // cannot be opened. Unset: the editor's norm-system connections.
        std::function<db::Connection*(long systemCode)> normDatabase;
        // ChangFYHZFL on the fee grid: system, specialty (0), works kind, class, grade, location.
        std::function<void(long system, long dwKind, long zyKind, long gcKind, long grade, long location)> changeRates;
    };

    FeeSettings(Inputs inputs, Services services = {});

    // Reads TotalFY and the lists and preselects. A failure shows "无法调用费用设置文件!" and
    // keeps what was filled.
    void Load();
    bool hasSheet() const { return m_hasSheet; }
    long system() const { return m_system; }
    long feeKind() const { return m_kind; }

    // The lists 0 works kind, 1 project class, 2 enterprise grade, 3 project location.
    const QStringList& list(int i) const { return m_lists[size_t(i)]; }
    int selected(int i) const { return m_selected[size_t(i)]; }
    void select(int i, int position);
    // The enterprise-grade list shows only for main norm systems 2, 4, 6, 7, 10 and 14.
    bool enterpriseGradeShown() const { return m_gradeShown; }

    // The OK: norm mode rewrites the rates; the main fee sheet's attributes go into rows 28 to
    // 31 of the information grid and the record. A hidden enterprise-grade list leaves row 30 as
    // it is.
    void Accept(grid::GridModel* infoGrid, PrjWindowInfo* record);

private:
    Inputs m_in;
    Services m_services;
    bool m_hasSheet = false;
    long m_system = 0;
    long m_kind = 0;
    std::array<QStringList, 4> m_lists;
    std::array<int, 4> m_selected{-1, -1, -1, -1};
    bool m_gradeShown = true;
};

}  // namespace fees
