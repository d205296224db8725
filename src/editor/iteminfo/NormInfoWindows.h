#pragma once
#include <QDialog>

#include "editor/iteminfo/NormDialogsCore.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class QWidget;
namespace grid {
class GridWidget;
}

// 查看定额信息: the reference information of a norm of the sub-item sheet from the norm system's
// information file (SysFile/HelpSM/<prefix>_GC.GZ): its work content, conversion basis with the
// related conversion norms, errata and supplementary basis with their documents. Inputs: GetSpre
// (the file prefix), GetDMID (the norm's record ID, its row in the file), GetName ("[code] name").
// Nothing is written.
class frmEdit_GZNR : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetSpre MEMBER GetSpre)
    Q_PROPERTY(qlonglong GetDMID MEMBER GetDMID)
    Q_PROPERTY(QString GetName MEMBER GetName)
public:
    explicit frmEdit_GZNR(QWidget* parent = nullptr);

    QString GetSpre;
    qlonglong GetDMID = 0;
    QString GetName;

    QLabel* Label1 = nullptr;
    QTableWidget* vsgDEInFo = nullptr;
    QWidget* picFindHM = nullptr;
    QTableWidget* vsgFindHM = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Loads the information file and builds the grid (done when first shown).
    void load();
    // The double click on a row of the information grid: the related norms of 换算依据, or the
    // document of 定额勘误 / 补充依据.
    void openLink(int row);
    const QVector<iteminfo::InfoSection>& sections() const { return m_sections; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRelatedNorms(const QString& codeList);
    QVector<iteminfo::InfoSection> m_sections;
    bool m_loaded = false;
};

// 说明系数: the frame of the explanatory coefficients, a tree of coefficient volumes and the
// coefficients of the chosen volume, divided by a splitter that stays 500 twips from either edge.
// It loads no data and hands nothing back.
class frmEdit_XS : public QDialog {
    Q_OBJECT
public:
    explicit frmEdit_XS(QWidget* parent = nullptr);

    grid::GridModel volumes;
    grid::GridModel coefficients;
    grid::GridWidget* vsfTV = nullptr;
    grid::GridWidget* vsfXS = nullptr;
    QSplitter* VspBar = nullptr;

    // The splitter's left edge kept between 500 twips and 500 twips from the right edge.
    int clampedSplit(int left) const;
};
