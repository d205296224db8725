#pragma once
#include <QDialog>

class QTextEdit;

// 主要功能及操作: the help text of one editor tab, SysFile/Help/help-<n>.txt (n = GetHelpindex:
// 3 sub-items, 4 measures, 5 other items, 6 materials, 7 fees). A missing file shows an empty
// window.
class frmEdit_help : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 GetHelpindex READ helpIndex WRITE setGetHelpindex)
public:
    explicit frmEdit_help(QWidget* parent = nullptr);

    qint32 helpIndex() const { return m_index; }
    // Loads the text of that help file.
    void setGetHelpindex(qint32 index);

    QTextEdit* txtHelp = nullptr;

private:
    qint32 m_index = 0;
};
