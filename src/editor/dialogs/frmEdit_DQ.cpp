#include "editor/dialogs/frmEdit_DQ.h"

#include "editor/dialogs/RegionChoice.h"
#include "editor/sheets/BusyPointer.h"
#include "editor/sheets/EditorEnvironment.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"
#include "storage/PrjWindowInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace C = editor::RegionColumns;

namespace {

const QString kCommonOnly = QStringLiteral("常用地区");
const QString kAllRegions = QStringLiteral("全部地区");

QString RegionHelpFile()
{
    return QDir(modStart::AppFolders.SysFile).filePath(QStringLiteral("HelpSM/DQInfo"));
}

}  // namespace

frmEdit_DQ::frmEdit_DQ(editor::AuxDialogsEditor* editorWindow, db::Connection* mainConn, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveAuxDialogsEditor()),
      m_conn(mainConn ? mainConn : &editor::mainConnection())
{
    setObjectName(QStringLiteral("frmEdit_DQ"));
    setWindowTitle(QStringLiteral("地区选择"));

    vsfDQ = new grid::GridWidget(&vsfDQModel, this);
    vsfDQ->setObjectName(QStringLiteral("vsfDQ"));
    txtDQInfo = new QTextEdit(this);
    txtDQInfo->setObjectName(QStringLiteral("txtDQInfo"));
    txtDQInfo->setReadOnly(true);
    txtDQInfo->setMaximumHeight(110);
    chkJF = new QCheckBox(QStringLiteral("计费设置"), this);
    chkJF->setObjectName(QStringLiteral("chkJF"));
    chkDQ = new QCheckBox(QStringLiteral("地区设置"), this);
    chkDQ->setObjectName(QStringLiteral("chkDQ"));
    cmdCYDQ = new QPushButton(kCommonOnly, this);
    cmdCYDQ->setObjectName(QStringLiteral("cmdCYDQ"));
    cmdSure = new QPushButton(QStringLiteral("确定(&S)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdSure->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter confirms only while the grid is read-only: while a setting is edited it ends the edit.
    for (QPushButton* button : {cmdCYDQ, cmdSure, cmdCancel})
        button->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(chkJF);
    side->addWidget(chkDQ);
    side->addWidget(cmdCYDQ);
    side->addStretch(1);
    side->addWidget(cmdSure);
    side->addWidget(cmdCancel);
    auto* left = new QVBoxLayout;
    left->addWidget(vsfDQ, 1);
    left->addWidget(txtDQInfo);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(side);
    resize(520, 460);

    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_DQ::cmdSure_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCYDQ, &QPushButton::clicked, this, &frmEdit_DQ::cmdCYDQ_Click);
    connect(chkDQ, &QCheckBox::clicked, this, &frmEdit_DQ::chkDQ_Click);
    connect(chkJF, &QCheckBox::clicked, this, &frmEdit_DQ::chkJF_Click);
    connect(vsfDQ, &grid::GridWidget::beforeEdit, this, [this](grid::EditEvent* e) {
        onBeforeEdit(e->row, e->col);
        if (e->col != C::FeeBasis && e->col != C::Common)
            e->cancel = true;
    });
    connect(vsfDQ, &grid::GridWidget::afterEdit, this, &frmEdit_DQ::onAfterEdit);
    connect(vsfDQ, &grid::GridWidget::rowColChange, this, [this](int, int) { ShowDQInfoText(); });
    connect(vsfDQ, &QAbstractItemView::doubleClicked, this, [this] {
        if (!vsfDQModel.isEditable())
            cmdSure_Click();
    });

    FillDQGrid();
    if (QFileInfo(RegionHelpFile()).isFile())
        m_helpLoaded = grid::GridFile::load(RegionHelpFile(), vsgDQInfo).ok;
    ShowDQInfoText();
}

void frmEdit_DQ::FillDQGrid()
{
    const long system = m_editor ? m_editor->slotRecord().MainSystem() : 0;
    m_table = editor::RegionTableOf(system);
    std::vector<editor::RegionRow> rows;
    try {
        rows = editor::ReadRegionRows(*m_conn, m_table);
    } catch (const std::exception& e) {
        ui::Warning(QString::fromUtf8(e.what()));
    }
    editor::FillRegionGrid(vsfDQModel, rows);
    vsfDQModel.setColComboList(C::FeeBasis, editor::kFeeBasisList);
    if (rows.empty()) {
        ui::Warning(editor::kNoRegions);
        cmdSure->setEnabled(false);
        return;
    }
    vsfDQModel.setCurrentCell(1, C::Name);
}

void frmEdit_DQ::setGetCoreCode(const QString& code)
{
    m_coreCode = code;
    const int row = editor::RegionRowOfCode(vsfDQModel, code);
    if (row < 1)
        return;
    vsfDQModel.setCurrentCell(row, C::Name);
    vsfDQ->setTopRow(row);
    ShowDQInfoText();
}

bool frmEdit_DQ::showsHelp() const
{
    return m_table == editor::kRegionTableDQ && m_helpLoaded;
}

void frmEdit_DQ::ShowDQInfoText()
{
    if (!showsHelp())
        return;
    const int row = vsfDQModel.row();
    if (row < 1 || row >= vsfDQModel.rows())
        return;
    QString markup;
    if (!editor::RegionHelpMarkup(vsgDQInfo, vsfDQModel.text(row, C::Id).toLong(), markup))
        return;
    const editor::HelpText help = editor::ParseHelpMarkup(markup);
    txtDQInfo->setPlainText(help.text);
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setForeground(QColor(0, 0, 255));
    for (const editor::HelpSpan& span : help.bold) {
        QTextCursor cursor(txtDQInfo->document());
        cursor.setPosition(span.start);
        cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(marked);
    }
}

void frmEdit_DQ::chkDQ_Click()
{
    const bool on = chkDQ->isChecked();
    vsfDQModel.setEditable(on);
    cmdSure->setDefault(!on);
    vsfDQModel.setColHidden(C::Common, !on);
    vsfDQModel.setColWidth(C::Common, editor::kCommonWidth);
}

void frmEdit_DQ::chkJF_Click()
{
    const bool on = chkJF->isChecked() && m_table == editor::kRegionTableDQ;
    vsfDQModel.setEditable(on);
    cmdSure->setDefault(!on);
    vsfDQModel.setColHidden(C::FeeBasis, !on);
    vsfDQModel.setColWidth(C::FeeBasis, editor::kFeeBasisWidth);
    vsfDQModel.setColWidth(C::Name, editor::kRegionNameWidth);
}

void frmEdit_DQ::cmdCYDQ_Click()
{
    const bool onlyCommon = cmdCYDQ->text() == kCommonOnly;
    editor::ShowCommonRegionsOnly(vsfDQModel, onlyCommon);
    cmdCYDQ->setText(onlyCommon ? kAllRegions : kCommonOnly);
}

void frmEdit_DQ::onBeforeEdit(int row, int col)
{
    m_storedValue = vsfDQModel.text(row, col);
    if (col == C::FeeBasis)
        vsfDQModel.setColComboList(C::FeeBasis, editor::kFeeBasisList);
}

void frmEdit_DQ::onAfterEdit(int row, int col)
{
    if (row < 1)
        return;
    const QString code = vsfDQModel.text(row, C::Code);
    bool written = true;
    if (col == C::Common) {
        written = editor::WriteCommonRegion(*m_conn, m_table, code, vsfDQModel.text(row, col) == QLatin1String("-1"));
    } else if (col == C::FeeBasis) {
        const int position = editor::FeeBasisPosition(vsfDQModel.text(row, col));
        if (position < 0) {
            // Only an entry of the list is a fee basis.
            vsfDQModel.setText(row, col, m_storedValue);
            return;
        }
        written = editor::WriteFeeBasis(*m_conn, code, position);
    } else {
        return;
    }
    if (!written) {
        ui::Warning(editor::kSettingNotSaved);
        vsfDQModel.setText(row, col, m_storedValue);
    }
}

void frmEdit_DQ::cmdSure_Click()
{
    const int row = vsfDQModel.row();
    if (m_editor && row >= 1 && row < vsfDQModel.rows()
        && (m_kind == editor::kRegionFromInfoGrid || m_kind == editor::kRegionFromToolbar)) {
        BusyPointer busy;
        editor::ConfirmRegion(*m_editor, m_kind, vsfDQModel.text(row, C::Code), vsfDQModel.text(row, C::Name));
    }
    accept();
}
