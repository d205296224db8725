#pragma once
#include <QString>

namespace storage {

// The change key of a unit work in its project's summary database (column OppPath of
// h_ProjectOrg in <project>/XMHZ.hz): two backslashes and the unit-work file's path relative to
// the project folder, with backslashes between its parts. A unit work in single-works folder S
// with file name N has "\\S\N"; one directly in the project folder "\\N". The summary output
// writes and compares the key in this form, and the editor's save marks a changed unit work by
// it, so both take it from here.
QString ProjectSummaryKey(const QString& unitWorkFile, const QString& projectFolder);

}  // namespace storage
