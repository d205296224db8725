// Creating and opening unit works from the project manager, and the New tab's property grid.
#include "projects/frmNewTree.h"

#include "editor/dialogs/RegionChoice.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "foundation/modSQL.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridTableModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "projects/PrjTreeGrid.h"
#include "projects/PrjTreeNodes.h"
#include "storage/ProjectDates.h"
#include "projects/QuantityFile.h"
#include "storage/UnitWorkNames.h"
#include "startup/StartupState.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"
#include "storage/modMDI.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

namespace {

const QString kNoUnitName = QStringLiteral("请输入单位工程名称！");
const QString kSameName = QStringLiteral("已经存在同名文件，请重新输入单位工程名称！");
const QString kLoadFailed = QStringLiteral("加载工程失败！");
const QString kSelectFirst = QStringLiteral("请先选中要打开的工程！");
const QString kNoNormSystemToPick = QStringLiteral("所带的定额库中没有“%1”专业的定额，没有可选的定额。");

// The hourglass for the length of an operation, whatever way it ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString value(const grid::GridModel& g, int row) { return g.text(row, InfoColumns::Value); }

db::Connection& mainConnection()
{
    if (!frmNewTree::context().mainConn)
        throw AppError(91, QStringLiteral("frmNewTree"), QStringLiteral("主数据库没有打开。"));
    return frmNewTree::context().mainConn->Connection();
}

QString slotFolder(int slot)
{
    if (storage::PrjPath().isEmpty())
        throw AppError(76, QStringLiteral("frmNewTree"), QStringLiteral("程序文件夹没有设定。"));
    return storage::PrjPath() + QLatin1Char('/') + QString::number(slot);
}

// The editor window of a unit work just opened: the main window's active child, or the window
// of the slot it took when editors open as windows of their own.
QWidget* newEditorWindow(int slot)
{
    const int active = modMDI::activeEditorSlot();
    return EditWindows.find(active > 0 ? active : slot);
}

}  // namespace

// ---- OK and the New tab ---------------------------------------------------------------------

void frmNewTree::prepareCurPrjInfo(qint32 mode)
{
    CurPrjInfo.PricingMode = mode;
    CurPrjInfo.FileExt = containerExtension(mode);
    CurPrjInfo.InfoExt = infoExtension(mode);
}

QString frmNewTree::refuseNames(const QString& project, const QString& singleWorks, const QString& unitWork,
                                const QString& ext) const
{
    QString refusal = UnitWorkNames::CheckName(UnitWorkNames::kProjectItem, project);
    if (refusal.isEmpty())
        refusal = UnitWorkNames::CheckName(UnitWorkNames::kSingleWorksItem, singleWorks);
    if (refusal.isEmpty())
        refusal = UnitWorkNames::CheckName(UnitWorkNames::kUnitWorkItem, unitWork, ext);
    return refusal;
}

void frmNewTree::cmdSure_Click()
{
    prepareCurPrjInfo(modeOfButtons());
    if (m_tab->currentIndex() == 1)
        OpenSelectedNode();
    else
        createFromNewTab();
}

void frmNewTree::createFromNewTab()
{
    try {
        const qint32 mode = modeOfButtons();
        const QString root = QDir::cleanPath(context().root(mode));
        modMDI::ClearCurPrjInfo();
        prepareCurPrjInfo(mode);
        if (!m_newView->isVisibleTo(this))
            return;
        grid::GridModel& g = m_newInfo;
        if (!value(g, InfoRows::SingleWorksName).isEmpty() && value(g, InfoRows::ProjectName).isEmpty()) {
            g.setText(InfoRows::ProjectName, InfoColumns::Value, value(g, InfoRows::SingleWorksName));
            g.setText(InfoRows::SingleWorksName, InfoColumns::Value, QString());
        }
        const QString project = value(g, InfoRows::ProjectName);
        const QString singleWorks = value(g, InfoRows::SingleWorksName);
        const QString name = value(g, InfoRows::UnitWorkTitle);
        if (name.isEmpty()) {
            ui::MsgBox(kNoUnitName, ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
        const QString refusal = refuseNames(project, singleWorks, name, CurPrjInfo.FileExt);
        if (!refusal.isEmpty()) {
            ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Information);
            return;
        }
        createUnitWork(root, UnitWorkNames::ResolveUnderRoot(root, {project, singleWorks}), name, CreationWay::NewTab);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("SureClick"));
        hide();
    }
}

