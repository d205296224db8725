-- HJ.mdb: the norm-system database of 山东省建筑工程消耗量定额 (system "A", DEIndex 1).
-- Norm items with their consumption, resources with their compositions, main materials,
-- the price tables of the base-price generations (suffix "Z") and of the regions (suffix "SD"),
-- the indexes of the norm guide, the links and rules the editor offers, and the fee tables.
-- Text compares without regard to case, as the program's SQL expects.

-- Norm items and their conversion items. A conversion item (HSCode >= 1) points to its base
-- item through GLDMID and repeats its book, chapter and number; its DECode is the base code,
-- "-" and HSCode. Type: 1 shipped norm, 2 user norm, 201 shipped conversion, 202 user
-- conversion (the default: the conversion wizard leaves Type to the table), 401 other content.
-- Kind on a base item: 0 no conversions, 1 coefficient or material conversions, 100 mix-grade
-- alternatives, 200 both. JS > 0 marks a technical-measure item. DMIndex is the chapter's
-- index entry (dmindex.ID, whose digits are also D_DMSY.KindCode). HMID links the older
-- conversion list D_HM and is empty here.
CREATE TABLE D_DM (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DECode TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  TomeCode INTEGER,
  ChartCode INTEGER,
  NuchaCode INTEGER,
  HSCode INTEGER DEFAULT 0,
  GLDMID INTEGER DEFAULT 0,
  Type INTEGER DEFAULT 202,
  Kind INTEGER DEFAULT 0,
  JF INTEGER DEFAULT 0,
  JS INTEGER DEFAULT 0,
  DMIndex INTEGER,
  HMID INTEGER
);
CREATE INDEX D_DM_DECode ON D_DM (DECode);
CREATE INDEX D_DM_Codes ON D_DM (TomeCode, ChartCode, NuchaCode, HSCode);
CREATE INDEX D_DM_GLDMID ON D_DM (GLDMID);

-- Consumption lines of a norm item, in table order. MateType 1 ordinary resource (D_CJ),
-- 3 the norm's mix material (kind "BA"), 4 main material (D_ZC.ID; kept out of the norm price).
-- On a conversion item, MateID -1, -2, -3 are the labour, material and machine coefficient
-- rows (MateType 1, Number = the coefficient). Number is per one unit of the norm item; on a
-- percentage line (kinds CC, JJ ...) it is the percentage.
CREATE TABLE D_DS (
  DMID INTEGER,
  MateID INTEGER,
  MateType INTEGER DEFAULT 1,
  Number REAL DEFAULT 0
);
CREATE INDEX D_DS_DMID ON D_DS (DMID);
CREATE INDEX D_DS_MateID ON D_DS (MateID);

-- Work table of the norm library: the expanded lines of conversion items. Nothing reads it.
CREATE TABLE Temp (
  DMID INTEGER,
  MateID INTEGER,
  MateType INTEGER,
  Number REAL
);

-- Books (Col 1, ChartCode 0) and chapters (Col 2) of the norm index. KindCode orders the
-- outline (each book before its chapters) and is the chapter key that D_DM.DMIndex carries;
-- BCKindCode repeats it. OrderCode's numeric value is the book number (books only), and
-- MaxNuchaCode the highest item number of the book or chapter.
CREATE TABLE D_DMSY (
  TomeCode INTEGER,
  ChartCode INTEGER,
  Name TEXT COLLATE NOCASE,
  Col INTEGER,
  KindCode TEXT COLLATE NOCASE,
  BCKindCode TEXT COLLATE NOCASE,
  OrderCode TEXT COLLATE NOCASE,
  MaxNuchaCode INTEGER
);

-- Sections of the norm guide of systems 1 and 3, in "class" order: withCode "-" startcode is
-- the first norm code of the book (Col 1) or chapter (Col 2); MaxNucha its highest item number.
CREATE TABLE D_DMSY1 (
  TomeCode INTEGER,
  MaxNucha INTEGER,
  Name TEXT COLLATE NOCASE,
  Col INTEGER,
  withCode TEXT COLLATE NOCASE,
  startcode TEXT COLLATE NOCASE,
  class INTEGER
);

-- Norm-guide index (books and chapters); an ID of two digits is a book, of four a chapter.
CREATE TABLE dmindex (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE NOCASE
);

