-- Supplementary keys: any character followed by "B" ("AB001" counts under "AB").
CREATE TEMP TABLE SupplementKey (Code TEXT);
INSERT INTO SupplementKey (Code) VALUES
  ('0B'), ('1B'), ('2B'), ('3B'), ('4B'), ('5B'), ('6B'), ('7B'), ('8B'), ('9B'),
  ('AB'), ('BB'), ('CB'), ('DB'), ('EB'), ('FB'), ('GB'), ('HB'), ('IB'), ('JB'), ('KB'), ('LB'), ('MB'),
  ('NB'), ('OB'), ('PB'), ('QB'), ('RB'), ('SB'), ('TB'), ('UB'), ('VB'), ('WB'), ('XB'), ('YB'), ('ZB');

-- 2003 edition: the nine-character codes of the plain library and the supplementary keys.
INSERT INTO QD (Code, QDCount)
  SELECT Code, 0 FROM BM.Bill WHERE GradeKind = 3
  UNION SELECT Code, 0 FROM SupplementKey;

-- 2013 edition: the codes of both libraries and of the 2013 measure items, the two-character keys,
-- and the three-character keys of the 2013 supplementary codes ("01B001" counts under "01B").
INSERT INTO QD13 (Code, QDCount)
  SELECT Code, 0 FROM BM.Bill WHERE GradeKind = 3
  UNION SELECT Code, 0 FROM BM.Bill_2 WHERE GradeKind = 3
  UNION SELECT substr(BillCode, 1, 9), 0 FROM BM.csf_2 WHERE length(BillCode) >= 9
  UNION SELECT Code, 0 FROM SupplementKey
  UNION VALUES ('00B', 0), ('01B', 0), ('02B', 0), ('03B', 0), ('04B', 0), ('05B', 0), ('06B', 0), ('07B', 0), ('08B', 0), ('09B', 0);

DROP TABLE SupplementKey;