void frmNewTree::NewPrj(const QString& sXMName, const QString& sDXName, const QString& sName, const QString& sProPath,
                        const QString& sGcxxz)
{
    const QString caption = QStringLiteral("NewPrj");
    m_lastSlot = 0;
    try {
        const qint32 mode = modeOfButtons();
        const QString root = QDir::cleanPath(context().root(mode));
        modMDI::ClearCurPrjInfo();
        prepareCurPrjInfo(mode);
        grid::GridModel& g = m_newInfo;
        const bool shown = isVisible();

        QString folder;
        if (shown) {
            // Check the names before the grid is laid out afresh, so a refusal changes nothing.
            const QString refusal = sProPath.isEmpty() ? refuseNames(sXMName, sDXName, sName, CurPrjInfo.FileExt)
                                                       : refuseNames(QString(), QString(), sName, CurPrjInfo.FileExt);
            if (!refusal.isEmpty()) {
                ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Information, caption);
                return;
            }
            modMDI::LoadNewInfoGrid(g, mainConnection());
            modMDI::FillNewInfoDefaults(g, infoSources());
            g.setText(InfoRows::ProjectName, InfoColumns::Value, sXMName);
            g.setText(InfoRows::SingleWorksName, InfoColumns::Value, sDXName);
            g.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, sName);
            g.setText(InfoGrid::HandOverRow(g), InfoColumns::Value, sGcxxz);
            if (sProPath.isEmpty()) {
                folder = root + QLatin1Char('/') + sXMName + QLatin1Char('/') + sDXName;
            } else {
                const QString path = QDir::fromNativeSeparators(sProPath);
                folder = path.left(std::max<qsizetype>(0, path.lastIndexOf(QLatin1Char('/'))));
            }
            // The names follow the folder: one level below the root is the project, two levels
            // a project and its single works.
            if (folder.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive) || folder.compare(root, Qt::CaseInsensitive) == 0) {
                const QString rest = folder.mid(root.size() + 1);
                if (rest.count(QLatin1Char('/')) == 1) {
                    g.setText(InfoRows::ProjectName, InfoColumns::Value, rest.section(QLatin1Char('/'), 0, 0));
                    g.setText(InfoRows::SingleWorksName, InfoColumns::Value, rest.section(QLatin1Char('/'), 1));
                } else {
                    g.setText(InfoRows::ProjectName, InfoColumns::Value, rest);
                    g.setText(InfoRows::SingleWorksName, InfoColumns::Value, QString());
                }
            } else {
                g.setText(InfoRows::ProjectName, InfoColumns::Value, QString());
                g.setText(InfoRows::SingleWorksName, InfoColumns::Value, QString());
            }
            g.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, sName);
            g.setText(InfoRows::UnitNameAgain, InfoColumns::Value, sName);
        } else {
            g.setText(InfoRows::UnitNameAgain, InfoColumns::Value, value(g, InfoRows::UnitWorkTitle));
            const QString refusal = refuseNames(value(g, InfoRows::ProjectName), value(g, InfoRows::SingleWorksName),
                                                value(g, InfoRows::UnitWorkTitle), CurPrjInfo.FileExt);
            if (!refusal.isEmpty()) {
                ui::MsgBox(refusal, ui::Buttons::Ok, ui::Icon::Information, caption);
                return;
            }
            folder = UnitWorkNames::ResolveUnderRoot(
                root, {value(g, InfoRows::ProjectName), value(g, InfoRows::SingleWorksName)});
        }

        const QString name = value(g, InfoRows::UnitWorkTitle);
        if (name.isEmpty()) {
            ui::MsgBox(kNoUnitName, ui::Buttons::Ok, ui::Icon::Information, caption);
            return;
        }
        createUnitWork(root, QDir::cleanPath(folder), name, shown ? CreationWay::NewPrjShown : CreationWay::NewPrjHidden);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical, caption);
    }
}

