#pragma once
#include <QString>

// Small norm-system databases for what the shipped sample lacks. Prices are those of region
// 济南 (JN, table suffix SD) and of base generation Z8.
namespace entrytest {

// A three-level system for the positions 1 and 3 rules: norms with "±" and "增" in their names,
// decoration items at the bounds, plywood, class 3-4 materials, mixes named by grade, a mix with
// an ID above 32767 (mix numbers 105 to 113, 201 and 500 from MixmateStart 8000), measure norms,
// a "%" norm, a norm without unit and a conversion variant.
inline const QString kThreeLevelSystem = QStringLiteral(R"SQL(
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS) VALUES
 (1, '1-1-1', '挖土方±20cm', '10m3', 1, 1, 1, 0, 0),
 (2, '1-1-2', '运土 每增5km', '10m3', 1, 1, 2, 0, 0),
 (21, '11-1-1', '装饰一', 'm2', 11, 1, 1, 0, 0),
 (22, '11-1-2', '装饰二', 'm2', 11, 1, 2, 0, 0),
 (23, '11-1-6', '装饰六', 'm2', 11, 1, 6, 0, 0),
 (24, '11-1-7', '装饰七', 'm2', 11, 1, 7, 0, 0),
 (25, '10-2-62', '装饰六二', 'm2', 10, 2, 62, 0, 0),
 (26, '10-2-63', '装饰六三', 'm2', 10, 2, 63, 0, 0),
 (27, '10-2-75', '装饰七五', 'm2', 10, 2, 75, 0, 0),
 (28, '10-2-76', '装饰七六', 'm2', 10, 2, 76, 0, 0),
 (30, '10-4-12', '胶合板模板 矩形柱', '10m2', 10, 4, 12, 0, 0),
 (31, '10-4-13', '钢模板 矩形柱', '10m2', 10, 4, 13, 0, 0),
 (32, '5-1-7', '木门窗制作', '10m2', 5, 1, 7, 0, 0),
 (33, '5-2-3', '木结构安装', '10m2', 5, 2, 3, 0, 0),
 (34, '5-3-1', '木材运输', '10m2', 5, 3, 1, 0, 0),
 (40, '4-1-1', 'M5.0混合砂浆砌砖墙', '10m3', 4, 1, 1, 0, 0),
 (41, '4-1-2', '砖基础', '10m3', 4, 1, 2, 0, 0),
 (42, '4-1-3', '砌块墙 无砂浆', '10m3', 4, 1, 3, 0, 0),
 (43, '4-1-4', '砖砌台阶', '10m3', 4, 1, 4, 0, 0),
 (50, '3-1-5', '砌块墙 每增加10cm', '10m3', 3, 1, 5, 0, 0),
 (60, '10-1-1', '模板支撑', '10m2', 10, 1, 1, 0, 1),
 (61, '4-2-1', '垂直运输', '10m2', 4, 2, 1, 0, 1),
 (62, '1-1-3', '安全文明施工', '%', 1, 1, 3, 0, NULL),
 (63, '1-1-1-2', '挖土方±20cm 挖湿土', '10m3', 1, 1, 1, 2, 0),
 (64, '1-1-4', '人工平整场地', '', 1, 1, 4, 0, 0),
 (35, '10-4-14', '胶合板模板 零用量', '10m2', 10, 4, 14, 0, 0),
 (44, '4-1-5', '找平层', '10m2', 4, 1, 5, 0, 0);
INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES
 (1, 'JN', 100.25, 60, 30, 10.25), (2, 'JN', 50, 20, 10, 20), (30, 'JN', 500, 200, 250, 50),
 (31, 'JN', 300, 100, 150, 50), (32, 'JN', 100, 40, 50, 10), (33, 'JN', 100, 40, 50, 10),
 (34, 'JN', 100, 40, 50, 10), (40, 'JN', 3000, 1000, 1900, 100), (41, 'JN', 2000, 700, 1250, 50),
 (42, 'JN', 1000, 300, 650, 50), (43, 'JN', 1000, 300, 650, 50), (50, 'JN', 80, 30, 40, 10),
 (60, 'JN', 10, 5, 5, 0), (61, 'JN', 10, 5, 0, 5), (62, 'JN', 3, 3, 0, 0), (63, 'JN', 110, 70, 30, 10),
 (64, 'JN', 20, 20, 0, 0);
INSERT INTO D_DMDJZ (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES
 (1, 'Z8', 80, 50, 20, 10), (2, 'Z8', 40, 15, 10, 15), (30, 'Z8', 400, 150, 220, 30),
 (32, 'Z8', 90, 30, 50, 10), (40, 'Z8', 2500, 800, 1620, 80), (41, 'Z8', 1800, 600, 1160, 40);
INSERT INTO D_DS (DMID, MateID, MateType, Number) VALUES
 (30, 5, 1, 1.2), (30, 1357, 1, 2.5), (30, -2, 1, 1.05),
 (31, 5, 1, 3),
 (40, 7, 1, 5.3), (40, 100, 3, 2.3),
 (41, 100, 3, 2.4),
 (42, 100, 3, 0),
 (43, 7, 1, 5.3),
 (35, 1357, 1, 0),
 (44, 104, 3, 1);
INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Price, Kind) VALUES
 (5, 5, '05', '圆钉', 'kg', 6, 'AC'),
 (7, 7, '07', '标准砖', '千块', 400, 'AC'),
 (100, 8105, '8105', 'M5.0混合砂浆', 'm3', 180, 'BA'),
 (101, 8107, '8107', 'M7.5混合砂浆', 'm3', 190, 'BA'),
 (102, 8109, '8109', '水泥砂浆 1:2', 'm3', 260, 'BA'),
 (1357, 1357, '1357', '胶合板模板 12mm厚', 'm2', 25, 'AC'),
 (40000, 8201, '8201', 'M10混合砂浆', 'm3', 200, 'BA'),
 (103, 8111, '8111', 'C30混凝土', 'm3', 300, 'BA'),
 (104, 8112, '8112', '砂浆甲', 'm3', 0.4, 'BA'),
 (105, 8113, '8113', '砂浆乙', 'm3', 0.5, 'BA'),
 (106, 8500, '8500', 'C50混凝土', 'm3', 380, 'BA');
INSERT INTO D_CJDJSD (MateID, CoreCode, CorePrice) VALUES
 (100, 'JN', 200), (101, 'JN', 220), (102, 'JN', 300), (1357, 'JN', 30), (40000, 'JN', 250),
 (104, 'JN', 0.496), (105, 'JN', 0.504), (106, 'JN', 400);
INSERT INTO D_CJDJZ (MateID, CoreCode, CorePrice) VALUES
 (100, 'Z8', 180), (101, 'Z8', 190), (102, 'Z8', 260), (1357, 'Z8', 25), (40000, 'Z8', 200),
 (103, 'Z8', 300), (104, 'Z8', 0.4), (105, 'Z8', 0.5), (106, 'Z8', 380);
INSERT INTO D_ZH (DMID, MixMateID, Code) VALUES (40, 101, 1), (40, 102, 2);
)SQL");

