/*
 * Builds the print dialog and turns its controls into one print job. The constructor creates the
 * widgets, connects them and then fills the printer list. setDocument has to run before the user
 * confirms, since cmdSure_Click counts and prints the pages behind that pointer. On confirm, the
 * controls become a PrintChoice, chosenPages resolves it to a list of pages, and printJob sends
 * them to the printer named in the box. The printer name and its page layout are kept outside the
 * dialog, through keepPrinterName and keepPageLayout; the other choices live in the widgets.
 */
#include "print/window/frmPrint_SelectPrinter.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/SureCancelRow.h"
#include "print/layout/PageLayout.h"
#include "print/preview/PreviewTools.h"
#include "reports/PrintSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kRangeAll = QStringLiteral("范围中所有页面");
const QString kRangeOdd = QStringLiteral("奇数页");
const QString kRangeEven = QStringLiteral("偶数页");

// Two collated sets of three pages, as the copies group shows them.
QPixmap collatedCopies()
{
    QPixmap pixmap(96, 44);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    // Sheets are drawn back to front, so page 1 ends on top of its set. Page 3 of the second set
    // starts at x = 50 + 2 * 7 = 64, y = 2 + 2 * 5 = 12 and, at 24 by 30, reaches 88 by 42, inside
    // the 96 by 44 pixmap.
    for (int set = 0; set < 2; ++set)
        for (int page = 2; page >= 0; --page) {
            const QRect sheet(set * 50 + page * 7, 2 + page * 5, 24, 30);
            p.setBrush(Qt::white);
            p.setPen(Qt::darkGray);
            p.drawRect(sheet);
            p.setPen(Qt::black);
            p.drawText(sheet, Qt::AlignCenter, QString::number(page + 1));
        }
    return pixmap;
}

}  // namespace

