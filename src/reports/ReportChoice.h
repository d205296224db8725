#pragma once
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Choosing several reports of a unit work, in order, for one run (多表打印): the reports whose
// print data exist on one side, the chosen ones on the other.
namespace reports {

struct ChoiceEntry {
    QString number;  // DBIndex column 0, as written there
    QString name;    // DBIndex column 2
};

// The reports of PrintData/DBIndex, from row 1 on, whose PrintData/P_<n> exists (n the leading
// number of column 0). Throws an AppError naming DBIndex when it cannot be read.
QList<ChoiceEntry> offeredReports(const QString& workFolder);

class ReportChoice {
public:
    enum class Finish { Preview, Excel, Wps, Cancel };
    struct Result {
        QString state;      // "Pre", "Excel", "Wps" or "Cancel"
        QString codeArray;  // the chosen numbers in order, each followed by ";" (empty on Cancel)
        QString printKind;  // "L" or "D"
    };

    explicit ReportChoice(QList<ChoiceEntry> sources = {});

    // Sources keep their places; a moved one is only hidden.
    int sourceCount() const { return int(m_sources.size()); }
    const ChoiceEntry& source(int i) const { return m_sources[i]; }
    bool isShown(int source) const { return !m_moved[size_t(source)]; }
    // Targets in their order, each naming the source it came from.
    int targetCount() const { return int(m_targets.size()); }
    int targetSource(int target) const { return m_targets[target]; }
    const ChoiceEntry& target(int t) const { return m_sources[m_targets[t]]; }
    bool canMoveBack() const { return !m_targets.isEmpty(); }

    // "->": the shown sources from the cursor to the end of the selection, whichever comes first,
    // top to bottom, after the targets there are. Out-of-range rows are left out.
    void moveSelection(int cursor, int selectionEnd);
    // A double click on a source.
    void moveOne(int source);
    // ">>": every shown source, top to bottom.
    void moveAll();
    // "<-" and a double click on a target: the source shows again at its place.
    void moveBack(int target);
    // "<<".
    void moveAllBack();

    // The chosen numbers: each the leading number of its text as a plain number, with ";".
    QString codeArray() const;
    // Closing by a button: nothing when the preview or an export is asked for with no report
    // chosen ("请选择打印的报表！"); "L" only for a continuous preview.
    std::optional<Result> finish(Finish how, bool continuous) const;

private:
    QList<ChoiceEntry> m_sources;
    std::vector<bool> m_moved;
    QList<int> m_targets;
};

}  // namespace reports
