/*
 * Gets a colour from an installed responder if there is one, otherwise from Qt's modal dialog.
 */
#include "platform/ui/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>

#include "platform/ui/MessageBox.h"

namespace ui {
namespace {

// Not owned: whoever installs a responder keeps it alive until it has been replaced.
ColorDialogResponder* g_responder = nullptr;

}  // namespace

ColorDialogResponder* setColorDialogResponder(ColorDialogResponder* responder)
{
    ColorDialogResponder* previous = g_responder;
    g_responder = responder;
    return previous;
}

ColorDialogResponder* colorDialogResponder() { return g_responder; }

QColor getColor(const QColor& initial, const QString& caption)
{
    if (g_responder)
        return g_responder->answer({initial, caption});
    return QColorDialog::getColor(initial, boxParent(), caption);
}

}  // namespace ui
