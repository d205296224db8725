-- The consumption-norm resource library (D_CJ by FiveCode and what goes with it), taken from the
-- resources of HJ.mdb under their own IDs, so that the where-used of a resource searches the norm
-- system's lines by the same ID. FiveCode: the two-digit class of the resource's code and its
-- number within the class. Prices of the three norm editions from the base price; the book
-- columns number the resources of a book in their order (0: not in that book).
INSERT INTO D_CJ (ID, FiveCode, Name, Unit, Kind, Price, "06Price", "08fgPrice", "08xsPrice",
  JZ, AZ1, AZ2, SD, "06YL", "08FG", "08XS", YH)
SELECT ID,
  substr(Code, 1, 2) || printf('%03d', ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) ORDER BY Code, ID)),
  Name, Unit, Kind, Price, round(Price * 0.9, 2), round(Price * 1.05, 2), round(Price * 1.1, 2),
  ROW_NUMBER() OVER (ORDER BY Code, ID),
  CASE WHEN substr(Code, 1, 2) IN ('00', '01', '03', '17', '34', '99')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('00', '01', '03', '17', '34', '99') ORDER BY Code, ID) ELSE 0 END,
  CASE WHEN substr(Code, 1, 2) IN ('00', '17', '34')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('00', '17', '34') ORDER BY Code, ID) ELSE 0 END,
  CASE WHEN substr(Code, 1, 2) IN ('00', '04', '80', '99')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('00', '04', '80', '99') ORDER BY Code DESC, ID) ELSE 0 END,
  CASE WHEN substr(Code, 1, 2) IN ('00', '11', '15', '34')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('00', '11', '15', '34') ORDER BY Code, ID) ELSE 0 END,
  CASE WHEN substr(Code, 1, 2) IN ('05', '08')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('05', '08') ORDER BY Code, ID) ELSE 0 END,
  CASE WHEN substr(Code, 1, 2) IN ('07', '09', '11')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('07', '09', '11') ORDER BY Code, ID) ELSE 0 END,
  CASE WHEN substr(Code, 1, 2) IN ('15', '35')
    THEN ROW_NUMBER() OVER (PARTITION BY substr(Code, 1, 2) IN ('15', '35') ORDER BY Code, ID) ELSE 0 END
FROM HJ.D_CJ WHERE Code IS NOT NULL AND Code <> '';

-- The compositions of its mixes and machine shifts, as HJ.mdb keeps them.
INSERT INTO D_CJPB (MixMateID, MateID, Number) SELECT MixMateID, MateID, Number FROM HJ.D_CJPB;
INSERT INTO D_CJJX (MixMateID, MateID, Number) SELECT MixMateID, MateID, Number FROM HJ.D_CJJX;

-- One region's prices (济南市) and the base generation 定额15(76).
INSERT INTO D_CJDJSD (CoreCode, MateID, CorePrice) SELECT CoreCode, MateID, CorePrice FROM HJ.D_CJDJSD WHERE CoreCode = 'JN';
INSERT INTO D_CJDJZ (CoreCode, MateID, CorePrice) SELECT CoreCode, MateID, CorePrice FROM HJ.D_CJDJZ WHERE CoreCode = 'Z8';

-- The code index of the library: a top group a class of resource (Kind of one letter), under it
-- the two-digit classes of FiveCode.
INSERT INTO D_CJIndex (FiveCode, Name, Kind) VALUES
  ('00', '人工', 'A'), ('01', '材料', 'B'), ('99', '机械台班', 'C'),
  ('00', '综合工日', 'A0'),
  ('01', '黑色及有色金属', 'B1'), ('03', '五金制品', 'B1'), ('04', '水泥、砂石', 'B1'), ('05', '木材', 'B1'),
  ('06', '玻璃', 'B1'), ('07', '墙地砖', 'B1'), ('08', '石材', 'B1'), ('09', '龙骨', 'B1'), ('11', '油漆涂料', 'B1'),
  ('13', '防水材料', 'B1'), ('14', '胶粘及锚固材料', 'B1'), ('15', '其他材料', 'B1'), ('17', '管材', 'B1'),
  ('34', '水电', 'B1'), ('35', '周转材料', 'B1'), ('80', '混凝土、砂浆配合比', 'B1'),
  ('99', '施工机械', 'C1');
