/*
 * Builds the tool bars and drop-down menus of the editor's tabs as plain data. Small helpers make
 * single tools and bands, one function per tab puts them together, and TabBarDefinitions() picks
 * the tab's function by number. Command tools start disabled; TabBarDefinitions() then asks
 * TabBarCommands() which keys the tab really serves and enables those. Keys tie it all together: a
 * tool's key must match the command list exactly, and a drop-down's band name must match a popup
 * of the same bar.
 */
#include "editor/window/EditorTabBars.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/window/EditorToolTables.h"
#include "platform/ui/CommandBars.h"

namespace editor {
namespace {

using ui::BandDef;
using ui::BandKind;
using ui::ToolDef;
using ui::ToolKind;

// A command tool; enabled only when the editor has its command (see TabBarCommands).
ToolDef tool(const QString& key, const QString& caption, const QString& hint = {})
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    // Disabled until proven otherwise: a key that TabBarCommands() does not return leaves its tool
    // visible but greyed, so a bar can list a tool before its command exists.
    t.enabled = false;
    return t;
}

// A command tool shown by its icon. The caption stays empty, so the hint is the only text that
// tells the user what it does. It goes through tool() and so starts disabled like the others.
ToolDef iconTool(const QString& key, const QString& hint, const QString& icon)
{
    ToolDef t = tool(key, QString(), hint);
    t.icon = icon;
    return t;
}

// A tool that opens a drop-down band; the band's entries carry the commands.
ToolDef dropDown(const QString& key, const QString& caption, const QString& band, const QString& hint = {})
{
    // Not made through tool(), so enabled keeps the default of ToolDef: the menu itself is not
    // held back for lack of a command, while each entry inside it still is.
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    t.kind = ToolKind::Menu;
    // Has to equal the name of a popup() in the same bar's list; FBPX, for instance, names
    // mnuOrder, which subItemBar() defines further down.
    t.subBand = band;
    return t;
}

// A tool with a list to choose from. Its choices are not set here, and like a drop-down it keeps
// the default enabled state instead of starting disabled.
ToolDef combo(const QString& key, const QString& caption, const QString& hint = {})
{
    ToolDef t;
    t.key = key;
    t.caption = caption;
    t.hint = hint;
    t.kind = ToolKind::ComboList;
    return t;
}

// Takes the tool by value and returns the changed copy, so it can wrap any of the helpers above
// inside a list. The text is separate from the caption: BaseJB shows its caption and carries J as
// text.
ToolDef withText(ToolDef t, const QString& text)
{
    t.text = text;
    return t;
}

// Keeps the tool in the bar under its key but out of sight. Only visible changes; whether the tool
// is enabled is still decided by its key.
ToolDef hidden(ToolDef t)
{
    t.visible = false;
    return t;
}

// The tab's own tool bar, put first in each bar's list. It has the same name on every tab, so only
// the tab number tells one main band from another.
BandDef mainBand(QList<ToolDef> tools)
{
    BandDef b;
    b.name = kMainBand;
    b.kind = BandKind::ToolBar;
    // The list came in by value, so moving it on saves a second copy of the tools.
    b.tools = std::move(tools);
    return b;
}

// A band opened by drop-downs that name it in subBand, or as a context menu, as popFY is. Several
// tools may share one popup. The caption is the band's own and may differ from the opening tool's:
// FBQDType reads 03规范 while its band reads 规范.
BandDef popup(const QString& name, const QString& caption, QList<ToolDef> tools)
{
    BandDef b;
    b.name = name;
    b.kind = BandKind::Popup;
    b.caption = caption;
    b.tools = std::move(tools);
    return b;
}

// Shared by the help tools of the bars; help-contents is a standard freedesktop icon name.
const QString kHelpIcon = QStringLiteral("help-contents");

// Two plain commands and no drop-downs, so a single band is enough.
QList<BandDef> informationBar()
{
    return {mainBand({tool(QStringLiteral("GCJSWD"), QStringLiteral("济南结算备案文档")),
                      tool(QStringLiteral("GCJSWD2"), QStringLiteral("索赔.签证及工程款支付"))})};
}

// Key matching is case sensitive, so an unusual spelling such as FBdrrzzb has to be kept as it is,
// here and in the command table. The main band opens six popups: mnuQDType, mnuCaletype, mnuOrder,
// mnuPart, mnuAddDE and mnuDR. Two of them, mnuPart and mnuAddDE, are defined without entries, but
// they must be present because PBBT and FBJYDE refer to them by name. FBGJ is in the bar but
// hidden.
QList<BandDef> subItemBar()
{
    return {
        mainBand({tool(QStringLiteral("FBDQ"), QStringLiteral("地区:定额"), QStringLiteral("选择地区价")),
                  dropDown(QStringLiteral("FBQDType"), QStringLiteral("03规范"), QStringLiteral("mnuQDType"),
                           QStringLiteral("选择规范")),
                  combo(QStringLiteral("FBYSKind"), QStringLiteral("预算"), QStringLiteral("选择类型")),
                  dropDown(QStringLiteral("CaleType"), QStringLiteral("反算"), QStringLiteral("mnuCaletype"),
                           QStringLiteral("选择正反算方式")),
                  tool(QStringLiteral("FBFY"), QStringLiteral("费用"), QStringLiteral("设置管理费利润率")),
                  tool(QStringLiteral("FBQDLock"), QStringLiteral("锁定清单"), QStringLiteral("锁定状态下清单行不允许修改")),
                  tool(QStringLiteral("FBMoveUp"), QStringLiteral("上移"), QStringLiteral("上移一行")),
                  tool(QStringLiteral("FBMoveDown"), QStringLiteral("下移"), QStringLiteral("下移一行")),
                  tool(QStringLiteral("FBXJ"), QStringLiteral("小计"), QStringLiteral("汇总小计")),
                  dropDown(QStringLiteral("FBPX"), QStringLiteral("排序"), QStringLiteral("mnuOrder"), QStringLiteral("排序")),
                  dropDown(QStringLiteral("PBBT"), QStringLiteral("标题"), QStringLiteral("mnuPart"), QStringLiteral("标题")),
                  tool(QStringLiteral("FBRefreshCode"), QStringLiteral("排码"), QStringLiteral("重新排列清单后三位码")),
                  tool(QStringLiteral("FBSMCoe"), QStringLiteral("说明"), QStringLiteral("说明")),
                  hidden(tool(QStringLiteral("FBGJ"), QStringLiteral("钢筋调整"))),
                  tool(QStringLiteral("FBBC"), QStringLiteral("补充"), QStringLiteral("补充")),
                  tool(QStringLiteral("FBSB"), QStringLiteral("设备"), QStringLiteral("设备或税后项目")),
                  dropDown(QStringLiteral("FBJYDE"), QStringLiteral("借用"), QStringLiteral("mnuAddDE"), QStringLiteral("借用定额")),
                  dropDown(QStringLiteral("FBDR"), QStringLiteral("导入"), QStringLiteral("mnuDR"), QStringLiteral("导入外部数据文件")),
                  tool(QStringLiteral("FBSetSJ"), QStringLiteral("商砼价"), QStringLiteral("统一设置商砼价")),
                  tool(QStringLiteral("FBDE"), QStringLiteral("查询"), QStringLiteral("查询当前专业定额")),
                  tool(QStringLiteral("FBCJ"), QStringLiteral("主材"), QStringLiteral("主材查询")),
                  tool(QStringLiteral("FBFindSJ"), QStringLiteral("筛选"), QStringLiteral("重点项目筛选")),
                  tool(QStringLiteral("FBBD"), QStringLiteral("比对"), QStringLiteral("文件比对")),
                  tool(QStringLiteral("FBHB"), QStringLiteral("专业归并")),
                  iconTool(QStringLiteral("FBHelp"), QStringLiteral("帮助"), kHelpIcon)}),
        popup(QStringLiteral("mnuQDType"), QStringLiteral("规范"),
              {tool(QStringLiteral("03QD"), QStringLiteral("03规范")),
               tool(QStringLiteral("08QD"), QStringLiteral("山东08规范")),
               tool(QStringLiteral("13QD"), QStringLiteral("国标13规范"))}),
        popup(QStringLiteral("mnuCaletype"), QStringLiteral("正反算"),
              {tool(QStringLiteral("CaleTypeFS"), QStringLiteral("反算  >>输入实际定额量")),
               tool(QStringLiteral("CaleTypeZS"), QStringLiteral("正算  >>输入单位清单所含定额量"))}),
        popup(QStringLiteral("mnuDR"), QStringLiteral("导入"),
              {tool(QStringLiteral("FBDRExcel"), QStringLiteral("导入Excel、Word文件...")),
               tool(QStringLiteral("FBDRGCL"), QStringLiteral("导入工程量计算文件...")),
               tool(QStringLiteral("FBDRSware"), QStringLiteral("导入图算文件...")),
               tool(QStringLiteral("FBDRGJ"), QStringLiteral("导入墨凡钢筋文件...")),
               tool(QStringLiteral("FBDRZb"), QStringLiteral("导入qdz招标接口文件...")),
               tool(QStringLiteral("FBdrrzzb"), QStringLiteral("导入日照招标接口文件..."))}),
        popup(QStringLiteral("mnuOrder"), QStringLiteral("排序"),
              {tool(QStringLiteral("FBPX1"), QStringLiteral("简单排序")),
               tool(QStringLiteral("FBPX2"), QStringLiteral("分章排序(带章标题)")),
               tool(QStringLiteral("FBPX3"), QStringLiteral("分部排序(带分部标题)"))}),
        popup(QStringLiteral("mnuPart"), QStringLiteral("标题"), {}),
        popup(QStringLiteral("mnuAddDE"), QStringLiteral("插入辅助定额"), {}),
    };
}

// Shares many keys with the sub-item bar, yet the tools are separate copies: FBCJ reads 主材 there
// and 材机 here. Since commands are asked for per tab, a shared key may be enabled on one tab and
// not on the other. Band names repeat too, with other contents: mnuDR has two entries here and six
// there, so the bands of two tabs must not be mixed. Sorting is one command, PBPX, in place of the
// drop-down FBPX.
QList<BandDef> measureBar()
{
    return {
        mainBand({hidden(tool(QStringLiteral("FBDQ"), QStringLiteral("地区:定额"))),
                  hidden(tool(QStringLiteral("FBFY"), QStringLiteral("费用"))),
                  tool(QStringLiteral("FBMoveUp"), QStringLiteral("上移"), QStringLiteral("上移一行")),
                  tool(QStringLiteral("FBMoveDown"), QStringLiteral("下移"), QStringLiteral("下移一行")),
                  tool(QStringLiteral("FBRefreshCode"), QStringLiteral("排码"), QStringLiteral("重新排列清单后三位码")),
                  tool(QStringLiteral("FBXJ"), QStringLiteral("小计")),
                  tool(QStringLiteral("PBPX"), QStringLiteral("排序")),
                  dropDown(QStringLiteral("PBBT"), QStringLiteral("标题"), QStringLiteral("mnuPart")),
                  tool(QStringLiteral("FBSMCoe"), QStringLiteral("说明")),
                  tool(QStringLiteral("FBBC"), QStringLiteral("补充")),
                  tool(QStringLiteral("FBCJ"), QStringLiteral("材机")),
                  dropDown(QStringLiteral("CSKind"), QStringLiteral("模式"), QStringLiteral("mnuCSKind")),
                  dropDown(QStringLiteral("FBJYDE"), QStringLiteral("借用"), QStringLiteral("mnuAddDE")),
                  tool(QStringLiteral("CSGet"), QStringLiteral("调用")),
                  tool(QStringLiteral("CSGetLY"), QStringLiteral("调临沂措施")),
                  dropDown(QStringLiteral("FBDR"), QStringLiteral("导入"), QStringLiteral("mnuDR")),
                  tool(QStringLiteral("CSFind"), QStringLiteral("查询")),
                  iconTool(QStringLiteral("CSHelp"), QStringLiteral("帮助"), kHelpIcon),
                  tool(QStringLiteral("CSFL"), QStringLiteral("费率"))}),
        popup(QStringLiteral("mnuCSKind"), QStringLiteral("模式"),
              {tool(QStringLiteral("CSKind1"), QStringLiteral("分专业计算措施费率项目")),
               tool(QStringLiteral("CSKind2"), QStringLiteral("综合计算措施费率项目"))}),
        popup(QStringLiteral("mnuDR"), QStringLiteral("导入"),
              {tool(QStringLiteral("FBDRGCL"), QStringLiteral("导入工程量计算文件")),
               tool(QStringLiteral("FBDRExcel"), QStringLiteral("导入Excel文件..."))}),
        popup(QStringLiteral("mnuPart"), QStringLiteral("标题"), {}),
        popup(QStringLiteral("mnuAddDE"), QStringLiteral("插入辅助定额"), {}),
    };
}

// Every tool here is a direct command, so each of them waits for its key to be enabled.
QList<BandDef> otherItemsBar()
{
    return {mainBand({tool(QStringLiteral("QTTotal"), QStringLiteral("小计")),
                      tool(QStringLiteral("QTGetExcel"), QStringLiteral("导入Excel文件")),
                      tool(QStringLiteral("QTXMK"), QStringLiteral("其他项目库")),
                      tool(QStringLiteral("QTMX"), QStringLiteral("其他项目明细表")),
                      tool(QStringLiteral("QTGet"), QStringLiteral("默认")),
                      tool(QStringLiteral("QTBZ"), QStringLiteral("济南备注")),
                      iconTool(QStringLiteral("QTHelp"), QStringLiteral("帮助"), kHelpIcon)})};
}

// The number in a CJDEJ_ key identifies the choice and is not its place in the menu: CJDEJ_7
// stands second, between CJDEJ_0 and CJDEJ_1. New entries can go anywhere, but renumbering the
// keys to match the order would make them name other choices. SelectOne, SelectAll and ClearAll
// have no tab prefix; CJClear in the main band is a different key from ClearAll.
QList<BandDef> materialsBar()
{
    return {
        mainBand({tool(QStringLiteral("CJZY"), QStringLiteral("专业")),
                  tool(QStringLiteral("CJFind"), QStringLiteral("反查定额")),
                  tool(QStringLiteral("CJSelect"), QStringLiteral("市场价选择")),
                  tool(QStringLiteral("CJXXJ"), QStringLiteral("信息价")),
                  tool(QStringLiteral("CJJSTZ"), QStringLiteral("材机结算调整"), QStringLiteral("材料暂估/工料机费用调整")),
                  tool(QStringLiteral("CJSaveAs"), QStringLiteral("市场价另存")),
                  tool(QStringLiteral("CJGet"), QStringLiteral("调用"), QStringLiteral("市场价调用")),
                  tool(QStringLiteral("CJSavetoDB"), QStringLiteral("保存入库")),
                  tool(QStringLiteral("CJCoe"), QStringLiteral("乘系数"), QStringLiteral("市场价乘系数")),
                  tool(QStringLiteral("CJSystem"), QStringLiteral("还原")),
                  tool(QStringLiteral("CJXJ"), QStringLiteral("局部汇总")),
                  tool(QStringLiteral("CJModifyZC"), QStringLiteral("统一改主材价"), QStringLiteral("统一修改主材价")),
                  tool(QStringLiteral("CJRefresh"), QStringLiteral("汇总方式")),
                  tool(QStringLiteral("CJTB"), QStringLiteral("生成机械价")),
                  tool(QStringLiteral("CJTBHy"), QStringLiteral("恢复机械价")),
                  dropDown(QStringLiteral("CJFilter"), QStringLiteral("主料筛选"), QStringLiteral("mnuCJFilter")),
                  tool(QStringLiteral("CJSelectCol"), QStringLiteral("批量选"), QStringLiteral("批量勾选")),
                  tool(QStringLiteral("CJClear"), QStringLiteral("清除"), QStringLiteral("批量清除")),
                  tool(QStringLiteral("CJZLCD"), QStringLiteral("主料产地"), QStringLiteral("主要材料产地品牌维护")),
                  tool(QStringLiteral("CJZB"), QStringLiteral("指标")),
                  iconTool(QStringLiteral("CJHelp"), QStringLiteral("帮助"), kHelpIcon),
                  dropDown(QStringLiteral("CJDEJ"), QStringLiteral("省价显示"), QStringLiteral("mnuCJDEJ"),
                           QStringLiteral("只作为显示与输出用"))}),
        popup(QStringLiteral("mnuCJFilter"), QStringLiteral("主料筛选"),
              {tool(QStringLiteral("SelectOne"), QStringLiteral("条件选择")),
               tool(QStringLiteral("SelectAll"), QStringLiteral("全部选择")),
               tool(QStringLiteral("ClearAll"), QStringLiteral("全部清除"))}),
        popup(QStringLiteral("mnuCJDEJ"), QStringLiteral("省价显示"),
              {tool(QStringLiteral("CJDEJ_0"), QStringLiteral("默认省价")),
               tool(QStringLiteral("CJDEJ_7"), QStringLiteral("定额11省价")),
               tool(QStringLiteral("CJDEJ_1"), QStringLiteral("定额(53)省价")),
               tool(QStringLiteral("CJDEJ_2"), QStringLiteral("定额(44)省价")),
               tool(QStringLiteral("CJDEJ_3"), QStringLiteral("定额(36)省价")),
               tool(QStringLiteral("CJDEJ_4"), QStringLiteral("定额06省价")),
               tool(QStringLiteral("CJDEJ_5"), QStringLiteral("定额(28)省价")),
               tool(QStringLiteral("CJDEJ_6"), QStringLiteral("定额03省价"))}),
    };
}

// FYAddBase and FYBase stand both in the main band and in the grid's menu popFY, and both copies
// open the same popups, popBase and mnuBase. FYAddRow, FYDelRow and FYMJ are found only in popFY.
// BaseJB, which inserts a row, and BaseJ, which only lists the letter, are different keys despite
// the shared J, and so are BaseSH and BaseS.
QList<BandDef> feeBar()
{
    return {
        mainBand({combo(QStringLiteral("FYZY"), QStringLiteral("专业")),
                  dropDown(QStringLiteral("FYAddBase"), QStringLiteral("插入费用项"), QStringLiteral("popBase")),
                  tool(QStringLiteral("FYMR"), QStringLiteral("默认费用")),
                  tool(QStringLiteral("FYSaveAs"), QStringLiteral("另存")),
                  tool(QStringLiteral("FYGet"), QStringLiteral("调用")),
                  tool(QStringLiteral("FYSet"), QStringLiteral("取费设置")),
                  tool(QStringLiteral("FYCJRefresh"), QStringLiteral("汇总方式")),
                  dropDown(QStringLiteral("FYBase"), QStringLiteral("基数"), QStringLiteral("mnuBase")),
                  tool(QStringLiteral("FYFYK"), QStringLiteral("费用管理")),
                  tool(QStringLiteral("FYFind"), QStringLiteral("查询")),
                  tool(QStringLiteral("FYQFJ"), QStringLiteral("全费价")),
                  iconTool(QStringLiteral("FYHelp"), QStringLiteral("帮助"), kHelpIcon)}),
        // The fee grid's menu.
        popup(QStringLiteral("popFY"), QStringLiteral("费用"),
              {tool(QStringLiteral("FYAddRow"), QStringLiteral("插入一行")),
               dropDown(QStringLiteral("FYAddBase"), QStringLiteral("插入费用项"), QStringLiteral("popBase")),
               tool(QStringLiteral("FYDelRow"), QStringLiteral("删除当前行")),
               tool(QStringLiteral("FYMJ"), QStringLiteral("调用建筑面积")),
               dropDown(QStringLiteral("FYBase"), QStringLiteral("基数"), QStringLiteral("mnuBase"))}),
        // The base-bound fee rows: each tool's text is the base letter its row takes.
        popup(QStringLiteral("popBase"), QStringLiteral("插入费用项"),
              {withText(tool(QStringLiteral("BaseJB"), QStringLiteral("甲方供料")), QStringLiteral("J")),
               withText(tool(QStringLiteral("BaseSH"), QStringLiteral("设备或税后项目")), QStringLiteral("S")),
               withText(tool(QStringLiteral("BaseYG"), QStringLiteral("甲指乙购")), QStringLiteral("I"))}),
        // A reference list of the fee base letters; its entries carry no command.
        popup(QStringLiteral("mnuBase"), QStringLiteral("基数"),
              {tool(QStringLiteral("BaseA"), QStringLiteral("A.直接工程费")),
               tool(QStringLiteral("BaseB"), QStringLiteral("B.计费基础")),
               tool(QStringLiteral("BaseC"), QStringLiteral("C.技措项目工程费")),
               tool(QStringLiteral("BaseD"), QStringLiteral("D.技措项目计费基础")),
               tool(QStringLiteral("BaseE"), QStringLiteral("E.人工费")),
               tool(QStringLiteral("BaseG"), QStringLiteral("G.主材费")),
               tool(QStringLiteral("BaseF"), QStringLiteral("F.机械费")),
               tool(QStringLiteral("BaseH"), QStringLiteral("H.人材机差价")),
               tool(QStringLiteral("BaseJ"), QStringLiteral("J.甲方供料")),
               tool(QStringLiteral("BaseM"), QStringLiteral("M.技措项目人工费")),
               tool(QStringLiteral("BaseN"), QStringLiteral("N.省价直接工程费")),
               tool(QStringLiteral("BaseO"), QStringLiteral("O.省价人工费")),
               tool(QStringLiteral("BaseP"), QStringLiteral("P.技措项目省价人工费")),
               tool(QStringLiteral("BaseQ"), QStringLiteral("Q.其他项目费")),
               tool(QStringLiteral("BaseS"), QStringLiteral("S.设备或税后项目费"))}),
    };
}

}  // namespace