// A two-level system (volume-item codes) with supplementary "B" items: volume 7 has 40 book
// items, volume 9 no item count.
inline const QString kTwoLevelSystem = QStringLiteral(R"SQL(
INSERT INTO D_DMSY (TomeCode, ChartCode, Name, Col, MaxNuchaCode) VALUES
 (7, 0, '第七册', 1, 40), (9, 0, '第九册', 1, NULL);
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS) VALUES
 (1, '7-1', '管道安装', '10m', 7, 0, 1, 0, 0),
 (2, '7-42', '补充定额二', '10m', 7, 0, 42, 0, 0);
INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES
 (1, 'JN', 120, 80, 30, 10), (2, 'JN', 66, 40, 20, 6);
)SQL");

// A system with explanation items and main materials (the positions 5 and 15 rules).
inline const QString kExplanationSystem = QStringLiteral(R"SQL(
INSERT INTO D_ZC (ID, SysCode, Name, Unit, Price, Kind, CH) VALUES
 (1, 1, '综合脚手架 说明系数', 'RR', 0.08, 'ZS1', '17'),
 (2, 2, '超高增加费', 'R', 0.2, 'ZS1', '20'),
 (3, 6, '说明六', 'R', 0.1, 'ZS2', NULL),
 (4, 144, '说明一四四', 'R', 0.1, 'ZS1', NULL),
 (5, 173, '说明一七三', 'R', 0.1, 'ZS1', NULL),
 (6, 7, '其他说明', 'C', NULL, 'ZS1  ', NULL),
 (7, 12, '地砖 600×600', 'm2', 10, 'ZC', '4'),
 (8, 13, '石材 无价', 'm2', 0, 'ZC', NULL),
 (9, 14, '铝合金型材', 'kg', 0, 'ZC', '5');
INSERT INTO D_ZCDJSD (MateID, CoreCode, CorePrice) VALUES (7, 'JN', 12.5);
INSERT INTO D_ZCDJZ (MateID, CoreCode, CorePrice) VALUES (7, 'Z8', 11), (9, 'Z8', 8.5);
INSERT INTO D_CJ (ID, SysCode, Code, Name, Unit, Price, Kind) VALUES
 (1, 1, '01', '综合工日', '工日', 76, 'AA'),
 (2, 2, '02', '水泥', 't', 300, 'AC'),
 (3, 3, '03', '搅拌机', '台班', 150, 'AD');
INSERT INTO D_CJDJSD (MateID, CoreCode, CorePrice) VALUES (1, 'JN', 110), (2, 'JN', 350.5), (3, 'JN', 160.125);
INSERT INTO D_CJDJZ (MateID, CoreCode, CorePrice) VALUES (1, 'Z8', 100), (3, 'Z8', 150);
)SQL");

// A three-level system with one norm (for a borrowed system named by its letter).
inline const QString kBorrowedSystem = QStringLiteral(R"SQL(
INSERT INTO D_DM (ID, DECode, Name, Unit, TomeCode, ChartCode, NuchaCode, HSCode, JS) VALUES
 (1, '1-2-3', '借用定额', 'm', 1, 2, 3, 0, 0);
INSERT INTO D_DMDJSD (DMID, CoreCode, CorePrice, ManPrice, MatePrice, MachPrice) VALUES (1, 'JN', 9, 9, 0, 0);
)SQL");

}  // namespace entrytest
