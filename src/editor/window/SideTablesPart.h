#pragma once
#include <QObject>

#include "editor/lookup/SideTablesEditor.h"
#include "editor/window/PartUnitWork.h"

// The editor window's side of the materials tab's side tables: the brand and origin table
// (frmEdit_CJInfo), the price adjustment tables (frmEdit_CJJSTZ) and the machine-shift component
// prices (frmEdit_JXJS) reach their unit work through lookup::SideTablesEditor.
class SideTablesPart : public QObject, public PartUnitWork, public lookup::SideTablesEditor {
    Q_OBJECT

public:
    explicit SideTablesPart(frmEdit& window);

    void otherItemsChanged() override;
    void CreatJXDJ2() override;
    void markUnitWorkChanged() override;

private:
    frmEdit& m_window;
};
