#include "storage/frmBackup.h"

#include "foundation/AppError.h"
#include "platform/db/Error.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "storage/BackupStore.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kSourceRole = Qt::UserRole + 1;
const QString kOpenTargetText = QStringLiteral("工程“%1”正在编辑，请先关闭它再从备份中还原。");

QString describe(const std::exception& e)
{
    if (auto* d = dynamic_cast<const db::Error*>(&e))
        return d->message();
    return errorDescription(e);
}

}  // namespace

frmBackup::frmBackup(QWidget* parent, std::shared_ptr<BackupStore> store)
    : QDialog(parent), m_store(std::move(store))
{
    setWindowTitle(QStringLiteral("工程备份"));
    resize(760, 420);

    m_source = new QComboBox(this);
    m_source->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("源文件："), this));
    top->addWidget(m_source, 1);

    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({QStringLiteral("备份时间"), QStringLiteral("单位工程"), QStringLiteral("项目名称"),
                             QStringLiteral("单项工程"), QStringLiteral("源文件")});
    m_list->header()->setStretchLastSection(true);

    m_restore = new QPushButton(QStringLiteral("还原"), this);
    m_restoreTo = new QPushButton(QStringLiteral("还原到..."), this);
    m_delete = new QPushButton(QStringLiteral("删除"), this);
    m_compact = new QPushButton(QStringLiteral("压缩"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_restore, m_restoreTo, m_delete, m_compact})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_source, &QComboBox::currentIndexChanged, this, &frmBackup::refresh);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &frmBackup::updateButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmBackup::restoreSelected);
    connect(m_restore, &QPushButton::clicked, this, &frmBackup::restoreSelected);
    connect(m_restoreTo, &QPushButton::clicked, this, &frmBackup::restoreSelectedTo);
    connect(m_delete, &QPushButton::clicked, this, &frmBackup::deleteSelected);
    connect(m_compact, &QPushButton::clicked, this, &frmBackup::compactStore);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    if (!m_store) {
        try {
            m_store = std::make_shared<BackupStore>();
        } catch (const std::exception& e) {
            ui::Warning(describe(e));
        }
    }
    fillSources();
    refresh();
}

frmBackup::~frmBackup() = default;

bool frmBackup::RestoreFile(const QString& filePath, QWidget* owner)
{
    frmBackup window(owner);
    window.setRestoreFile(filePath);
    window.exec();
    return window.restoredFiles().contains(filePath);
}

void frmBackup::setRestoreFile(const QString& filePath)
{
    m_restoreFile = filePath;
    setWindowTitle(QStringLiteral("从备份中还原"));
    m_restoreTo->hide();
    fillSources();
    refresh();
}

void frmBackup::fillSources()
{
    const QSignalBlocker block(m_source);
    const QString filter = m_source->currentData().toString();
    m_source->clear();
    if (!m_restoreFile.isEmpty()) {
        m_source->addItem(QDir::toNativeSeparators(m_restoreFile), m_restoreFile);
        m_source->setEnabled(false);
        return;
    }
    m_source->addItem(QStringLiteral("（全部）"), QString());
    if (m_store) {
        try {
            for (const QString& s : m_store->sources())
                m_source->addItem(QDir::toNativeSeparators(s), s);
        } catch (const std::exception& e) {
            ui::Warning(describe(e));
        }
    }
    if (const int at = m_source->findData(filter); at > 0)
        m_source->setCurrentIndex(at);
}

