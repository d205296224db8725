/*
 * Builds and runs the dialog that regenerates regional prices: load opens the system's database
 * and fills the chapter and region lists, the click handlers keep their ticks, and
 * cmdProduce_Click gathers ticks, check boxes and item range into options for a
 * normlib::PriceGenerator. The run is a plain call on the GUI thread, so the generator reports,
 * asks and lets events through by hooks. Closing the dialog meanwhile sets m_stopRequested, which
 * the stop hook hands on. Nothing is generated until load has succeeded. Log lines gather in m_log
 * for cmdExcel_Click to write out.
 */
#include "libraries/norm/frmManagerDE_ProduceCorePrice.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "foundation/AppError.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/frmManagerDE_Call.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"
#include "reports/export/OutputFile.h"

namespace {

// A twip is 1/1440 inch, so 15 of them make one pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
// The dialog's heights (twips): the lists and options; with the label and the progress bar;
// with the log and its button.
constexpr int kClosedHeight = 5370;
// Less the frame this leaves 5955 twips, 397 pixels, enough for the bar, which ends at 5250.
constexpr int kRunningHeight = 6375;
constexpr int kLogHeight = 9675;
// The region list starts at 8115, so at this width it lies just past the right edge; at kWide it
// ends at 11730, with a margin of 210.
constexpr int kNarrow = 8115;
constexpr int kWide = 11940;
// The frame's caption and border take this much of the form's twips.
constexpr int kFrameTwips = 420;

// The button's caption is also its state: cmdSelectAll_Click compares it with this text to choose
// between ticking and unticking.
const QString kSelectAll = QStringLiteral("全选(&A)");
const QString kUnselect = QStringLiteral("取消选定");
const QString kBadRange = QStringLiteral("章内起始项应为两个整数，且起始项不大于终止项！");

// While a command of the dialog runs, its boxes open over it.
class BoxesOver {
public:
    // Works for one scope: the old parent comes back on every way out, early returns and
    // exceptions included.
    explicit BoxesOver(QWidget* w) : m_previous(ui::messageParent()) { ui::setMessageParent(w); }
    ~BoxesOver() { ui::setMessageParent(m_previous); }
    BoxesOver(const BoxesOver&) = delete;
    BoxesOver& operator=(const BoxesOver&) = delete;

private:
    // A QPointer turns null if that widget is destroyed meanwhile, so no dangling pointer is put
    // back.
    QPointer<QWidget> m_previous;
};

}  // namespace

frmManagerDE_ProduceCorePrice::frmManagerDE_ProduceCorePrice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManagerDE_ProduceCorePrice"));
    setWindowTitle(QStringLiteral("价目表生成"));
    // No minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    build();
}

frmManagerDE_ProduceCorePrice::~frmManagerDE_ProduceCorePrice()
{
    m_norm.close();
}

// Whole division drops the remainder: 4380 gives 292, 3500 gives 233.
int frmManagerDE_ProduceCorePrice::px(int twips) const
{
    return twips / kTwipsPerPixel;
}

