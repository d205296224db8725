#pragma once
#include <QDialog>

#include "editor/iteminfo/NormDialogsCore.h"
#include "editor/iteminfo/NormDialogsEditor.h"
#include "platform/grid/GridModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class GridWidget;
}

// 倍数换算: offered after the quantity of a norm that carries a multiple rule; the user types the
// actual value and OK puts the increment norm in below the norm, taken as many times as the
// value lies steps away from the rule's base. Inputs, set before it is shown: GetDMID (the
// entered norm), GetNum (its quantity), GetSysXH (the norm system's position), GetMixCode and
// GetMixHS (its mix and mix suffix), GetSpre (not read). It takes its editor once, when made.
class frmEdit_BS : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qlonglong GetDMID MEMBER GetDMID)
    Q_PROPERTY(double GetNum MEMBER GetNum)
    Q_PROPERTY(int GetSysXH MEMBER GetSysXH)
    Q_PROPERTY(qlonglong GetMixCode MEMBER GetMixCode)
    Q_PROPERTY(QString GetMixHS MEMBER GetMixHS)
    Q_PROPERTY(QString GetSpre MEMBER GetSpre)
public:
    explicit frmEdit_BS(iteminfo::NormDialogsEditor* editor = nullptr, QWidget* parent = nullptr);

    qlonglong GetDMID = 0;
    double GetNum = 0;
    int GetSysXH = 0;
    qlonglong GetMixCode = 0;
    QString GetMixHS;
    QString GetSpre;

    QLabel* lblCaption = nullptr;
    QLineEdit* txtBase = nullptr;
    QLabel* lblBSCaption = nullptr;
    QLineEdit* txtHide = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Reads the rule of GetDMID (done when first shown).
    void load();
    const std::optional<iteminfo::MultipleRule>& rule() const { return m_rule; }

public slots:
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    editor::EditorPointer<iteminfo::NormDialogsEditor> m_editor;
    std::optional<iteminfo::MultipleRule> m_rule;
    bool m_loaded = false;
};

// 自动套用关联定额: the norms associated with an entered norm, to tick and put in below it with the
// entered quantity times the association's ratio. Inputs: GetWithKind (the association kind),
// GetWithNumber (the ratio) and GetDENumber (the entered quantity times its multiple).
class frmEditMsgB : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qlonglong GetWithKind MEMBER GetWithKind)
    Q_PROPERTY(double GetWithNumber MEMBER GetWithNumber)
    Q_PROPERTY(double GetDENumber MEMBER GetDENumber)
public:
    explicit frmEditMsgB(iteminfo::NormDialogsEditor* editor = nullptr, QWidget* parent = nullptr);

    qlonglong GetWithKind = 0;
    double GetWithNumber = 0;
    double GetDENumber = 0;

    grid::GridModel list;
    grid::GridWidget* vsfB = nullptr;
    QLabel* lblBak = nullptr;
    QLineEdit* txtSelect = nullptr;
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Lays the list out and fills it with the norms of the kind (done when first shown).
    void load();
    // The codes of the ticked rows, top down.
    QStringList tickedCodes() const;

public slots:
    void cmdSure_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLabel();
    editor::EditorPointer<iteminfo::NormDialogsEditor> m_editor;
    bool m_loaded = false;
};

namespace iteminfo {
// The norm-dialogs editor of the editor window active now; nullptr when there is none.
NormDialogsEditor* ActiveNormDialogsEditor();
}  // namespace iteminfo
