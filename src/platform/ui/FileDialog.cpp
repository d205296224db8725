#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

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

// A filter of the dialog: its caption and its patterns.
struct NamedFilter {
    QString shown;
    QStringList patterns;
};
QList<NamedFilter> namedFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<NamedFilter> out;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // A description left without its pattern (a trailing "|*.qf") stands for itself.
        const QString patternText = i + 1 < parts.size() ? parts.at(i + 1) : description;
        const QStringList patterns = patternsOf(patternText);
        if (patterns.isEmpty())
            continue;
        out.push_back({description.isEmpty() ? patternText.trimmed() : description, patterns});
    }
    return out;
}

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

// Qt's dialog takes patterns of plain characters only: "*.招标清单" would match no file. Such a
// pattern goes to the dialog as "*", and this proxy keeps the files its real pattern matches.
class PatternProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setPatterns(const QStringList& patterns)
    {
        m_patterns.clear();
        for (const QString& p : patterns)
            m_patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                             QRegularExpression::CaseInsensitiveOption);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || m_patterns.isEmpty())
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index))
            return true;
        const QString name = files->fileName(index);
        for (const QRegularExpression& re : m_patterns)
            if (re.match(name).hasMatch())
                return true;
        return false;
    }

private:
    QList<QRegularExpression> m_patterns;
};

QStringList showDialog(const FileDialogRequest& request, const QString& defaultSuffix)
{
    QFileDialog dialog(boxParent(), request.caption, request.start);
    const QList<NamedFilter> named = namedFilters(request.filter);
    QStringList filters = toNameFilters(request.filter);
    bool plain = true;
    for (const NamedFilter& f : named)
        for (const QString& p : f.patterns)
            plain = plain && isAscii(p);
    if (!plain) {
        filters.clear();
        for (const NamedFilter& f : named) {
            QStringList shownPatterns;
            for (const QString& p : f.patterns)
                if (!shownPatterns.contains(isAscii(p) ? p : QStringLiteral("*")))
                    shownPatterns << (isAscii(p) ? p : QStringLiteral("*"));
            filters << f.shown + QStringLiteral(" (") + shownPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* proxy = new PatternProxy(&dialog);
        dialog.setProxyModel(proxy);
        const auto choose = [proxy, named, filters](const QString& shown) {
            const qsizetype at = filters.indexOf(shown);
            proxy->setPatterns(at >= 0 ? named.at(at).patterns : QStringList());
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, choose);
        choose(filters.value(qMax(0, request.filterIndex - 1)));
    }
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
    QStringList out;
    for (const NamedFilter& f : namedFilters(filter))
        out << f.shown + QStringLiteral(" (") + f.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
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
