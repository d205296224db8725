#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;

// The calculator toolbox: the desktop's calculator when one is installed, otherwise the
// program's own small calculator window.
namespace app {

inline const QStringList kDesktopCalculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                                QStringLiteral("galculator"), QStringLiteral("xcalc")};

// Starts a program by its full path without waiting for it; true when it started. Tests replace it.
using ProgramStarter = std::function<bool(const QString& program)>;
// Installs a starter (an empty one restores the real one); returns the one it replaces.
ProgramStarter setProgramStarter(ProgramStarter starter);

// The full path of the first of the candidates found on the PATH; empty when none is.
QString FindDesktopCalculator(const QStringList& candidates = kDesktopCalculators);

// Starts the desktop calculator; when there is none or it does not start, shows the program's
// own calculator window (one window, brought forward when it is open already).
void OpenCalculator(QWidget* owner, const QStringList& candidates = kDesktopCalculators);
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
