/*
 * Builds one editor per record of the in-memory settings table and hands the edited differences
 * back to modStart for saving. The constructor turns each record into a row holding its ID, kind
 * and widgets; reading, setting and comparing values later go through those rows by ID. Saving
 * compares each editor with the settings table as it stands at that moment, so no separate copy of
 * the opening values is kept. Choice lists come from the main database connection and are read
 * once, while the dialog is built.
 */
#include "app/frmSystemSet.h"

#include "startup/SettingsTable.h"
#include "app/modStart.h"
#include "foundation/AdoConnectionClass.h"
#include "foundation/CheckedNumber.h"
#include "foundation/modFuction.h"
#include "platform/ui/FileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Compared with the plain integer kind stored in a setting record, so the numeric values must stay
// as they are; a number not listed here is edited as text.
enum Kind { Number = 0, Text = 1, Choice = 2, Folder = 3 };

const QList<int> kKeptAsTheyStand = {2, 8, 9, 13};

// The entries of every choice setting, from SetInfoKey: setting ID -> (code, caption) in code
// order. Without the table every setting is edited as text.
QMap<int, QList<QPair<int, QString>>> readChoices()
{
    QMap<int, QList<QPair<int, QString>>> choices;
    // With no open connection the map stays empty, which turns every choice setting into a text
    // row.
    if (modStart::MainConn.State() == 0)
        return choices;
    try {
        db::Recordset rs = modStart::MainConn.Connection().query(
            QStringLiteral("select SetID, Code, Name from SetInfoKey order by SetID, Code"));
        for (; !rs.eof(); rs.moveNext())
            choices[static_cast<int>(rs.integer(0))] << qMakePair(static_cast<int>(rs.integer(1)), rs.text(2));
    } catch (const std::exception&) {
        // A read that fails halfway would leave some lists cut short, so the entries gathered so
        // far are dropped too.
        choices.clear();
    }
    return choices;
}

}  // namespace

frmSystemSet::frmSystemSet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("系统设置"));
    const auto choices = readChoices();

    auto* form = new QFormLayout;
    for (const modStart::SettingRecord& setting : modStart::SettingsTable.Records()) {
        Row r;
        r.id = setting.ID;
        r.kind = setting.Kind;
        if (r.kind == Choice && !choices.contains(r.id))
            r.kind = Text;
        switch (r.kind) {
        case Number: {
            r.number = new QSpinBox(this);
            r.number->setRange(-999999, 999999);
            r.editor = r.number;
            break;
        }
        case Choice: {
            r.choice = new QComboBox(this);
            for (const auto& entry : choices.value(r.id))
                r.choice->addItem(entry.second, entry.first);
            r.editor = r.choice;
            break;
        }
        case Folder: {
            auto* holder = new QWidget(this);
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            r.line = new QLineEdit(holder);
            auto* browse = new QPushButton(QStringLiteral("浏览..."), holder);
            // Push buttons in a dialog are auto-default, so Enter pressed in a field could
            // otherwise open the folder picker.
            browse->setAutoDefault(false);
            line->addWidget(r.line, 1);
            line->addWidget(browse);
            // The lambda outlives this pass of the loop, so it captures the widget pointer by
            // value and not the local row.
            QLineEdit* target = r.line;
            connect(browse, &QPushButton::clicked, this, [target] {
                const QString folder = ui::getExistingDirectory(QStringLiteral("选择数据文件夹"), target->text());
                if (!folder.isEmpty())
                    target->setText(folder);
            });
            r.editor = holder;
            break;
        }
        default:
            r.kind = Text;
            r.line = new QLineEdit(this);
            r.editor = r.line;
            break;
        }
        // The row must be in the list before its value is set, because setValueText finds the
        // editor by ID there. The list holds a copy, but both copies point to the same widgets.
        m_rows << r;
        setValueText(r.id, setting.Value);
        // Settings that nothing reads are shown as they stand and kept so.
        if (kKeptAsTheyStand.contains(r.id))
            r.editor->setEnabled(false);
        const QString caption = setting.Name.isEmpty() ? QStringLiteral("设置 %1").arg(setting.ID) : setting.Name;
        form->addRow(QStringLiteral("%1. %2").arg(setting.ID).arg(caption), r.editor);
    }

    auto* content = new QWidget;
    content->setLayout(form);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Not connected to accept directly: Save accepts only after writing, so a failed write leaves
    // the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(560, 600);
}

// Gives the first row with this ID, or nullptr. The pointer refers into m_rows and holds only
// while that list is unchanged.
const frmSystemSet::Row* frmSystemSet::row(int id) const
{
    for (const Row& r : m_rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

QList<int> frmSystemSet::settingIds() const
{
    QList<int> ids;
    for (const Row& r : m_rows)
        ids << r.id;
    return ids;
}

QWidget* frmSystemSet::editorFor(int id) const
{
    const Row* r = row(id);
    return r ? r->editor : nullptr;
}

QString frmSystemSet::valueText(int id) const
{
    const Row* r = row(id);
    if (!r)
        return QString();
    if (r->number)
        return QString::number(r->number->value());
    if (r->choice) {
        const QVariant code = r->choice->currentData();
        return code.isValid() ? code.toString() : r->choice->currentText();
    }
    // The constructor sets exactly one of number, choice and line, so line is valid once the other
    // two are null.
    return r->line->text();
}

void frmSystemSet::setValueText(int id, const QString& value)
{
    const Row* r = row(id);
    if (!r)
        return;
    if (r->number) {
        r->number->setValue(checked::leadingInteger<int>(value).value_or(0));
    } else if (r->choice) {
        int index = r->choice->findData(checked::leadingInteger<int>(value).value_or(0));
        if (index < 0) {
            // A value the list does not offer is kept as it stands.
            r->choice->addItem(value, value);
            // With codes 1 and 2 offered, the value "7" is appended at index 2 with "7" as its
            // data, so valueText returns it unaltered and changedValues sees no edit.
            index = r->choice->count() - 1;
        }
        r->choice->setCurrentIndex(index);
    } else {
        r->line->setText(value);
    }
}

QMap<int, QString> frmSystemSet::changedValues() const
{
    QMap<int, QString> changed;
    for (const Row& r : m_rows) {
        const QString now = valueText(r.id);
        const QString before = modStart::SettingsTable.Text(r.id);
        // Numbers are compared as numbers: an empty stored value shows as 0 and also counts as 0
        // here, so an untouched row is not written back as "0".
        const bool same = r.number ? checked::leadingInteger<long>(before).value_or(0) == r.number->value()
                                   : before == now;
        if (!same)
            changed.insert(r.id, now);
    }
    return changed;
}

bool frmSystemSet::Save()
{
    try {
        modStart::SaveSettings(changedValues());
    } catch (const std::exception& e) {
        modFuction::ShowErrorBox(e);
        return false;
    }
    accept();
    return true;
}
