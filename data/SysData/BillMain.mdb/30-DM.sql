-- The norm list of the bill library: every norm of HJ.mdb (letter "A") with its name.
INSERT INTO DM (System, DECode, Name)
  SELECT 'A', DECode, Name FROM HJ.D_DM ORDER BY TomeCode, ChartCode, NuchaCode, HSCode;
