#include "analysis/prices/frmCjCollect.h"

#include "analysis/prices/CollectionList.h"
#include "analysis/prices/EditorWriteBack.h"
#include "analysis/prices/InfoPriceGrid.h"
#include "analysis/prices/frmCjCollectCJXXJ.h"
#include "editor/materials/MarketPriceFiles.h"
#include "foundation/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridWidget.h"
#include "platform/office/GridToExcel.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/frmProcess.h"
#include "reports/export/OutputFile.h"
#include "startup/NormBase.h"
#include "storage/StorageFolders.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using namespace analysis::prices;
namespace L = CJCollectColumns;
namespace D = CJDataColumns;

const QString kTsjFilter = QStringLiteral("市场价文件(*.tsj)|*.tsj");
const QString kPriceFileFilter = QStringLiteral("统一调整的市场价文件(*.tsj)|*.tsj|市场价文件(*.sj)|*.sj");
const QString kAskSave = QStringLiteral("价格已发生修改，需要保存吗？");
const QString kSavedTo = QStringLiteral("材机价格已保存到%1个单位工程，并已重新计算。");
const QString kNothingToSave = QStringLiteral("没有修改过的材机价格需要保存。");

std::pair<long, QString> errorOf(const std::exception& e)
{
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        return {app->number(), app->description()};
    if (const auto* database = dynamic_cast<const db::Error*>(&e))
        return {database->code(), database->message()};
    return {0, QString::fromStdString(e.what())};
}

}  // namespace

analysis::prices::EditorOpener& frmCjCollect::editorOpener()
{
    static EditorOpener opener = [](const QString& file, QString* error) { return openForWriteBack(file, error); };
    return opener;
}

