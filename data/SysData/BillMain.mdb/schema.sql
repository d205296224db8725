-- BillMain.mdb: the main reference database (norm systems, regions, settings, grid layouts,
-- the bill library, measure items, fee tables and the lists the editor reads).
-- Types: long/integer INTEGER, double REAL, text TEXT COLLATE NOCASE, yes/no INTEGER (-1/0),
-- counter INTEGER PRIMARY KEY AUTOINCREMENT.

------------------------------------------------------------------------------------------------
-- Norm systems and regions
------------------------------------------------------------------------------------------------

-- Norm systems as the library windows see them, read "ORDER BY Code"; a system's position in
-- that order is its system index. SystemCode names the DQ rows and the <SystemCode>* tables.
CREATE TABLE System (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  SystemCode TEXT COLLATE NOCASE,
  DEIndex INTEGER,
  DBName TEXT COLLATE NOCASE,
  DQTabe TEXT COLLATE NOCASE,
  BaseCore TEXT COLLATE NOCASE,
  CodeName TEXT COLLATE NOCASE,
  TotalKind INTEGER,
  ChartCode INTEGER,
  MaxChartCode INTEGER,
  MixMateStart INTEGER,
  PBHS INTEGER,
  FHCJ INTEGER,
  JX INTEGER,
  ZC INTEGER,
  ZCPrice INTEGER,
  JF INTEGER,
  SB INTEGER,
  Code2 INTEGER,
  XHL INTEGER,
  CoreKind INTEGER,
  ManPrice REAL
);

-- Norm systems as start-up, the project manager and the editor see them, read "ORDER BY XH"
-- (position n in that order is the norm-base index). PID groups them by specialty (BillIndex.Code),
-- Code numbers them 1, 2, ... within the specialty. SystemCode = System.DEIndex.
CREATE TABLE DEIndex (
  XH INTEGER,
  Name TEXT COLLATE NOCASE,
  SystemCode INTEGER,
  DbName TEXT COLLATE NOCASE,
  PrintName TEXT COLLATE NOCASE,
  PID INTEGER,
  Code INTEGER,
  SLDEID INTEGER,
  ZC INTEGER,
  ZCWithCode INTEGER,
  PBHS INTEGER,
  MixmateStart INTEGER,
  BaseCore TEXT COLLATE NOCASE,
  JX INTEGER,
  Kind INTEGER
);

-- Regions and base-price generations of the systems whose XH is 1, 3, 5, 8, 9, 11, 13 or 15,
-- read "ORDER BY OrderCodeTX" (outline level = length of OrderCodeTX - 1). CoreCode is the region
-- code; DJCode the suffix of the price tables holding its prices; BaseCode the generation its
-- prices are compared with. Visible: -1 a commonly used region.
CREATE TABLE S_DQ (
  ID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CoreName TEXT COLLATE NOCASE,
  DJCode TEXT COLLATE NOCASE,
  BaseCode TEXT COLLATE NOCASE,
  BaseName TEXT COLLATE NOCASE,
  BaseDJCode TEXT COLLATE NOCASE,
  DQKind INTEGER,
  Visible INTEGER NOT NULL DEFAULT 0,
  OrderCodeTX TEXT COLLATE NOCASE
);

-- The same for every other norm system (base region "Z").
CREATE TABLE S_TDQ (
  ID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CoreName TEXT COLLATE NOCASE,
  DJCode TEXT COLLATE NOCASE,
  BaseCode TEXT COLLATE NOCASE,
  BaseName TEXT COLLATE NOCASE,
  BaseDJCode TEXT COLLATE NOCASE,
  DQKind INTEGER,
  Visible INTEGER NOT NULL DEFAULT 0,
  OrderCodeTX TEXT COLLATE NOCASE
);

-- Region list of each norm system (System = System.SystemCode), read by system "ORDER BY OrderCode";
-- the material library tree and the call dialog show "Code-CoreName".
CREATE TABLE DQ (
  ID INTEGER,
  System TEXT COLLATE NOCASE,
  Code TEXT COLLATE NOCASE,
  CoreName TEXT COLLATE NOCASE,
  OrderCode TEXT COLLATE NOCASE
);

