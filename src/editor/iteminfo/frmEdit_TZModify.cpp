#include "editor/iteminfo/frmEdit_TZModify.h"

#include "libraries/data/BillCharacteristics.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {

constexpr int kValueCol = 2;

QString errorText(const std::exception& e)
{
    if (const auto* dbError = dynamic_cast<const db::Error*>(&e))
        return dbError->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

frmEdit_TZModify::frmEdit_TZModify(db::Connection& library, const billlib::BillTables& tables, QWidget* parent)
    : QDialog(parent), m_library(library), m_tables(tables)
{
    setObjectName(QStringLiteral("frmEdit_TZModify"));
    setWindowTitle(QStringLiteral("维护特征描述内容"));
    const auto px = [this](int twips) { return twips * logicalDpiX() / 1440; };
    setFixedSize(px(5250), px(3150));

    m_grid.setCols(3);
    m_grid.setRows(1);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(0);
    m_grid.setEditable(true);
    m_grid.setColWidth(0, 300);
    m_grid.setColWidth(1, 0);
    m_grid.setColHidden(1, true);
    m_grid.setColWidth(2, 2500);
    m_grid.setText(0, kValueCol, QStringLiteral("特征描述内容"));

    lblTZ = new QLabel(this);
    lblTZ->setObjectName(QStringLiteral("lblTZ"));
    lblTZ->setGeometry(px(120), px(120), px(3855), px(255));
    m_view = new grid::GridWidget(&m_grid, this);
    m_view->setObjectName(QStringLiteral("vsfTZ"));
    m_view->setGeometry(px(120), px(480), px(4215), px(1935));

    struct Button {
        const char* name;
        const char* caption;
        int left, top, width;
        void (frmEdit_TZModify::*run)();
    };
    const Button buttons[] = {
        {"cmdAdd", "添加", 4560, 480, 615, &frmEdit_TZModify::cmdAdd},
        {"cmdInsert", "插入", 4560, 840, 615, &frmEdit_TZModify::cmdInsert},
        {"cmdDel", "删除", 4560, 1200, 615, &frmEdit_TZModify::cmdDel},
        {"cmdUP", "上移", 4560, 1560, 615, &frmEdit_TZModify::cmdUP},
        {"cmdDown", "下移", 4560, 1920, 615, &frmEdit_TZModify::cmdDown},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(px(b.left), px(b.top), px(b.width), px(375));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.run);
    }
    auto* sure = new QPushButton(QStringLiteral("确定(&Y)"), this);
    sure->setObjectName(QStringLiteral("cmdSure"));
    sure->setGeometry(px(2400), px(2640), px(855), px(375));
    sure->setAutoDefault(false);
    connect(sure, &QPushButton::clicked, this, [this] { cmdSure(); });
    auto* cancel = new QPushButton(QStringLiteral("取消(&N)"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(px(3360), px(2640), px(855), px(375));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEdit_TZModify::setTZName(const QString& name)
{
    m_name = name;
    lblTZ->setText(name);
    m_grid.setRows(1);
    m_id = 0;
    try {
        const billlib::TZValues values = billlib::ReadTZValues(m_library, m_tables, name);
        m_id = values.id;
        for (const QString& value : values.values) {
            const int row = m_grid.rows();
            m_grid.setRows(row + 1);
            m_grid.setText(row, kValueCol, value);
        }
    } catch (const std::exception& e) {
        ui::Warning(errorText(e));
    }
}

int frmEdit_TZModify::currentRow() const
{
    const int row = m_grid.row();
    return row >= 1 && row < m_grid.rows() ? row : -1;
}

void frmEdit_TZModify::cmdAdd()
{
    const int row = currentRow();
    const int at = row < 0 ? m_grid.rows() : row + 1;
    m_grid.insertRows(at);
    m_grid.setCurrentCell(at, kValueCol);
}

void frmEdit_TZModify::cmdInsert()
{
    const int row = currentRow();
    const int at = row < 0 ? 1 : row;
    m_grid.insertRows(at);
    m_grid.setCurrentCell(at, kValueCol);
}

void frmEdit_TZModify::cmdDel()
{
    const int row = currentRow();
    if (row >= 0)
        m_grid.removeRows(row);
}

void frmEdit_TZModify::cmdUP()
{
    const int row = currentRow();
    if (row <= 1)
        return;
    const QString above = m_grid.text(row - 1, kValueCol);
    m_grid.setText(row - 1, kValueCol, m_grid.text(row, kValueCol));
    m_grid.setText(row, kValueCol, above);
    m_grid.setCurrentCell(row - 1, kValueCol);
}

void frmEdit_TZModify::cmdDown()
{
    const int row = currentRow();
    if (row < 0 || row + 1 >= m_grid.rows())
        return;
    const QString below = m_grid.text(row + 1, kValueCol);
    m_grid.setText(row + 1, kValueCol, m_grid.text(row, kValueCol));
    m_grid.setText(row, kValueCol, below);
    m_grid.setCurrentCell(row + 1, kValueCol);
}

bool frmEdit_TZModify::cmdSure()
{
    QStringList values;
    for (int row = 1; row < m_grid.rows(); ++row)
        values.append(m_grid.text(row, kValueCol));
    try {
        // A characteristic the library does not hold has no list to replace: nothing is written.
        billlib::ReplaceTZValues(m_library, m_tables, m_id, values);
    } catch (const std::exception& e) {
        ui::Warning(errorText(e));
        return false;
    }
    accept();
    return true;
}
