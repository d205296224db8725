#include "analysis/prices/EditorWriteBack.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkEditor.h"
#include "editor/window/EditorParts.h"
#include "editor/window/FeeTabPart.h"
#include "editor/window/MaterialsTabPart.h"
#include "editor/window/MeasureSteps.h"
#include "editor/window/MeasuresPart.h"
#include "editor/window/OpenUnitWorks.h"
#include "editor/window/OtherItemsPart.h"
#include "editor/window/PricingPart.h"
#include "editor/window/frmEdit.h"
#include "foundation/AppError.h"
#include "foundation/modFuction.h"
#include "platform/ui/MessageBox.h"
#include "storage/PrjWindowInfo.h"
#include "storage/modMDI.h"
#include "storage/UnitWorkLabel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>

namespace analysis::prices {

namespace {

// While a unit work is re-priced and saved, the boxes its steps would show are gathered instead
// (one box per unit work and step would stop the write-back of a whole project); a question gets
// its default button.
class GatheredBoxes : public ui::MessageResponder {
public:
    explicit GatheredBoxes(QStringList& texts) : m_texts(texts), m_outer(ui::setMessageResponder(this)) {}
    ~GatheredBoxes() override { ui::setMessageResponder(m_outer); }
    GatheredBoxes(const GatheredBoxes&) = delete;
    GatheredBoxes& operator=(const GatheredBoxes&) = delete;

    ui::Answer answer(const ui::MessageRequest& request) override
    {
        for (const QString& line : request.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!m_texts.contains(line.trimmed()))
                m_texts << line.trimmed();
        using A = ui::Answer;
        QList<A> buttons;
        switch (request.buttons) {
        case ui::Buttons::Ok: buttons = {A::Ok}; break;
        case ui::Buttons::OkCancel: buttons = {A::Ok, A::Cancel}; break;
        case ui::Buttons::YesNo: buttons = {A::Yes, A::No}; break;
        case ui::Buttons::YesNoCancel: buttons = {A::Yes, A::No, A::Cancel}; break;
        case ui::Buttons::RetryCancel: buttons = {A::Retry, A::Cancel}; break;
        case ui::Buttons::AbortRetryIgnore: buttons = {A::Abort, A::Retry, A::Ignore}; break;
        }
        return buttons.value(request.defaultButton, buttons.first());
    }

private:
    QStringList& m_texts;
    ui::MessageResponder* m_outer;
};

const QString kUnsavedOpenQuestion =
    QStringLiteral("单位工程“%1”已打开，且有未保存的修改。\n是否把价格写入该单位工程，并连同这些修改一起保存？");
const QString kLeftUnsaved = QStringLiteral("已打开且有未保存的修改，未写入价格");
const QString kWrittenNotSaved = QStringLiteral("价格已写入打开的窗口，但未能保存");

// A unit work in an editor window for the write-back: one opened for it, hidden, saved with its
// working folder packed and closed; or the user's own window, which takes the prices where the
// user sees them, is saved as the save command saves and stays open.
class OpenedUnitWork : public WriteBackEditor {
public:
    OpenedUnitWork(frmEdit* window, QString file, bool ownWindow)
        : m_window(window), m_file(std::move(file)), m_ownWindow(ownWindow)
    {
    }
    ~OpenedUnitWork() override { close(); }

    grid::GridModel& materials() override { return *m_window->vsfEdit(EditorGrid::Materials); }
    grid::GridModel& sheet() override { return *m_window->vsfEdit(EditorGrid::SubItems); }
    QString workFolder() const override { return m_window->slotRecord().WorkFolder; }

    void repriceMaterialRow(int row) override
    {
        GatheredBoxes boxes(m_notices);
        materials().setCurrentCell(row, CJGridColumns::MarketPrice);
        m_window->parts().materialsTab().TotalCurrentCJPrice();
    }

