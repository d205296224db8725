#pragma once
#include <QString>

#include <functional>
#include <optional>

// A workbook template filled in place: the cells of A1:J20 of its first worksheet are offered to
// the caller, and those it answers for get the new text; every other part of the workbook (other
// cells, styles, merges, widths, other sheets, page set-up) is copied unchanged.
namespace office {

// The text of a cell (row and column from 0) as shown, rich text joined; the new text for a
// field cell, or none to leave the cell. An empty new text empties the cell and keeps its format.
using XlsxFieldFill = std::function<std::optional<QString>(int row, int col, const QString& text)>;

struct XlsxFillResult {
    bool ok = false;
    QString error;   // why, for the user, when !ok
    int filled = 0;  // cells changed
    explicit operator bool() const { return ok; }
};

// Reads the template at `templatePath` and writes the filled workbook to `outputPath` (created or
// replaced; the caller writes it under a temporary name). A missing or damaged template is said.
// A new text goes into its cell as the cell's own text, in the format of the text's first run.
[[nodiscard]] XlsxFillResult fillXlsxTemplate(const QString& templatePath, const QString& outputPath,
                                              const XlsxFieldFill& fill);

}  // namespace office
