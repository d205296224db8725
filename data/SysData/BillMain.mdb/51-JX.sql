-- Over-height labour and machine increase norms: the base items of book 20 of HJ.mdb
-- (建筑施工增加), by code.
INSERT INTO JX (DECode, Name, DMID)
  SELECT DECode, Name, ID FROM HJ.D_DM
  WHERE TomeCode = 20 AND ifnull(HSCode, 0) = 0
  ORDER BY ChartCode, NuchaCode;
