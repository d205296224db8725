#pragma once
#include "print/output/PrintOutput.h"
#include "print/output/PrintRange.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace print {
struct PageSet;
}

// 打印: the print dialog of the preview. The user chooses a printer (kept for the run), the pages
// (all, the page shown, from-to; all, odd or even of them) and the copies; "确定" prints the chosen
// pages as one job and closes. The preview hands it its pages and the page it shows
// (setDocument), loaded through the window catalog as "frmPrint_SelectPrinter", and runs it
// modally.
class frmPrint_SelectPrinter : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint_SelectPrinter(QWidget* parent = nullptr);
    ~frmPrint_SelectPrinter() override;

    // The pages to print (the preview's; they must outlive the dialog's use), the page shown
    // (from 1) and the job's title, which the PDF printer proposes as the file's name.
    void setDocument(const print::PageSet* pages, int shownPage, const QString& title);
    const print::PageSet* document() const { return m_pages; }
    int shownPage() const { return m_shownPage; }
    QString title() const { return m_title; }

    // The page setup that "属性" opens for a printer; true when the user accepted it. By default
    // Qt's page-setup dialog over this one.
    std::function<bool(QPrinter&, QWidget*)> runPageSetup;

    // The choices as the controls hold them.
    print::PrintChoice choice() const;
    int copies() const;
    // How the last "确定" ended.
    const print::PrintOutcome& lastOutcome() const { return m_outcome; }

    QComboBox* cboPrinterName = nullptr;
    QPushButton* cmdPrinterSetUp = nullptr;  // 属性
    QRadioButton* optSelectAll = nullptr;
    QRadioButton* optCurrent = nullptr;
    QRadioButton* optSelectPage = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QComboBox* cboPrintPage = nullptr;
    QSpinBox* UpD_out = nullptr;  // the copy count, shown beside its arrows
    QPushButton* cmdSure = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdSure_Click();
    void cmdPrinterSetUp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadPrinters();
    void rangeChanged();

    const print::PageSet* m_pages = nullptr;
    int m_shownPage = 1;
    QString m_title;
    print::PrintOutcome m_outcome;
};
