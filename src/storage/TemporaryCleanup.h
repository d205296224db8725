#pragma once
#include <QString>
#include <QStringList>

// Removing the temporary files and folders that saves, tag rewrites and unpacks leave behind
// when the program is killed in the middle (see foundation/TemporaryFiles.h: a temporary that
// nobody locks and that has not changed for a while is abandoned).
namespace storage {

// The project summary's database under construction in a project folder (the summary builds it
// beside its XMHZ.hz, locked while it builds), and the marker file of project folders.
inline const QString kSummaryBuildName = QStringLiteral("XMHZ.hz.new");
inline const QString kProjectFolderMarker = QStringLiteral("MVPJ.tag");

// Whether a file or folder name is one of the program's temporaries: the fresh names of atomic
// writes (".<name>.tmp-XXXXXX"), unpack and extraction folders, the tag rewrite's and the
// renumbering's names, and an analysis database under construction (".<name>.new" and its
// journal). Such a name is swept when abandoned and never packed into a unit work.
bool isProgramTemporary(const QString& name);

// Whether a name in the office outputs' folders (Excel, Word) is a temporary of an output: the
// program's temporaries above, and the names older builds gave an output's temporaries.
bool isOfficeOutputTemporary(const QString& name);

// The temporaries of one file: the fresh ones of its atomic writes (".<name>.tmp-XXXXXX"), the
// tag rewrite's "<name>%tmp" and the renumbering's "<name>tmp#" (with its own fresh ones).
// Called by every save and tag rewrite of the file. Returns how many were removed.
int removeAbandonedTemporariesOf(const QString& file);

// Every abandoned temporary of the program in the folders and, to `depth` levels of folders
// below them, in their subfolders: the names above for any file, unpack folders
// (".<name>.unpack-XXXXXX") and extraction folders (".unzip-XXXXXX"). Links to folders are not
// followed. Returns how many were removed.
int removeAbandonedTemporariesIn(const QStringList& folders, int depth);

// Start-up's sweep: the program folder's own folders (everything abandoned in UnZip and MVemp: the
// scratch folders of runs that ended without removing theirs), the office
// outputs' folders (Excel, Word), the project roots given (with the summary's database under
// construction in project folders), the e-bid exports' staging folders in the program folder,
// and in the system's temporary folder the backups' scratch folders and the run folders of
// killed runs (tempfiles::removeAbandonedRunFolders).
int removeAbandonedTemporariesAtStart(const QStringList& projectRoots);

}  // namespace storage
