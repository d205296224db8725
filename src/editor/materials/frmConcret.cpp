/*
 * Asks which rows a commercial concrete or mortar setting applies to and hands the request to the
 * materials editor. Both action buttons go through apply, which combines three values: the kind
 * set beforehand by setGetSetKind, the scope read from the radio buttons, and a flag for set or
 * cancel. The dialog changes no rows itself and closes after either action.
 */
#include "editor/materials/frmConcret.h"

#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmConcret::frmConcret(materials::MaterialsEditor* editor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConcret"));
    setWindowTitle(QStringLiteral("商品砼设置"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* frame = new QGroupBox(QStringLiteral("选项"), this);
    // The three buttons share the group box as parent, which is what makes them exclude one
    // another.
    optOne = new QRadioButton(QStringLiteral("本项"), frame);
    optOne->setObjectName(QStringLiteral("optOne"));
    optSelect = new QRadioButton(QStringLiteral("标记项"), frame);
    optSelect->setObjectName(QStringLiteral("optSelect"));
    optAll = new QRadioButton(QStringLiteral("所有项"), frame);
    optAll->setObjectName(QStringLiteral("optAll"));
    auto* options = new QVBoxLayout(frame);
    options->addWidget(optOne);
    options->addWidget(optSelect);
    options->addWidget(optAll);
    cmdSure = new QPushButton(QStringLiteral("设置(&S)"), this);
    cmdSure->setObjectName(QStringLiteral("cmdSure"));
    cmdCacel = new QPushButton(QStringLiteral("撤消(&C)"), this);
    cmdCacel->setObjectName(QStringLiteral("cmdCacel"));
    cmdClose = new QPushButton(QStringLiteral("关闭(&Q)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSure);
    buttons->addWidget(cmdCacel);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    connect(cmdSure, &QPushButton::clicked, this, &frmConcret::cmdSure_Click);
    connect(cmdCacel, &QPushButton::clicked, this, &frmConcret::cmdCacel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    optOne->setChecked(true);
    m_editor = editor;
    // An editor passed in takes precedence. Otherwise the active slot is looked up; only slots
    // above 0 name a window, and the cast gives null for a window that is not a unit work editor.
    if (!m_editor) {
        const int slot = modMDI::activeEditorSlot();
        if (slot > 0)
            m_editor = editor::AreaEditor<materials::MaterialsEditor>(dynamic_cast<editor::UnitWorkEditor*>(EditWindows.find(slot)));
    }
}

// Must be called before the user presses a button, since apply reads m_kind to choose the editor
// method. The title follows along, so it tells the user which of the two will be changed.
void frmConcret::setGetSetKind(int kind)
{
    m_kind = kind;
    setWindowTitle(kind == 2 ? QStringLiteral("商品砂浆设置") : QStringLiteral("商品砼设置"));
}

int frmConcret::scope() const
{
    if (optOne->isChecked())
        return 1;
    if (optSelect->isChecked())
        return 2;
    if (optAll->isChecked())
        return 3;
    return 0;
}

// setupKind is 1 to set and 0 to cancel. With the marked rows chosen and kind 2, the set button
// ends in MakeSPSJ(1, 2); with any other kind it is Makeconcret(1, 2).
void frmConcret::apply(int setupKind)
{
    const int type = scope();
    // The editor is tested at the click and not only in the constructor, because it may be absent
    // or hold no loaded unit work; the dialog then just closes.
    if (type != 0 && m_editor && m_editor->isLoaded()) {
        if (m_kind == 2)
            m_editor->MakeSPSJ(setupKind, type);
        else
            m_editor->Makeconcret(setupKind, type);
    }
    accept();
}

void frmConcret::cmdSure_Click()
{
    apply(1);
}

void frmConcret::cmdCacel_Click()
{
    apply(0);
}
