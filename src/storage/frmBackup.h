#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

class BackupStore;
class QComboBox;
class QPushButton;
class QTreeWidget;

// The backup browser over the backup store: lists the backups newest first, filtered by source
// file, restores one to its source file or to a chosen path (the file it replaces is kept as a
// backup first), deletes the selected ones and compacts the store.
//
// A unit work open in an editor is not restored over: the window says so, naming the file.
//
// In its restore mode it serves one unit-work file that could not be opened: the list shows that
// file's backups only, and restoring one to the file closes the window.
class frmBackup : public QDialog {
    Q_OBJECT
public:
    // store: the store to browse; nullptr opens the program's store.
    explicit frmBackup(QWidget* parent = nullptr, std::shared_ptr<BackupStore> store = nullptr);
    ~frmBackup() override;

    // Shows the browser modally in its restore mode for the file; true when one of its backups
    // was put back at that path.
    static bool RestoreFile(const QString& filePath, QWidget* owner = nullptr);

    // The restore mode for one file.
    void setRestoreFile(const QString& filePath);
    // Lists the backups again (the filter kept).
    void refresh();
    // Files replaced by a restore while the window was open.
    const QStringList& restoredFiles() const { return m_restored; }

    // The window's parts, for its callers and tests.
    QComboBox* sourceBox() const { return m_source; }
    QTreeWidget* list() const { return m_list; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* restoreToButton() const { return m_restoreTo; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* compactButton() const { return m_compact; }

    // The list's columns.
    enum Column { ColTime, ColUnit, ColProject, ColSingleWorks, ColSource, ColCount };

public slots:
    void restoreSelected();    // to its source file
    void restoreSelectedTo();  // to a path chosen in a file dialog
    void deleteSelected();
    void compactStore();

protected:
    void done(int result) override;

private:
    void fillSources();
    void updateButtons();
    qint64 currentId() const;
    bool restoreTo(qint64 id, const QString& target);
    // True (having said so) when the target is a unit work open in an editor.
    bool refuseOpenTarget(const QString& target);

    std::shared_ptr<BackupStore> m_store;
    QString m_restoreFile;
    QStringList m_restored;
    QComboBox* m_source = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_restoreTo = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_compact = nullptr;
    QPushButton* m_close = nullptr;
};
