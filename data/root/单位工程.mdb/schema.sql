-- 单位工程.mdb: template of the Jinan exchange's unit-work database, one copy per unit work.
-- Preset rows: the gcxx keys, the total rows of qdxm, qdxmtp, csxm and csxmtp (identifier 1), the
-- fywj fee codes and the qtxm item numbers.

-- Unit-work information as key/value rows (GCID, XMMC, DWMC, GCLX, JSDW, TBDW, TBZJ, SSLH).
CREATE TABLE gcxx (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  gcxxbh TEXT COLLATE NOCASE,
  gcxxz TEXT COLLATE NOCASE
);

-- Sub-item bills; the total row comes first with qdxmid 1. xmtz: item characteristics, lines
-- separated by CR LF.
CREATE TABLE qdxm (
  qdxmid INTEGER PRIMARY KEY AUTOINCREMENT,
  Xh INTEGER,
  Qdbm TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  zhdj REAL DEFAULT 0,
  rgf REAL DEFAULT 0,
  clf REAL DEFAULT 0,
  jxf REAL DEFAULT 0,
  glf REAL DEFAULT 0,
  lr REAL DEFAULT 0,
  zhhj REAL DEFAULT 0,
  zgj REAL DEFAULT 0,
  xmtz LONGTEXT COLLATE NOCASE
);

-- Priced rows under a bill (qdxmid = its bill); dezmbm: the norm code.
CREATE TABLE qdxdezj (
  ZmdyID INTEGER,
  qdxmid INTEGER,
  dezmbm TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  dj REAL DEFAULT 0,
  rgf REAL DEFAULT 0,
  clf REAL DEFAULT 0,
  jxf REAL DEFAULT 0,
  glf REAL DEFAULT 0,
  lr REAL DEFAULT 0,
  hj REAL DEFAULT 0
);

-- Bills and their priced rows in one table (priced rows: qdxmpid = their bill); total row first.
CREATE TABLE qdxmtp (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  qdxmid INTEGER,
  qdxmpid INTEGER,
  Xh INTEGER,
  Qdbm TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  zhdj REAL DEFAULT 0,
  rgf REAL DEFAULT 0,
  clf REAL DEFAULT 0,
  jxf REAL DEFAULT 0,
  glf REAL DEFAULT 0,
  lr REAL DEFAULT 0,
  zhhj REAL DEFAULT 0,
  zgj REAL DEFAULT 0
);

-- Measure items; total row first with csxmid 1. jsjc: calculation base text; fl: rate; xmlb 1 unit
-- not "项", 2 unit "项".
CREATE TABLE csxm (
  csxmid INTEGER PRIMARY KEY AUTOINCREMENT,
  Xh INTEGER,
  mc TEXT COLLATE NOCASE,
  jsjc TEXT COLLATE NOCASE,
  fl REAL DEFAULT 0,
  xmlb INTEGER DEFAULT 0,
  csbm TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  zhdj REAL DEFAULT 0,
  rgf REAL DEFAULT 0,
  clf REAL DEFAULT 0,
  jxf REAL DEFAULT 0,
  glf REAL DEFAULT 0,
  lr REAL DEFAULT 0,
  zhhj REAL DEFAULT 0,
  zgj REAL DEFAULT 0,
  xmtz LONGTEXT COLLATE NOCASE
);

-- Priced rows under measure items.
CREATE TABLE csxdezj (
  ZmdyID INTEGER,
  xmlb INTEGER DEFAULT 0,
  csxmid INTEGER,
  dezmbm TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  dj REAL DEFAULT 0,
  rgf REAL DEFAULT 0,
  clf REAL DEFAULT 0,
  jxf REAL DEFAULT 0,
  glf REAL DEFAULT 0,
  lr REAL DEFAULT 0,
  hj REAL DEFAULT 0
);

-- Measure items and their priced rows in one table (priced rows: csxmpid = their item).
CREATE TABLE csxmtp (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  csxmid INTEGER,
  csxmpid INTEGER,
  xmlb INTEGER DEFAULT 0,
  Xh INTEGER,
  mc TEXT COLLATE NOCASE,
  jsjc TEXT COLLATE NOCASE,
  fl REAL DEFAULT 0,
  csbm TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  zhdj REAL DEFAULT 0,
  rgf REAL DEFAULT 0,
  clf REAL DEFAULT 0,
  jxf REAL DEFAULT 0,
  glf REAL DEFAULT 0,
  lr REAL DEFAULT 0,
  zhhj REAL DEFAULT 0,
  zgj REAL DEFAULT 0
);

-- Input of the duplicate-code check: lx 1 sub-item bill, 2 category-1 measure item.
CREATE TABLE zqd (
  xh INTEGER,
  Qdbm TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  lx INTEGER
);

-- Fee summary: one preset row per platform fee code dh.
CREATE TABLE fywj (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  dh TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  fyje REAL DEFAULT 0,
  fl REAL DEFAULT 0,
  zgj REAL DEFAULT 0
);

-- Labour, material and machine summary: rcjlb "A" labour and machines, "B" materials.
CREATE TABLE Rcjhz (
  xh REAL,
  rcjlb TEXT COLLATE NOCASE,
  rcjbm TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  sl REAL DEFAULT 0,
  dej REAL DEFAULT 0,
  dj REAL DEFAULT 0,
  schj REAL DEFAULT 0,
  ce REAL DEFAULT 0
);

-- Main materials with brand (pp) and origin (cd).
CREATE TABLE zcjg (
  xh INTEGER,
  mc TEXT COLLATE NOCASE,
  pp TEXT COLLATE NOCASE,
  cd TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  dj REAL DEFAULT 0
);

-- Other-items summary: preset rows by item number xh, updated in place.
CREATE TABLE qtxm (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  xh TEXT COLLATE NOCASE,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  je REAL DEFAULT 0
);

-- Provisional sums (page QT_1).
CREATE TABLE zlje (
  xh INTEGER,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  je REAL DEFAULT 0,
  bz TEXT COLLATE NOCASE
);

-- Provisional material prices (page QT_2).
CREATE TABLE Clzgj (
  xh INTEGER,
  clmc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  dj REAL DEFAULT 0,
  bz TEXT COLLATE NOCASE
);

-- Provisional prices of specialist works (page QT_3).
CREATE TABLE Zygczgj (
  xh INTEGER,
  mc TEXT COLLATE NOCASE,
  gcnr TEXT COLLATE NOCASE,
  je REAL DEFAULT 0,
  bz TEXT COLLATE NOCASE
);

-- Day work (page QT_4): pid 1 labour, 2 material, 3 machines.
CREATE TABLE Lxgz (
  xh INTEGER,
  mc TEXT COLLATE NOCASE,
  dw TEXT COLLATE NOCASE,
  pid INTEGER,
  sl REAL DEFAULT 0,
  dj REAL DEFAULT 0,
  hj REAL DEFAULT 0
);

-- General-contractor service fees (page QT_5); fl holds the rate as text.
CREATE TABLE Zbfwfjj (
  xh INTEGER,
  xmmc TEXT COLLATE NOCASE,
  xmjz REAL DEFAULT 0,
  xmnr TEXT COLLATE NOCASE,
  fl TEXT COLLATE NOCASE,
  je REAL DEFAULT 0
);
