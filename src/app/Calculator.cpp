/*
 * Keeps one calculator window for the program and evaluates the typed expression through
 * modFuction::EvalExpression. Opening, lookup and closing share one guarded pointer, which becomes
 * null by itself when the window is destroyed, so nothing has to reset it. Inside the window, the
 * = button and Enter both lead to Evaluate, which fills the read-only result box.
 */
#include "app/Calculator.h"

#include "foundation/modFuction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {
namespace {

QPointer<frmCalculator> g_window;

}  // namespace

void OpenCalculator(QWidget* owner)
{
    if (!g_window) {
        // The owner counts only for the call that creates the window; later calls bring the
        // existing one forward under its first parent.
        g_window = new frmCalculator(owner);
        // Closing destroys the window instead of hiding it, so a later opening starts with empty
        // boxes.
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

frmCalculator* OpenCalculatorWindow()
{
    return g_window;
}

void CloseCalculator()
{
    if (g_window)
        g_window->close();
}

frmCalculator::frmCalculator(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("计算器"));
    m_expression = new QLineEdit(this);
    m_expression->setPlaceholderText(QStringLiteral("输入算式，如 (12.5+3)*2"));
    m_result = new QLineEdit(this);
    m_result->setReadOnly(true);
    auto* evaluate = new QPushButton(QStringLiteral("="), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    // Enter in the expression line evaluates (returnPressed); no button takes it as well.
    evaluate->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* line = new QHBoxLayout;
    line->addWidget(m_expression, 1);
    line->addWidget(evaluate);
    auto* result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("结果:"), this));
    result->addWidget(m_result, 1);
    result->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(result);

    connect(evaluate, &QPushButton::clicked, this, &frmCalculator::Evaluate);
    connect(m_expression, &QLineEdit::returnPressed, this, &frmCalculator::Evaluate);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(420, sizeHint().height());
}

QString frmCalculator::resultText() const
{
    return m_result->text();
}

void frmCalculator::Evaluate()
{
    const double value = modFuction::EvalExpression(m_expression->text());
    // Fifteen significant digits hide binary rounding: a double sum of 0.1 and 0.2 shows as 0.3,
    // where seventeen digits would show 0.30000000000000004.
    m_result->setText(QString::number(value, 'g', 15));
    m_result->selectAll();
}

}  // namespace app
