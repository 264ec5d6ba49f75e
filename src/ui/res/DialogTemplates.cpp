#include "DialogTemplates.h"

#include "ResourceIds.h"
#include "ui/platform/WindowStyles.h"

#include <array>

namespace {

constexpr const char* kFace = "Microsoft YaHei UI";
constexpr int kPoints = 9;

constexpr std::uint32_t kLabel = Ws::Child | Ws::Visible | Ss::Left;
constexpr std::uint32_t kEdit = Ws::Child | Ws::Visible | Ws::Border | Ws::TabStop | Es::AutoHScroll;
constexpr std::uint32_t kPush = Ws::Child | Ws::Visible | Ws::TabStop | Bs::PushButton;
constexpr std::uint32_t kDropList = Ws::Child | Ws::Visible | Ws::TabStop | Cbs::DropDownList;
constexpr std::uint32_t kListView = Ws::Child | Ws::Visible | Ws::Border | Ws::TabStop
    | Lvs::Report | Lvs::SingleSel | Lvs::ShowSelAlways;

constexpr std::uint32_t kPageStyle = Ws::Child | Ds::Control | Ds::SetFont;

// Every page's controls are placed in pixels of the page area at the main
// window's start size, and follow their rule when the area is larger.
constexpr int kPageWidth = 660;
constexpr int kPageHeight = 638;
constexpr LayoutRule::Anchor kTopLeft = LayoutRule::TopLeft;
constexpr LayoutRule::Grow kRight = LayoutRule::Right;
constexpr LayoutRule::Grow kFill = LayoutRule::Fill;

constexpr std::array kLoginControls{
    DialogControl{IDC_LOGIN_ACCOUNT_LABEL, "Static", "账号", kLabel, 16, 16, 40, 10},
    DialogControl{IDC_LOGIN_ACCOUNT, "Edit", "", kEdit, 60, 14, 180, 14},
    DialogControl{IDC_LOGIN_PASSWORD_LABEL, "Static", "密码", kLabel, 16, 40, 40, 10},
    DialogControl{IDC_LOGIN_PASSWORD, "Edit", "", kEdit | Es::Password, 60, 38, 180, 14},
    DialogControl{IDC_LOGIN_API_BASE_LABEL, "Static", "柜台地址", kLabel, 16, 64, 40, 10},
    DialogControl{IDC_LOGIN_API_BASE, "Edit", "", kEdit, 60, 62, 180, 14},
    DialogControl{IDC_LOGIN_REMEMBER, "Button", "记住账号",
                  Ws::Child | Ws::Visible | Ws::TabStop | Bs::AutoCheckBox, 60, 86, 60, 10},
    DialogControl{IDC_LOGIN_SUBMIT, "Button", "登录", kPush, 60, 106, 60, 18},
    DialogControl{IDC_LOGIN_GUEST, "Button", "离线体验", kPush, 128, 106, 60, 18},
    DialogControl{IDC_LOGIN_STATUS, "Static", "", kLabel, 16, 132, 228, 10},
};

constexpr std::array kQuoteControls{
    DialogControl{IDC_STATIC, "Static", "代码", kLabel, 8, 11, 22, 10, {8, 12, 30, 18}},
    DialogControl{IDC_QUOTE_CODE, "Edit", "", kEdit, 32, 8, 90, 14, {34, 9, 96, 24}},
    DialogControl{IDC_QUOTE_QUERY, "Button", "查询", kPush, 128, 7, 48, 16, {136, 8, 64, 26}},
    DialogControl{IDC_QUOTE_ADD, "Button", "加自选", kPush, 180, 7, 48, 16, {204, 8, 64, 26}},
    DialogControl{IDC_QUOTE_STATUS, "Static", "未连接行情引擎", kLabel, 236, 11, 220, 10, {276, 12, 376, 18, kTopLeft, kRight}},
    DialogControl{IDC_QUOTE_GRID, "SysListView32", "", kListView, 8, 28, 524, 264, {8, 42, 644, 588, kTopLeft, kFill}},
};

// The label column holds its widest text, "委托数量(股)", on one line in the
// CJK faces of Linux (73 pixels in WenQuanYi Micro Hei).
constexpr std::array kTradeControls{
    DialogControl{IDC_TRADE_CODE_LABEL, "Static", "股票代码", kLabel, 16, 18, 44, 10, {16, 20, 76, 18}},
    DialogControl{IDC_TRADE_CODE, "Edit", "", kEdit, 64, 16, 90, 14, {92, 16, 120, 24}},
    DialogControl{IDC_TRADE_SIDE_LABEL, "Static", "方向", kLabel, 16, 66, 44, 10, {16, 76, 76, 18}},
    DialogControl{IDC_TRADE_SIDE, "ComboBox", "", kDropList, 64, 64, 90, 80, {92, 72, 120, 26}},
    DialogControl{IDC_TRADE_PRICE_TYPE_LABEL, "Static", "价格类型", kLabel, 16, 94, 44, 10, {16, 108, 76, 18}},
    DialogControl{IDC_TRADE_PRICE_TYPE, "ComboBox", "", kDropList, 64, 92, 90, 80, {92, 104, 120, 26}},
    DialogControl{IDC_TRADE_PRICE_LABEL, "Static", "委托价格", kLabel, 16, 122, 44, 10, {16, 140, 76, 18}},
    DialogControl{IDC_TRADE_PRICE, "Edit", "", kEdit, 64, 120, 90, 14, {92, 136, 120, 24}},
    DialogControl{IDC_TRADE_QTY_LABEL, "Static", "委托数量(股)", kLabel, 16, 150, 50, 10, {16, 172, 76, 18}},
    DialogControl{IDC_TRADE_QTY, "Edit", "", kEdit | Es::Number, 64, 148, 90, 14, {92, 168, 120, 24}},
    // The shares of 可买 or 可卖 the quantity can take, next in the tab
    // order after it.
    DialogControl{IDC_TRADE_SHARE_ALL, "Button", "全部", kPush, 16, 172, 32, 14, {16, 198, 46, 24}},
    DialogControl{IDC_TRADE_SHARE_HALF, "Button", "1/2", kPush, 52, 172, 32, 14, {66, 198, 46, 24}},
    DialogControl{IDC_TRADE_SHARE_THIRD, "Button", "1/3", kPush, 88, 172, 32, 14, {116, 198, 46, 24}},
    DialogControl{IDC_TRADE_SHARE_QUARTER, "Button", "1/4", kPush, 124, 172, 32, 14, {166, 198, 46, 24}},
    DialogControl{IDC_TRADE_SUBMIT, "Button", "提交委托", kPush, 16, 194, 76, 20, {16, 230, 88, 28}},
    DialogControl{IDC_TRADE_CLEAR, "Button", "清空", kPush, 98, 194, 60, 20, {112, 230, 64, 28}},
    DialogControl{IDC_TRADE_RESULT, "Static", "委托结果将显示在此处", kLabel, 16, 190, 508, 24, {240, 20, 404, 160, kTopLeft, kRight}},
    DialogControl{IDC_TRADE_ACCOUNT, "Static",
                  "委托经 Web 柜台 API 提交至虚拟账户撮合；交易时段、涨跌停与 T+1 规则由柜台校验。",
                  kLabel, 16, 230, 508, 20, {240, 200, 404, 60, kTopLeft, kRight}},
};

constexpr std::array kOrderConfirmControls{
    DialogControl{IDC_ORDER_CONFIRM_TEXT, "Static", "", kLabel, 12, 10, 176, 92},
    DialogControl{IDC_ORDER_CONFIRM_OK, "Button", "确认下单", kPush, 52, 108, 64, 18},
    DialogControl{IDC_ORDER_CONFIRM_CANCEL, "Button", "取消", kPush, 124, 108, 64, 18},
};

constexpr std::array kPositionControls{
    DialogControl{IDC_POSITION_REFRESH, "Button", "刷新资金", kPush, 8, 7, 64, 16, {8, 8, 72, 26}},
    DialogControl{IDC_POSITION_SUMMARY, "Static", "尚未登录柜台", kLabel, 80, 11, 450, 10, {88, 12, 564, 18, kTopLeft, kRight}},
    DialogControl{IDC_POSITION_GRID, "SysListView32", "", kListView, 8, 28, 524, 264, {8, 42, 644, 588, kTopLeft, kFill}},
};

constexpr std::array kContractControls{
    DialogControl{IDC_STATIC, "Static", "周期", kLabel, 8, 11, 22, 10, {8, 12, 30, 18}},
    DialogControl{IDC_CONTRACT_PERIOD, "ComboBox", "", kDropList | Ws::VScroll, 32, 8, 84, 120, {34, 9, 86, 0}},
    DialogControl{IDC_STATIC, "Static", "代码", kLabel, 124, 11, 22, 10, {126, 12, 30, 18}},
    DialogControl{IDC_CONTRACT_CODE, "Edit", "", kEdit, 148, 8, 80, 14, {152, 9, 84, 24}},
    DialogControl{IDC_STATIC, "Static", "数量", kLabel, 236, 11, 22, 10, {242, 12, 30, 18}},
    DialogControl{IDC_CONTRACT_COUNT, "Edit", "", kEdit | Es::Number, 260, 8, 40, 14, {268, 9, 44, 24}},
    DialogControl{IDC_CONTRACT_QUERY, "Button", "查询", kPush, 308, 7, 48, 16, {318, 8, 64, 26}},
    DialogControl{IDC_CONTRACT_NOTE, "Static", "K 线数据来自本机行情引擎", kLabel, 364, 11, 170, 10, {494, 12, 158, 18, kTopLeft, kRight}},
    DialogControl{IDC_CONTRACT_OUTPUT, "Edit", "",
                  Ws::Child | Ws::Visible | Ws::Border | Ws::TabStop | Ws::VScroll
                      | Es::MultiLine | Es::ReadOnly | Es::AutoVScroll | Es::AutoHScroll,
                  8, 28, 524, 264, {8, 42, 644, 588, kTopLeft, kFill}},
};

constexpr std::array kReviewControls{
    DialogControl{IDC_REVIEW_REFRESH, "Button", "刷新记录", kPush, 8, 7, 64, 16, {8, 8, 72, 26}},
    DialogControl{IDC_REVIEW_SUMMARY, "Static", "暂无委托记录", kLabel, 80, 11, 450, 10, {168, 12, 484, 18, kTopLeft, kRight}},
    DialogControl{IDC_REVIEW_GRID, "SysListView32", "", kListView, 8, 28, 524, 264, {8, 42, 644, 588, kTopLeft, kFill}},
    // Cancelling a resting order.
    DialogControl{IDC_REVIEW_CANCEL, "Button", "撤单", kPush, 76, 7, 64, 16, {88, 8, 72, 26}},
};

// The address labels take the 80 pixels up to their fields: their texts
// need 79 in the CJK faces of Linux.
constexpr std::array kSettingsControls{
    DialogControl{IDC_SETTINGS_ACCOUNT, "Static", "当前账号：未登录", kLabel, 16, 14, 300, 10, {16, 14, 628, 18, kTopLeft, kRight}},
    DialogControl{IDC_SETTINGS_API_BASE_LABEL, "Static", "柜台 API 地址", kLabel, 16, 40, 64, 10, {16, 44, 80, 18}},
    DialogControl{IDC_SETTINGS_API_BASE, "Edit", "", kEdit, 86, 38, 240, 14, {96, 40, 540, 24, kTopLeft, kRight}},
    DialogControl{IDC_SETTINGS_ENGINE_HOST_LABEL, "Static", "行情引擎地址", kLabel, 16, 66, 64, 10, {16, 76, 80, 18}},
    DialogControl{IDC_SETTINGS_ENGINE_HOST, "Edit", "", kEdit, 86, 64, 110, 14, {96, 72, 150, 24}},
    DialogControl{IDC_SETTINGS_PORT_LABEL, "Static", "行情端口", kLabel, 210, 66, 44, 10, {264, 76, 60, 18}},
    DialogControl{IDC_SETTINGS_PORT, "Edit", "", kEdit | Es::Number, 256, 64, 50, 14, {330, 72, 64, 24}},
    DialogControl{IDC_SETTINGS_AUTO_REFRESH, "Button", "行情列表自动刷新",
                  Ws::Child | Ws::Visible | Bs::AutoCheckBox, 86, 90, 120, 10, {96, 106, 160, 24}},
    DialogControl{IDC_SETTINGS_THEME_LABEL, "Static", "界面主题", kLabel, 16, 116, 64, 10, {16, 140, 76, 18}},
    DialogControl{IDC_SETTINGS_DARK, "Button", "深色主题",
                  Ws::Child | Ws::Visible | Ws::Group | Bs::AutoRadioButton, 86, 116, 60, 10, {96, 139, 84, 22}},
    DialogControl{IDC_SETTINGS_LIGHT, "Button", "浅色主题",
                  Ws::Child | Ws::Visible | Bs::AutoRadioButton, 154, 116, 60, 10, {188, 139, 84, 22}},
    DialogControl{IDC_SETTINGS_SAVE, "Button", "保存设置", kPush, 16, 150, 64, 20, {16, 178, 86, 28}},
    DialogControl{IDC_SETTINGS_ABOUT, "Button", "关于终端", kPush, 88, 150, 64, 20, {110, 178, 86, 28}},
    // No rule: the note keeps the place the template gives it.
    DialogControl{IDC_STATIC, "Static", "柜台地址与行情端口修改后立即生效；主题切换立即生效。",
                  kLabel, 16, 186, 480, 10},
    DialogControl{IDC_SETTINGS_CONFIRM_ORDERS, "Button", "下单前确认",
                  Ws::Child | Ws::Visible | Bs::AutoCheckBox, 230, 90, 100, 10, {296, 106, 160, 24}},
    DialogControl{IDC_SETTINGS_CHANGE_COLORS_LABEL, "Static", "涨跌颜色", kLabel, 230, 116, 44, 10, {296, 140, 76, 18}},
    DialogControl{IDC_SETTINGS_CHANGE_COLORS, "ComboBox", "", kDropList, 280, 114, 80, 80, {376, 138, 120, 24}},
    DialogControl{IDC_SETTINGS_SIDE_CARDS, "Button", "显示侧边信息卡片",
                  Ws::Child | Ws::Visible | Bs::AutoCheckBox, 230, 152, 100, 10, {296, 182, 160, 24}},
    DialogControl{IDC_SETTINGS_ORDER_NOTICES, "Button", "成交撤单提醒",
                  Ws::Child | Ws::Visible | Bs::AutoCheckBox, 340, 90, 100, 10, {476, 106, 160, 24}},
    DialogControl{IDC_SETTINGS_SWITCH_ACCOUNT, "Button", "切换账号", kPush, 16, 176, 64, 20, {16, 216, 86, 28}},
    DialogControl{IDC_SETTINGS_LOG_OUT, "Button", "退出登录", kPush, 88, 176, 64, 20, {110, 216, 86, 28}},
    DialogControl{IDC_SETTINGS_ALERTS, "Button", "价格预警", kPush, 160, 176, 64, 20, {204, 216, 86, 28}},
};

constexpr std::array kAlertControls{
    DialogControl{IDC_ALERT_TITLE, "Static", "", kLabel, 12, 10, 176, 10},
    DialogControl{IDC_STATIC, "Static", "条件", kLabel, 12, 30, 22, 10},
    DialogControl{IDC_ALERT_KIND, "ComboBox", "", kDropList | Ws::VScroll, 36, 28, 62, 80},
    DialogControl{IDC_ALERT_VALUE, "Edit", "", kEdit, 104, 28, 60, 14},
    DialogControl{IDC_ALERT_UNIT, "Static", "元", kLabel, 168, 30, 20, 10},
    DialogControl{IDC_ALERT_HINT, "Static", "", kLabel, 12, 50, 176, 10},
    DialogControl{IDC_ALERT_OK, "Button", "确定", kPush, 60, 70, 60, 18},
    DialogControl{IDC_ALERT_CANCEL, "Button", "取消", kPush, 128, 70, 60, 18},
};

constexpr std::array kAlertListControls{
    DialogControl{IDC_ALERTS_GRID, "SysListView32", "", kListView, 8, 8, 304, 150},
    DialogControl{IDC_ALERTS_REARM, "Button", "重新启用", kPush, 8, 166, 60, 18},
    DialogControl{IDC_ALERTS_DELETE, "Button", "删除", kPush, 74, 166, 60, 18},
    DialogControl{IDC_ALERTS_CLOSE, "Button", "关闭", kPush, 252, 166, 60, 18},
};

constexpr std::array kTemplates{
    DialogTemplate{IDD_LOGIN, Ws::Popup | Ws::Caption | Ws::SysMenu | Ds::ModalFrame | Ds::SetFont,
                   260, 150, "Velmora股票交易终端 · 登录", kFace, kPoints, kLoginControls},
    DialogTemplate{IDD_MAIN,
                   Ws::Popup | Ws::ClipChildren | Ws::Caption | Ws::SysMenu | Ws::MinimizeBox | Ds::SetFont,
                   600, 360, "Velmora股票交易终端", kFace, kPoints, {}},
    DialogTemplate{IDD_QUOTE_PAGE, kPageStyle, 540, 300, "", kFace, kPoints, kQuoteControls, kPageWidth, kPageHeight},
    DialogTemplate{IDD_TRADE_PAGE, kPageStyle, 540, 300, "", kFace, kPoints, kTradeControls, kPageWidth, kPageHeight},
    DialogTemplate{IDD_ORDER_CONFIRM, kPageStyle, 200, 134, "", kFace, kPoints, kOrderConfirmControls},
    DialogTemplate{IDD_ALERT, kPageStyle, 200, 96, "", kFace, kPoints, kAlertControls},
    DialogTemplate{IDD_ALERT_LIST, kPageStyle, 320, 192, "", kFace, kPoints, kAlertListControls},
    DialogTemplate{IDD_POSITION_PAGE, kPageStyle, 540, 300, "", kFace, kPoints, kPositionControls, kPageWidth, kPageHeight},
    DialogTemplate{IDD_CONTRACT_PAGE, kPageStyle, 540, 300, "", kFace, kPoints, kContractControls, kPageWidth, kPageHeight},
    DialogTemplate{IDD_REVIEW_PAGE, kPageStyle, 540, 300, "", kFace, kPoints, kReviewControls, kPageWidth, kPageHeight},
    DialogTemplate{IDD_SETTINGS_PAGE, kPageStyle, 540, 300, "", kFace, kPoints, kSettingsControls, kPageWidth, kPageHeight},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}