// A window of its own, kept above the window it is shown over (the main window) while the main
// window's dialogs and boxes come and go; it is moved or maximised, not minimised (which would take
// the main window with it).
frmCjCollect::frmCjCollect(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_conn(std::make_unique<db::Connection>())
{
    setObjectName(kCollectionWindow);
    setWindowTitle(QStringLiteral("统一调整材机"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    ABMain = new QToolBar(this);
    m_kinds = new QComboBox(ABMain);
    m_kinds->setObjectName(QStringLiteral("btnCjKindSelect"));
    m_kinds->addItems({QStringLiteral("（全部）"), QStringLiteral("人工"), QStringLiteral("普通材料"), QStringLiteral("机械"),
                       QStringLiteral("主材"), QStringLiteral("配比材料")});
    m_kinds->setToolTip(QStringLiteral("材机类型"));
    ABMain->addWidget(m_kinds);
    connect(m_kinds, &QComboBox::activated, this, [this](int position) {
        applyKindFilter(m_list, position);
        setupCollectionDetail(m_detail);
        m_detailRow = -1;
    });
    ABMain->addSeparator();
    const auto add = [this](const char* key, const QString& caption, const QString& tip = QString()) {
        QAction* a = ABMain->addAction(caption);
        a->setObjectName(QLatin1String(key));
        a->setToolTip(tip.isEmpty() ? caption : tip);
        connect(a, &QAction::triggered, this, [this, k = QString::fromLatin1(key)] { runTool(k); });
    };
    add("btnAnalysis", QStringLiteral("保存"), QStringLiteral("保存材机价格到工程，并重新计算"));
    add("btnProjectSelect", QStringLiteral("单位工程选择"), QStringLiteral("选择要汇总材机的单位工程"));
    ABMain->addSeparator();
    add("btnSCJSave", QStringLiteral("市场价另存"));
    add("btnSCJInput", QStringLiteral("市场价调用"));
    add("btnXXJInput", QStringLiteral("信息价调用"));
    ABMain->addSeparator();
    add("btnPrevious", QStringLiteral("上一个"));
    add("btnNext", QStringLiteral("下一个"));
    add("btnExcel", QStringLiteral("导出Excel"));
    outer->addWidget(ABMain);

    auto* split = new QSplitter(Qt::Vertical, this);
    setupCollectionList(m_list);
    setupCollectionDetail(m_detail);
    m_list.setEditable(true);
    m_detail.setEditable(true);
    VSFMain = new grid::GridWidget(&m_list, split);
    VSFMain->setObjectName(QStringLiteral("VSFMain"));
    auto* frame = new QGroupBox(QStringLiteral("材料详情"), split);
    auto* inFrame = new QVBoxLayout(frame);
    VSFCJData = new grid::GridWidget(&m_detail, frame);
    VSFCJData->setObjectName(QStringLiteral("VSFCJData"));
    // In the detail, as in the list, a price is typed straight into the selected cell or edited
    // after a double click (F2 as well): the whole window works from the keyboard.
    VSFCJData->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    inFrame->addWidget(VSFCJData);
    split->addWidget(VSFMain);
    split->addWidget(frame);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    // Only the market price is edited, in both grids; what is no price gives the old text back.
    for (grid::GridWidget* view : {VSFMain, VSFCJData}) {
        const bool isList = view == VSFMain;
        connect(view, &grid::GridWidget::beforeEdit, this, [this, isList](grid::EditEvent* e) {
            e->cancel = e->row < 1 || e->col != L::MarketPrice;
            if (!e->cancel)
                (isList ? m_oldPrice : m_oldDataPrice) = e->text;
        });
        connect(view, &grid::GridWidget::validateEdit, this, [](grid::EditEvent* e) {
            e->cancel = !priceOfText(e->text, nullptr);
        });
    }
    connect(VSFMain, &grid::GridWidget::afterEdit, this, &frmCjCollect::listEdited);
    connect(VSFCJData, &grid::GridWidget::afterEdit, this, &frmCjCollect::detailEdited);
    connect(VSFMain, &grid::GridWidget::rowColChange, this, [this](int row, int) {
        if (row != m_detailRow)
            showDetailOfCurrent();
    });
    // A price typed on any cell of a row goes to the row's market price, the one cell that takes
    // typing: a click on the name and the digits after it need no double click.
    for (grid::GridWidget* view : {VSFMain, VSFCJData}) {
        const int priceCol = view == VSFMain ? int(L::MarketPrice) : int(D::MarketPrice);
        connect(view, &grid::GridWidget::keyPress, this, [view, priceCol](grid::KeyPressEvent* e) {
            grid::GridModel* g = view->grid();
            if (e->col == priceCol || e->row < 1 || !g || e->row >= g->rows()
                || !(e->ch.isDigit() || e->ch == QLatin1Char('.')))
                return;
            const QChar typed = e->ch;
            e->ch = QChar();
            if (!view->editCell(e->row, priceCol))
                return;
            for (QLineEdit* line : view->viewport()->findChildren<QLineEdit*>())
                if (line->isVisible()) {
                    line->setText(QString(typed));
                    break;
                }
        });
    }
    // Enter in the list's editor goes one row down, but from the last two rows.
    connect(VSFMain, &grid::GridWidget::keyDownEdit, this, [this](grid::KeyDownEvent* e) {
        if (e->keyCode != 13 || e->row >= m_list.rows() - 2)
            return;
        const int row = e->row + 1;
        const int col = e->col;
        VSFMain->afterEditTaken([this, row, col] { m_list.setCurrentCell(row, col); });
    });
    resize(1100, 680);
}

frmCjCollect::~frmCjCollect() = default;

QAction* frmCjCollect::tool(const QString& key) const
{
    return ABMain->findChild<QAction*>(key);
}

QString frmCjCollect::projectName() const
{
    return collectionSession().projectName;
}

void frmCjCollect::tell(const char* procedure, const std::exception& e)
{
    const auto [number, description] = errorOf(e);
    ui::MsgBox(QStringLiteral("'frmCjCollect_") + QLatin1String(procedure) + QStringLiteral("' ") + QString::number(number) + description);
}

void frmCjCollect::SetDBInfo(const QString& DBpath, const QString& PjSQL)
{
    m_dbPath = DBpath;
    if (PjSQL != m_filter)
        m_prjChanged = true;
    m_filter = PjSQL;
    m_conn->close();
    try {
        m_conn->open(m_dbPath);
    } catch (const std::exception&) {
        m_conn->close();  // the next query tells
    }
}

void frmCjCollect::ShowCJ()
{
    try {
        const QString problem = collectionDatabaseProblem(*m_conn);
        if (!problem.isEmpty()) {
            // Nothing of it is read, nor written by a save.
            m_conn->close();
            setupCollectionList(m_list);
            setupCollectionDetail(m_detail);
            m_detailRow = -1;
            ui::MsgBox(problem + QStringLiteral("：") + QDir::toNativeSeparators(m_dbPath), ui::Buttons::Ok, ui::Icon::Warning);
            return;
        }
        // The norm systems' names from the table start-up read on the main connection.
        QHash<int, QString> systems;
        for (int p = 1; p <= modStart::NormBaseInfo.count(); ++p)
            systems.insert(int(modStart::NormBaseInfo[p].XH), modStart::NormBaseInfo[p].Name);
        fillCollectionList(*m_conn, m_filter, systems, m_list);
        m_list.setEditable(true);
        // The kind chosen stays chosen over a new selection.
        applyKindFilter(m_list, m_kinds->currentIndex());
        setupCollectionDetail(m_detail);
        m_detailRow = -1;
        const std::vector<bool> hidden = m_list.hiddenRows();
        for (int r = 1; r < m_list.rows(); ++r)
            if (!hidden[size_t(r)]) {
                goToRow(r);
                break;
            }
    } catch (const std::exception& e) {
        setupCollectionList(m_list);
        setupCollectionDetail(m_detail);
        tell("ShowCJ", e);
    }
}

void frmCjCollect::showDetailOfCurrent()
{
    const int row = m_list.row();
    m_detailRow = row;
    try {
        fillDetailOfRow(*m_conn, m_filter, m_list, row, m_detail);
        m_detail.setEditable(true);
    } catch (const std::exception& e) {
        tell("ShowCJData", e);
    }
}

void frmCjCollect::goToRow(int row)
{
    m_list.setCurrentCell(row, L::MarketPrice);
    if (row != m_detailRow)
        showDetailOfCurrent();
    VSFMain->setTopRow(row <= 10 ? 1 : row - 9);
    // The list keeps its columns from the left in view.
    VSFMain->horizontalScrollBar()->setValue(0);
}

void frmCjCollect::listEdited(int row, int col)
{
    if (col != L::MarketPrice)
        return;
    double price = 0;
    if (!priceOfText(m_list.text(row, col), &price)) {
        m_list.setText(row, col, m_oldPrice);
        return;
    }
    m_list.setText(row, col, priceText(price));
    if (!m_oldPrice.isEmpty() && cellValue(m_oldPrice) == cellValue(priceText(price)))
        return;
    try {
        if (row != m_detailRow) {
            m_list.setCurrentCell(row, col);
            showDetailOfCurrent();
        }
        setPriceOfMaterial(*m_conn, m_list, row, m_detail, price);
    } catch (const std::exception& e) {
        tell("SetCJData", e);
    }
}

void frmCjCollect::detailEdited(int row, int col)
{
    if (col != D::MarketPrice)
        return;
    double price = 0;
    if (!priceOfText(m_detail.text(row, col), &price)) {
        m_detail.setText(row, col, m_oldDataPrice);
        return;
    }
    m_detail.setText(row, col, priceText(price));
    if (!m_oldDataPrice.isEmpty() && cellValue(m_oldDataPrice) == cellValue(priceText(price)))
        return;
    try {
        setPriceOfDetailRow(*m_conn, m_list, m_detailRow, m_detail, row, price);
    } catch (const std::exception& e) {
        tell("SetCJData", e);
    }
}

void frmCjCollect::ImportPrice(grid::GridModel& vsfCJ, int iMode)
{
    try {
        if (iMode == 1) {
            m_infoGrid = &vsfCJ;
            importInfoPrices(*m_conn, m_filter, m_list, m_detail, vsfCJ);
        } else if (iMode == 2) {
            importMarketPriceFile(*m_conn, m_filter, m_list, m_detail, vsfCJ);
        } else if (iMode == 3) {
            importCollectionPriceFile(*m_conn, m_filter, m_list, m_detail, vsfCJ);
        }
    } catch (const std::exception& e) {
        tell("SetCJData", e);
    }
    showDetailOfCurrent();
}

void frmCjCollect::runTool(const QString& key)
{
    if (key == QStringLiteral("btnAnalysis"))
        SaveCJ();
    else if (key == QStringLiteral("btnProjectSelect")) {
        if (windowSeam().showModal)
            windowSeam().showModal(kSelectionWindow, this, {{QStringLiteral("Reselect"), true}});
    } else if (key == QStringLiteral("btnSCJSave"))
        SaveSCJ();
    else if (key == QStringLiteral("btnSCJInput"))
        GetSCJ();
    else if (key == QStringLiteral("btnXXJInput"))
        GetXXJ();
    else if (key == QStringLiteral("btnPrevious"))
        FindPreviousCJ();
    else if (key == QStringLiteral("btnNext"))
        FindNextCJ();
    else if (key == QStringLiteral("btnExcel"))
        OutCJToExcel();
}

void frmCjCollect::SaveCJ()
{
    if (!m_conn->isOpen())
        return;
    ui::frmProcess& process = ui::frmProcess::instance();
    process.SetTip(QStringLiteral("正在进行费用重算"), 3);
    // Over this window, which stands beside the main window the progress window belongs to.
    process.move(frameGeometry().center() - process.rect().center());
    process.raise();
    WriteBackResult result;
    try {
        const grid::GridModel empty;
        // The write-back counts its unit works from 0 to the last; the bar shows one step more,
        // so that a single unit work has a bar too.
        result = analysis::prices::SaveCJ(*m_conn, QFileInfo(m_dbPath).absolutePath(), m_filter, m_infoGrid ? *m_infoGrid : empty,
                                          editorOpener(), [&process](int value, int maximum) {
                                              if (process.progressMaximum() != maximum + 1)
                                                  process.SetProcess(maximum + 1);
                                              process.ProcessValue(value);
                                          });
    } catch (const std::exception& e) {
        process.SetTip(QString());
        tell("SaveCJ", e);
        return;
    }
    process.ProcessValue(process.progressMaximum());
    process.SetTip(QStringLiteral("价格保存完成！"), 2);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    process.SetTip(QString());
    // The list again from the database: what was written is no longer marked, what was not keeps
    // its colour. The row the user was on stays current.
    const int row = m_list.row();
    ShowCJ();
    if (row > 0 && row < m_list.rows() && !m_list.hiddenRows()[size_t(row)])
        goToRow(row);
    // What could not be written is named once, at the end; the rest was written. What the written
    // unit works' own steps told comes with it.
    // The save always ends with a word: how many unit works took the prices, or that there was
    // nothing to write.
    QStringList parts;
    if (result.written > 0)
        parts << kSavedTo.arg(result.written);
    else if (result.problems.isEmpty())
        parts << kNothingToSave;
    if (!result.problems.isEmpty())
        parts << QStringLiteral("以下价格未能保存到工程：\n") + result.problems.join(QLatin1Char('\n'));
    if (!result.notices.isEmpty())
        parts << QStringLiteral("以下工程已保存，重算时提示：\n") + result.notices.join(QLatin1Char('\n'));
    const bool plain = result.problems.isEmpty() && result.notices.isEmpty();
    ui::MsgBox(parts.join(QStringLiteral("\n\n")), ui::Buttons::Ok, plain ? ui::Icon::Information : ui::Icon::Warning);
}

void frmCjCollect::SaveSCJ()
{
    // The folder of the price files, made when missing; the project's name proposed.
    const QString folder = materials::marketPriceFolder();
    QDir().mkpath(folder);
    const QString proposed = projectName().isEmpty() ? folder + QLatin1Char('/') : QDir(folder).filePath(projectName());
    const QString path = ui::getSaveFileName(QStringLiteral("另存为..."), proposed, kTsjFilter, ui::SaveOptions{true, QStringLiteral("tsj"), 1});
    if (path.isEmpty())
        return;
    const grid::FileResult saved = grid::GridFile::save(m_list, path);
    if (!saved)
        ui::MsgBox(saved.error, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
}

void frmCjCollect::GetSCJ()
{
    const QString path = ui::getOpenFileName(QStringLiteral("调用..."), materials::marketPriceFolder(), kPriceFileFilter);
    if (path.isEmpty())
        return;
    // The kind of file by its ending, whatever filter the dialog showed.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const int mode = suffix == QStringLiteral("tsj") ? 3 : suffix == QStringLiteral("sj") ? 2 : 0;
    grid::GridModel file;
    const grid::FileResult loaded = mode ? grid::GridFile::load(path, file) : grid::FileResult{};
    const int needed = mode == 3 ? L::MarketPrice + 1 : materials::SJColumns::GroupKey + 1;
    if (!mode || !loaded || (file.rows() > 1 && file.cols() < needed)) {
        ui::MsgBox(QDir::toNativeSeparators(path) + QLatin1Char('\n')
                       + (mode ? (loaded ? QStringLiteral("不是市场价文件。") : loaded.error)
                               : QStringLiteral("只能调用统一调整的市场价文件（*.tsj）或市场价文件（*.sj）。")),
                   ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
        return;
    }
    ImportPrice(file, mode);
}

void frmCjCollect::GetXXJ()
{
    try {
        QWidget* window = windowSeam().load ? windowSeam().load(kInfoPriceWindow) : nullptr;
        auto* prices = qobject_cast<frmCjCollectCJXXJ*>(window);
        if (!prices)
            return;
        prices->setHost(this);
        if (m_prjChanged || prices->priceGrid().rows() <= 2) {
            prices->InitCJDataVsf();
            m_prjChanged = false;
        }
        if (windowSeam().showModeless)
            windowSeam().showModeless(kInfoPriceWindow, this);
    } catch (const std::exception& e) {
        tell("GetXXJ", e);
    }
}

void frmCjCollect::FindPreviousCJ()
{
    const int row = nextDifferingRow(m_list, std::max(1, m_list.row()), false);
    if (row > 0)
        goToRow(row);
}

void frmCjCollect::FindNextCJ()
{
    const int row = nextDifferingRow(m_list, std::max(0, m_list.row()), true);
    if (row > 0)
        goToRow(row);
}

void frmCjCollect::OutCJToExcel()
{
    namespace out = reports::output;
    const QString proposed = out::outputPath(storage::AppPath(), out::OfficeProgram::Excel, QStringLiteral("材料汇总表"));
    const QString path = out::chooseOutputPath(out::OfficeProgram::Excel, proposed);
    if (path.isEmpty())
        return;
    // The list whole, the rows the kind filter hides too, below an empty first row.
    grid::GridModel copy;
    copy.setCols(m_list.cols());
    copy.setRows(m_list.rows() + 1);
    copy.setFixedRows(1);
    copy.setFixedCols(1);
    for (int c = 0; c < m_list.cols(); ++c) {
        copy.setColWidth(c, m_list.colWidth(c));
        for (int r = 0; r < m_list.rows(); ++r)
            copy.setText(r + 1, c, m_list.text(r, c));
    }
    office::GridToExcelSettings settings;
    settings.landscape = false;
    settings.pageBreaks = false;
    settings.setting2 = 1;
    settings.alignment = false;
    settings.setRowHeight(20);
    settings.title = QStringLiteral("材料汇总表");
    settings.headerLeft = QStringLiteral("工程名称:") + projectName();
    settings.headerRight = QStringLiteral("第&P页共&N页");
    out::deliver(
        path, out::OfficeProgram::Excel,
        [&copy, &settings](const QString& target) {
            const office::GridToExcelResult written = office::SaveToExcel(copy, target, settings);
            out::WriteResult result;
            result.ok = written.ok;
            result.error = written.error;
            return result;
        },
        out::WriterKind::ReplacesWhole);
}

void frmCjCollect::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown beside the main window once the choice of unit works has closed: it takes the
    // keyboard, on the list's market price, so prices are typed at once.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        raise();
        activateWindow();
        VSFMain->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void frmCjCollect::closeEvent(QCloseEvent* event)
{
    try {
        if (m_conn->isOpen() && hasUnsavedPrices(*m_conn)) {
            switch (ui::MsgBox(kAskSave, ui::Buttons::YesNoCancel, ui::Icon::Question, ui::kProductTitle)) {
            case ui::Answer::Yes: SaveCJ(); break;
            case ui::Answer::No: break;
            default: event->ignore(); return;
            }
        }
    } catch (const std::exception& e) {
        tell("Form_Unload", e);
    }
    m_conn->close();
    // The collection is over: the choice of unit works goes with it.
    endCollectionSession();
    event->accept();
}
