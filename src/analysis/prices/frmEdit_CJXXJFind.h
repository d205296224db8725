#pragma once
#include <QDialog>

#include "platform/grid/GridModel.h"

namespace grid {
class GridWidget;
}

// 信息价查询: one published station file shown as it stands beside the list of information-price
// kinds (UserData/XXJKind); choosing a kind scrolls the prices to the first material of that kind.
// A viewer: it changes nothing and hands nothing back.
class frmEdit_CJXXJFind : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetPath READ getPath WRITE setGetPath)
public:
    explicit frmEdit_CJXXJFind(QWidget* parent = nullptr);
    ~frmEdit_CJXXJFind() override;

    QString getPath() const { return m_path; }
    void setGetPath(const QString& path) { m_path = path; }

    grid::GridModel& kindGrid() { return m_kinds; }
    grid::GridModel& priceGrid() { return m_prices; }
    grid::GridWidget* kindView() const { return vsfT; }
    grid::GridWidget* priceView() const { return vsfCJ; }

    // The files of the kinds and of GetPath loaded; a missing one leaves its grid empty.
    void Form_Load();
    // A kind row chosen: the prices scroll to its first material.
    void kindChosen(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_path;
    bool m_loaded = false;
    int m_kindRow = -1;
    grid::GridModel m_kinds;   // vsfT
    grid::GridModel m_prices;  // vsfCJ
    grid::GridWidget* vsfT = nullptr;
    grid::GridWidget* vsfCJ = nullptr;
};
