#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;

// The calculator toolbox: the program's own small calculator window, in Chinese, one for the
// whole program. (The desktop's calculator is often an English X tool, a new copy per click, that
// outlives the program.)
namespace app {

// Shows the calculator window: made on first use, brought forward when it is open already.
void OpenCalculator(QWidget* owner);
// The program's own calculator window while it is open, else nullptr.
class frmCalculator* OpenCalculatorWindow();
// Closes the program's own calculator window.
void CloseCalculator();

// A line for an arithmetic expression and its value, evaluated as quantity cells are
// (modFuction::EvalExpression: + - * / and brackets; "表达式非法!" or "除数为0!" for a fault).
class frmCalculator : public QDialog {
    Q_OBJECT
public:
    explicit frmCalculator(QWidget* parent = nullptr);

    QLineEdit* expressionBox() const { return m_expression; }
    QString resultText() const;

public slots:
    // Evaluates the expression and shows its value.
    void Evaluate();

private:
    QLineEdit* m_expression = nullptr;
    QLineEdit* m_result = nullptr;
};

}  // namespace app
