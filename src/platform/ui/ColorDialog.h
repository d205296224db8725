#pragma once
#include <QColor>
#include <QString>

// The one colour-dialog service of the program. Tests install a responder that records each
// request and answers it, so that no dialog is ever shown in a test.
namespace ui {

struct ColorDialogRequest {
    QColor initial;  // the colour the dialog starts with
    QString caption; // empty: the dialog's own title
};

// Answers colour dialogs in place of the user: the chosen colour, or an invalid colour to cancel.
class ColorDialogResponder {
public:
    virtual ~ColorDialogResponder() = default;
    virtual QColor answer(const ColorDialogRequest& request) = 0;
};

// Installs a responder (nullptr restores the real dialog); returns the one it replaces.
ColorDialogResponder* setColorDialogResponder(ColorDialogResponder* responder);
ColorDialogResponder* colorDialogResponder();

// The colour the user chose; an invalid colour when the user cancelled.
QColor getColor(const QColor& initial = QColor(Qt::white), const QString& caption = {});

}  // namespace ui
