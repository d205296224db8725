-- GCCJ.mdb: template of a unit work's resource database. Every resource analysis copies it into the
-- unit work's folder and fills DMCJ and ZCB; the summary CJHZ is made from DMCJ and is not part of
-- the template.

-- One row per contribution of one resource to one sheet row. ID: insertion order. CJID: resource
-- (D_CJ.ID of the row's norm system); QFLX: 1-based norm-system index; DMXH: sheet row; HSCode: row
-- of a temporary material in Tempcj (0 none); Bak1: fee class (text holding a number); TabXH: 2
-- sub-item sheet, 3 measures.
CREATE TABLE DMCJ (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  CJID INTEGER,
  SysCode INTEGER,
  Number REAL DEFAULT 0,
  QFLX INTEGER,
  DMXH INTEGER,
  HSCode INTEGER DEFAULT 0,
  Bak1 TEXT COLLATE NOCASE,
  TabXH INTEGER,
  Kind TEXT COLLATE NOCASE
);

-- One row per distinct main material of the unit work. ZCCode: the sheet code ("主材-" + number);
-- Code: the number after the first "-"; ZCID: main-material ID; DW: unit; DJ: unit price; DEDJ:
-- base price; ZCNum: quantity; QFLX: norm-system index + 50; Kind "ZC"; RowXH: the creating row.
CREATE TABLE ZCB (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ZCCode TEXT COLLATE NOCASE,
  Code INTEGER DEFAULT 0,
  ZCID INTEGER,
  Name TEXT COLLATE NOCASE,
  DW TEXT COLLATE NOCASE,
  DJ REAL DEFAULT 0,
  DEDJ REAL DEFAULT 0,
  ZCNum REAL DEFAULT 0,
  QFLX INTEGER,
  Kind TEXT COLLATE NOCASE,
  RowXH INTEGER
);
