#pragma once
#include <QObject>
#include <QString>

class frmEdit;

namespace measures {
struct MeasureFillSteps;
}

// The editor window's measure sheet from the measure-item library (the window supplies the unit
// work's values and its pricing steps; the fill itself is editor/measures), the tools of the
// measure and other-items bars that choose lists, and the cost roll-up of the unit work. Its
// public slots are procedures the tab tools and other windows call by name.
class MeasuresPart : public QObject {
    Q_OBJECT

public:
    explicit MeasuresPart(frmEdit& window);

public slots:
    // ---- the measure sheet from the measure-item library (see editor/measures) ----
    void FillCStovsf(int SendLY);
    void LoadJSCS();
    bool JudgeCS(const QString& SendCode);

    // ---- the cost roll-up (see editor/measures/CostSummary.h, CostRollUp.h; MeasuresPart_CostRollUp.cpp) ----
    // The unit work's summary pages CS_HZ and FY_HZ and the fee page's caption cells (bill mode,
    // 2008 and 2013 standards); a page that cannot be written throws. In a save the fee page is
    // left to the save, which writes the fee grid next.
    void CreatCSHZ(bool forSave = false);
    // The total cost into the information grid and the file's tag; throws to the caller.
    void SaveDWTotal();
    // The unit work's row of the project index; shows its own errors.
    void UpdateProIndexRow();
    // After a save has written the unit-work file: the index of its mode walked afresh when it
    // has no row for the file, so that a new unit work is listed in the project manager.
    void ListInProjectIndex();
    // The summaries DXFY and XMFY of the unit work's single works and project; shows its own errors.
    void FYHZ();

public:
    // SaveDWTotal, or in a save the same without what the save does itself: the information and
    // fee pages it writes (the total read from the fee sheet it writes), the tag in the file's
    // header, the index walked for a unit work it lacks.
    void storeTotal(bool forSave);
    measures::MeasureFillSteps measureFillSteps();
    // The measure sheet of a bill unit work filled from the library when it has no page yet (the
    // tab switch), and marked as a fill the user has not seen.
    void fillMissingMeasurePage();
    // The save's fill: as above when the sub-item sheet holds work; and a fill the user has not
    // seen yet (the measures tab was never shown since) is made again, so that its items follow
    // the specialties of the work as it stands. True when the sheet was filled.
    bool fillMeasuresForSave();
    // Entering the measures tab: the user has seen the sheet, which is the user's from now on.
    void markMeasuresSeen();
    // The tab tools CSGet, CSGetLY, CSKind1, CSKind2, QTGet, 03QD and 08QD; true when the key
    // was one of them.
    bool onMeasuresTool(int tab, const QString& key);
    // Whether a tool of onMeasuresTool can run now.
    bool measuresToolCanRun(int tab, const QString& key);

private:
    void chooseBillSpec(long spec);
    void chooseMeasureKind(long kind);

    frmEdit& m_window;
};
