#include "app/MainBands.h"

#include "platform/ui/CommandBars.h"

namespace app {
namespace {

using ui::BandDef;
using ui::BandKind;
using ui::DockArea;
using ui::ToolDef;
using ui::ToolKind;

ToolDef cmd(const QString& key, const QString& caption, const QString& shortcut = {}, const QString& icon = {})
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.shortcut = shortcut;
    t.icon = icon;
    return t;
}

ToolDef menu(const QString& key, const QString& caption, const QString& subBand)
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.kind = ToolKind::Menu;
    t.subBand = subBand;
    return t;
}

ToolDef separator()
{
    ToolDef t;
    t.kind = ToolKind::Separator;
    return t;
}

ToolDef label(const QString& key, const QString& caption = {})
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.kind = ToolKind::Label;
    return t;
}

ToolDef control(const QString& key, const QString& caption = {})
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.kind = ToolKind::Control;
    return t;
}

ToolDef sheetKey(ToolDef t)
{
    t.widgetShortcut = true;
    return t;
}

ToolDef hidden(ToolDef t)
{
    t.visible = false;
    return t;
}

BandDef band(const QString& name, BandKind kind, const QString& caption, QList<ToolDef> tools)
{
    BandDef b;
    b.name = name;
    b.kind = kind;
    b.caption = caption;
    b.tools = std::move(tools);
    return b;
}

BandDef docked(const QString& name, const QString& caption, DockArea area, QList<ToolDef> tools,
               const QString& parent = {})
{
    BandDef b = band(name, BandKind::Docked, caption, std::move(tools));
    b.dock = area;
    b.parentBand = parent;
    b.visible = !parent.isEmpty();  // the pages are there; the bands show with an editor window
    return b;
}

}  // namespace