void frmNewTree::createUnitWork(const QString& root, const QString& folder, const QString& name, CreationWay way)
{
    // The New tab keeps the old behaviour: its own refusal text, a folder that cannot be made
    // ends it without a word, and the working folder gets no marker. NewPrj tells every stop
    // under its own caption.
    const bool newTab = way == CreationWay::NewTab;
    const QString caption = newTab ? ui::kProductTitle : QStringLiteral("NewPrj");
    const auto tell = [&](const QString& text) { ui::MsgBox(text, ui::Buttons::Ok, ui::Icon::Information, caption); };
    const auto folderFailed = [&] {
        if (!newTab)
            tell(kLoadFailed);
    };
    grid::GridModel& g = m_newInfo;
    const QString file = folder + QLatin1Char('/') + name + CurPrjInfo.FileExt;
    if (!UnitWorkNames::IsInsideRoot(folder, root)) {
        tell(UnitWorkNames::kOutsideRoot.arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(root)));
        return;
    }
    // The editor would later write its new file over one that is there: refuse instead.
    if (UnitWorkNames::ExistsIgnoringCase(file)) {
        tell(newTab ? kSameName : UnitWorkNames::kFileExists.arg(QDir::toNativeSeparators(file)));
        return;
    }
    if (!modMDI::MakePrjFolders(folder)) {
        folderFailed();
        return;
    }

    CurPrjInfo.FileFolder = folder;
    modMDI::LoadPrjInfo(CurPrjInfo, g);
    CurPrjInfo.UnitName = name;
    CurPrjInfo.Date = QDateTime::currentDateTime();
    g.setText(InfoGrid::OpenedAtRow(g), InfoColumns::Value, projects::DateTimeText(CurPrjInfo.Date));
    g.setText(InfoGrid::VersionRow(g), InfoColumns::Value, modStart::kProgramVersion);

    const int slot = modMDI::GetNextFreeIndex();
    if (slot <= 0)
        return;
    modMDI::ResetSlotFolder(slot, nullptr);
    const grid::FileResult saved = grid::GridFile::save(g, slotFolder(slot) + QLatin1Char('/') + name + CurPrjInfo.InfoExt);
    if (!saved)
        throw AppError(75, newTab ? QStringLiteral("SureClick") : caption, saved.error);
    const QString workFolder = slotFolder(slot) + QLatin1Char('/') + name;
    if (!(newTab ? modMDI::MakeFolders(workFolder) : modMDI::MakePrjFolders(workFolder))) {
        folderFailed();
        return;
    }
    if (way == CreationWay::NewPrjHidden)
        NewPrjDone = true;
    if (context().addRecentFile)
        context().addRecentFile(file);
    hide();
    m_lastSlot = slot;
    modMDI::OpenEditWindow();
}

// ---- quantity files and converted projects --------------------------------------------------

void frmNewTree::CreatGCLFile(const QString& SendFile)
{
    WaitCursor wait;
    try {
        // The unit work is made from the grid as it is filled here, which needs the window
        // hidden; a file handed over while the user has it open is taken the same way.
        if (isVisible())
            hide();
        const qint32 mode = QuantityFile::PricingModeOfPath(SendFile);
        m_temp.clear();
        if (QuantityFile::IsWorkbookFile(SendFile)) {
            QString error;
            if (!context().loadWorkbook)
                throw AppError(75, QStringLiteral("CreatGCLFile"), QStringLiteral("不能读取Excel文件“%1”。").arg(SendFile));
            if (!context().loadWorkbook(SendFile, m_temp, &error))
                throw AppError(75, QStringLiteral("CreatGCLFile"), error);
            QuantityFile::DropCaptionRowAndColumn(m_temp);
            const grid::FileResult saved = grid::GridFile::save(m_temp, SendFile);
            if (!saved)
                throw AppError(75, QStringLiteral("CreatGCLFile"), saved.error);
        } else {
            const grid::FileResult loaded = grid::GridFile::load(SendFile, m_temp);
            if (!loaded)
                throw AppError(75, QStringLiteral("CreatGCLFile"), loaded.error);
        }
        const QuantityFile::Head head = QuantityFile::ReadHead(m_temp);
        // A norm system out of range names no norm system, like an unknown one.
        const std::optional<long> systemNumber = checked::leadingInteger<long>(head.normSystem);
        const auto system = systemNumber ? QuantityFile::FindBySLDEID(mainConnection(), *systemNumber) : std::nullopt;
        if (!system) {
            ui::MsgBox(QuantityFile::kCannotExport, ui::Buttons::Ok, ui::Icon::Warning);
            return;
        }
        selectPricingMode(mode);
        QuantityFile::FillInfoFromHead(m_newInfo, head, *system, infoSources());
        NewPrjDone = false;
        NewPrj(QString(), QString(), QString(), QString(), QString());
        if (!NewPrjDone)
            return;
        const QString text = QuantityFile::InProInfoText(mode, head, SendFile);
        QWidget* editor = newEditorWindow(m_lastSlot);
        if (context().handOverQuantityFile)
            context().handOverQuantityFile(editor, text);
        else if (editor)
            editor->setProperty("Get_msInProInfo", text);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("CreatGCLFile"));
    }
}

