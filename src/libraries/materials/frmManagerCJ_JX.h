#pragma once
#include "libraries/materials/ConsumptionBrowser.h"
#include "libraries/materials/ConsumptionLibrary.h"

class QSplitter;

// 消耗量定额机械台班库 / 消耗量定额配比数据库: the machine shifts (GetFormKind "D_JX") or the mixes
// ("D_PB") of the consumption-norm library, with their editions' prices and books, a book's view,
// the composition of the current item (组成) and up to four regions' prices side by side.
class frmManagerCJ_JX : public ConsumptionBrowser {
    Q_OBJECT
    Q_PROPERTY(QString GetFormKind READ formKind WRITE setGetFormKind)
public:
    frmManagerCJ_JX();
    explicit frmManagerCJ_JX(Inputs inputs, QWidget* parent = nullptr);
    ~frmManagerCJ_JX() override;

    QString formKind() const { return m_formKind; }
    void setGetFormKind(const QString& kind);
    matlib::xhl::BrowserKind kind() const { return matlib::xhl::KindOfForm(m_formKind); }

    grid::GridModel& composition() { return m_ds; }
    bool compositionShown() const;

    // LoadCJList: the list for the chosen column (1, or a book column); nothing for another.
    bool LoadCJList();
    // LoadDS: the composition of the list row's item.
    void LoadDS(int row);

    void barCJ_ToolClick(const QString& key) override;

protected:
    bool loadList() override;
    void LoadDJView() override;
    void listCellChanged(int row, int col) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QString m_formKind = QStringLiteral("D_JX");
    grid::GridModel m_ds;
    grid::GridWidget* mshgDS = nullptr;
    QSplitter* hspDS = nullptr;
};
