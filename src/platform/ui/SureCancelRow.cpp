/*
 * Builds the button row that closes a dialog and, on request, the dialog's whole vertical layout.
 * Both LayOutWithSureCancel overloads make the row first, install a new layout with the body on
 * top, and let finish add the row and connect cancel. The sure button stays unconnected on this
 * path too.
 */
#include "platform/ui/SureCancelRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

SureCancelRow MakeSureCancelRow(QWidget* dialog, const SureCancelCaptions& captions)
{
    SureCancelRow r;
    r.sure = new QPushButton(captions.sure, dialog);
    r.sure->setObjectName(QStringLiteral("cmdSure"));
    if (captions.sureIsDefault)
        r.sure->setDefault(true);
    r.cancel = new QPushButton(captions.cancel, dialog);
    r.cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Nothing owns the row until a layout takes it in, whereas the buttons belong to the dialog
    // from the start.
    r.row = new QHBoxLayout;
    r.row->addStretch();
    r.row->addWidget(r.sure);
    r.row->addWidget(r.cancel);
    return r;
}

namespace {

SureCancelRow finish(QDialog* dialog, QVBoxLayout* layout, SureCancelRow r)
{
    layout->addLayout(r.row);
    QObject::connect(r.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return r;
}

}  // namespace

SureCancelRow LayOutWithSureCancel(QDialog* dialog, QLayout* body, const SureCancelCaptions& captions)
{
    SureCancelRow r = MakeSureCancelRow(dialog, captions);
    // Constructing it on the dialog installs it, so the dialog must not have a layout yet.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    return finish(dialog, layout, r);
}

SureCancelRow LayOutWithSureCancel(QDialog* dialog, QWidget* body, int bodyStretch, const SureCancelCaptions& captions)
{
    SureCancelRow r = MakeSureCancelRow(dialog, captions);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(body, bodyStretch);
    return finish(dialog, layout, r);
}

}  // namespace ui