    void reprice() override
    {
        GatheredBoxes boxes(m_notices);
        EditorParts& parts = m_window->parts();
        PrjWindowInfo& slot = m_window->slotRecord();
        const bool norm = slot.PricingMode == kNormPricing;
        // The market prices: always in bill mode, in norm mode when the differences enter the
        // direct cost.
        if (!norm || modFuction::LeadingNumber(sheet().text(0, SheetColumns::MarketDifferenceModeCol)) == 1)
            parts.materialsTab().RefreshCJ();
        parts.materialsTab().SaveSJFile(1, QString());
        if (norm) {
            qint16 kind = slot.CombinedFee;
            parts.pricingPart().TotalDEFY(kind);
        } else {
            parts.pricingPart().TotalPrice(EditorGrid::SubItems);
            if (!QFileInfo(slot.WorkFolder + QStringLiteral("/cs")).isFile() && !QFileInfo(slot.WorkFolder + QStringLiteral("/CS")).isFile())
                parts.measuresPart().FillCStovsf(0);
            RefreshJSCS(*m_window);
            parts.pricingPart().TotalPrice(EditorGrid::Measures);
            parts.materialsTab().CreatQDFXB();
        }
        parts.materialsTab().TotalJBPrice();
        parts.materialsTab().TotalCJPrice();
        parts.otherItems().TotalQTPrice();
        parts.feeTabPart().FillFYtoVsf(QFileInfo(slot.WorkFolder + QStringLiteral("/FY")).isFile() ? 1 : 0);
    }

    bool save(QString* error) override
    {
        GatheredBoxes boxes(m_notices);
        if (!m_window) {
            if (error)
                *error = QStringLiteral("未能保存工程文件");
            return false;
        }
        // As the editor's own close saves: the total cost into the information page, the pages
        // saved and packed, the project index's row.
        MeasuresPart& measures = m_window->parts().measuresPart();
        try {
            measures.SaveDWTotal();
        } catch (const std::exception& e) {
            m_notices << errorDescription(e);
        }
        if (!m_window->BakPro(true, m_ownWindow, true)) {
            if (error)
                *error = QStringLiteral("未能保存工程文件");
            return false;
        }
        measures.UpdateProIndexRow();
        m_saved = true;
        return true;
    }

    QStringList notices() const override
    {
        // The user's window keeps what it took when the write-back failed: the user decides.
        if (!m_ownWindow && !m_saved && m_window)
            return m_notices + QStringList{kWrittenNotSaved};
        return m_notices;
    }

    void close() override
    {
        if (!m_ownWindow)
            m_window = nullptr;
        if (!m_window)
            return;
        GatheredBoxes boxes(m_notices);
        // Closed without a question and without a save of its own: the write-back saved it, or it
        // failed and the file is to stay as it was.
        PrjWindowInfo& slot = m_window->slotRecord();
        slot.NeedSave = 0;
        slot.SaveOnClose = 0;
        QPointer<QWidget> gone(m_window.data());
        m_window = nullptr;
        modMDI::ClosePrjWindow(m_file, -1);
        // The window goes now, not at the next turn of the event loop: the next unit work may
        // take its slot, which the leaving window's last steps must not touch.
        for (int i = 0; i < 5 && gone; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QPointer<frmEdit> m_window;
    QString m_file;
    bool m_ownWindow = true;
    bool m_saved = false;
    QStringList m_notices;
};

}  // namespace

std::unique_ptr<WriteBackEditor> openForWriteBack(const QString& file, QString* error)
{
    // A unit work the user has open takes the prices in its window, so that its rows, and rows
    // entered there afterwards, have them; its unsaved changes are saved with them only when the
    // user agrees.
    if (frmEdit* window = editor::openEditorOf(file)) {
        if (editor::hasUnsavedChanges(file)
            && ui::MsgBox(kUnsavedOpenQuestion.arg(storage::UnitWorkLabel(window->slotRecord())), ui::Buttons::YesNo, ui::Icon::Question)
                   != ui::Answer::Yes) {
            if (error)
                *error = kLeftUnsaved;
            return nullptr;
        }
        return std::make_unique<OpenedUnitWork>(window, file, false);
    }
    // Held by a slot whose window is not loaded: not written behind it.
    if (modMDI::IsPrjOpen(file, false)) {
        if (error)
            *error = QStringLiteral("该单位工程已打开，请关闭后再保存");
        return nullptr;
    }
    const editor::Environment& env = editor::environment();
    if (!env.openPro || env.openPro(file) != 0) {
        if (error)
            *error = QStringLiteral("未能打开工程文件");
        return nullptr;
    }
    // The editor of that very file, whatever window is active.
    const int slot = modMDI::ClosePrjWindow(file, 0);
    auto* window = slot > 0 ? dynamic_cast<frmEdit*>(editor::LoadedEditorOfSlot(slot)) : nullptr;
    if (!window) {
        if (error)
            *error = QStringLiteral("未能打开工程文件");
        modMDI::ClosePrjWindow(file, -1);
        return nullptr;
    }
    if (QWidget* frame = window->parentWidget())
        frame->hide();
    window->hide();
    return std::make_unique<OpenedUnitWork>(window, file, true);
}

}  // namespace analysis::prices