-- Norm prices of the base-price generations ("Z" ... "Z8"; here Z8 and Z7), one row per item
-- and generation: unit price (基价) and its labour, material and machine parts; JFPrice is the
-- fee-basis price (the system has none: 0).
CREATE TABLE D_DMDJZ (
  DMID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  ManPrice REAL DEFAULT 0,
  MatePrice REAL DEFAULT 0,
  MachPrice REAL DEFAULT 0,
  JFPrice REAL DEFAULT 0
);
CREATE INDEX D_DMDJZ_Key ON D_DMDJZ (DMID, CoreCode);

-- Norm prices of the regions whose price-table suffix is "SD" (济南 JN, 青岛 QD), told apart
-- by CoreCode. Fields as D_DMDJZ.
CREATE TABLE D_DMDJSD (
  DMID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  ManPrice REAL DEFAULT 0,
  MatePrice REAL DEFAULT 0,
  MachPrice REAL DEFAULT 0,
  JFPrice REAL DEFAULT 0
);
CREATE INDEX D_DMDJSD_Key ON D_DMDJSD (DMID, CoreCode);

-- Norm prices of the maintenance data sets A and F (written only by maintenance commands;
-- an item's rows are deleted with it). Empty.
CREATE TABLE D_DMDJA (
  DMID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  ManPrice REAL DEFAULT 0,
  MatePrice REAL DEFAULT 0,
  MachPrice REAL DEFAULT 0,
  JFPrice REAL DEFAULT 0
);
CREATE INDEX D_DMDJA_Key ON D_DMDJA (DMID, CoreCode);

CREATE TABLE D_DMDJF (
  DMID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  ManPrice REAL DEFAULT 0,
  MatePrice REAL DEFAULT 0,
  MachPrice REAL DEFAULT 0,
  JFPrice REAL DEFAULT 0
);
CREATE INDEX D_DMDJF_Key ON D_DMDJF (DMID, CoreCode);

-- Older conversion list of a norm item (read only; empty here): one conversion per row.
CREATE TABLE D_HM (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DMID INTEGER,
  HSCode INTEGER,
  Name TEXT COLLATE NOCASE
);

-- Prices of the older conversion list per region (CoreCode). Empty.
CREATE TABLE D_HMDJ (
  HMID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  ManPrice REAL DEFAULT 0,
  MatePrice REAL DEFAULT 0,
  MachPrice REAL DEFAULT 0,
  JFPrice REAL DEFAULT 0
);

-- Mix materials (kind "BA") a norm's mix may be switched to, Code 1 to 4 the order.
CREATE TABLE D_ZH (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  DMID INTEGER,
  MixMateID INTEGER,
  Code INTEGER
);
CREATE INDEX D_ZH_DMID ON D_ZH (DMID);

-- Mix categories: the D_CJ.SysCode range (StartPB to EndPB) of the mixes of each Kind.
CREATE TABLE D_PBIndex (
  Kind TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  StartPB INTEGER,
  EndPB INTEGER
);

-- Multiple-conversion rules: the increment norm WithDMID (code BSCode) is taken once per step
-- SCale of the typed value (label SM) beyond the base value BaseNum (-1: nothing to type).
CREATE TABLE D_BS (
  DMID INTEGER,
  SM TEXT COLLATE NOCASE,
  BaseNum REAL,
  SCale REAL,
  BSCode TEXT COLLATE NOCASE,
  WithDMID INTEGER,
  DECode TEXT COLLATE NOCASE,
  DEName TEXT COLLATE NOCASE,
  BSName TEXT COLLATE NOCASE
);
CREATE INDEX D_BS_DMID ON D_BS (DMID);

-- Associated-norm list (Kind) offered after a norm is entered; the associated quantity is the
-- entered quantity times CNumber / 10.
CREATE TABLE MsgB (
  DMID INTEGER,
  Kind INTEGER,
  CNumber REAL
);
CREATE INDEX MsgB_DMID ON MsgB (DMID);

-- The associated-norm lists, one row per norm, ordered by Code.
CREATE TABLE MsgBS (
  BKind INTEGER,
  Code INTEGER,
  DECode TEXT COLLATE NOCASE,
  DEName TEXT COLLATE NOCASE,
  DMID INTEGER
);

-- Formwork-linked measure-norm list (Kind) of a formwork norm.
CREATE TABLE Msg_CSDM (
  DMID INTEGER,
  Kind INTEGER
);
CREATE INDEX Msg_CSDM_DMID ON Msg_CSDM (DMID);

-- The formwork-linked lists per region name (CoreName, "定额" for any other region): linked
-- norm DEH with its name, the entry's name GLNR, the coefficient Number, the rule NumLX
-- (1: formwork quantity × coefficient; otherwise CNumber × quantity × coefficient / 10) and the
-- plywood content CNumber per 10 units.
CREATE TABLE Msg_CSDS (
  BKind INTEGER,
  Code INTEGER,
  DEH TEXT COLLATE NOCASE,
  DEName TEXT COLLATE NOCASE,
  GLNR TEXT COLLATE NOCASE,
  Number REAL,
  NumLX INTEGER,
  CNumber REAL,
  CoreName TEXT COLLATE NOCASE
);

-- Rebar adjustment table of the resource analysis (at most 10 rows): norm HMID, the resources
-- whose analysed quantities are deducted (0: none) and their quantity per unit of the norm.
CREATE TABLE D_SteelB (
  HMID INTEGER,
  MateID1 INTEGER,
  MateID2 INTEGER,
  Base REAL
);

-- Part (分部) names offered for sub-item titles.
CREATE TABLE D_Part (
  Code TEXT COLLATE NOCASE,
  PartName TEXT COLLATE NOCASE
);

-- Resources: labour "AA", materials "AC", mixes "BA", machine shifts "AD", the annual-shift
-- row "TB", percentage resources (kinds "CC", "JJ"). SysCode is the resource's number (mixes
-- 8000 + mix number), Code the material code shown, Price the base price of generation Z8.
-- GLCode/BaseNum: a resource whose price another follows (none here).
CREATE TABLE D_CJ (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SysCode INTEGER,
  Code TEXT COLLATE NOCASE,
  Code2 INTEGER DEFAULT 0,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL DEFAULT 0,
  Kind TEXT COLLATE NOCASE,
  Type INTEGER DEFAULT 0,
  GLCode INTEGER DEFAULT 0,
  BaseNum REAL DEFAULT 0
);
CREATE INDEX D_CJ_SysCode ON D_CJ (SysCode);