bool frmNewTree::CreatOldGCLFile(long SendType, long SendDEID, long SendJLDW, const QString& SendGCName,
                                 const QString& SendDXName, const QString& SendDWName, const QString& sendCorecode)
{
    WaitCursor wait;
    try {
        const auto system = QuantityFile::FindBySystemCode(mainConnection(), SendDEID);
        if (!system) {
            ui::MsgBox(QuantityFile::kCannotExport, ui::Buttons::Ok, ui::Icon::Warning);
            return false;
        }
        if (isVisible())
            hide();
        selectPricingMode(SendType == 1 ? kNormPricing : kBillPricing);
        grid::GridModel& g = m_newInfo;
        g.setText(InfoRows::ProjectName, InfoColumns::Value, SendGCName);
        g.setText(InfoRows::SingleWorksName, InfoColumns::Value, SendDXName);
        g.setText(InfoRows::UnitWorkTitle, InfoColumns::Value, SendDWName);
        g.setText(InfoRows::UnitNameAgain, InfoColumns::Value, SendDWName);
        if (SendJLDW == 1) {
            g.setText(InfoRows::UnitDisplay, InfoColumns::Value, QStringLiteral("定额单位"));
            g.setText(InfoRows::UnitDisplay, InfoColumns::Code, QStringLiteral("2"));
        } else {
            g.setText(InfoRows::UnitDisplay, InfoColumns::Value, QStringLiteral("基本单位"));
            g.setText(InfoRows::UnitDisplay, InfoColumns::Code, QStringLiteral("1"));
        }
        g.setText(InfoRows::Specialty, InfoColumns::Value, system->printName);
        g.setText(InfoRows::Specialty, InfoColumns::Code, system->pid);
        g.setText(InfoRows::NormSystem, InfoColumns::Value, system->name);
        g.setText(InfoRows::NormSystem, InfoColumns::Code, system->code);
        g.setText(InfoRows::NormSystem, InfoColumns::NormSystemNumber, system->xh);
        g.setText(InfoRows::NormSystem, InfoColumns::NormSystemDb, system->dbName);
        modMDI::RefreshNewInfoRow(g, InfoRows::NormSystem, infoSources());
        if (!sendCorecode.isEmpty()) {
            const modSQL::Query q = modSQL::SQLRegion(sendCorecode);
            db::Recordset rs = mainConnection().query(q.sql, q.bind());
            if (!rs.eof()) {
                g.setText(InfoRows::Region, InfoColumns::Value, rs.text(QStringLiteral("CoreName")));
                g.setText(InfoRows::Region, InfoColumns::Code, rs.text(QStringLiteral("CoreCode")));
            }
        }
        NewPrjDone = false;
        NewPrj(QString(), QString(), QString(), QString(), QString());
        return NewPrjDone;
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("CreatOldGCLFile"));
        return false;
    }
}

// ---- opening from the tree ------------------------------------------------------------------

