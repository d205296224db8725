#include "editor/dialogs/frmEdit_Find.h"

#include "platform/grid/GridModel.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using editor::FindKind;

frmEdit_Find::frmEdit_Find(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdit_Find"));
    setWindowTitle(QStringLiteral("查找"));

    cboFindText = new QComboBox(this);
    cboFindText->setObjectName(QStringLiteral("cboFindText"));
    cboFindText->setEditable(true);
    cboFindText->setInsertPolicy(QComboBox::NoInsert);
    cboFindText->setMinimumWidth(220);
    cboFind = new QComboBox(this);
    cboFind->setObjectName(QStringLiteral("cboFind"));
    cboFit = new QComboBox(this);
    cboFit->setObjectName(QStringLiteral("cboFit"));
    optCode = new QRadioButton(QStringLiteral("项目编码"), this);
    optCode->setObjectName(QStringLiteral("optCode"));
    optName = new QRadioButton(QStringLiteral("项目名称"), this);
    optName->setObjectName(QStringLiteral("optName"));
    optPrice = new QRadioButton(QStringLiteral("综合单价"), this);
    optPrice->setObjectName(QStringLiteral("optPrice"));
    cmdFindNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("关闭"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* labelText = new QLabel(QStringLiteral("查找内容(&N)："), this);
    labelText->setBuddy(cboFindText);
    auto* labelDirection = new QLabel(QStringLiteral("搜索(&R)："), this);
    labelDirection->setBuddy(cboFind);
    auto* labelMatch = new QLabel(QStringLiteral("匹配(&H)："), this);
    labelMatch->setBuddy(cboFit);
    auto* fields = new QGridLayout;
    fields->addWidget(labelText, 0, 0);
    fields->addWidget(cboFindText, 0, 1);
    fields->addWidget(labelDirection, 1, 0);
    fields->addWidget(cboFind, 1, 1);
    fields->addWidget(labelMatch, 2, 0);
    fields->addWidget(cboFit, 2, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(optCode);
    options->addWidget(optName);
    options->addWidget(optPrice);
    fields->addLayout(options, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(fields, 1);
    top->addLayout(buttons);

    cboFind->addItems(editor::kFindDirections);
    cboFit->addItems(editor::kFindMatches);

    connect(cmdFindNext, &QPushButton::clicked, this, &frmEdit_Find::cmdFindNext_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboFindText, &QComboBox::editTextChanged, this, [this] { reset(); });
    connect(cboFind, &QComboBox::currentIndexChanged, this, [this] {
        m_find.direction = editor::FindDirectionOf(cboFind->currentText());
        reset();
    });
    connect(cboFit, &QComboBox::currentIndexChanged, this, [this] {
        m_find.match = editor::FindMatchOf(cboFit->currentText());
        reset();
    });
    connect(optCode, &QRadioButton::clicked, this, [this] { chooseOption(FindKind::Code); });
    connect(optName, &QRadioButton::clicked, this, [this] { chooseOption(FindKind::Name); });
    connect(optPrice, &QRadioButton::clicked, this, [this] { chooseOption(FindKind::Price); });
}

QObject* frmEdit_Find::gridObject() const
{
    return m_view.data();
}

void frmEdit_Find::setGetMsg(QObject* gridView)
{
    m_view = qobject_cast<grid::GridWidget*>(gridView);
}

QString frmEdit_Find::optCodeCaption() const { return optCode->text(); }
void frmEdit_Find::setGetOptCodeCaption(const QString& caption) { optCode->setText(caption); }
QString frmEdit_Find::optNameCaption() const { return optName->text(); }
void frmEdit_Find::setGetOptNameCaption(const QString& caption) { optName->setText(caption); }
QString frmEdit_Find::optPriceCaption() const { return optPrice->text(); }
void frmEdit_Find::setGetOptPriceCaption(const QString& caption) { optPrice->setText(caption); }

void frmEdit_Find::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmEdit_Find::Form_Load()
{
    m_loaded = true;
    m_filling = true;
    cboFind->setCurrentIndex(2);
    m_find.direction = editor::FindDirection::All;
    FindKind kind = FindKind::Name;
    if (m_findCol == m_columns.code)
        kind = FindKind::Code;
    else if (m_findCol == m_columns.price)
        kind = FindKind::Price;
    if (kind == FindKind::Name) {
        cboFit->setCurrentIndex(2);
        m_find.match = editor::FindMatch::AnyPart;
    }
    m_filling = false;
    chooseOption(kind);
    grid::GridModel* g = m_view ? m_view->grid() : nullptr;
    if (g && g->row() >= 0) {
        const int col = kind == FindKind::Name ? m_columns.name : m_findCol;
        m_filling = true;
        cboFindText->setEditText(g->text(g->row(), col));
        m_filling = false;
    }
    reset();
}

void frmEdit_Find::chooseOption(FindKind kind)
{
    m_filling = true;
    (kind == FindKind::Code ? optCode : kind == FindKind::Price ? optPrice : optName)->setChecked(true);
    cboFindText->setEditText(QString());
    m_find.kind = kind;
    if (kind != FindKind::Name) {
        cboFit->setCurrentIndex(0);
        m_find.match = editor::FindMatch::Whole;
    }
    cboFit->setEnabled(kind == FindKind::Name);
    m_filling = false;
    reset();
}

void frmEdit_Find::reset()
{
    if (!m_filling)
        m_find.reset();
}

void frmEdit_Find::cmdFindNext_Click()
{
    grid::GridModel* g = m_view ? m_view->grid() : nullptr;
    if (!g)
        return;
    const QString text = cboFindText->currentText();
    const editor::FindResult result = m_find.press(*g, text, m_columns);
    m_filling = true;
    if (cboFindText->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cboFindText->addItem(text);
    cboFindText->setEditText(text);
    m_filling = false;
    if (result.row >= 0) {
        const int col = std::max(0, g->col());
        if (result.extendSelection)
            g->setSelection(result.row, col, result.row, g->cols() - 1);
        else
            g->setCurrentCell(result.row, col);
        m_view->setTopRow(result.row);
    }
    if (!result.message.isEmpty())
        ui::MsgBox(result.message, ui::Buttons::Ok, ui::Icon::Warning, ui::kShortTitle);
}

void frmEdit_Find::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
