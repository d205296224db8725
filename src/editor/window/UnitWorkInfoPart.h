#pragma once
#include <QObject>
#include <QString>

class frmEdit;

// What the editor window tells of its unit work beyond the sheets: the documents kept beside it
// (settlement filing and tables, compilation notes), its region with the norm system that goes
// with it, and the kind of fee summary that system's region offers. Its public slots are
// procedures the tab tools, the information grid and other windows call by name.
class UnitWorkInfoPart : public QObject {
    Q_OBJECT

public:
    explicit UnitWorkInfoPart(frmEdit& window);

public slots:
    // ---- the unit work's documents ----
    void OpenJSBADoc();
    void OpenJSBGDoc();
    void OpenBZSMDoc();

    // ---- region, norm system and fee-summary kind ----
    void SetCoreInfo(const QString& regionCode);
    int GetHZKind();
    // The position in the norm-system table of a norm system's number; 0 when none.
    int FindDEIndexBySystemCode(long systemCode) const;

private:
    frmEdit& m_window;
};
