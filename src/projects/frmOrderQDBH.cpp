/*
 * Drives one renumbering run from a modal dialog. InitForm stores the tree and the project's row,
 * and the start button then checks the interval, opens the counter database, asks the user and
 * enters runEdition. That locks the controls, counts the works, gets open editors closed and hands
 * the rows to RunProject, whose hooks report progress back here. m_connection must live as long as
 * the counters built on it, so m_running blocks closing during the loop. m_error carries a
 * reported failure to the end of cmdStart_Click, where it suppresses the success message.
 */
#include "projects/frmOrderQDBH.h"

#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"
#include "projects/BillCodeRenumbering.h"
#include "projects/PrjTreeGrid.h"
#include "storage/UnitWorkLabel.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used both in the option's caption and in eventFilter's measurement, so the interval box follows
// the text if it changes.
const QString kOption1Text = QStringLiteral("不同单项工程每隔");

// Marks the window busy for the length of the loop over the unit works, however it ends.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    // Runs on an exception from the loop too; a flag left set would make closeEvent and reject
    // refuse for good.
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
};

}  // namespace

const QString frmOrderQDBH::kStartQuestion = QStringLiteral("即将进行清单编码重排，这可能占用一些时间，继续吗？");
const QString frmOrderQDBH::kIntervalQuestion =
    QStringLiteral("您选择的是按一定间隔重排清单编号，这可能导致重排完成后仍然有相同的清单号，继续吗？");
const QString frmOrderQDBH::kDone = QStringLiteral("清单编号重排已成功完成，点击“确定”返回打开工程界面");
const QString frmOrderQDBH::kOpenQuestion =
    QStringLiteral("以下单位工程正在编辑：%1\r\n重新编号前要先关闭它们（关闭时保存修改），是否关闭并继续？");
const QString frmOrderQDBH::kStillOpen = QStringLiteral("单位工程“%1”没有关闭，清单编号重排没有进行。");
const QString frmOrderQDBH::kQuestionTitle = QStringLiteral("清单编号重排");
const QString frmOrderQDBH::kErrorTitle = QStringLiteral("清单编码重排");

