-- BackData.mdb: template of the backup store 备份/BackData.dat, which the program creates from it
-- when the store is missing. One row per backup of a changed unit work.

-- BackTime: the time of the backup as text "yyyy-MM-dd HH:mm:ss" (sorts in time order);
-- SourcePath: the unit-work file that was saved; UnitName, ProjectName, SingleName: the unit work's,
-- project's and single works' names; Pack: the zipped unit-work container.
CREATE TABLE BackData (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BackTime TEXT COLLATE NOCASE NOT NULL,
  SourcePath TEXT COLLATE NOCASE NOT NULL,
  UnitName TEXT COLLATE NOCASE,
  ProjectName TEXT COLLATE NOCASE,
  SingleName TEXT COLLATE NOCASE,
  Pack BLOB NOT NULL
);
CREATE INDEX BackData_Source ON BackData (SourcePath, BackTime);
