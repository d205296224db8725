#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/ui/MessageBox.h"

namespace ui {
namespace {

FileDialogResponder* g_responder = nullptr;

QStringList patternsOf(const QString& text)
{
    QStringList out;
    for (QString p : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        // "*.*" means every file; a Unix pattern "*.*" would skip names without a dot.
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
        for (const QString& spelling : {p, p.toLower(), p.toUpper()})
            if (!out.contains(spelling))
                out << spelling;
    }
    return out;
}

QStringList showDialog(const FileDialogRequest& request, const QString& defaultSuffix)
{
    QFileDialog dialog(boxParent(), request.caption, request.start);
    const QStringList filters = toNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters.at(index));
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::OpenMany:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogKind::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The question before replacing a file is asked by getSaveFileName, through MsgBox.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(defaultSuffix);
        break;
    case FileDialogKind::Directory:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QStringList ask(const FileDialogRequest& request, const QString& defaultSuffix = {})
{
    QStringList chosen = g_responder ? g_responder->answer(request) : showDialog(request, defaultSuffix);
    chosen.removeAll(QString());
    return chosen;
}

QString withSuffix(const QString& path, QString suffix)
{
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

}  // namespace

FileDialogResponder* setFileDialogResponder(FileDialogResponder* responder)
{
    FileDialogResponder* previous = g_responder;
    g_responder = responder;
    return previous;
}

FileDialogResponder* fileDialogResponder() { return g_responder; }

QStringList toNameFilters(const QString& filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // A description left without its pattern (a trailing "|*.qf") stands for itself.
        const QString patternText = i + 1 < parts.size() ? parts.at(i + 1) : description;
        const QStringList patterns = patternsOf(patternText);
        if (patterns.isEmpty())
            continue;
        const QString shown = description.isEmpty() ? patternText.trimmed() : description;
        out << shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

QString overwriteQuestion(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" 已存在。\n要替换它吗？");
}

QString getOpenFileName(const QString& caption, const QString& start, const QString& filter, int filterIndex)
{
    const QStringList chosen = ask({FileDialogKind::Open, caption, start, filter, filterIndex});
    return chosen.isEmpty() ? QString() : chosen.first();
}

QStringList getOpenFileNames(const QString& caption, const QString& start, const QString& filter, int filterIndex)
{
    return ask({FileDialogKind::OpenMany, caption, start, filter, filterIndex});
}

QString getSaveFileName(const QString& caption, const QString& start, const QString& filter,
                        const SaveOptions& options)
{
    FileDialogRequest request{FileDialogKind::Save, caption, start, filter, options.filterIndex};
    for (;;) {
        const QStringList chosen = ask(request, options.defaultSuffix);
        if (chosen.isEmpty())
            return {};
        const QString path = withSuffix(chosen.first(), options.defaultSuffix);
        if (!options.confirmOverwrite || !QFileInfo::exists(path))
            return path;
        if (MsgBox(overwriteQuestion(path), Buttons::YesNo, Icon::Warning, kOverwriteCaption, 1) == Answer::Yes)
            return path;
        request.start = path;  // back to the dialog, on the name refused
    }
}

QString getExistingDirectory(const QString& caption, const QString& start)
{
    const QStringList chosen = ask({FileDialogKind::Directory, caption, start, {}, 1});
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace ui