------------------------------------------------------------------------------------------------
-- Settings, grid layouts, information rows
------------------------------------------------------------------------------------------------

-- The program settings, one row per setting number (ID 1 to 17). SetValue holds the value as
-- text (numbers in decimal); Kind tells the settings dialog how to edit it: 0 a number, 1 a text,
-- 2 a choice among the SetInfoKey rows of the setting, 3 a folder.
CREATE TABLE SetInfo (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE NOCASE,
  SetValue TEXT COLLATE NOCASE,
  Kind INTEGER NOT NULL DEFAULT 0
);

-- The texts of the settings' choice lists: setting SetID offers Name for the value Code,
-- in Code order.
CREATE TABLE SetInfoKey (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SetID INTEGER,
  Code INTEGER,
  Name TEXT COLLATE NOCASE
);

-- Column layouts of the editor grids: one row per column, read by key "ORDER BY code"; row k gives
-- column k-1 its caption (FieldName), width in twips (FieldLenth1, spelt so) and alignment code.
CREATE TABLE TableHead (
  "key" TEXT COLLATE NOCASE,
  code INTEGER,
  FieldName TEXT COLLATE NOCASE,
  FieldLenth1 INTEGER,
  Align INTEGER
);

-- The 40 rows of a unit work's information grid, read "ORDER BY code" (code = row number).
-- Class: outline level; Kind: editor kind of the value cell; Visible1/Visible2: shown in the
-- project manager's New tab / in the editor (-1 yes, 0 no).
CREATE TABLE DWinfo (
  code INTEGER,
  ID INTEGER,
  Class INTEGER,
  Name TEXT COLLATE NOCASE,
  Kind INTEGER,
  Visible1 INTEGER NOT NULL DEFAULT -1,
  Visible2 INTEGER NOT NULL DEFAULT -1
);

------------------------------------------------------------------------------------------------
-- Bill library: plain tables for the 2003/2008 bill specs, "_2" twins for the 2013 spec
------------------------------------------------------------------------------------------------

-- The specialties, read in Code order: 1 建筑, 2 装饰, 3 安装, 4 市政, 5 园林.
CREATE TABLE BillIndex (
  Code INTEGER,
  Name TEXT COLLATE NOCASE
);

-- One row per node of the bill library outline, ordered by Code as text. GradeKind: 0 system,
-- 1 chapter, 2 section (6-character code), 3 bill item (9 characters). BeWrite: BillWrite IDs
-- joined by ";". Kind 2: added by a user.
CREATE TABLE Bill (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  BeWrite TEXT COLLATE NOCASE,
  Rule INTEGER,
  Ruler TEXT COLLATE NOCASE,
  GradeKind INTEGER,
  GradeCodeNum INTEGER,
  Kind INTEGER
);
CREATE INDEX Bill_Code ON Bill (Code);

CREATE TABLE Bill_2 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  BeWrite TEXT COLLATE NOCASE,
  Rule INTEGER,
  Ruler TEXT COLLATE NOCASE,
  GradeKind INTEGER,
  GradeCodeNum INTEGER,
  Kind INTEGER
);
CREATE INDEX Bill_2_Code ON Bill_2 (Code);

-- Work-content texts, shared by all bill items.
CREATE TABLE BillWork (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Work TEXT COLLATE NOCASE
);

CREATE TABLE BillWork_2 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Work TEXT COLLATE NOCASE
);

-- One row per work content of a bill item, in WorkOrder order. DMID: the norms that price it,
-- a norm letter and code each ("A1-1-1"), joined by ";".
CREATE TABLE WorkDM (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BillID INTEGER,
  WorkID INTEGER,
  WorkOrder INTEGER,
  DMID TEXT COLLATE NOCASE
);
CREATE INDEX WorkDM_BillID ON WorkDM (BillID);

CREATE TABLE WorkDM_2 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BillID INTEGER,
  WorkID INTEGER,
  WorkOrder INTEGER,
  DMID TEXT COLLATE NOCASE
);
CREATE INDEX WorkDM_2_BillID ON WorkDM_2 (BillID);