void frmManagerDE_ProduceCorePrice::build()
{
    m_dmsyView = new grid::GridWidget(&m_dmsy, this);
    m_dmsyView->setObjectName(QStringLiteral("vsgDMSY"));
    m_dmsyView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dmsyView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dqView = new grid::GridWidget(&m_dq, this);
    m_dqView->setObjectName(QStringLiteral("vsgDQ"));
    m_dqView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dqView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a row turns its check mark over; so does the space bar.
    connect(m_dmsyView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { ClickChapter(m_dmsyView->tableModel()->gridRow(i)); });
    connect(m_dqView, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { ClickRegion(m_dqView->tableModel()->gridRow(i)); });
    connect(m_dmsyView, &grid::GridWidget::keyPress, this, [this](grid::KeyPressEvent* e) {
        // Space acts on the model's current row, as there is no clicked index; the character is
        // then blanked so the event goes on without it.
        if (e->ch == QLatin1Char(' ')) {
            ClickChapter(m_dmsy.row());
            e->ch = QChar();
        }
    });
    connect(m_dqView, &grid::GridWidget::keyPress, this, [this](grid::KeyPressEvent* e) {
        if (e->ch == QLatin1Char(' ')) {
            ClickRegion(m_dq.row());
            e->ch = QChar();
        }
    });

    m_frame = new QGroupBox(QStringLiteral("价目表生成"), this);
    m_frame->setObjectName(QStringLiteral("fra"));
    const auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), m_frame);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    m_clear = check("chkClearDJ", "原价目表清零");
    m_mix = check("chkProducMixMate", "生成配比材料及复合材料价目表");
    m_machines = check("chkProJXDJ", "生成机械台班地区单价表");
    m_norms = check("chkProducDJ", "生成定额价目表");
    m_conversions = check("chkProducHJ", "生成换算价目表");
    m_startLabel = new QLabel(QStringLiteral("章内起始项"), m_frame);
    m_startLabel->setObjectName(QStringLiteral("lblS"));
    m_start = new QLineEdit(QStringLiteral("1"), m_frame);
    m_start->setObjectName(QStringLiteral("txtS"));
    m_dash = new QLabel(QStringLiteral("-"), m_frame);
    m_dash->setObjectName(QStringLiteral("lblL"));
    m_dash->setAlignment(Qt::AlignCenter);
    m_end = new QLineEdit(m_frame);
    m_end->setObjectName(QStringLiteral("txtE"));
    // Off until exactly one chapter is ticked, as the items are numbered within a chapter;
    // cmdProduce_Click reads the end box's enabled state to know whether a range applies.
    m_start->setEnabled(false);
    m_end->setEnabled(false);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a range box
        // would then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    m_selectAll = button("cmdSelectAll", kSelectAll);
    m_produce = button("cmdProduce", QStringLiteral("生成(&P)"));
    m_cancel = button("cmdCancel", QStringLiteral("取消(&C)"));
    m_more = button("cmdDJ", QStringLiteral("多地区>>"));
    m_excel = button("cmdExcel", QStringLiteral("输出到EXCEL"));
    connect(m_selectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(m_produce, &QPushButton::clicked, this, [this] { cmdProduce_Click(); });
    // reject() ends in done(), so this button also stops a run under way.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_more, &QPushButton::clicked, this, [this] { cmdDJ_Click(); });
    connect(m_excel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });

    m_label = new QLabel(QStringLiteral("正在生成……"), this);
    m_label->setObjectName(QStringLiteral("lbl"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgBar"));
    m_bar->setTextVisible(false);
    m_label->hide();
    m_bar->hide();
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstPrice"));
    layOut();
}

void frmManagerDE_ProduceCorePrice::layOut()
{
    // The form's outer measures in twips, as a client area: the title bar takes kFrameTwips.
    const auto at = [this](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    at(m_dmsyView, 90, 90, 3855, 4380);
    at(m_frame, 4080, 30, 3885, 3240);
    // From here to m_end the positions are relative to the group box, their parent: 240, 300 lies
    // at 4320, 330 in the dialog.
    at(m_clear, 240, 300, 3500, 330);
    at(m_mix, 240, 690, 3500, 330);
    at(m_machines, 240, 1080, 3500, 330);
    at(m_norms, 240, 1470, 3500, 330);
    at(m_conversions, 240, 1860, 3500, 330);
    at(m_startLabel, 240, 2430, 1200, 345);
    at(m_start, 1440, 2400, 900, 375);
    at(m_dash, 2340, 2430, 300, 345);
    at(m_end, 2640, 2400, 900, 375);
    at(m_selectAll, 4080, 3420, 1830, 450);
    at(m_produce, 6135, 3420, 1830, 450);
    at(m_more, 4080, 4020, 1830, 450);
    at(m_cancel, 6135, 4020, 1830, 450);
    at(m_dqView, 8115, 90, 3615, 4380);
    // The label, bar and log follow the width: 7815 twips when narrow, 11640 when wide.
    const int inner = m_widthTwips - 300;
    at(m_label, 90, 4620, inner, 300);
    at(m_bar, 90, 4950, inner, 300);
    at(m_list, 90, 5400, inner, 2850);
    at(m_excel, 90, 8370, 1830, 450);
    // Whatever lies below or to the right of this size is cut off, which keeps the log and the
    // region list out of sight until the height or width grows.
    setFixedSize(px(m_widthTwips), px(m_heightTwips - kFrameTwips));
}

void frmManagerDE_ProduceCorePrice::setHeightTwips(int twips)
{
    m_heightTwips = twips;
    layOut();
}

bool frmManagerDE_ProduceCorePrice::load(const Inputs& inputs)
{
    const BoxesOver boxes(this);
    m_in = inputs;
    // Cleared first, so that a failed load leaves cmdProduce_Click without effect, even after an
    // earlier success.
    m_loaded = false;
    m_start->setEnabled(false);
    m_end->setEnabled(false);
    try {
        if (!m_in.billMain)
            throw AppError(5, QStringLiteral("frmManagerDE_ProduceCorePrice"), QStringLiteral("没有打开定额库。"));
        const normlib::SystemList systems = normlib::LoadSystemList(*m_in.billMain, m_in.dataFolder);
        // The position counts from 1 and anything lower means not found: position 3 is systems[2].
        const int position = normlib::PositionOfDEIndex(systems, m_in.deIndex);
        if (position < 1)
            throw AppError(5, QStringLiteral("frmManagerDE_ProduceCorePrice"),
                           QStringLiteral("找不到定额体系 %1。").arg(m_in.deIndex));
        m_system = systems[position - 1];
        m_settings = normlib::LoadGenerationSettings(*m_in.billMain, m_system);
        // Opened before the lists are filled, since FillDMSYGrid is given this connection; the
        // regions are filled from billMain.
        m_norm.open(m_system.databasePath, m_in.password);
        normlib::FillDQGrid(*m_in.billMain, m_dq, m_system.dqTabe, m_in.coreCode);
        normlib::FillDMSYGrid(m_norm, m_dmsy, m_system.chartCode);
    } catch (const std::exception& e) {
        // The failure may come after the open, so the connection is closed before the message.
        m_norm.close();
        ui::Warning(QStringLiteral("价目表生成无法打开定额库：") + errorDescription(e), ui::kShortTitle);
        return false;
    }
    m_stopRequested = false;
    // The tick is dropped too, so a choice made for an earlier system does not carry over to one
    // whose pbhs is not 1.
    m_mix->setChecked(false);
    m_mix->setEnabled(m_settings.pbhs == 1);
    m_loaded = true;
    return true;
}

void frmManagerDE_ProduceCorePrice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not load again.
    if (m_loaded || event->spontaneous())
        return;
    // Shown by the norm library window: its system, region and connection.
    auto* owner = qobject_cast<frmManagerDE*>(parentWidget());
    bool ok = false;
    if (owner) {
        const frmManagerDE::Inputs& in = owner->inputs();
        // The connection travels as a void* in a QVariant; if none is stored the cast yields null,
        // which load reports as no open library.
        ok = load({static_cast<db::Connection*>(owner->billMainConnection().value<void*>()), in.dataFolder, in.password,
                   in.appPath, owner->deIndex(), owner->coreCode()});
    }
    // Put off until the event loop runs, because the show is still in progress here.
    if (!ok)
        QTimer::singleShot(0, this, [this] { reject(); });
}

void frmManagerDE_ProduceCorePrice::done(int result)
{
    // Closed during a run (Esc, 取消 or the close box): the run stops at its next item.
    if (m_running)
        m_stopRequested = true;
    // During a run this hides the dialog while cmdProduce_Click is still on the stack; its hooks
    // capture this, so the object must live until that call returns.
    QDialog::done(result);
}

void frmManagerDE_ProduceCorePrice::ClickChapter(int row)
{
    if (row < 0 || row >= m_dmsy.rows())
        return;
    // Column 0 holds the tick as text, "-1" for ticked and "0" for not.
    m_dmsy.setText(row, 0, normlib::IsTicked(m_dmsy.text(row, 0)) ? QStringLiteral("0") : QStringLiteral("-1"));
    const std::vector<normlib::GenerationChapter> ticked = normlib::TickedChapters(m_dmsy);
    const bool one = ticked.size() == 1;
    m_start->setEnabled(one);
    m_end->setEnabled(one);
    if (!one)
        return;
    // Stays 0 when the count fails, and then, as for an empty chapter, the boxes keep their text;
    // a count of 37 sets them to 1 and 37.
    long long count = 0;
    try {
        count = normlib::CountChapterNorms(m_norm, ticked.front().tome, ticked.front().chart);
    } catch (const std::exception& e) {
        const BoxesOver boxes(this);
        ui::Warning(errorDescription(e), ui::kShortTitle);
    }
    if (count > 0) {
        m_start->setText(QStringLiteral("1"));
        m_end->setText(QString::number(count));
    }
}

void frmManagerDE_ProduceCorePrice::ClickRegion(int row)
{
    if (row < 0 || row >= m_dq.rows())
        return;
    m_dq.setText(row, 0, normlib::IsTicked(m_dq.text(row, 0)) ? QStringLiteral("0") : QStringLiteral("-1"));
}

void frmManagerDE_ProduceCorePrice::cmdSelectAll_Click()
{
    m_start->setEnabled(false);
    m_end->setEnabled(false);
    // Follows the caption and not the ticks: after 全选 the next click unticks, whatever was changed
    // by hand in between.
    const bool all = m_selectAll->text() == kSelectAll;
    for (int r = 0; r < m_dmsy.rows(); ++r)
        m_dmsy.setText(r, 0, all ? QStringLiteral("-1") : QStringLiteral("0"));
    m_selectAll->setText(all ? kUnselect : kSelectAll);
}

void frmManagerDE_ProduceCorePrice::cmdDJ_Click()
{
    // One way: nothing sets the width back, and the height stays as it is.
    m_widthTwips = kWide;
    layOut();
}

void frmManagerDE_ProduceCorePrice::cmdProduce_Click()
{
    // One run at a time.
    if (m_running || !m_loaded)
        return;
    const BoxesOver boxes(this);
    normlib::GenerationOptions options;
    options.clearMode = m_clear->isChecked();
    options.mixes = m_mix->isEnabled() && m_mix->isChecked();
    options.machines = m_machines->isChecked();
    options.norms = m_norms->isChecked();
    options.conversions = m_conversions->isChecked();
    options.chapters = normlib::TickedChapters(m_dmsy);
    // An enabled end box means one ticked chapter; otherwise the range stays empty and the texts
    // are ignored. A refused range returns before m_running is set, so there is nothing to undo.
    if (m_end->isEnabled()) {
        options.range = normlib::ParseItemRange(m_start->text(), m_end->text());
        if (!options.range) {
            ui::MsgBox(kBadRange, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
            m_start->setFocus();
            return;
        }
    }
    const std::vector<normlib::GenerationRegion> regions = normlib::TickedRegions(m_dq);

    // Set before the hooks can let events in, because done() and a second start both look at this
    // flag.
    m_running = true;
    m_stopRequested = false;
    m_produce->setEnabled(false);
    setHeightTwips(kRunningHeight);
    bool finished = false;
    {
        normlib::GenerationHooks h;
        h.ask = [this](const QString& first, const QString& second) {
            // Made at the first question, over the dialog as it is owned then: a window made
            // before its owner was given keeps the owner it was made with, and its keys go astray.
            if (!m_call)
                m_call = new frmManagerDE_Call(this);
            m_call->setFormState(QStringLiteral("ProduceMessage"));
            m_call->setSourcePrice(first);
            m_call->setNewPrice(second);
            const normlib::PriceAnswer a = normlib::PriceAnswerOf(m_call->ask());
            // repaint() draws at once, where update() would wait for the event loop while the run
            // holds the thread.
            repaint();
            return a;
        };
        h.stop = [this] {
            // Clicks, Esc and the close box get through here, so done() can raise m_stopRequested
            // just before it is returned.
            QCoreApplication::processEvents();
            return m_stopRequested;
        };
        h.log = [this](const QString& line) {
            // Neither m_log nor the list is emptied between runs, so a second run adds its lines
            // after the first's.
            m_log << line;
            m_list->addItem(line);
            m_list->scrollToBottom();
        };
        h.warn = [this](const QString& text) { ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle); };
        h.showProgress = [this](const QString& label, int maximum) {
            // An empty label keeps the former text. A maximum of 0 gives the range 0 to 0, which
            // Qt shows as a busy bar.
            if (!label.isEmpty())
                m_label->setText(label);
            m_label->show();
            m_bar->setRange(0, maximum);
            m_bar->setValue(0);
            m_bar->show();
            m_label->repaint();
        };
        h.progress = [this](int value, int maximum) {
            // The maximum goes first and the value is capped because QProgressBar ignores a value
            // outside its range: 12 of 10 would leave the bar where it stood, capped it shows 10.
            if (m_bar->maximum() != maximum)
                m_bar->setMaximum(maximum);
            m_bar->setValue(std::min(value, maximum));
        };
        h.hideProgress = [this] {
            m_label->hide();
            m_bar->hide();
        };
        h.stepDone = [this](normlib::ProduceStep) {
            // The first finished step opens the log part; later ones find the height set and skip
            // the layout. A new run starts again at kRunningHeight.
            if (m_heightTwips != kLogHeight)
                setHeightTwips(kLogHeight);
            repaint();
        };
        normlib::PriceGenerator generator(m_norm, m_settings, std::move(h));
        generator.setStopInterval(m_stopInterval);
        finished = generator.Run(regions, options);
    }
    m_running = false;
    m_produce->setEnabled(true);
    m_label->hide();
    m_bar->hide();
    // Just the caption changes, the button still rejects; when Run returns false it keeps its
    // text.
    if (finished)
        m_cancel->setText(QStringLiteral("完成"));
}

void frmManagerDE_ProduceCorePrice::cmdExcel_Click()
{
    const BoxesOver boxes(this);
    using namespace reports::output;
    const QString proposed = outputPath(m_in.appPath, OfficeProgram::Excel, QStringLiteral("价目表生成"));
    const QString path = chooseOutputPath(OfficeProgram::Excel, proposed);
    if (path.isEmpty())
        return;
    // Captured by value below, so the writer does not depend on m_log; QStringList shares its
    // data, which makes the copy cheap.
    const QStringList lines = m_log;
    deliver(path, OfficeProgram::Excel,
            [lines](const QString& target) {
                // Writes to the target it is handed, not to path, and passes a failure back in ok
                // and error.
                WriteResult r;
                r.ok = normlib::WritePriceLog(target, lines, &r.error);
                return r;
            },
            WriterKind::ReplacesWhole);
}
