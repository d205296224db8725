#pragma once
#include <QDialog>
#include <QString>

#include "ebid/jinan/JinanTender.h"
#include "platform/grid/GridModel.h"

class QCheckBox;
class QPushButton;

namespace grid {
class GridWidget;
}

// 与招标清单比对: a bid (or control price) just exported, checked against the tender package it
// answers. The export window sets the export's single-item database, its folder and its kind and
// shows it modally. 浏览招标文件 reads a tender package, copies its ten project values into the
// export (listed at the top of the report) and runs the check; a check that finds nothing hands
// over to the export window's 填报信息 (cmdTB_Click, reached by name). 导入工程信息值 carries the
// tender's identifier values over and zips the package again with the export's own kind;
// 比对结果另存 writes the report as a workbook.
class frmPBQD_JNHD : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString GetXMTBName READ xmtbName WRITE setXMTBName)
    Q_PROPERTY(QString GetXMTBPath READ xmtbPath WRITE setXMTBPath)
    Q_PROPERTY(int GetPBKind READ pbKind WRITE setPBKind)

public:
    explicit frmPBQD_JNHD(QWidget* parent = nullptr);
    ~frmPBQD_JNHD() override;

    QString xmtbName() const { return m_single; }
    void setXMTBName(const QString& path) { m_single = path; }
    QString xmtbPath() const { return m_folder; }
    void setXMTBPath(const QString& path) { m_folder = path; }
    int pbKind() const { return m_kind; }
    void setPBKind(int kind) { m_kind = kind; }

    grid::GridModel& vsfGc() { return m_list; }
    grid::GridModel& vsfBD() { return m_report; }
    // The extension of the export's unit-work databases by its kind.
    QString unitWorkExtension() const;

    void cmdLoad_Click();
    void cmdBD_Click();
    void CheckZBQD();
    void cmdGetinfo_Click();
    void cmdSave_Click();

private:
    void showReport(const QList<jinan::CheckLine>& lines);
    void handOver();

    QString m_single;
    QString m_folder;
    int m_kind = 1;
    grid::GridModel m_list;
    grid::GridModel m_report;
    jinan::TenderSource m_source;
    jinan::TenderListing m_listing;
    QList<jinan::CheckLine> m_carried;  // the project values the last load changed
    grid::GridWidget* m_listView = nullptr;
    grid::GridWidget* m_reportView = nullptr;
    QCheckBox* m_chkclzg = nullptr;
};
