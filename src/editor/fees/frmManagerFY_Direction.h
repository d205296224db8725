#pragma once
#include <QDialog>
#include <QString>

class QTextBrowser;

// The fee description viewer "浏览": the explanation page of the fee sheets of the active unit
// work's main norm system (SysFile/HelpSM/<database name>_FYSM.htm), at the right edge of the
// main window. Escape closes it.
class frmManagerFY_Direction : public QDialog {
    Q_OBJECT
public:
    explicit frmManagerFY_Direction(QWidget* parent = nullptr);

    // The page of the unit work of an editor slot ("" when there is none). Does not read the disk.
    static QString PagePath(int slot);

    // Shows the page of the active editor window's unit work (done by the first showing).
    void Form_Load();
    QString page() const { return m_page; }
    QTextBrowser* webFY() const { return m_browser; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_browser = nullptr;
    QString m_page;
    bool m_loaded = false;
};
