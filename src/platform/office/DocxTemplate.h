#pragma once
#include <QString>

#include <functional>
#include <optional>

// Filling a .docx template: the cells of its first table whose text names a field get the field's
// value, and the filled document is saved as a new file. Nothing else of the template changes:
// every other part of the package keeps its bytes, and in the document only the field cells do
// not keep their content.
namespace office {

struct DocxFillResult {
    bool ok = false;
    QString error;    // for the user; names the template when it is missing or damaged
    int filled = 0;   // cells replaced
    explicit operator bool() const { return ok; }
};

// For each cell of the first table (its paragraphs' texts joined by carriage returns), `valueOf`
// says whether it is a field and its value. A field cell keeps its first paragraph and the first
// run that holds text, which takes the value as its whole text in its own format, however many
// runs the field was spread over; the cell's other runs and paragraphs go. The result is written
// to `output` under a temporary name and renamed into place; a failure leaves `output` as it was.
DocxFillResult fillDocxTemplate(const QString& templatePath, const QString& output,
                                const std::function<std::optional<QString>(const QString& cellText)>& valueOf);

}  // namespace office