void frmBackup::refresh()
{
    m_list->clear();
    if (m_store) {
        try {
            for (const BackupStore::Row& r : m_store->list(m_source->currentData().toString())) {
                auto* item = new QTreeWidgetItem(m_list);
                item->setText(ColTime, r.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                item->setText(ColUnit, r.unitName);
                item->setText(ColProject, r.projectName);
                item->setText(ColSingleWorks, r.singleWorksName);
                item->setText(ColSource, QDir::toNativeSeparators(r.sourcePath));
                item->setData(0, kIdRole, r.id);
                item->setData(0, kSourceRole, r.sourcePath);
            }
        } catch (const std::exception& e) {
            ui::Warning(describe(e));
        }
    }
    for (int c = 0; c < ColSource; ++c)
        m_list->resizeColumnToContents(c);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

void frmBackup::updateButtons()
{
    const int selected = static_cast<int>(m_list->selectedItems().size());
    m_restore->setEnabled(m_store && selected == 1);
    m_restoreTo->setEnabled(m_store && selected == 1);
    m_delete->setEnabled(m_store && selected > 0);
    m_compact->setEnabled(m_store != nullptr);
}

qint64 frmBackup::currentId() const
{
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    return items.size() == 1 ? items.first()->data(0, kIdRole).toLongLong() : 0;
}

bool frmBackup::refuseOpenTarget(const QString& target)
{
    // The editor of an open unit work would go on showing the old content and write it over the
    // restored file at its next save: a unit work is restored only while it is closed.
    if (!modMDI::IsPrjOpen(target, false))
        return false;
    ui::Warning(kOpenTargetText.arg(QDir::toNativeSeparators(QDir::cleanPath(target))));
    return true;
}

bool frmBackup::restoreTo(qint64 id, const QString& target)
{
    try {
        m_store->restore(id, target, storage::backupsKept());
    } catch (const std::exception& e) {
        ui::Warning(describe(e));
        return false;
    }
    if (!m_restored.contains(target))
        m_restored << target;
    fillSources();
    refresh();
    return true;
}

void frmBackup::restoreSelected()
{
    const qint64 id = currentId();
    if (!m_store || id == 0)
        return;
    const QString target = m_list->selectedItems().first()->data(0, kSourceRole).toString();
    if (refuseOpenTarget(target))
        return;
    if (m_restoreFile.isEmpty() && QFileInfo::exists(target)
        && !ui::AskYesNo(QStringLiteral("确定要用所选的备份替换“%1”吗？").arg(QDir::toNativeSeparators(target))))
        return;
    if (!restoreTo(id, target))
        return;
    if (!m_restoreFile.isEmpty())
        accept();
    else
        ui::Information(QStringLiteral("已还原到“%1”。").arg(QDir::toNativeSeparators(target)));
}

void frmBackup::restoreSelectedTo()
{
    const qint64 id = currentId();
    if (!m_store || id == 0)
        return;
    const QString source = m_list->selectedItems().first()->data(0, kSourceRole).toString();
    const QString ext = QFileInfo(source).suffix().toUpper() == QLatin1String("ZDWJ") ? QStringLiteral("ZDWJ")
                                                                                       : QStringLiteral("ZQWJ");
    ui::SaveOptions options;
    options.defaultSuffix = ext;
    const QString target = ui::getSaveFileName(QStringLiteral("还原到"), source,
                                               QStringLiteral("墨凡套价文件(*.%1)|*.%1").arg(ext), options);
    if (target.isEmpty() || refuseOpenTarget(target))
        return;
    if (restoreTo(id, target))
        ui::Information(QStringLiteral("已还原到“%1”。").arg(QDir::toNativeSeparators(target)));
}

void frmBackup::deleteSelected()
{
    QList<qint64> ids;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        ids << item->data(0, kIdRole).toLongLong();
    if (!m_store || ids.isEmpty())
        return;
    if (!ui::AskYesNo(QStringLiteral("确定要删除所选的%1个备份吗？").arg(ids.size())))
        return;
    try {
        m_store->remove(ids);
    } catch (const std::exception& e) {
        ui::Warning(describe(e));
    }
    fillSources();
    refresh();
}

void frmBackup::compactStore()
{
    if (!m_store)
        return;
    try {
        m_store->compact();
    } catch (const std::exception& e) {
        ui::Warning(describe(e));
    }
}

void frmBackup::done(int result)
{
    // The editor that is active when the window closes saves on closing; an editor whose file a
    // restore replaced must not write its old content over the restored one.
    if (const int active = modMDI::activeEditorSlot(); active > 0 && active <= PrjWindows.count()
                                                       && PrjWindows[active].inUse())
        PrjWindows[active].SaveOnClose = -1;
    for (const QString& file : std::as_const(m_restored))
        if (const int slot = modMDI::ClosePrjWindow(file, 0); slot > 0)
            PrjWindows[slot].SaveOnClose = 0;
    QDialog::done(result);
}
