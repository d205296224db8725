#pragma once
#include <QString>
#include <QStringList>

// The one file-dialog service of the program. Filters are written the way the program writes
// them everywhere: description and pattern pairs joined by "|", several patterns of one pair
// joined by ";" ("工程文件(*.ZQWJ)|*.ZQWJ|所有文件(*.*)|*.*"). Tests install a responder that
// records each request and answers it, so that no dialog is ever shown in a test.
namespace ui {

enum class FileDialogKind { Open, OpenMany, Save, Directory };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString start;        // the starting folder, or a folder and a proposed file name, or a name alone
    QString filter;       // as the caller wrote it
    int filterIndex = 1;  // the pair selected first, counted from 1
};

struct SaveOptions {
    bool confirmOverwrite = true;  // ask before an existing file is chosen
    QString defaultSuffix;         // added to a chosen name that has no suffix (".qf" or "qf")
    int filterIndex = 1;
};

// Answers file dialogs in place of the user. The chosen paths; an empty list is a cancel.
class FileDialogResponder {
public:
    virtual ~FileDialogResponder() = default;
    virtual QStringList answer(const FileDialogRequest& request) = 0;
};

// Installs a responder (nullptr restores the real dialogs); returns the one it replaces.
FileDialogResponder* setFileDialogResponder(FileDialogResponder* responder);
FileDialogResponder* fileDialogResponder();

// Each returns the chosen path, or an empty text (an empty list) when the user cancelled.
QString getOpenFileName(const QString& caption, const QString& start = {}, const QString& filter = {},
                        int filterIndex = 1);
QStringList getOpenFileNames(const QString& caption, const QString& start = {}, const QString& filter = {},
                             int filterIndex = 1);
// An existing file is only returned after the user agreed to replace it (ui::MsgBox); a No
// brings the dialog back.
QString getSaveFileName(const QString& caption, const QString& start = {}, const QString& filter = {},
                        const SaveOptions& options = {});
QString getExistingDirectory(const QString& caption, const QString& start = {});

// The filter in the form the Qt dialog takes, one entry per pair: the description as written,
// then the patterns in brackets. "*.*" means every file; each pattern also matches its upper-
// and lower-case spelling, as file names did where the program comes from.
QStringList toNameFilters(const QString& filter);

// The question asked before an existing file is replaced.
QString overwriteQuestion(const QString& path);
inline const QString kOverwriteCaption = QStringLiteral("确认另存为");

}  // namespace ui