-- Resource prices of the base-price generations: tax-excluded CorePrice, tax-included
-- CorePriceHS and the VAT rate fl as a fraction (0.13 = 13 %).
CREATE TABLE D_CJDJZ (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  CorePriceHS REAL DEFAULT 0,
  fl REAL DEFAULT 0
);
CREATE INDEX D_CJDJZ_Key ON D_CJDJZ (MateID, CoreCode);

-- Resource prices of the regions of suffix "SD", fields as D_CJDJZ.
CREATE TABLE D_CJDJSD (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  CorePriceHS REAL DEFAULT 0,
  fl REAL DEFAULT 0
);
CREATE INDEX D_CJDJSD_Key ON D_CJDJSD (MateID, CoreCode);

-- Resource prices of the maintenance data sets A and F. Empty.
CREATE TABLE D_CJDJA (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  CorePriceHS REAL DEFAULT 0,
  fl REAL DEFAULT 0
);
CREATE INDEX D_CJDJA_Key ON D_CJDJA (MateID, CoreCode);

CREATE TABLE D_CJDJF (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL DEFAULT 0,
  CorePriceHS REAL DEFAULT 0,
  fl REAL DEFAULT 0
);
CREATE INDEX D_CJDJF_Key ON D_CJDJF (MateID, CoreCode);

-- Market prices of the regions of suffix "SD": twelve market-price columns of the material
-- library's market view. Empty until the user enters prices.
CREATE TABLE D_CJSJSD (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  RialtoPrice1 REAL,
  RialtoPrice2 REAL,
  RialtoPrice3 REAL,
  RialtoPrice4 REAL,
  RialtoPrice5 REAL,
  RialtoPrice6 REAL,
  RialtoPrice7 REAL,
  RialtoPrice8 REAL,
  RialtoPrice9 REAL,
  RialtoPrice10 REAL,
  RialtoPrice11 REAL,
  RialtoPrice12 REAL
);
CREATE INDEX D_CJSJSD_Key ON D_CJSJSD (MateID, CoreCode);

-- Machine market prices read by the materials tab (empty: no market price).
CREATE TABLE D_CJSJZ (
  MateID INTEGER,
  RialtoPrice REAL
);

-- Market prices written by a maintenance command. Empty.
CREATE TABLE D_CJSJA (
  MateID INTEGER,
  RialtoPrice REAL,
  CoreCode TEXT COLLATE NOCASE
);