frmOrderQDBH::frmOrderQDBH(QString qdbhPath, QWidget* parent) : QDialog(parent), m_qdbhPath(std::move(qdbhPath))
{
    setObjectName(QStringLiteral("frmOrderQDBH"));
    setWindowTitle(QStringLiteral("项目工程清单重新编号"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_label1 = new QLabel(
        QStringLiteral("重新编号功能会对当前项目工程中的所有单位工程中的清单编号进行重排，选择编号方式后，点击“重新编号”开始重排"),
        this);
    m_label1->setWordWrap(true);
    auto* label2 = new QLabel(QStringLiteral("项目工程名称："), this);
    m_labPjName = new QLabel(this);
    QFont heiti = m_labPjName->font();
    heiti.setFamilies({QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")});
    heiti.setBold(true);
    m_labPjName->setFont(heiti);

    m_frame1 = new QGroupBox(QStringLiteral("请选择清单编号方式"), this);
    m_op[0] = new QRadioButton(QStringLiteral("不同单项工程中的相同清单进行连续编码"), m_frame1);
    m_op[1] = new QRadioButton(kOption1Text + QStringLiteral("     条进行重排"), m_frame1);
    m_op[2] = new QRadioButton(QStringLiteral("每个单位工程清单单独编码"), m_frame1);
    // The interval box lies over the blanks of the middle option's caption.
    m_txtCount = new QLineEdit(QStringLiteral("10"), m_op[1]);
    m_txtCount->setObjectName(QStringLiteral("txtCount"));
    m_txtCount->setAlignment(Qt::AlignCenter);
    // eventFilter serves both objects: the box for losing focus, the option for being shown or
    // resized.
    m_txtCount->installEventFilter(this);
    m_op[1]->installEventFilter(this);
    auto* options = new QVBoxLayout(m_frame1);
    for (QRadioButton* op : m_op)
        options->addWidget(op);

    m_chk13QD = new QCheckBox(QStringLiteral("按13清单编码顺序"), this);
    m_chkBC = new QCheckBox(QStringLiteral("补充清单连续排码"), this);
    connect(m_chkBC, &QCheckBox::toggled, this, [this] { ChkBC_Click(); });
    m_cmdStart = new QPushButton(QStringLiteral("开始编号"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    // Enter pressed in the interval box must not start a run.
    m_cmdStart->setAutoDefault(false);
    connect(m_cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    m_labPro = new QLabel(this);
    m_pb1 = new QProgressBar(this);
    m_pb1->hide();

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label2);
    nameRow->addWidget(m_labPjName, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_chk13QD);
    checks->addWidget(m_chkBC);
    checks->addStretch(1);
    checks->addWidget(m_cmdStart);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label1);
    layout->addLayout(nameRow);
    layout->addWidget(m_frame1);
    layout->addLayout(checks);
    layout->addWidget(m_labPro);
    layout->addWidget(m_pb1);
    resize(520, 330);
}

// Defined here because the unique_ptr member needs the complete db::Connection, which the header
// only forward-declares.
frmOrderQDBH::~frmOrderQDBH() = default;

void frmOrderQDBH::InitForm(const grid::GridModel& tree, const QString& projectName)
{
    // Only the address is kept, so the tree must outlive the use of this window. The row is fixed
    // now, and a later change of selection does not affect the run.
    m_tree = &tree;
    m_projectRow = tree.row();
    m_labPjName->setText(projectName);
    UnlockControls();
    ClearWork();
    setOption(0);
    m_chkBC->setChecked(true);
    // setChecked emits toggled only on a change, so the field is brought in line explicitly.
    ChkBC_Click();
    m_chk13QD->setChecked(true);
}

int frmOrderQDBH::option() const
{
    for (int i = 0; i < 3; ++i)
        if (m_op[i]->isChecked())
            return i;
    return 0;
}

// An index out of range goes to the nearest option: -1 selects 0, 7 selects 2.
void frmOrderQDBH::setOption(int option) { m_op[std::clamp(option, 0, 2)]->setChecked(true); }

void frmOrderQDBH::ChkBC_Click() { m_supplementaryContinuous = m_chkBC->isChecked(); }

bool frmOrderQDBH::txtCount_Validate()
{
    const double n = modFuction::LeadingNumber(m_txtCount->text());
    return n <= 500 && n >= 1;
}

bool frmOrderQDBH::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_op[1] && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // The box is a child of the option, so its position counts from the option's left edge:
        // with an indicator of 13 pixels, a spacing of 5 and a text of 112, it starts at 130.
        const QFontMetrics fm(m_op[1]->font());
        const int left = m_op[1]->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, m_op[1])
            + m_op[1]->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, m_op[1])
            + fm.horizontalAdvance(kOption1Text);
        const int width = std::max(fm.horizontalAdvance(QStringLiteral("     ")), fm.horizontalAdvance(QStringLiteral("5000")));
        m_txtCount->setGeometry(left, 0, width, m_op[1]->height());
    }
    // Focus is still moving while this event is handled, so taking it back waits for the event
    // loop. The isEnabled test keeps a box that LockControls has just disabled from asking for
    // focus.
    if (watched == m_txtCount && event->type() == QEvent::FocusOut && m_txtCount->isEnabled() && !txtCount_Validate())
        QTimer::singleShot(0, m_txtCount, [this] { m_txtCount->setFocus(); });
    return QDialog::eventFilter(watched, event);
}

// ---- a run -----------------------------------------------------------------------------------

void frmOrderQDBH::cmdStart_Click()
{
    if (m_running || !m_tree)
        return;
    // Checked whichever option is chosen, so a bad interval also stops the two options that do not
    // use it.
    if (!txtCount_Validate()) {
        m_txtCount->setFocus();
        return;
    }
    // A message left from an earlier attempt would suppress the success text below.
    m_error.clear();
    try {
        if (OpenQDBH(m_qdbhPath) != 0) {
            ShowOrderError(-10);
            return;
        }
        if (ui::MsgBox(kStartQuestion, ui::Buttons::YesNo, ui::Icon::Question, kQuestionTitle, 1) != ui::Answer::Yes)
            return;
        const bool ran = m_chk13QD->isChecked() ? OrderQD13() : OrderQD();
        // A refused run leaves the window open for another choice; runEdition has already unlocked
        // the controls.
        if (!ran)
            return;
        // A run stopped by a reported failure also gets here, with m_error set: it skips this
        // message but still closes with Accepted.
        if (m_error.isEmpty())
            ui::MsgBox(kDone, ui::Buttons::Ok, ui::Icon::Information, kQuestionTitle);
        UnlockControls();
        ClearWork();
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        // The unit work being rewritten keeps its old file; the ones before it their new codes.
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok);
    }
}

