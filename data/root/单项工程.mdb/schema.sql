-- 单项工程.mdb: template of the Jinan exchange's single-item database. The export copies it, appends
-- one dxgcfhz row per unit work and fills the values of the preset dxgcxx rows.

-- One row per unit work: mc = single works name + unit-work name (its database's file name),
-- gcxxz = the platform identifier, fyje/zlje/zgj/gf = cost, provisional sums, provisional prices,
-- fees by regulation.
CREATE TABLE dxgcfhz (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  xh INTEGER,
  mc TEXT COLLATE NOCASE,
  gcxxz TEXT COLLATE NOCASE,
  DWMC TEXT COLLATE NOCASE,
  sslh TEXT COLLATE NOCASE,
  gclx TEXT COLLATE NOCASE,
  fyje REAL DEFAULT 0,
  zlje REAL DEFAULT 0,
  zgj REAL DEFAULT 0,
  gf REAL DEFAULT 0
);

-- Project information as key/value rows; the rows come with the template, writers only set gcxxz.
CREATE TABLE dxgcxx (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  gcxxbh TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  gcxxz TEXT COLLATE NOCASE
);

-- Rates outside the bill: fltype 101 management fee, 102 profit, 103 measures, 104 labour price,
-- 105 general-contractor management fee; fltype1 the specialty; isdel -1: not part of this bid.
CREATE TABLE fl (
  id INTEGER PRIMARY KEY,
  mc TEXT COLLATE NOCASE,
  fl REAL DEFAULT 0,
  fltype INTEGER,
  fltype1 TEXT COLLATE NOCASE,
  isdel INTEGER NOT NULL DEFAULT 0
);

-- The bid-opening sheet: cbddata of the first row receives the whole HTML page.
CREATE TABLE cbd (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  cbddata LONGTEXT COLLATE NOCASE
);
