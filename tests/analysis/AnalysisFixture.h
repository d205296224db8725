#pragma once
// Small unit works for the analysis tables: a sheet built row by row, a materials grid, a
// resource database with its DMCJ records, and a fake editor that serves them.
#include "analysis/AnalysisEditor.h"
#include "analysis/AnalysisSource.h"
#include "editor/materials/MaterialsGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace antest {

namespace C = SheetColumns;
namespace G = CJGridColumns;

// A sheet row: level, kind, code, name, unit, quantity, content, unit prices and parts.
struct Row {
    QString level, kind, code, name, unit, quantity, content;
    QString labour, material, machine;       // 11, 12, 13
    QString cLabour, cMaterial, cMachine;    // 16, 17, 18
    QString management, profit;              // 19, 20
    QString unitPrice;                       // 10
    QString recordId;                        // 47
};

inline void addRow(grid::GridModel& s, const Row& r)
{
    const int at = s.rows();
    s.setRows(at + 1);
    const std::pair<int, QString> cells[] = {
        {C::Level, r.level},          {C::RowKind, r.kind},          {C::Code, r.code},
        {C::Name, r.name},            {C::Unit, r.unit},             {C::Quantity, r.quantity},
        {C::ContentRatio, r.content}, {C::LabourPrice, r.labour},    {C::MaterialPrice, r.material},
        {C::MachinePrice, r.machine}, {C::CompositeLabour, r.cLabour}, {C::CompositeMaterial, r.cMaterial},
        {C::CompositeMachine, r.cMachine}, {C::ManagementFee, r.management}, {C::Profit, r.profit},
        {C::UnitPrice, r.unitPrice},  {C::RecordId, r.recordId}};
    for (const auto& [col, text] : cells)
        s.setText(at, col, text);
    s.setNode(at, true);
    s.setOutlineLevel(at, r.level.toInt());
}

inline grid::GridModel emptySheet()
{
    grid::GridModel s;
    s.setCols(C::Count);
    s.setRows(1);
    s.setFixedRows(1);
    return s;
}

// A materials line: code, name, unit, market price, marked, provisional, kind, ID, QFLX, HSCode, Bak1.
struct Material {
    QString code, name, unit, price, marked, provisional, kind, id, qflx, hscode, bak1, taxPrice;
};

inline void addMaterial(grid::GridModel& m, const Material& x)
{
    const int at = m.rows();
    m.setRows(at + 1);
    const std::pair<int, QString> cells[] = {
        {G::Code, x.code},     {G::Name, x.name},       {G::Unit, x.unit},     {G::MarketPrice, x.price},
        {G::MainMaterialList, x.marked}, {G::Provisional, x.provisional}, {G::KindCode, x.kind},
        {G::MaterialId, x.id}, {G::NormBase, x.qflx},   {G::TempLink, x.hscode}, {G::GroupKey, x.bak1},
        {G::TaxIncludedPrice, x.taxPrice}};
    for (const auto& [col, text] : cells)
        m.setText(at, col, text);
}

inline grid::GridModel emptyMaterials()
{
    grid::GridModel m;
    m.setCols(30);
    m.setRows(1);
    m.setFixedRows(1);
    return m;
}

struct Dmcj {
    int tab;
    int row;
    long cjid, qflx, hscode;
    QString bak1;
    double number;
    long sysCode = -1;  // -1: the same as cjid
};

inline void writeDatabase(const QString& path, const std::vector<Dmcj>& records)
{
    QFile::remove(path);
    db::Connection conn;
    conn.open(path, QString(), db::Connection::OpenMode::CreateIfMissing);
    conn.execute(QStringLiteral("CREATE TABLE DMCJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, CJID INTEGER, SysCode INTEGER,"
                                " Number REAL DEFAULT 0, QFLX INTEGER, DMXH INTEGER, HSCode INTEGER DEFAULT 0,"
                                " Bak1 TEXT, TabXH INTEGER, Kind TEXT)"));
    for (const Dmcj& r : records)
        conn.execute(QStringLiteral("INSERT INTO DMCJ (CJID, SysCode, Number, QFLX, DMXH, HSCode, Bak1, TabXH)"
                                    " VALUES (?,?,?,?,?,?,?,?)"),
                     {qlonglong(r.cjid), qlonglong(r.sysCode < 0 ? r.cjid : r.sysCode), r.number, qlonglong(r.qflx), r.row,
                      qlonglong(r.hscode), r.bak1, r.tab});
}