// Every call builds a fresh list, so a caller may change its copy without touching a later one.
// The enabled states are those of the moment of the call.
QList<BandDef> TabBarDefinitions(int tab)
{
    QList<BandDef> bands;
    // The numbers are the tab indexes and must agree with those TabBarCommands() tests, or a bar
    // would get another tab's commands.
    switch (tab) {
    case 0: bands = informationBar(); break;
    case 1: bands = subItemBar(); break;
    case 2: bands = measureBar(); break;
    case 3: bands = otherItemsBar(); break;
    case 4: bands = materialsBar(); break;
    case 5: bands = feeBar(); break;
    // An unknown tab has no bands at all, not even an empty main band.
    default: return {};
    }
    // Fetched once, ahead of the loops, since the answer is the same for all tools of the tab.
    const QStringList commands = TabBarCommands(tab);
    // Goes through the popups as well as the main band, so a key that occurs in two bands is
    // enabled in both. It only ever switches on. On tab 5, FYAddRow is in the list and becomes
    // enabled; BaseA is not and stays disabled; the drop-down FYBase is not either, but keeps its
    // default.
    for (BandDef& band : bands)
        for (ToolDef& t : band.tools)
            if (commands.contains(t.key))
                t.enabled = true;
    return bands;
}

// The keys that have a command behind them on this tab. TabBarDefinitions() enables by this
// answer, so a command left out here shows as a disabled tool.
QStringList TabBarCommands(int tab)
{
    // Tabs 0 to 4 get their keys from the shared tool tables. Only the keys are wanted, so the
    // table is made with a null second argument, and liveKeys() narrows it by what the editor
    // provides.
    if (tab >= 0 && tab <= 4)
        return BarToolTable(tab, nullptr).liveKeys(EditorProvisions());
    // The fee tab does not go through BarToolTable; its keys are listed by hand and have to be
    // kept in step with feeBar().
    if (tab == 5) {
        // Includes the entries of popFY and popBase, which are commands as much as the main band's
        // tools. The letters of mnuBase are left out on purpose of their being a mere list, so
        // they stay disabled.
        QStringList keys{QStringLiteral("FYFYK"),  QStringLiteral("FYMR"),   QStringLiteral("FYSaveAs"), QStringLiteral("FYAddRow"),
                         QStringLiteral("FYDelRow"), QStringLiteral("FYGet"),  QStringLiteral("FYSet"),    QStringLiteral("FYFind"),
                         QStringLiteral("FYMJ"),   QStringLiteral("BaseJB"), QStringLiteral("BaseSH"),   QStringLiteral("BaseYG")};
        // The help text, once its window is there.
        if (hasWindow(ToolWindows::Help))
            keys << QStringLiteral("FYHelp");
        // The help window is looked for on each call, so two calls can differ by FYHelp; a bar
        // defined earlier does not change by itself.
        return keys;
    }
    // Negative numbers and those above 5 have no commands, matching the empty bar such a tab gets.
    return {};
}

}  // namespace editor
