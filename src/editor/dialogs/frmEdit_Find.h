#pragma once
#include <QDialog>
#include <QPointer>

#include "editor/dialogs/GridFind.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace grid {
class GridWidget;
}

// 查找: finds the next row of a grid whose code, name or price matches a text, in a direction and
// with a match mode, and makes it the grid's current row. The caller hands the grid (its view, so
// that the row found can be scrolled to the top) and its columns before showing the dialog; the
// search itself is GridFind's.
class frmEdit_Find : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* GetMsg READ gridObject WRITE setGetMsg)
    Q_PROPERTY(int GetCodeCol READ codeCol WRITE setGetCodeCol)
    Q_PROPERTY(int GetNameCol READ nameCol WRITE setGetNameCol)
    Q_PROPERTY(int GetPriceCol READ priceCol WRITE setGetPriceCol)
    Q_PROPERTY(int GetFindCol READ findCol WRITE setGetFindCol)
    Q_PROPERTY(QString GetOptCodeCaption READ optCodeCaption WRITE setGetOptCodeCaption)
    Q_PROPERTY(QString GetOptNameCaption READ optNameCaption WRITE setGetOptNameCaption)
    Q_PROPERTY(QString GetOptPriceCaption READ optPriceCaption WRITE setGetOptPriceCaption)
public:
    explicit frmEdit_Find(QWidget* parent = nullptr);

    QObject* gridObject() const;
    void setGetMsg(QObject* gridView);
    int codeCol() const { return m_columns.code; }
    void setGetCodeCol(int col) { m_columns.code = col; }
    int nameCol() const { return m_columns.name; }
    void setGetNameCol(int col) { m_columns.name = col; }
    int priceCol() const { return m_columns.price; }
    void setGetPriceCol(int col) { m_columns.price = col; }
    int findCol() const { return m_findCol; }
    void setGetFindCol(int col) { m_findCol = col; }
    QString optCodeCaption() const;
    void setGetOptCodeCaption(const QString& caption);
    QString optNameCaption() const;
    void setGetOptNameCaption(const QString& caption);
    QString optPriceCaption() const;
    void setGetOptPriceCaption(const QString& caption);

    const editor::GridFind& finder() const { return m_find; }

    QComboBox* cboFindText = nullptr;
    QComboBox* cboFind = nullptr;  // direction
    QComboBox* cboFit = nullptr;   // match
    QRadioButton* optCode = nullptr;
    QRadioButton* optName = nullptr;
    QRadioButton* optPrice = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    // The option and search text the caller's column chooses (the dialog's Form_Load); showing
    // the dialog runs it, tests may run it after setting the properties.
    void Form_Load();
    void cmdFindNext_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseOption(editor::FindKind kind);
    void reset();

    QPointer<grid::GridWidget> m_view;
    editor::FindColumns m_columns;
    int m_findCol = 4;
    editor::GridFind m_find;
    bool m_loaded = false;
    bool m_filling = false;  // the dialog itself sets its controls: no reset
};