-- Characteristic names (项目特征), shared by all bill items. bak 2: added by a user.
CREATE TABLE BillWrite (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BeWrite TEXT COLLATE NOCASE,
  bak INTEGER
);
-- The value list of a characteristic is looked up by its name.
CREATE INDEX BillWrite_BeWrite ON BillWrite (BeWrite);

CREATE TABLE BillWrite_2 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BeWrite TEXT COLLATE NOCASE,
  bak INTEGER
);
CREATE INDEX BillWrite_2_BeWrite ON BillWrite_2 (BeWrite);

-- Values offered for a characteristic (BeID = BillWrite.ID), in stored order.
CREATE TABLE BillWriteValue (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BeID INTEGER,
  Name TEXT COLLATE NOCASE
);
CREATE INDEX BillWriteValue_BeID ON BillWriteValue (BeID);

CREATE TABLE BillWriteValue_2 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BeID INTEGER,
  Name TEXT COLLATE NOCASE
);
CREATE INDEX BillWriteValue_2_BeID ON BillWriteValue_2 (BeID);

-- For the search of the bill items that use a norm: per bill item, the norm references of its
-- work contents, each followed by ";". A view over WorkDM, so it always follows the library.
CREATE VIEW BillWorkDM AS
  SELECT BillID, group_concat(DMID || ';', '') AS DMID
  FROM (SELECT BillID, DMID FROM WorkDM WHERE DMID IS NOT NULL AND DMID <> '' ORDER BY BillID, WorkOrder, ID)
  GROUP BY BillID;

CREATE VIEW BillWorkDM_2 AS
  SELECT BillID, group_concat(DMID || ';', '') AS DMID
  FROM (SELECT BillID, DMID FROM WorkDM_2 WHERE DMID IS NOT NULL AND DMID <> '' ORDER BY BillID, WorkOrder, ID)
  GROUP BY BillID;

-- The norm list a new norm reference must be found in (both editions): norm letter, code, name.
CREATE TABLE DM (
  System TEXT COLLATE NOCASE,
  DECode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE
);
CREATE INDEX DM_Code ON DM (System, DECode);

-- Chapter titles of the bill sheets (rows with class 1 are read); Code's numeric value is the first
-- four digits of the chapter's bill codes.
CREATE TABLE BT (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  class INTEGER,
  Code TEXT COLLATE NOCASE,
  BtName TEXT COLLATE NOCASE
);

CREATE TABLE BT_2 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  class INTEGER,
  Code TEXT COLLATE NOCASE,
  BtName TEXT COLLATE NOCASE
);

------------------------------------------------------------------------------------------------
-- Measure items and installation rate items
------------------------------------------------------------------------------------------------

-- Measure items of the 2003/2008 bill specs, one row per item and specialty (System "1" to "5").
-- OutTag -1: listed by default; fl: non-zero joins the extended list; Type: copied into column 51;
-- FYBase: base of the rate ("Z", "R", "RJ"); FLn: rate for project class n; SZFLn: municipal
-- sub-kind n; RGFL/JXFL: labour/machine share of the rate amount (percent).
CREATE TABLE csf (
  ID INTEGER PRIMARY KEY,
  System TEXT COLLATE NOCASE,
  OutTag INTEGER NOT NULL DEFAULT 0,
  fl REAL NOT NULL DEFAULT 0,
  Code INTEGER,
  BillCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Type INTEGER NOT NULL DEFAULT 0,
  FYBase TEXT COLLATE NOCASE,
  FL1 REAL NOT NULL DEFAULT 0,
  FL2 REAL NOT NULL DEFAULT 0,
  FL3 REAL NOT NULL DEFAULT 0,
  SZFL1 REAL NOT NULL DEFAULT 0,
  SZFL2 REAL NOT NULL DEFAULT 0,
  SZFL3 REAL NOT NULL DEFAULT 0,
  SZFL4 REAL NOT NULL DEFAULT 0,
  SZFL5 REAL NOT NULL DEFAULT 0,
  SZFL6 REAL NOT NULL DEFAULT 0,
  SZFL7 REAL NOT NULL DEFAULT 0,
  SZFL8 REAL NOT NULL DEFAULT 0,
  RGFL REAL NOT NULL DEFAULT 0,
  JXFL REAL NOT NULL DEFAULT 0
);

