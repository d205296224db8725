-- Machine-shift components of HJ.mdb (labour, fuel and power, the annual shifts) with the prices of
-- the generations "Z7" (定额13) and "Z8" (定额15); the older generations have no prices in the
-- sample. The annual-shift row is hidden and carries no price. Labour first, annual shifts last.
INSERT INTO jxclb (lx, cjid, 编号, 材料名称, 单位, 显示, 类型, 定额13, 定额15)
  SELECT 1, c.ID, c.Code, c.Name, c.Unit,
         CASE WHEN c.Kind = 'TB' THEN 0 ELSE -1 END,
         c.Kind,
         CASE WHEN c.Kind = 'TB' THEN NULL ELSE (SELECT p.CorePrice FROM HJ.D_CJDJZ p WHERE p.MateID = c.ID AND p.CoreCode = 'Z7') END,
         CASE WHEN c.Kind = 'TB' THEN NULL ELSE (SELECT p.CorePrice FROM HJ.D_CJDJZ p WHERE p.MateID = c.ID AND p.CoreCode = 'Z8') END
  FROM HJ.D_CJ c
  WHERE c.ID IN (SELECT MateID FROM HJ.D_CJJX)
  ORDER BY CASE c.Kind WHEN 'AA' THEN 0 WHEN 'TB' THEN 2 ELSE 1 END, c.Code;