bool frmOrderQDBH::OrderQD() { return runEdition(false); }

bool frmOrderQDBH::OrderQD13() { return runEdition(true); }

// Needs m_tree from InitForm and an open m_connection from OpenQDBH, as both are dereferenced
// without a test. True means RunProject was entered and returned, even with a failure code; false
// means it was never called.
bool frmOrderQDBH::runEdition(bool edition13)
{
    using namespace BillCodeRenumbering;
    // Must come before the counts are stored, because LockControls sets both to zero.
    LockControls();
    const ProjectRows rows = FindProjectRows(*m_tree, m_projectRow);
    m_unitWorks = rows.unitWorks;
    m_singleWorks = rows.singleWorks;
    setProgressText(0);

    RunOptions options;
    options.option = option();
    options.interval = modFuction::LeadingNumber(m_txtCount->text());
    options.edition = edition13 ? Edition::Bill2013 : Edition::Bill2003;
    options.supplementaryContinuous = m_supplementaryContinuous;
    if (options.option == PerSingleWorks) {
        if (!IntervalFits(options.interval, m_singleWorks)) {
            ShowOrderError(-20);
            UnlockControls();
            return false;
        }
        if (ui::MsgBox(kIntervalQuestion, ui::Buttons::YesNo, ui::Icon::Question, kQuestionTitle, 1)
            != ui::Answer::Yes) {
            UnlockControls();
            return false;
        }
    }
    // Placed after the interval refusals, so that a run declined there leaves the open editors
    // alone.
    if (!closeOpenUnitWorks(rows.first, rows.last)) {
        UnlockControls();
        return false;
    }

    // A project at row 5 whose last row is 12 gives 7. The floor of 1 avoids a range of 0 to 0,
    // which QProgressBar shows as a busy indicator.
    m_pb1->setMaximum(std::max(1, rows.last - m_projectRow));
    Counters counters(*m_connection, options.edition);
    RunHooks hooks;
    hooks.beforeUnitWork = [this](int step) { m_pb1->setValue(step); };
    hooks.afterUnitWork = [this](int done) {
        setProgressText(done);
        // Lets the label and bar repaint, but also delivers clicks and close requests, which
        // m_running turns away.
        QCoreApplication::processEvents();
    };
    int result = 0;
    {
        BusyFlag busy(m_running);
        result = RunProject(*m_tree, m_projectRow, options, counters, hooks);
    }
    // Unit works before the failing one may already be rewritten, so the caller is told true and
    // closes the window as after a full run. The controls stay locked until cmdStart_Click unlocks
    // them.
    if (result < 0) {
        ShowOrderError(result);
        return true;
    }
    UnlockControls();
    return true;
}