frmPrint_SelectPrinter::frmPrint_SelectPrinter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrint_SelectPrinter"));
    setWindowTitle(QStringLiteral("打印"));
    // A public std::function, so a caller can put another page setup in its place;
    // cmdPrinterSetUp_Click skips the step when it is empty. The accepted layout comes back in the
    // caller's QPrinter.
    runPageSetup = [](QPrinter& printer, QWidget* over) {
        QPageSetupDialog dialog(&printer, over);
        return dialog.exec() == QDialog::Accepted;
    };

    auto* printerBox = new QGroupBox(QStringLiteral("打印机"), this);
    auto* nameLabel = new QLabel(QStringLiteral("名称(&N)"), printerBox);
    cboPrinterName = new QComboBox(printerBox);
    cboPrinterName->setObjectName(QStringLiteral("cboPrinterName"));
    cboPrinterName->setMinimumWidth(260);
    nameLabel->setBuddy(cboPrinterName);
    cmdPrinterSetUp = new QPushButton(QStringLiteral("属性"), printerBox);
    cmdPrinterSetUp->setObjectName(QStringLiteral("cmdPrinterSetUp"));
    // Push buttons in a QDialog are auto-default, so without this Enter could open the page setup
    // instead of confirming.
    cmdPrinterSetUp->setAutoDefault(false);
    auto* printerRow = new QHBoxLayout(printerBox);
    printerRow->addWidget(nameLabel);
    printerRow->addWidget(cboPrinterName, 1);
    printerRow->addWidget(cmdPrinterSetUp);

    auto* rangeBox = new QGroupBox(QStringLiteral("打印范围"), this);
    // The three radio buttons exclude each other because they share rangeBox as parent; no button
    // group is needed.
    optSelectAll = new QRadioButton(QStringLiteral("全部(&A)"), rangeBox);
    optSelectAll->setObjectName(QStringLiteral("optSelectAll"));
    optCurrent = new QRadioButton(QStringLiteral("当前页(&C)"), rangeBox);
    optCurrent->setObjectName(QStringLiteral("optCurrent"));
    optSelectPage = new QRadioButton(QStringLiteral("页数(&G)"), rangeBox);
    optSelectPage->setObjectName(QStringLiteral("optSelectPage"));
    // Three characters allow page numbers up to 999. No validator is set, so letters or an empty
    // box go on as text and chosenPages decides whether they make a range.
    auto pageBox = [rangeBox](const char* name) {
        auto* edit = new QLineEdit(QStringLiteral("1"), rangeBox);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(3);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        return edit;
    };
    txtFrom = pageBox("txtFrom");
    txtTo = pageBox("txtTo");
    auto* fromLabel = new QLabel(QStringLiteral("从(&F)"), rangeBox);
    fromLabel->setBuddy(txtFrom);
    auto* toLabel = new QLabel(QStringLiteral("到(&T)"), rangeBox);
    toLabel->setBuddy(txtTo);
    auto* rangeGrid = new QGridLayout(rangeBox);
    rangeGrid->addWidget(optSelectAll, 0, 0, 1, 5);
    rangeGrid->addWidget(optCurrent, 1, 0, 1, 5);
    rangeGrid->addWidget(optSelectPage, 2, 0);
    rangeGrid->addWidget(fromLabel, 2, 1);
    rangeGrid->addWidget(txtFrom, 2, 2);
    rangeGrid->addWidget(toLabel, 2, 3);
    rangeGrid->addWidget(txtTo, 2, 4);
    rangeGrid->setColumnStretch(5, 1);

    auto* copiesBox = new QGroupBox(QStringLiteral("副本"), this);
    auto* copiesLabel = new QLabel(QStringLiteral("份数(&C)"), copiesBox);
    UpD_out = new QSpinBox(copiesBox);
    UpD_out->setObjectName(QStringLiteral("UpD_out"));
    // The lower bound keeps copies() at 1 or more.
    UpD_out->setRange(1, 999);
    UpD_out->setValue(1);
    copiesLabel->setBuddy(UpD_out);
    auto* picture = new QLabel(copiesBox);
    picture->setPixmap(collatedCopies());
    auto* copiesGrid = new QGridLayout(copiesBox);
    copiesGrid->addWidget(copiesLabel, 0, 0);
    copiesGrid->addWidget(UpD_out, 0, 1);
    copiesGrid->addWidget(picture, 1, 0, 1, 2, Qt::AlignCenter);

    auto* pagesLabel = new QLabel(QStringLiteral("打印(R):"), this);
    cboPrintPage = new QComboBox(this);
    cboPrintPage->setObjectName(QStringLiteral("cboPrintPage"));
    // choice() reads this box by index, so the order is fixed: 0 all, 1 odd, 2 even.
    cboPrintPage->addItems({kRangeAll, kRangeOdd, kRangeEven});
    cboPrintPage->setCurrentIndex(0);
    pagesLabel->setBuddy(cboPrintPage);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(pagesLabel);
    pagesRow->addWidget(cboPrintPage);
    pagesRow->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(rangeBox);
    left->addLayout(pagesRow);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(copiesBox);
    auto* body = new QVBoxLayout;
    body->addWidget(printerBox);
    body->addLayout(middle);
    ui::SureCancelCaptions captions;
    captions.sure = QStringLiteral("确定");
    captions.cancel = QStringLiteral("取消");
    const ui::SureCancelRow row = ui::LayOutWithSureCancel(this, body, captions);
    cmdSure = row.sure;
    cmdCancel = row.cancel;

    connect(cmdSure, &QPushButton::clicked, this, &frmPrint_SelectPrinter::cmdSure_Click);
    connect(cmdPrinterSetUp, &QPushButton::clicked, this, &frmPrint_SelectPrinter::cmdPrinterSetUp_Click);
    // optCurrent needs no handler: choosing it unchecks one of the other two, and rangeChanged
    // then finds neither checked.
    connect(optSelectAll, &QRadioButton::toggled, this, [this] { rangeChanged(); });
    connect(optSelectPage, &QRadioButton::toggled, this, [this](bool on) {
        rangeChanged();
        if (on) {
            txtFrom->setFocus();
            txtFrom->selectAll();
        }
    });
    // The index is -1 while nothing is selected, when there is no name to keep. A choice is kept
    // as soon as it is made, even if the dialog is cancelled afterwards.
    connect(cboPrinterName, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            print::keepPrinterName(cboPrinterName->itemText(index));
    });
    txtFrom->installEventFilter(this);

    loadPrinters();
    optSelectAll->setChecked(true);
    rangeChanged();
}

frmPrint_SelectPrinter::~frmPrint_SelectPrinter() = default;

