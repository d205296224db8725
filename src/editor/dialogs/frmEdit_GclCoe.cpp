/*
 * Lets the user pick one of several row scopes, type a coefficient in the box beside it and have
 * the editor multiply the quantities of those rows. Option and box are tied both ways: checking an
 * option focuses its box, and entering a box checks its option. OK collects both arrays, has the
 * input checked, and only then calls the editor, so bad input never reaches the sheet.
 */
#include "editor/dialogs/frmEdit_GclCoe.h"

#include "foundation/modFuction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SureCancelRow.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmEdit_GclCoe::frmEdit_GclCoe(editor::AuxDialogsEditor* editorWindow, QWidget* parent)
    : QDialog(parent), m_editor(editorWindow ? editorWindow : editor::ActiveAuxDialogsEditor())
{
    setObjectName(QStringLiteral("frmEdit_GclCoe"));
    setWindowTitle(QStringLiteral("工程量乘系数"));
    static const char* const captions[editor::kCoefficientScopes] = {"本行", "标记行", "所有行", "选中行"};
    auto* body = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < editor::kCoefficientScopes; ++i) {
        // The index i links caption, option, box and button id, and cmdSure_Click passes the
        // arrays on in this order, so the captions must keep the order of the scopes.
        auto* option = new QRadioButton(QString::fromUtf8(captions[i]), this);
        option->setObjectName(QStringLiteral("optScope%1").arg(i));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtCoe%1").arg(i));
        box->installEventFilter(this);
        group->addButton(option, i);
        body->addWidget(option, i, 0);
        body->addWidget(box, i, 1);
        optScope[static_cast<size_t>(i)] = option;
        txtCoe[static_cast<size_t>(i)] = box;
        // The signal also comes when an option is switched off, hence the test. Focusing the box
        // makes eventFilter check the option again, which changes nothing and so ends the round.
        connect(option, &QRadioButton::toggled, this, [box](bool on) {
            if (on) {
                box->setFocus();
                modFuction::SelectAllText(box);
            }
        });
        // Only digits and points stay, so a coefficient below 0 cannot be typed.
        connect(box, &QLineEdit::textChanged, this, [box] {
            const QString filtered = modFuction::DigitsOnly(box);
            // setText raises textChanged again; the comparison stops the recursion. A pasted
            // "-1.5" becomes "1.5", and the second pass finds nothing left to remove.
            if (filtered != box->text())
                box->setText(filtered);
        });
    }
    const ui::SureCancelRow row = ui::LayOutWithSureCancel(this, body);
    cmdSure = row.sure;
    cmdCancel = row.cancel;
    connect(cmdSure, &QPushButton::clicked, this, &frmEdit_GclCoe::cmdSure_Click);
}

bool frmEdit_GclCoe::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < editor::kCoefficientScopes; ++i) {
        if (watched != txtCoe[static_cast<size_t>(i)])
            continue;
        // A box taken by a click or by the keyboard (Tab) chooses its option: what is typed there
        // is the coefficient 确定 applies.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
            optScope[static_cast<size_t>(i)]->setChecked(true);
        // Enter only moves the focus to the OK button. Returning true keeps the key from the
        // dialog, whose default button would otherwise act on it at once.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdSure->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmEdit_GclCoe::cmdSure_Click()
{
    std::array<bool, editor::kCoefficientScopes> chosen{};
    std::array<QString, editor::kCoefficientScopes> boxes;
    for (size_t i = 0; i < chosen.size(); ++i) {
        chosen[i] = optScope[i]->isChecked();
        boxes[i] = txtCoe[i]->text();
    }
    // A coefficient out of range is told and the dialog stays open for a correction.
    if (const QString refused = editor::RefusedCoefficient(chosen, boxes); !refused.isEmpty()) {
        ui::Warning(refused);
        return;
    }
    const std::optional<editor::CoefficientChoice> choice = editor::ChosenCoefficient(chosen, boxes);
    // Without a choice or an editor nothing is scaled and the dialog simply closes.
    if (choice && m_editor) {
        try {
            m_editor->scaleQuantities(choice->scope, choice->coefficient);
        } catch (const std::exception& e) {
            ui::Warning(QString::fromUtf8(e.what()));
            return;
        }
    }
    accept();
}
