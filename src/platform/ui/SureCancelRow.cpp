#include "platform/ui/SureCancelRow.h"

#include <QHBoxLayout>
#include <QPushButton>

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
    r.row = new QHBoxLayout;
    r.row->addStretch();
    r.row->addWidget(r.sure);
    r.row->addWidget(r.cancel);
    return r;
}

}  // namespace ui
