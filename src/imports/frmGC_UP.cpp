/*
 * Lists the projects of one program edition and copies the ticked ones to the other edition's
 * folders. Two option pairs give the direction and the file type, and with the two program folders
 * they determine the source index and the paths through sides(). Changing an option reloads the
 * list, so what is shown always belongs to the current choice. Ticks can be set by mouse or
 * keyboard, and both ways end in CheckGCRow. Both folders must be settled in Form_Load before the
 * first list is loaded.
 */
#include "imports/frmGC_UP.h"

#include "imports/StartFolders.h"
#include "platform/grid/GridEvents.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "startup/AppFolders.h"

#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace imports::editioncopy;

namespace {

constexpr int kTickCol = 1;
constexpr int kSpaceKey = 32;

}  // namespace

frmGC_UP::frmGC_UP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGC_UP"));
    setWindowTitle(QStringLiteral("工程文件转换工具"));

    auto* types = new QGroupBox(QStringLiteral("文件类型"), this);
    types->setObjectName(QStringLiteral("Frame1"));
    optDE = new QRadioButton(QStringLiteral("定额计价文件"), types);
    optDE->setObjectName(QStringLiteral("optDE"));
    optQD = new QRadioButton(QStringLiteral("清单计价文件"), types);
    optQD->setObjectName(QStringLiteral("optQD"));
    auto* typeLayout = new QVBoxLayout(types);
    typeLayout->addWidget(optDE);
    typeLayout->addWidget(optQD);
    // Each option pair has its own group, so choosing a direction never clears the file type.
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(optDE);
    typeGroup->addButton(optQD);

    auto* ways = new QGroupBox(QStringLiteral("转换方式"), this);
    ways->setObjectName(QStringLiteral("Frame2"));
    optOld = new QRadioButton(QStringLiteral("套价->11版,转到11版默认路径"), ways);
    optOld->setObjectName(QStringLiteral("optOld"));
    optNew = new QRadioButton(QStringLiteral("11版->套价,转到老版默认路径"), ways);
    optNew->setObjectName(QStringLiteral("optNew"));
    auto* wayLayout = new QVBoxLayout(ways);
    wayLayout->addWidget(optOld);
    wayLayout->addWidget(optNew);
    auto* wayGroup = new QButtonGroup(this);
    wayGroup->addButton(optOld);
    wayGroup->addButton(optNew);

    cmdSure = new QPushButton(QStringLiteral("转换"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCancel = new QPushButton(QStringLiteral("关闭"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSure->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(types);
    top->addWidget(ways, 1);
    top->addLayout(buttons);

    m_list.setRows(1);
    m_view = new grid::GridWidget(&m_list, this);
    m_view->setObjectName(QStringLiteral("vsfGC"));
    // Mouse events of an item view arrive at its viewport, so a filter on the view itself would
    // not see the clicks.
    m_view->viewport()->installEventFilter(this);

    lb = new QLabel(this);
    lb->setObjectName(QStringLiteral("lb"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    RichTextBox1 = new QPlainTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setMaximumHeight(110);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(lb);
    layout->addWidget(line);
    layout->addWidget(RichTextBox1);
    resize(680, 600);

    // The starting choices are set before the first load, because direction() and fileType() read
    // the buttons. setChecked does not emit clicked, so the list is loaded once, by Form_Load.
    optOld->setChecked(true);
    optDE->setChecked(true);
    for (QRadioButton* option : {optOld, optNew, optDE, optQD})
        connect(option, &QRadioButton::clicked, this, &frmGC_UP::RefreshGCList);
    connect(cmdSure, &QPushButton::clicked, this, &frmGC_UP::ChangeGCFiles);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &grid::GridWidget::keyDown, this, [this](grid::KeyDownEvent* e) {
        // The tick is changed from the keyboard: Space in the tick column.
        if (e->keyCode == kSpaceKey && e->col == kTickCol && e->row >= 1) {
            CheckGCRow(e->row);
            // Clearing the code leaves no Space for whatever looks at this event afterwards, so
            // the key does not act a second time.
            e->keyCode = 0;
        }
    });

    // Runs last because it fills the label, reads the option buttons and loads the list, all of
    // which must exist by now.
    Form_Load();
}

frmGC_UP::~frmGC_UP() = default;

// The notes, the older edition's folder (asked for when the registry stand-in does not tell it,
// and kept), this program's folder and the list.
void frmGC_UP::Form_Load()
{
    lb->setText(notesText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_oldPath = imports::registeredFolder(kOldEditionKey, QStringLiteral("SystemPath"));
    // If the user declines the question or cancels the folder dialog, m_oldPath stays empty. The
    // dialog still opens and loads its list, but ChangeGCFiles refuses to convert.
    if (m_oldPath.isEmpty()) {
        const QString question = QStringLiteral("没有找到%1的程序文件夹（注册表HKEY_LOCAL_MACHINE\\%2中的SystemPath）。\n是否指定它的程序文件夹？")
                                     .arg(kOldEditionName, kOldEditionKey);
        if (ui::AskYesNo(question)) {
            const QString chosen = ui::getExistingDirectory(QStringLiteral("选择%1的程序文件夹").arg(kOldEditionName));
            if (!chosen.isEmpty()) {
                // cleanPath drops redundant parts, so D:/a/../b/ is stored as D:/b. The cleaned
                // form is the one kept for the next opening.
                m_oldPath = QDir::cleanPath(chosen);
                imports::keepRegisteredFolder(kOldEditionKey, QStringLiteral("SystemPath"), m_oldPath);
            }
        }
    }
    m_newPath = modStart::AppFolders.AppPath;
    RefreshGCList();
}

// One button is enough to test, since the pair is exclusive and one of the two is checked from the
// start.
Direction frmGC_UP::direction() const
{
    return optOld->isChecked() ? Direction::OldToNew : Direction::NewToOld;
}

FileType frmGC_UP::fileType() const
{
    return optDE->isChecked() ? FileType::Norm : FileType::Bill;
}

// Worked out afresh on every call, so listing and copying both follow the options as they stand at
// that moment.
Sides frmGC_UP::sides() const
{
    return sidesOf(direction(), fileType(), m_oldPath, m_newPath);
}

void frmGC_UP::RefreshGCList()
{
    QString error;
    // Loading works on a copy of the grid, so the visible model changes in one step.
    grid::GridModel list = m_list;
    const bool loaded = LoadPrjIndex(sides().index, list, &error);
    // The result is taken over even when loading failed, and before the message opens, so the grid
    // behind the message already shows what the load left.
    m_list = std::move(list);
    if (!loaded)
        ui::MsgBox(error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

void frmGC_UP::CheckGCRow(int row)
{
    // The qualification is needed: inside the class the plain name finds this member and hides the
    // namespace function that does the work. ChangeGCFiles is called the same way for the same
    // reason.
    imports::editioncopy::CheckGCRow(m_list, row);
}

void frmGC_UP::ChangeGCFiles()
{
    if (m_oldPath.isEmpty()) {
        ui::MsgBox(QStringLiteral("没有%1的程序文件夹，不能转换。").arg(kOldEditionName), ui::Buttons::Ok, ui::Icon::Warning,
                   ui::kProductTitle);
        return;
    }
    const CopyReport report = imports::editioncopy::ChangeGCFiles(m_list, sides());
    ui::MsgBox(report.summary());
    // The log uses carriage return and line feed pairs, which are reduced to plain line feeds for
    // the text box. Each run replaces the previous log.
    RichTextBox1->setPlainText(report.log().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// One click in the tick column ticks the row once; a double click elsewhere ticks it once (in the
// tick column its first click has done so already). A click never edits a cell by itself.
bool frmGC_UP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other mouse buttons never tick and do not disturb the remembered press.
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
            const int row = m_view->tableModel()->gridRow(index);
            const int col = m_view->tableModel()->gridCol(index);
            const bool press = event->type() == QEvent::MouseButtonPress;
            // A press that follows one on the same row within the double-click time is the second
            // half of a double click, which some systems send as a press before the double click.
            const bool secondOfDouble = press && row == m_lastPressRow
                && mouse->timestamp() - m_lastPressTime <= ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            // The press is recorded only after secondOfDouble has been worked out, or each press
            // would match itself. With an interval of 400 ms, presses on one row at 0, 200 and 500
            // ms tick once: the second and third each fall within 400 ms of the press before.
            if (press) {
                m_lastPressRow = row;
                m_lastPressTime = mouse->timestamp();
            }
            // Row 0 is the heading and is never ticked. The two event types cover separate
            // columns, so a double click in the tick column does not undo the tick made by its
            // first press.
            if (row >= 1 && !secondOfDouble && (press ? col == kTickCol : col != kTickCol))
                CheckGCRow(row);
        }
    }
    // The event is passed on even after a tick, so the grid's own handling of the click still
    // takes place.
    return QDialog::eventFilter(watched, event);
}
