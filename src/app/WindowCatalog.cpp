#include "app/WindowCatalog.h"

#include "foundation/AppError.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace app::WindowCatalog {
namespace {

struct Entry {
    Factory factory;
    QPointer<QWidget> instance;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> table;
    return table;
}

QWidget* make(const QString& name)
{
    const auto it = entries().constFind(name);
    if (it == entries().constEnd() || !it->factory)
        throw AppError(429, QStringLiteral("MDIfrmMain"), QStringLiteral("无法创建窗口“%1”。").arg(name));
    QWidget* window = it->factory();
    if (!window)
        throw AppError(429, QStringLiteral("MDIfrmMain"), QStringLiteral("无法创建窗口“%1”。").arg(name));
    return window;
}

void applyProperties(QWidget* window, const QVariantMap& properties)
{
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        window->setProperty(it.key().toUtf8().constData(), it.value());
}

// Shows a window modally and returns once it is closed or gone: a dialog's result, else
// QDialog::Rejected.
int runModal(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QPointer<QWidget> guard(window);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    struct CloseWatcher : QObject {
        QEventLoop* loop;
        explicit CloseWatcher(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                loop->quit();
            return false;
        }
    } watcher(&loop);
    window->installEventFilter(&watcher);
    window->show();
    if (guard && guard->isVisible())
        loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
    return QDialog::Rejected;
}

}  // namespace

void registerWindow(const QString& name, Factory factory)
{
    entries()[name].factory = std::move(factory);
}

void unregisterWindow(const QString& name)
{
    unload(name);
    entries().remove(name);
}

bool has(const QString& name)
{
    const auto it = entries().constFind(name);
    return it != entries().constEnd() && it->factory;
}

QStringList names()
{
    return entries().keys();
}

QWidget* loaded(const QString& name)
{
    const auto it = entries().constFind(name);
    return it == entries().constEnd() ? nullptr : it->instance.data();
}

QWidget* load(const QString& name)
{
    if (QWidget* window = loaded(name))
        return window;
    QWidget* window = make(name);
    entries()[name].instance = window;
    return window;
}

void unload(const QString& name)
{
    const auto it = entries().find(name);
    if (it == entries().end() || !it->instance)
        return;
    QWidget* window = it->instance;
    it->instance = nullptr;
    window->close();
    delete window;
}

void unloadAll()
{
    for (const QString& name : entries().keys())
        unload(name);
}

void clear()
{
    unloadAll();
    entries().clear();
}

namespace {

// The window a modal window shown now belongs to: the modal window on top when there is one, so
// that the modal windows stand in one chain, each over the one it came from. A window owned by one
// further down (the export's 填报信息, opened by the export window while its 比对 is up) would
// stand beside the top one: a window manager then gives the activation, and the next click on a
// title bar's ×, to a window the top one blocks, whose close is lost.
QWidget* modalOwner(QWidget* window, QWidget* owner)
{
    QWidget* top = QApplication::activeModalWidget();
    if (top && top != window && top->isVisible() && !window->isAncestorOf(top))
        return top;
    return owner;
}

// Once a modal window is gone, the one beneath it (the next in the chain, else the owner) takes
// the activation back, so that its keys and its × work at once.
void giveActivationBack(QWidget* owner)
{
    QWidget* next = QApplication::activeModalWidget();
    if (!next || !next->isVisible())
        next = owner ? owner->window() : nullptr;
    if (next && next->isVisible()) {
        next->raise();
        next->activateWindow();
    }
}

}  // namespace

int ShowModal(const QString& name, QWidget* owner, const QVariantMap& properties)
{
    // The default instance, when loaded (hidden), is the one shown; otherwise a new one.
    QWidget* window = loaded(name) ? loaded(name) : make(name);
    QPointer<QWidget> guard(window);
    owner = modalOwner(window, owner);
    QPointer<QWidget> ownerGuard(owner);
    if (owner && window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags() | Qt::Dialog);
    applyProperties(window, properties);
    const int result = runModal(window);
    if (guard) {
        if (entries().value(name).instance == window)
            entries()[name].instance = nullptr;
        delete guard.data();
    }
    giveActivationBack(ownerGuard.data());
    return result;
}


QWidget* Show(const QString& name, ShowMode mode, QWidget* owner, const QVariantMap& properties)
{
    if (mode == ShowMode::Modal) {
        ShowModal(name, owner, properties);
        return nullptr;
    }
    QWidget* window = load(name);
    if (mode == ShowMode::Modeless) {
        if (owner && window->parentWidget() != owner)
            window->setParent(owner, window->windowFlags() | Qt::Window);
    } else if (window->parentWidget()) {
        window->setParent(nullptr, window->windowFlags() | Qt::Window);
    }
    applyProperties(window, properties);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ShowModalInOrder(const QString& name, QWidget* owner, const OrderedProperties& properties)
{
    QWidget* window = load(name);
    if (!window)
        return;
    for (const auto& [property, value] : properties)
        window->setProperty(property, value);
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        if (owner && !dialog->parentWidget())
            dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        dialog->exec();
        unload(name);
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

}  // namespace app::WindowCatalog
