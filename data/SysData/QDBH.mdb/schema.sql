-- QDBH.mdb: counters of the bill-code renumbering. Every key a run can meet has a row; the run
-- rewrites QDCount (the last sequence number given for the key).

-- 2003 edition: every nine-character code of the plain bill library, and the two-character keys of
-- supplementary codes (a character followed by "B").
CREATE TABLE QD (
  Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  QDCount INTEGER NOT NULL DEFAULT 0
);

-- 2013 edition: the codes of both bill libraries and of the 2013 measure items, the two-character
-- keys ending in "B" and the three-character keys ending in "B".
CREATE TABLE QD13 (
  Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  QDCount INTEGER NOT NULL DEFAULT 0
);

-- Keys of codes beginning with "补"; every run drops and re-creates this table.
CREATE TABLE BC (
  Code TEXT(20) COLLATE NOCASE NOT NULL CONSTRAINT Code PRIMARY KEY,
  QDCount INTEGER
);