bool frmOrderQDBH::closeOpenUnitWorks(int first, int last)
{
    // Filled in step, so names[i] belongs to paths[i].
    QStringList names, paths;
    for (int row = first; row <= last; ++row) {
        if (PrjTree::RowLevel(*m_tree, row) != QLatin1String("3"))
            continue;
        const QString path = PrjTree::RowPath(*m_tree, row);
        if (modMDI::IsPrjOpen(path, false)) {
            names << storage::UnitWorkLabelOfTreeRow(*m_tree, row);
            paths << path;
        }
    }
    if (paths.isEmpty())
        return true;
    if (ui::MsgBox(kOpenQuestion.arg(names.join(QStringLiteral("、"))), ui::Buttons::YesNo, ui::Icon::Question,
                   kQuestionTitle, 1)
        != ui::Answer::Yes)
        return false;
    // The second argument asks for closing. The answer is not used here; the loop below queries
    // each path again, and the first one still open ends the attempt, while those already closed
    // stay closed.
    for (const QString& path : paths)
        modMDI::IsPrjOpen(path, true);
    for (int i = 0; i < paths.size(); ++i) {
        if (modMDI::IsPrjOpen(paths[i], false)) {
            ui::MsgBox(kStillOpen.arg(names[i]), ui::Buttons::Ok, ui::Icon::Information, kQuestionTitle);
            return false;
        }
    }
    return true;
}

void frmOrderQDBH::setProgressText(int done)
{
    // With 3 unit works and 1 done it reads 共3个单位工程，已处理完成1个.
    m_labPro->setText(QStringLiteral("共%1个单位工程，已处理完成%2个").arg(m_unitWorks).arg(done));
}

void frmOrderQDBH::LockControls()
{
    m_pb1->setValue(0);
    m_pb1->show();
    setCursor(Qt::WaitCursor);
    m_labPro->clear();
    m_unitWorks = m_singleWorks = 0;
    m_cmdStart->setEnabled(false);
    // The chosen option alone stays enabled, so the user still sees which one is running and
    // cannot switch.
    const int chosen = option();
    for (int i = 0; i < 3; ++i)
        m_op[i]->setEnabled(i == chosen);
    m_chkBC->setEnabled(false);
    m_txtCount->setEnabled(false);
}

// Also called without a preceding lock, by InitForm. The work counts and m_error are left as they
// are.
void frmOrderQDBH::UnlockControls()
{
    m_pb1->hide();
    unsetCursor();
    m_labPro->clear();
    m_cmdStart->setEnabled(true);
    for (QRadioButton* op : m_op)
        op->setEnabled(true);
    m_chkBC->setEnabled(true);
    m_txtCount->setEnabled(true);
}

int frmOrderQDBH::OpenQDBH(const QString& path)
{
    try {
        auto connection = std::make_unique<db::Connection>();
        connection->open(path);  // the counters have no password
        // The member takes the connection only once it is open; after a failure it is null, and an
        // earlier connection is dropped too.
        m_connection = std::move(connection);
        return 0;
    } catch (const std::exception&) {
        m_connection.reset();
        return -10;
    }
}

// -20 and -10 are raised in this class, while runEdition passes on the negative results of
// RunProject. For -20, m_singleWorks must already be set, since the text quotes it.
void frmOrderQDBH::ShowOrderError(int code)
{
    switch (code) {
    case -20:
        m_error = QStringLiteral("本项目中共含%1个单项工程，清单编号间隔为%2，会使部分清单无法获得正确的编号，请修改编号间隔！")
                      .arg(m_singleWorks)
                      .arg(m_txtCount->text());
        break;
    case -10:
        m_error = QStringLiteral("数据库连接错误！");
        break;
    case -3:
        m_error = QStringLiteral("单位工程已打开，请将其关闭后重试");
        break;
    case -2:
        m_error = QStringLiteral("工程保存过程中出错！");
        break;
    case -1:
        m_error = QStringLiteral("工程文件已损坏，解压中出错！");
        break;
    default:
        return;
    }
    ui::MsgBox(m_error, ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
}

// Releases the counter database; calling it again with nothing open does no harm.
void frmOrderQDBH::ClearWork() { m_connection.reset(); }

void frmOrderQDBH::closeEvent(QCloseEvent* event)
{
    // Between two unit works the event loop runs: the window stays until the run is through.
    if (m_running) {
        event->ignore();
        return;
    }
    ClearWork();
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the running test and the release are repeated.
void frmOrderQDBH::reject()
{
    if (m_running)
        return;
    ClearWork();
    QDialog::reject();
}