-- Measure items of the 2013 bill spec, same fields.
CREATE TABLE csf_2 (
  ID INTEGER PRIMARY KEY,
  System TEXT COLLATE NOCASE,
  OutTag INTEGER NOT NULL DEFAULT 0,
  fl REAL NOT NULL DEFAULT 0,
  Code INTEGER,
  BillCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Type INTEGER NOT NULL DEFAULT 0,
  FYBase TEXT COLLATE NOCASE,
  FL1 REAL NOT NULL DEFAULT 0,
  FL2 REAL NOT NULL DEFAULT 0,
  FL3 REAL NOT NULL DEFAULT 0,
  SZFL1 REAL NOT NULL DEFAULT 0,
  SZFL2 REAL NOT NULL DEFAULT 0,
  SZFL3 REAL NOT NULL DEFAULT 0,
  SZFL4 REAL NOT NULL DEFAULT 0,
  SZFL5 REAL NOT NULL DEFAULT 0,
  SZFL6 REAL NOT NULL DEFAULT 0,
  SZFL7 REAL NOT NULL DEFAULT 0,
  SZFL8 REAL NOT NULL DEFAULT 0,
  RGFL REAL NOT NULL DEFAULT 0,
  JXFL REAL NOT NULL DEFAULT 0
);

-- Installation rate items (scaffolding and the like) of the installation norm system: slot Code
-- 1 to 20, rate FL and labour share RGFL in percent, SM the base's description, Bak the scope.
CREATE TABLE jsj (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  ZCCode TEXT COLLATE NOCASE,
  FL REAL,
  RGFL REAL,
  SM TEXT COLLATE NOCASE,
  Bak TEXT COLLATE NOCASE
);

------------------------------------------------------------------------------------------------
-- Fee tables
------------------------------------------------------------------------------------------------

-- Unit-price fee templates (.qf) of the bill items, by family BillSys: "A" to "E" for specialties
-- 1 to 5 in regions based on generation "Z" or "Z1", "A1" to "E1" elsewhere; read "ORDER BY code".
-- FLCode: the row's kind (1 management fee, 2 profit, 3 a further rated row, 4 composite price).
CREATE TABLE Billfy (
  BillSys TEXT COLLATE NOCASE,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL NOT NULL DEFAULT 0,
  Base TEXT COLLATE NOCASE,
  Description TEXT COLLATE NOCASE,
  FLCode INTEGER NOT NULL DEFAULT 0
);

-- Rates (percent) of the template rows of kind FYKind, by specialty DWKind, works kind ZYKind and
-- project class GCKind.
CREATE TABLE fl (
  DWKind INTEGER,
  ZYKind INTEGER,
  GCKind INTEGER,
  FYKind INTEGER,
  FL REAL
);

-- Entries of the fee-class dialog's lists: Kind 1 works kinds of specialty dwkind, Kind 2 project
-- classes (dwkind 0); an entry's position in its list (code order) is its number.
CREATE TABLE FYK (
  Kind INTEGER,
  dwkind INTEGER,
  code INTEGER,
  Name TEXT COLLATE NOCASE
);

-- Bill-mode system fee sheets of specialty 1 to 5, one sheet per AreaCode (fallback "Z6"),
-- read and written in Code order. Base: the fee formula; FLCode: the fee kind; ColName: column key.
CREATE TABLE FY_1 (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL NOT NULL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  FLCode INTEGER NOT NULL DEFAULT 0,
  ColName TEXT COLLATE NOCASE,
  AreaCode TEXT COLLATE NOCASE
);
CREATE TABLE FY_2 (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL NOT NULL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  FLCode INTEGER NOT NULL DEFAULT 0,
  ColName TEXT COLLATE NOCASE,
  AreaCode TEXT COLLATE NOCASE
);
CREATE TABLE FY_3 (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL NOT NULL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  FLCode INTEGER NOT NULL DEFAULT 0,
  ColName TEXT COLLATE NOCASE,
  AreaCode TEXT COLLATE NOCASE
);
CREATE TABLE FY_4 (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL NOT NULL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  FLCode INTEGER NOT NULL DEFAULT 0,
  ColName TEXT COLLATE NOCASE,
  AreaCode TEXT COLLATE NOCASE
);
CREATE TABLE FY_5 (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL NOT NULL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  FLCode INTEGER NOT NULL DEFAULT 0,
  ColName TEXT COLLATE NOCASE,
  AreaCode TEXT COLLATE NOCASE
);