void frmNewTree::OpenSelectedNode()
{
    const int row = m_tree.row();
    if (row <= 0 || row >= m_tree.rows()) {
        ui::MsgBox(kSelectFirst, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    if (PrjTree::RowLevel(m_tree, row) != QLatin1String("3")) {
        ToggleNodeExpand();
        return;
    }
    const QString path = PrjTree::RowPath(m_tree, row);
    if (!QFileInfo(path).isFile()) {
        NewPrj(m_tree.text(row, PrjTreeColumns::ProjectName), m_tree.text(row, PrjTreeColumns::SingleWorksName),
               m_tree.text(row, PrjTreeColumns::UnitWorkName), path, QString());
        return;
    }
    if (context().openPro)
        context().openPro(path);
}

void frmNewTree::BrowseForProject()
{
    try {
        const QString bill = QStringLiteral("墨凡套价文件(*.ZQWJ)|*.ZQWJ");
        const QString norm = QStringLiteral("墨凡套价文件(*.ZDWJ)|*.ZDWJ");
        const qint32 mode = modeOfButtons();
        const QString filter = mode == kBillPricing ? bill + QLatin1Char('|') + norm : norm + QLatin1Char('|') + bill;
        const QString start = QDir(context().root(mode)).filePath(QStringLiteral("路径"));
        const QString chosen = ui::getOpenFileName(QStringLiteral("工程路径"), start, filter);
        if (!chosen.isEmpty() && QFileInfo(chosen).isFile() && context().openPro)
            context().openPro(chosen);
    } catch (const std::exception& e) {
        ui::MsgBox(errorDescription(e), ui::Buttons::Ok, ui::Icon::Critical);
    }
}

// ---- the New tab's property grid ------------------------------------------------------------

void frmNewTree::newBeforeEdit(grid::EditEvent* e)
{
    // The item names are the reference data's, and a section row (工程概况, 计价设置: outline
    // level 0) holds no value.
    if (e->col == InfoColumns::ItemName || m_newInfo.outlineLevel(e->row) == 0) {
        e->cancel = true;
        return;
    }
    m_dtPick->hide();
    const int kind = checked::leadingInteger<int>(m_newInfo.text(e->row, InfoColumns::InputKind)).value_or(0);
    m_editStartText = e->text;
    SetNewCellEditor(e->row, kind);
    if (kind == 2)
        e->cancel = true;  // the date picker edits the cell
    // A row whose value is picked from a list takes no typed text: with nothing to pick (no norm
    // system for the specialty, a fee list that cannot be read) the value stays as it is, and a
    // key cannot wipe it.
    if (kind >= 4 && kind <= 10 && m_editItems.isEmpty()) {
        e->cancel = true;
        if (kind == 6)
            ui::MsgBox(kNoNormSystemToPick.arg(m_newInfo.text(InfoRows::Specialty, InfoColumns::Value)), ui::Buttons::Ok,
                       ui::Icon::Information);
    }
}

void frmNewTree::SetNewCellEditor(int row, int kind)
{
    m_editItems.clear();
    m_editCodes.clear();
    QString list;
    const auto pickList = [&](const QStringList& items) {
        m_editItems = items;
        list = items.join(QLatin1Char('|'));
    };
    try {
        switch (kind) {
        case 1:
            if (row >= InfoRows::ProjectName && row <= InfoRows::UnitWorkTitle) {
                const QStringList names = PrjTree::TreeNames(m_tree, row - 2, row != InfoRows::ProjectName);
                if (!names.isEmpty()) {
                    m_editItems = names;
                    list = QLatin1Char('|') + names.join(QLatin1Char('|'));
                }
            }
            break;
        case 2:
            showDatePicker(row);
            break;
        case 3:
            if (row == InfoRows::Region) {
                // The price region is one of the regions of the norm system: a name typed here
                // would show one region while the code prices in another.
                for (const editor::RegionRow& region : editor::ReadRegionRows(mainConnection(), regionTableOfNewInfo())) {
                    m_editItems << region.coreName;
                    m_editCodes << region.coreCode;
                }
                list = m_editItems.join(QLatin1Char('|'));
            } else {
                list = QStringLiteral("|...");
            }
            break;
        case 4:
            pickList(InfoGrid::kUnitDisplayChoices);
            break;
        case 5:
            pickList(InfoGrid::SpecialtyNames(mainConnection()));
            break;
        case 6:
            pickList(InfoGrid::NormSystemNames(
                mainConnection(), checked::leadingIntegerOrRaise<long>(m_newInfo.text(InfoRows::Specialty, InfoColumns::Code),
                                                                       QStringLiteral("SetNewCellEditor"))));
            break;
        case 7: case 8: case 9: case 10:
            pickList(InfoGrid::FeeListNames(m_newInfo, kind - 6, infoSources()));
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        m_editItems.clear();
        list.clear();
    }
    m_newInfo.setColComboList(InfoColumns::Value, list);
}

void frmNewTree::newAfterEdit(int row, int col)
{
    if (col != InfoColumns::Value)
        return;
    const QString text = m_newInfo.text(row, col);
    const int position = static_cast<int>(m_editItems.indexOf(text)) + 1;
    if (row == InfoRows::Region) {
        if (position > 0 && position <= m_editCodes.size())
            m_newInfo.setText(row, InfoColumns::Code, m_editCodes.at(position - 1));
        else if (!m_editCodes.isEmpty())
            m_newInfo.setText(row, col, m_editStartText);  // only a region of the list is taken
        return;
    }
    if (position > 0 && text != m_editStartText && row >= InfoRows::UnitDisplay && row <= InfoRows::Location)
        InfoGrid::ApplyPick(m_newInfo, row, position, infoSources());
    InfoGrid::AfterValueEdit(m_newInfo, row);
    if (InfoGrid::IsNameRow(row))
        showNewUnitWorkPlace();
}

QString frmNewTree::regionTableOfNewInfo() const
{
    const long xh = checked::leadingIntegerOr<long>(m_newInfo.text(InfoRows::NormSystem, InfoColumns::NormSystemNumber), 0);
    return InfoGrid::UsesDQRegions(xh) ? editor::kRegionTableDQ : editor::kRegionTableTDQ;
}

void frmNewTree::newKeyPressEdit(grid::KeyPressEvent* e)
{
    // The names become folder and file names: they take only what a file name may hold. Every
    // other row takes what is typed, the decimal point of an area or a height among it.
    if (!InfoGrid::IsNameRow(e->row))
        return;
    if (modFuction::FilterNameKey(e->ch.unicode()) == 0)
        e->ch = QChar();
}

void frmNewTree::newKeyDownEdit(grid::KeyDownEvent* e)
{
    // Enter commits the cell as usual; then the cursor moves on.
    if (e->keyCode == 13)
        QTimer::singleShot(0, this, [this] { NextVisibleRow(); });
}

void frmNewTree::newKeyDown(grid::KeyDownEvent* e)
{
    if (e->keyCode != 13 || e->shift != 0)
        return;
    e->keyCode = 0;
    NextVisibleRow();
}

void frmNewTree::NextVisibleRow()
{
    const int next = InfoGrid::NextVisibleRow(m_newInfo, m_newInfo.row());
    if (next > 0)
        m_newInfo.setCurrentCell(next, InfoColumns::Value);
    else if (next < 0)
        m_cmdSure->setFocus();
}

void frmNewTree::showDatePicker(int row)
{
    const QModelIndex index = m_newView->tableModel()->indexOf(row, InfoColumns::Value);
    if (index.isValid())
        m_dtPick->setGeometry(m_newView->visualRect(index));
    const QDate date = projects::ParseDate(m_newInfo.text(row, InfoColumns::Value));
    {
        const QSignalBlocker quiet(m_dtPick);
        m_dtPick->setDate(date.isValid() ? date : QDate::currentDate());
    }
    m_dtPick->show();
    m_dtPick->setFocus();
    openCalendar();
}

void frmNewTree::openCalendar()
{
    // The picker opens its calendar from a press on its arrow; it has no key of its own for it.
    QStyleOptionComboBox option;
    option.initFrom(m_dtPick);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = m_dtPick->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_dtPick);
    const QPointF at = arrow.isValid() ? QPointF(arrow.center()) : QPointF(m_dtPick->width() - 4, m_dtPick->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, m_dtPick->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m_dtPick, &press);
}

void frmNewTree::dtPickDateChanged()
{
    const int row = m_newInfo.row();
    if (row > 0 && row < m_newInfo.rows())
        m_newInfo.setText(row, InfoColumns::Value, projects::DateText(m_dtPick->date()));
}