void frmPrint_SelectPrinter::loadPrinters()
{
    const print::PrinterSystem& system = print::printerSystem();
    // The name source is a replaceable function. While it is unset the list stays empty, and
    // cmdSure_Click then asks for a printer to be installed.
    const QStringList names = system.names ? system.names() : QStringList();
    const int at = print::keptPrinterIndex(names);
    // addItems selects the first entry of an empty box, and the signal would keep that name in
    // place of the one chosen earlier. Blocking it also silences setCurrentIndex, so the name is
    // kept by hand below.
    const QSignalBlocker quiet(cboPrinterName);
    cboPrinterName->clear();
    cboPrinterName->addItems(names);
    if (!names.isEmpty()) {
        cboPrinterName->setCurrentIndex(at);
        print::keepPrinterName(names.at(at));
    }
}

// Stores the pointer without copying the pages. A null pointer counts as zero pages in
// cmdSure_Click.
void frmPrint_SelectPrinter::setDocument(const print::PageSet* pages, int shownPage, const QString& title)
{
    m_pages = pages;
    m_shownPage = shownPage;
    m_title = title;
}

void frmPrint_SelectPrinter::rangeChanged()
{
    // "当前页" leaves the boxes as they are.
    if (optSelectAll->isChecked() || optSelectPage->isChecked()) {
        txtFrom->setEnabled(optSelectPage->isChecked());
        txtTo->setEnabled(optSelectPage->isChecked());
    }
}

bool frmPrint_SelectPrinter::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in "从" goes on to "到" instead of pressing the default button.
    if (watched == txtFrom && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true consumes
        // the press, so QDialog does not see it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtTo->setFocus();
            txtTo->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

print::PrintChoice frmPrint_SelectPrinter::choice() const
{
    print::PrintChoice c;
    // All is the fallback, so the result is defined even if no radio button is checked.
    c.range = optCurrent->isChecked()      ? print::PrintRange::Current
              : optSelectPage->isChecked() ? print::PrintRange::Pages
                                           : print::PrintRange::All;
    c.fromText = txtFrom->text();
    c.toText = txtTo->text();
    const int parity = cboPrintPage->currentIndex();
    c.parity = parity == 1 ? print::PageParity::Odd : parity == 2 ? print::PageParity::Even : print::PageParity::All;
    return c;
}

int frmPrint_SelectPrinter::copies() const { return UpD_out->value(); }

void frmPrint_SelectPrinter::cmdSure_Click()
{
    // Cleared first, so after an early return lastOutcome() does not still show the result of an
    // earlier attempt.
    m_outcome = {};
    if (cboPrinterName->count() == 0) {
        ui::MsgBox(QStringLiteral("请安装打印机"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("提示"));
        return;
    }
    const int pageCount = m_pages ? int(m_pages->pages.size()) : 0;
    // No value means that the range was refused; an empty list means that it was accepted but
    // leaves nothing to print. Each has its own message, and both leave the dialog open.
    const std::optional<QList<int>> pages = print::chosenPages(choice(), pageCount, m_shownPage);
    if (!pages) {
        ui::Warning(print::kBadRangeMessage, ui::kShortTitle);
        return;
    }
    if (pages->isEmpty()) {
        ui::Warning(QStringLiteral("没有可以打印的页面。"), ui::kShortTitle);
        return;
    }
    print::PrintJob job;
    job.pages = *pages;
    job.copies = copies();
    job.title = m_title;
    // The orientation is read from the settings store at this moment, not from the page set.
    job.landscape = print::isLandscape(reports::printSettingsStore().settings().page);
    m_outcome = print::printJob(*m_pages, job, cboPrinterName->currentText());
    // Printing closes the dialog; a failure shows its reason and keeps the choices for another
    // try.
    switch (m_outcome.status) {
    case print::PrintStatus::Printed:
        accept();
        break;
    case print::PrintStatus::Cancelled:
        break;  // the file question was cancelled: the choices stay for another try
    case print::PrintStatus::Failed:
        ui::Warning(m_outcome.reason, ui::kShortTitle);
        break;
    }
}

void frmPrint_SelectPrinter::cmdPrinterSetUp_Click()
{
    const QString name = cboPrinterName->currentText();
    // This printer object lives for this call alone, so an accepted layout would be lost if it
    // were not kept under the printer's name. The name is read once, so the layout is stored for
    // the printer it was set up on.
    QPrinter printer(QPrinter::HighResolution);
    if (!print::preparePrinter(printer, name)) {
        ui::Warning(print::kNoPrinterMessage, ui::kShortTitle);
        return;
    }
    if (runPageSetup && runPageSetup(printer, this))
        print::keepPageLayout(name, printer.pageLayout());
}