-- The four fee lists (ID 1 工程名称, 2 工程类别, 3 企业等级, 4 工程位置), entries numbered 1, 2, ...
-- in Code order. The readers take them from the norm system's database, which carries the same rows.
CREATE TABLE FY_K (
  ID INTEGER,
  Code INTEGER,
  Name TEXT COLLATE NOCASE
);

-- Fee-basis rules of norm items (D_DM.JF = ID): the price part PriceDep ("Z", "R", "J", "R+J")
-- times Coe.
CREATE TABLE JF (
  ID INTEGER PRIMARY KEY,
  PriceDep TEXT COLLATE NOCASE,
  Coe REAL
);

------------------------------------------------------------------------------------------------
-- Lists read by the editor
------------------------------------------------------------------------------------------------

-- Unit names of the grids' drop-down lists, read "ORDER BY code". Name repeats unitname for the
-- readers that ask for it by that field.
CREATE TABLE unit (
  code INTEGER,
  unitname TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE
);

-- Norm items that add labour and machine cost for buildings above the height limit (建筑物超高
-- 人工、机械增加), read in table order by the editor's over-height dialog.
CREATE TABLE JX (
  DECode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  DMID INTEGER
);

-- Machine-shift components with reference prices of the norm generations: the seed of the unit
-- work's page JXCLB. lx: norm-base index; cjid: resource ID; 显示 0 hides the row; 类型 "AA", "TB", ...
CREATE TABLE jxclb (
  lx INTEGER,
  cjid INTEGER,
  编号 TEXT COLLATE NOCASE,
  材料名称 TEXT COLLATE NOCASE,
  单位 TEXT COLLATE NOCASE,
  定额11 REAL,
  定额53 REAL,
  定额44 REAL,
  定额36 REAL,
  定额28 REAL,
  定额22 REAL,
  显示 INTEGER NOT NULL DEFAULT -1,
  类型 TEXT COLLATE NOCASE,
  定额13 REAL,
  定额15 REAL
);

-- Ready-mix concrete prices (read and written by the editor): Code 1 C15/C20, 2 C25, 3 other
-- grades; Kind 1 non-pumped, 2 pumped; only the rows of CoreCode "Z3" are read.
CREATE TABLE D_SHPrice (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Kind INTEGER,
  BasePrice REAL,
  CorePrice REAL,
  CoreCode TEXT COLLATE NOCASE
);

-- Catalogue codes of norm codes (decode) by kind number lx.
CREATE TABLE PKPMIndex (
  decode TEXT COLLATE NOCASE,
  lx INTEGER,
  CataCode TEXT COLLATE NOCASE
);

------------------------------------------------------------------------------------------------
-- Material library lists kept here by the material library (equipment, other items,
-- supplementary items); Code is the row number, renumbered by the library.
------------------------------------------------------------------------------------------------

-- Equipment; Kind "A" general equipment, "B" explanatory coefficient.
CREATE TABLE D_SB (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL,
  Kind TEXT COLLATE NOCASE
);

-- Other items.
CREATE TABLE D_QT (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL
);

-- Supplementary items with their price parts.
CREATE TABLE BC (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  BasePrice REAL,
  CorePrice REAL,
  ManPrice REAL,
  MachPrice REAL,
  JFPrice REAL,
  ZCPrice REAL
);