-- Mix proportions: component MateID per one unit of the mix MixMateID (kind "BA").
CREATE TABLE D_CJPB (
  MixMateID INTEGER,
  MateID INTEGER,
  Number REAL
);
CREATE INDEX D_CJPB_MixMateID ON D_CJPB (MixMateID);

-- Machine-shift compositions: per shift of machine MixMateID (kind "AD") its labour ("AA"),
-- fuel or power, the money items of depreciation, repair, maintenance and transport, and the
-- annual working shifts (the "TB" row, whose Number is the shifts per year).
CREATE TABLE D_CJJX (
  MixMateID INTEGER,
  MateID INTEGER,
  Number REAL
);
CREATE INDEX D_CJJX_MixMateID ON D_CJJX (MixMateID);

-- Composite materials: resource FHMateID priced as the consumption of norm DMID divided by
-- UnitBase. The system has none (System.FHCJ 0); the table is kept for the format.
CREATE TABLE D_FHCJ (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FHMateID INTEGER,
  MateID INTEGER,
  DMID INTEGER,
  UnitBase INTEGER
);

-- Main materials (Kind "ZC", Price the base price of generation Z8) and explanation items
-- (Kind "ZS" + stacking digit; Unit the coefficient code, Price the coefficient). CH is the
-- book the item belongs to, written into the main-material row's book column.
CREATE TABLE D_ZC (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  SysCode INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL DEFAULT 0,
  Kind TEXT COLLATE NOCASE,
  CH TEXT COLLATE NOCASE,
  Type INTEGER DEFAULT 0
);

-- Main-material prices of the base-price generations.
CREATE TABLE D_ZCDJZ (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL
);
CREATE INDEX D_ZCDJZ_Key ON D_ZCDJZ (MateID, CoreCode);

-- Main-material prices of the regions of suffix "SD".
CREATE TABLE D_ZCDJSD (
  MateID INTEGER,
  CoreCode TEXT COLLATE NOCASE,
  CorePrice REAL
);
CREATE INDEX D_ZCDJSD_Key ON D_ZCDJSD (MateID, CoreCode);

-- Equipment list (Kind "A" general equipment, "B" explanatory coefficient). Empty (System.SB 0).
CREATE TABLE D_SB (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL DEFAULT 0,
  Kind TEXT COLLATE NOCASE
);

-- Other items of the material library. Empty.
CREATE TABLE D_QT (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  Price REAL DEFAULT 0
);

-- Supplementary items with their price parts. Empty.
CREATE TABLE BC (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  Unit TEXT COLLATE NOCASE,
  BasePrice REAL DEFAULT 0,
  CorePrice REAL DEFAULT 0,
  ManPrice REAL DEFAULT 0,
  MachPrice REAL DEFAULT 0,
  JFPrice REAL DEFAULT 0
);

-- Norm-mode fee-sheet templates of building works per region (AreaCode; "Z6" is the fallback):
-- row number, fee name, rate in percent, description and formula of the base, column code
-- (ColName), fee kind (FLCode, the key of the rate tables).
CREATE TABLE FY_FY (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  ColName TEXT COLLATE NOCASE,
  FLCode INTEGER DEFAULT 0,
  AreaCode TEXT COLLATE NOCASE
);

-- The alternative fee-sheet templates (decoration works), fields as FY_FY.
CREATE TABLE FY_BFY (
  Code INTEGER,
  Name TEXT COLLATE NOCASE,
  CostRate REAL DEFAULT 0,
  Description TEXT COLLATE NOCASE,
  Base TEXT COLLATE NOCASE,
  ColName TEXT COLLATE NOCASE,
  FLCode INTEGER DEFAULT 0,
  AreaCode TEXT COLLATE NOCASE
);

-- Which settings a fee kind's rate depends on: a "1" at position 1 to 4 of Kind (from the
-- left) for location, enterprise grade, project class, works kind.
CREATE TABLE FY_N (
  Code INTEGER,
  Kind TEXT COLLATE NOCASE
);

-- Rates in percent of a fee kind (Code) per class number of the settings (Class).
CREATE TABLE FY_FL (
  Code INTEGER,
  Class INTEGER,
  Rate REAL
);

-- Fee lists: ID 1 工程名称, 2 工程类别, 3 企业等级, 4 工程位置; Code numbers the entries.
CREATE TABLE FY_K (
  ID INTEGER,
  Code INTEGER,
  Name TEXT COLLATE NOCASE
);