QList<BandDef> MainBandDefinitions()
{
    QList<BandDef> bands;

    bands << band(QStringLiteral("MenuBar"), BandKind::MenuBar, {},
                  {menu(QStringLiteral("mnuFile"), QStringLiteral("文件(&F)"), QStringLiteral("popFile")),
                   menu(QStringLiteral("mnuEdit"), QStringLiteral("编辑(&E)"), QStringLiteral("popEdit")),
                   menu(QStringLiteral("mnuData"), QStringLiteral("数据维护(&D)"), QStringLiteral("popData")),
                   menu(QStringLiteral("mnuFee"), QStringLiteral("费用(&C)"), QStringLiteral("popFee")),
                   menu(QStringLiteral("mnuView"), QStringLiteral("视图(&V)"), QStringLiteral("popView")),
                   menu(QStringLiteral("mnuSystem"), QStringLiteral("系统(&S)"), QStringLiteral("popSystem")),
                   menu(QStringLiteral("mnuWindow"), QStringLiteral("窗口(&W)"), QStringLiteral("popWindow")),
                   menu(QStringLiteral("mnuHelp"), QStringLiteral("帮助(&H)"), QStringLiteral("popHelp"))});

    QList<ToolDef> file = {
        cmd(QStringLiteral("miFNew"), QStringLiteral("新建工程"), QStringLiteral("Ctrl+N"), QStringLiteral("document-new")),
        cmd(QStringLiteral("miFOpen"), QStringLiteral("打开工程"), QStringLiteral("Ctrl+O"), QStringLiteral("document-open")),
        cmd(QStringLiteral("miFSave"), QStringLiteral("保存"), QStringLiteral("Ctrl+S"), QStringLiteral("document-save")),
        cmd(QStringLiteral("miFSaveAs"), QStringLiteral("另存为...")),
        separator(),
        cmd(QStringLiteral("miFCreatQDtoDE"), QStringLiteral("清单计价转定额计价")),
        cmd(QStringLiteral("miFGCL"), QStringLiteral("导入工程量汇总文件...")),
        cmd(QStringLiteral("miFChangeGCL"), QStringLiteral("转换旧版工程量文件")),
        cmd(QStringLiteral("miFGC_UP"), QStringLiteral("工程文件升级")),
        cmd(QStringLiteral("miFGetZB_JN"), QStringLiteral("导入济南招标清单")),
        separator(),
        cmd(QStringLiteral("miFFile"), QStringLiteral("原文件")),
        cmd(QStringLiteral("miFFileOrder1"), QStringLiteral("排序文件")),
        separator(),
        cmd(QStringLiteral("miFBackup"), QStringLiteral("工程备份管理...")),
        separator()};
    for (int i = 1; i <= kRecentFileTools; ++i)
        file << hidden(cmd(QStringLiteral("miFMru") + QString::number(i), QString()));
    file << separator() << cmd(QStringLiteral("miFExit"), QStringLiteral("退出"));
    bands << band(QStringLiteral("popFile"), BandKind::Popup, QStringLiteral("文件"), file);

    bands << band(QStringLiteral("popEdit"), BandKind::Popup, QStringLiteral("编辑"),
                  // The keys act on rows; an open cell editor keeps them for its own text.
                  {cmd(QStringLiteral("miEUndo"), QStringLiteral("撤消"), QStringLiteral("Ctrl+Z"), QStringLiteral("edit-undo")),
                   cmd(QStringLiteral("miERedo"), QStringLiteral("恢复"), QStringLiteral("Ctrl+Y"), QStringLiteral("edit-redo")),
                   separator(),
                   cmd(QStringLiteral("miECut"), QStringLiteral("剪切行"), QStringLiteral("Ctrl+X"), QStringLiteral("edit-cut")),
                   cmd(QStringLiteral("miECopy"), QStringLiteral("复制行"), QStringLiteral("Ctrl+C"), QStringLiteral("edit-copy")),
                   cmd(QStringLiteral("miEPaste"), QStringLiteral("粘贴行"), QStringLiteral("Ctrl+V"), QStringLiteral("edit-paste")),
                   separator(),
                   // The row keys belong to the sheets alone (the editor hands them their
                   // actions): Insert and Delete in any other box keep their own meaning.
                   sheetKey(cmd(QStringLiteral("miEAdd"), QStringLiteral("添加行"), QStringLiteral("Alt+Insert"))),
                   sheetKey(cmd(QStringLiteral("miEInsert"), QStringLiteral("插入行"), QStringLiteral("Insert"))),
                   sheetKey(cmd(QStringLiteral("miEDelete"), QStringLiteral("删除行"), QStringLiteral("Delete"))),
                   cmd(QStringLiteral("miEDelNullrow"), QStringLiteral("删除空行")),
                   separator(),
                   cmd(QStringLiteral("NodeOpen"), QStringLiteral("展开")),
                   cmd(QStringLiteral("NodeClose"), QStringLiteral("折叠")),
                   separator(),
                   cmd(QStringLiteral("miEJS"), QStringLiteral("设为技术措施项目/取消")),
                   cmd(QStringLiteral("miEZYGC"), QStringLiteral("设为专业工程暂估价/取消")),
                   menu(QStringLiteral("miEQF"), QStringLiteral("改变定额所属专业"), QStringLiteral("popQF")),
                   cmd(QStringLiteral("miESetFont"), QStringLiteral("设置字体颜色")),
                   cmd(QStringLiteral("miESetBackcolor"), QStringLiteral("设置背景色")),
                   separator(),
                   cmd(QStringLiteral("miEFind"), QStringLiteral("查找替换..."), QStringLiteral("F3"), QStringLiteral("edit-find")),
                   cmd(QStringLiteral("miEGznr"), QStringLiteral("查看定额信息")),
                   separator(),
                   cmd(QStringLiteral("miEAddJXDE"), QStringLiteral("超高降效...")),
                   cmd(QStringLiteral("miEAddSMXS"), QStringLiteral("增加说明系数")),
                   cmd(QStringLiteral("miESSYG"), QStringLiteral("计算筛砂人工")),
                   cmd(QStringLiteral("miEDelSSYG"), QStringLiteral("删除筛砂人工")),
                   menu(QStringLiteral("miEBJ"), QStringLiteral("标记"), QStringLiteral("popBJ")),
                   cmd(QStringLiteral("miEConcrect"), QStringLiteral("混凝土换算...")),
                   cmd(QStringLiteral("miESPSJ"), QStringLiteral("砂浆换算...")),
                   cmd(QStringLiteral("miEDEZC"), QStringLiteral("定额主材...")),
                   cmd(QStringLiteral("miEDelde"), QStringLiteral("批量删除定额...")),
                   cmd(QStringLiteral("miECoe"), QStringLiteral("工程量乘系数...")),
                   separator(),
                   cmd(QStringLiteral("miEDeunit"), QStringLiteral("定额单位")),
                   cmd(QStringLiteral("miEBaseunit"), QStringLiteral("基本单位")),
                   separator(),
                   cmd(QStringLiteral("miEAnalyz"), QStringLiteral("工料分析"), QStringLiteral("F9")),
                   cmd(QStringLiteral("miECheck"), QStringLiteral("工程自检..."), QStringLiteral("F8")),
                   cmd(QStringLiteral("miEBDRow"), QStringLiteral("单价比对...")),
                   cmd(QStringLiteral("miECreat_QFJ"), QStringLiteral("全费用单价...")),
                   cmd(QStringLiteral("miEGetCS"), QStringLiteral("导入/计算措施项目")),
                   cmd(QStringLiteral("miEJsj"), QStringLiteral("单独计算脚手架搭拆费"))});

    bands << band(QStringLiteral("popBJ"), BandKind::Popup, QStringLiteral("标记"),
                  {cmd(QStringLiteral("miEBJAll"), QStringLiteral("全部标记")),
                   cmd(QStringLiteral("miEBJBT"), QStringLiteral("标记标题行")),
                   cmd(QStringLiteral("miEBJClear"), QStringLiteral("清除标记")),
                   cmd(QStringLiteral("miEBJSelect"), QStringLiteral("标记选中行"))});

    bands << band(QStringLiteral("popTH"), BandKind::Popup, QStringLiteral("替换"),
                  {cmd(QStringLiteral("miEZFTH1"), QStringLiteral("不带上标格式")),
                   cmd(QStringLiteral("miEZFTH2"), QStringLiteral("带上标格式"))});

    // The sheets' right-click menu; the editor shows or hides its mode-bound tools (and those of
    // popCreatBB) by the unit work's pricing mode before it opens.
    bands << band(QStringLiteral("Popmenu"), BandKind::Popup, {},
                  {cmd(QStringLiteral("miESaveQDDE"), QStringLiteral("清单组价模板另存")),
                   cmd(QStringLiteral("miEGetQDDE"), QStringLiteral("调用清单模板组价")),
                   separator(),
                   cmd(QStringLiteral("miEZYGC"), QStringLiteral("设为专业工程暂估价/取消")),
                   menu(QStringLiteral("miEQF"), QStringLiteral("改变定额所属专业"), QStringLiteral("popQF")),
                   menu(QStringLiteral("miEBJ"), QStringLiteral("标记"), QStringLiteral("popBJ")),
                   cmd(QStringLiteral("miEJS"), QStringLiteral("设为技术措施项目/取消")),
                   cmd(QStringLiteral("miESetFont"), QStringLiteral("设置字体颜色")),
                   cmd(QStringLiteral("miESetBackcolor"), QStringLiteral("设置背景色")),
                   separator(),
                   menu(QStringLiteral("miECreatBJB"), QStringLiteral("生成特殊报表"), QStringLiteral("popCreatBB"))});

    bands << band(QStringLiteral("popQF"), BandKind::Popup, QStringLiteral("改变定额所属专业"),
                  {cmd(QStringLiteral("miEQF_SetTJ"), QStringLiteral("设置为建筑工程取费")),
                   cmd(QStringLiteral("miEQF_SetZS"), QStringLiteral("设置为装饰工程取费")),
                   cmd(QStringLiteral("miEQF_Cancel"), QStringLiteral("恢复默认设置"))});

    bands << band(QStringLiteral("popCreatBB"), BandKind::Popup, QStringLiteral("生成特殊报表"),
                  {cmd(QStringLiteral("miECreat_GLJ"), QStringLiteral("清单带工料机模式")),
                   cmd(QStringLiteral("miECreat_KJB"), QStringLiteral("扣除甲方供料模式")),
                   cmd(QStringLiteral("miECreat_FXB"), QStringLiteral("表09 工程量清单综合单价分析表")),
                   cmd(QStringLiteral("miECreat_FXB2"), QStringLiteral("工程量清单综合单价分析表(带主要消耗)")),
                   cmd(QStringLiteral("miECreat_FXB3"), QStringLiteral("全费综合单价分析表(不计措施费)")),
                   cmd(QStringLiteral("miECreat_QDHJB"), QStringLiteral("清单合价表")),
                   cmd(QStringLiteral("miECreat_DE"), QStringLiteral("工程预算表(显示市场价与地区价差额)")),
                   cmd(QStringLiteral("miECreat_QFJ"), QStringLiteral("全费价模式")),
                   cmd(QStringLiteral("miECreat_FXB4"), QStringLiteral("综合单价分析表(主材分列)"))});

    bands << band(QStringLiteral("popData"), BandKind::Popup, QStringLiteral("数据维护"),
                  {cmd(QStringLiteral("miDBill"), QStringLiteral("清单库维护")),
                   cmd(QStringLiteral("miDDe"), QStringLiteral("定额库维护")),
                   cmd(QStringLiteral("miDCl"), QStringLiteral("材料库维护")),
                   cmd(QStringLiteral("miDCj"), QStringLiteral("消耗量材料库")),
                   cmd(QStringLiteral("miDJx"), QStringLiteral("机械台班库")),
                   cmd(QStringLiteral("miDPb"), QStringLiteral("配合比库")),
                   cmd(QStringLiteral("miDQfj"), QStringLiteral("全费用单价库"))});

    bands << band(QStringLiteral("popFee"), BandKind::Popup, QStringLiteral("费用"),
                  {cmd(QStringLiteral("miCManage"), QStringLiteral("费用文件管理"))});

    bands << band(QStringLiteral("popView"), BandKind::Popup, QStringLiteral("视图"),
                  {cmd(QStringLiteral("miVBill"), QStringLiteral("指引窗口"), QStringLiteral("F11"))});

    bands << band(QStringLiteral("popSystem"), BandKind::Popup, QStringLiteral("系统"),
                  {cmd(QStringLiteral("miSSet"), QStringLiteral("系统设置...")),
                   cmd(QStringLiteral("miSCalc"), QStringLiteral("计算器"), QStringLiteral("F12"), QStringLiteral("accessories-calculator"))});

    // Below 下一个窗口 the main window lists the open unit works (MDIfrmMain::ModifyBandOfChildForm).
    ToolDef windowList = separator();
    windowList.key = QStringLiteral("miWList");
    windowList.visible = false;
    bands << band(QStringLiteral("popWindow"), BandKind::Popup, QStringLiteral("窗口"),
                  {cmd(QStringLiteral("miWCascade"), QStringLiteral("层叠")),
                   cmd(QStringLiteral("miWTile"), QStringLiteral("平铺")),
                   separator(),
                   cmd(QStringLiteral("miWNext"), QStringLiteral("下一个窗口"), QStringLiteral("Ctrl+F6")),
                   windowList});

    bands << band(QStringLiteral("popHelp"), BandKind::Popup, QStringLiteral("帮助"),
                  {cmd(QStringLiteral("miHAbout"), QStringLiteral("关于墨凡套价..."))});

    ToolDef replace = cmd(QStringLiteral("miEZFTH"), QStringLiteral("替换"));
    replace.subBand = QStringLiteral("popTH");
    bands << band(QStringLiteral("barMain"), BandKind::ToolBar, QStringLiteral("常用"),
                  {cmd(QStringLiteral("miFNew"), QStringLiteral("新建工程"), {}, QStringLiteral("document-new")),
                   cmd(QStringLiteral("miFOpen"), QStringLiteral("打开工程"), {}, QStringLiteral("document-open")),
                   cmd(QStringLiteral("miFSave"), QStringLiteral("保存"), {}, QStringLiteral("document-save")),
                   separator(),
                   cmd(QStringLiteral("miEUndo"), QStringLiteral("撤消"), {}, QStringLiteral("edit-undo")),
                   cmd(QStringLiteral("miERedo"), QStringLiteral("恢复"), {}, QStringLiteral("edit-redo")),
                   separator(),
                   cmd(QStringLiteral("miEAdd"), QStringLiteral("添加行")),
                   cmd(QStringLiteral("miEInsert"), QStringLiteral("插入行")),
                   cmd(QStringLiteral("miEDelete"), QStringLiteral("删除行")),
                   separator(),
                   cmd(QStringLiteral("miECut"), QStringLiteral("剪切行"), {}, QStringLiteral("edit-cut")),
                   cmd(QStringLiteral("miECopy"), QStringLiteral("复制行"), {}, QStringLiteral("edit-copy")),
                   cmd(QStringLiteral("miEPaste"), QStringLiteral("粘贴行"), {}, QStringLiteral("edit-paste")),
                   separator(),
                   cmd(QStringLiteral("NodeOpen"), QStringLiteral("展开")),
                   cmd(QStringLiteral("NodeClose"), QStringLiteral("折叠")),
                   separator(),
                   cmd(QStringLiteral("miEFind"), QStringLiteral("查找替换..."), {}, QStringLiteral("edit-find")),
                   replace,
                   cmd(QStringLiteral("miEAnalyz"), QStringLiteral("工料分析")),
                   separator(),
                   cmd(QStringLiteral("miSCalc"), QStringLiteral("计算器"), {}, QStringLiteral("accessories-calculator"))});

    bands << band(QStringLiteral("ChildForm"), BandKind::ToolBar, QStringLiteral("窗口"), {});

    bands << docked(QStringLiteral("barLeft"), QStringLiteral("指引"), DockArea::Left, {});
    bands << docked(QStringLiteral("barBill"), QStringLiteral("清单指引"), DockArea::Left,
                    {control(QStringLiteral("frmBill"))}, QStringLiteral("barLeft"));
    bands << docked(QStringLiteral("barDE"), QStringLiteral("定额指引"), DockArea::Left,
                    {control(QStringLiteral("frmDE"))}, QStringLiteral("barLeft"));
    bands << docked(QStringLiteral("barZC"), QStringLiteral("主材指引"), DockArea::Left,
                    {control(QStringLiteral("frmZC"))}, QStringLiteral("barLeft"));
    bands << docked(QStringLiteral("barBottom"), QStringLiteral("子目信息"), DockArea::Bottom,
                    {control(QStringLiteral("frmBillinfo"))});
    bands << docked(QStringLiteral("FindDE"), QStringLiteral("定额查询"), DockArea::Right,
                    {control(QStringLiteral("FindDEWin"))});

    bands << band(QStringLiteral("barStatus"), BandKind::Status, {},
                  {label(QStringLiteral("miStatusWork"), QStringLiteral("就绪")),
                   label(QStringLiteral("miStatusUnit")),
                   label(QStringLiteral("miStatusClass")),
                   label(QStringLiteral("miStatusDQ"), QStringLiteral("地区:")),
                   label(QStringLiteral("miStatusType")),
                   label(QStringLiteral("miStatusRow")),
                   control(QStringLiteral("miStatusP"))});
    return bands;
}

}  // namespace app