------------------------------------------------------------------------------------------------
-- Consumption-norm resource library, keyed by FiveCode (not the norm systems' D_CJ)
------------------------------------------------------------------------------------------------

-- Resources: Kind "BA" mixes, "AD" machine shifts, ...; one price per norm edition
-- ([06Price], [08fgPrice], [08xsPrice]); one field per norm book (a value above 0 lists the
-- resource in that book's view, in the order of the value).
CREATE TABLE D_CJ (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FiveCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Kind TEXT COLLATE NOCASE,
  Price REAL,
  "06Price" REAL,
  "08fgPrice" REAL,
  "08xsPrice" REAL,
  JZ REAL,
  AZ1 REAL,
  AZ2 REAL,
  SD REAL,
  "06YL" REAL,
  "08FG" REAL,
  "08XS" REAL,
  YH REAL
);

-- The code index: FiveCode groups; Kind one character for a top group, longer for a sub-group.
CREATE TABLE D_CJIndex (
  FiveCode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Kind TEXT COLLATE NOCASE
);

-- Mix proportions and machine-shift components of that library (MixMateID, MateID = D_CJ.ID).
CREATE TABLE D_CJPB (
  MixMateID INTEGER,
  MateID INTEGER,
  Number REAL
);

CREATE TABLE D_CJJX (
  MixMateID INTEGER,
  MateID INTEGER,
  Number REAL
);

-- Regional prices of that library, one table per price suffix: base generations, Shandong regions.
CREATE TABLE D_CJDJZ (
  CoreCode TEXT COLLATE NOCASE,
  MateID INTEGER,
  CorePrice REAL
);

CREATE TABLE D_CJDJSD (
  CoreCode TEXT COLLATE NOCASE,
  MateID INTEGER,
  CorePrice REAL
);

------------------------------------------------------------------------------------------------
-- Tables named after the norm system "A" (HJ.mdb), addressed by the norm library window:
-- typed norm prices and .DJ price-table files, older conversion prices, consumption for the mix
-- check, mix names.
------------------------------------------------------------------------------------------------

CREATE TABLE ADMDJ (
  DMID INTEGER,
  CorePrice REAL,
  ManPrice REAL,
  MatePrice REAL,
  MachPrice REAL,
  JFPrice REAL,
  CoreCode TEXT COLLATE NOCASE
);

CREATE TABLE AHMDJ (
  HMID INTEGER,
  DMID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL,
  ManPrice REAL,
  MatePrice REAL,
  MachPrice REAL,
  JFPrice REAL
);

CREATE TABLE ADS (
  DMID INTEGER,
  MateID INTEGER,
  MateType INTEGER,
  Number REAL
);

CREATE TABLE AZH (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DMID INTEGER,
  CODE INTEGER,
  MixMateID INTEGER
);

CREATE TABLE ACJ (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SysCode INTEGER,
  Code TEXT COLLATE NOCASE,
  Code2 INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL,
  Kind TEXT COLLATE NOCASE,
  Type INTEGER,
  GLCode INTEGER,
  BaseNum REAL
);

CREATE TABLE ACJDJ (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL,
  CorePriceHS REAL,
  fl REAL
);

------------------------------------------------------------------------------------------------
-- Calculator toolbox
------------------------------------------------------------------------------------------------

-- Pipe insulation: one row per pipe size (outer diameter in mm) with the insulation volume
-- (m3 per 10 m of pipe) for the insulation thicknesses of JRKey.
CREATE TABLE JR (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DN TEXT COLLATE NOCASE,
  OuterDiameter REAL,
  KeyID INTEGER,
  Volume REAL,
  Area REAL
);

-- Insulation thicknesses (mm) offered by the pipe insulation calculator.
CREATE TABLE JRKey (
  ID INTEGER PRIMARY KEY,
  Thickness REAL,
  Name TEXT COLLATE NOCASE
);

-- Rebar theoretical weights (kg/m) by diameter (mm).
CREATE TABLE GJ2000 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Diameter REAL,
  Weight REAL,
  Kind TEXT COLLATE NOCASE
);

-- Rebar cross sections (mm2) and perimeters (mm) by diameter (mm).
CREATE TABLE GJSize2000 (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Diameter REAL,
  Area REAL,
  Perimeter REAL
);