// The editor a window is opened for.
class FakeEditor : public analysis::AnalysisEditor {
public:
    bool alive() const override { return living; }
    const grid::GridModel& grid(int index) const override
    {
        return index == EditorGrid::SubItems ? subItems : index == EditorGrid::Measures ? measures : materials;
    }
    int currentTab() const override { return tab; }
    PrjWindowInfo& slotRecord() override { return slot; }
    QObject* window() const override { return windowObject; }
    void showTab(int t) override
    {
        tab = t;
        ++tabSwitches;
    }
    bool regionalCopy(grid::GridModel& out, QString* message) override
    {
        ++repricings;
        if (!repriceError.isEmpty()) {
            if (message)
                *message = repriceError;
            return false;
        }
        out = repriced;
        return true;
    }
    bool makeCurrent(int gridIndex, int row, int col) override
    {
        grid::GridModel& g = gridIndex == EditorGrid::SubItems ? subItems
                             : gridIndex == EditorGrid::Measures ? measures
                                                                 : materials;
        if (row < 1 || row >= g.rows())
            return false;
        g.setCurrentCell(row, col >= 0 ? col : std::max(g.col(), 0));
        return true;
    }

    bool living = true;
    int tab = 1;
    grid::GridModel subItems = emptySheet();
    grid::GridModel measures = emptySheet();
    grid::GridModel materials = emptyMaterials();
    PrjWindowInfo slot;
    QObject* windowObject = nullptr;  // stands for the editor window when a test needs one
    int tabSwitches = 0;
    grid::GridModel repriced = emptySheet();  // the sub-item sheet at the region's prices
    QString repriceError;                     // not empty: the repricing fails with it
    int repricings = 0;
};

// For road tests: while one lives, message boxes are real modal boxes (no responder), and each
// one shown is closed by a timer with the given button (none: accepted), its text kept.
class BoxCloser {
public:
    explicit BoxCloser(QMessageBox::StandardButton button = QMessageBox::NoButton)
        : m_previous(ui::setMessageResponder(nullptr))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen = box->text();
            if (QAbstractButton* b = button == QMessageBox::NoButton ? nullptr : box->button(button))
                b->click();
            else
                box->accept();
        });
        m_timer.start();
    }
    ~BoxCloser() { ui::setMessageResponder(m_previous); }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

    QString seen;  // the text of the last box closed

private:
    ui::MessageResponder* m_previous;
    QTimer m_timer;
};

// The key a person presses on a focused button: the space key.
inline void pressSpace(QWidget* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

// The space key on a button whose command brings up a real message box, closed by a timer;
// returns the box's text (empty when none came).
inline QString pressSpaceThroughBox(QWidget* button)
{
    BoxCloser closer;
    pressSpace(button);
    return closer.seen;
}

// While one lives, the program folder's Excel folder is a folder of the test's own, so that the
// save dialog's proposal lies there.
class ExcelFolder {
public:
    explicit ExcelFolder(const QString& parent) : m_saved(modStart::AppFolders.Excel)
    {
        modStart::AppFolders.Excel = QDir(parent).filePath(QStringLiteral("Excel"));
        QDir().mkpath(modStart::AppFolders.Excel);
    }
    ~ExcelFolder() { modStart::AppFolders.Excel = m_saved; }
    ExcelFolder(const ExcelFolder&) = delete;
    ExcelFolder& operator=(const ExcelFolder&) = delete;

private:
    QString m_saved;
};

// A window test's surroundings: a folder of its own with the Excel folder in it, and the
// responders of message boxes, file dialogs and the desktop's opening of files.
class WindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ExcelFolder excel{dir.path()};
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    sys::RecordingUrlOpener opened;
};

}  // namespace antest
