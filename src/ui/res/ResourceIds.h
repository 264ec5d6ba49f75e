#pragma once

// Dialog templates.
inline constexpr int IDD_LOGIN = 90;
inline constexpr int IDD_MAIN = 100;
inline constexpr int IDD_QUOTE_PAGE = 110;
inline constexpr int IDD_TRADE_PAGE = 111;
inline constexpr int IDD_POSITION_PAGE = 112;
inline constexpr int IDD_CONTRACT_PAGE = 113;
inline constexpr int IDD_REVIEW_PAGE = 114;
inline constexpr int IDD_SETTINGS_PAGE = 115;

// Program icon.
inline constexpr int IDI_VELMORA = 101;

// Labels nobody addresses by id.
inline constexpr int IDC_STATIC = -1;

// Login dialog (template 90).
inline constexpr int IDC_LOGIN_ACCOUNT_LABEL = 4001;
inline constexpr int IDC_LOGIN_ACCOUNT = 4002;
inline constexpr int IDC_LOGIN_PASSWORD_LABEL = 4003;
inline constexpr int IDC_LOGIN_PASSWORD = 4004;
inline constexpr int IDC_LOGIN_API_BASE_LABEL = 4005;
inline constexpr int IDC_LOGIN_API_BASE = 4006;
inline constexpr int IDC_LOGIN_REMEMBER = 4007;
inline constexpr int IDC_LOGIN_SUBMIT = 4008;
inline constexpr int IDC_LOGIN_GUEST = 4009;
inline constexpr int IDC_LOGIN_STATUS = 4010;

// Main window children (created in code).
inline constexpr int IDC_MAIN_NAV = 1000;
inline constexpr int IDC_MAIN_LEFT_CARD = 1001;
inline constexpr int IDC_MAIN_RIGHT_CARD = 1002;
inline constexpr int IDC_MAIN_STATUS_BAR = 1003;
inline constexpr int IDC_MAIN_FOLD_CARDS = 1004;

// Watchlist quote page (template 110).
inline constexpr int IDC_QUOTE_CODE = 2602;
inline constexpr int IDC_QUOTE_QUERY = 2603;
inline constexpr int IDC_QUOTE_ADD = 2604;
inline constexpr int IDC_QUOTE_STATUS = 2605;
inline constexpr int IDC_QUOTE_GRID = 2606;

// Order entry page (template 111).
inline constexpr int IDC_TRADE_CODE_LABEL = 2701;
inline constexpr int IDC_TRADE_CODE = 2702;
inline constexpr int IDC_TRADE_SIDE_LABEL = 2703;
inline constexpr int IDC_TRADE_SIDE = 2704;
inline constexpr int IDC_TRADE_PRICE_TYPE_LABEL = 2705;
inline constexpr int IDC_TRADE_PRICE_TYPE = 2706;
inline constexpr int IDC_TRADE_PRICE_LABEL = 2707;
inline constexpr int IDC_TRADE_PRICE = 2708;
inline constexpr int IDC_TRADE_QTY_LABEL = 2709;
inline constexpr int IDC_TRADE_QTY = 2710;
inline constexpr int IDC_TRADE_SUBMIT = 2711;
inline constexpr int IDC_TRADE_CLEAR = 2712;
inline constexpr int IDC_TRADE_RESULT = 2713;
inline constexpr int IDC_TRADE_ACCOUNT = 2714;
// Created in code: the order book beside the form.
inline constexpr int IDC_TRADE_DEPTH = 2715;
// Created in code: the name, last price and change of the code.
inline constexpr int IDC_TRADE_QUOTE = 2716;
inline constexpr int IDC_TRADE_SHARE_ALL = 2730;
inline constexpr int IDC_TRADE_SHARE_HALF = 2731;
inline constexpr int IDC_TRADE_SHARE_THIRD = 2732;
inline constexpr int IDC_TRADE_SHARE_QUARTER = 2733;
// The order confirmation (template 120).
inline constexpr int IDD_ORDER_CONFIRM = 120;
inline constexpr int IDC_ORDER_CONFIRM_TEXT = 2720;
inline constexpr int IDC_ORDER_CONFIRM_OK = 2721;
inline constexpr int IDC_ORDER_CONFIRM_CANCEL = 2722;

// Funds and positions page (template 112).
inline constexpr int IDC_POSITION_REFRESH = 2801;
inline constexpr int IDC_POSITION_SUMMARY = 2802;
inline constexpr int IDC_POSITION_GRID = 2803;

// History query page (template 113).
inline constexpr int IDC_CONTRACT_PERIOD = 2901;
inline constexpr int IDC_CONTRACT_CODE = 2902;
inline constexpr int IDC_CONTRACT_COUNT = 2903;
inline constexpr int IDC_CONTRACT_QUERY = 2904;
inline constexpr int IDC_CONTRACT_NOTE = 2905;
inline constexpr int IDC_CONTRACT_OUTPUT = 2906;
// Created in code: the 图表 / 列表 switch and the chart.
inline constexpr int IDC_CONTRACT_VIEW = 2907;
inline constexpr int IDC_CONTRACT_CHART = 2908;
// The security panel beside the chart, the button that folds it, and the
// panel's 买入 / 卖出 and trades list.
inline constexpr int IDC_CONTRACT_PANEL = 2909;
inline constexpr int IDC_CONTRACT_FOLD = 2910;
inline constexpr int IDC_CONTRACT_BUY = 2911;
inline constexpr int IDC_CONTRACT_SELL = 2912;
inline constexpr int IDC_CONTRACT_TRADES = 2913;

// Order history page (template 114).
inline constexpr int IDC_REVIEW_REFRESH = 3001;
inline constexpr int IDC_REVIEW_SUMMARY = 3002;
inline constexpr int IDC_REVIEW_GRID = 3003;
// Cancelling a resting order.
inline constexpr int IDC_REVIEW_CANCEL = 3004;

// Settings page (template 115).
inline constexpr int IDC_SETTINGS_ACCOUNT = 3101;
inline constexpr int IDC_SETTINGS_API_BASE_LABEL = 3102;
inline constexpr int IDC_SETTINGS_API_BASE = 3103;
inline constexpr int IDC_SETTINGS_ENGINE_HOST_LABEL = 3104;
inline constexpr int IDC_SETTINGS_ENGINE_HOST = 3105;
inline constexpr int IDC_SETTINGS_PORT_LABEL = 3106;
inline constexpr int IDC_SETTINGS_PORT = 3107;
inline constexpr int IDC_SETTINGS_AUTO_REFRESH = 3108;
inline constexpr int IDC_SETTINGS_DARK = 3109;
inline constexpr int IDC_SETTINGS_LIGHT = 3110;
inline constexpr int IDC_SETTINGS_SAVE = 3111;
inline constexpr int IDC_SETTINGS_ABOUT = 3112;
inline constexpr int IDC_SETTINGS_THEME_LABEL = 3113;
// 涨跌颜色 and 下单前确认.
inline constexpr int IDC_SETTINGS_CHANGE_COLORS_LABEL = 3114;
inline constexpr int IDC_SETTINGS_CHANGE_COLORS = 3115;
inline constexpr int IDC_SETTINGS_CONFIRM_ORDERS = 3116;
inline constexpr int IDC_SETTINGS_SIDE_CARDS = 3130;
// 成交撤单提醒 (OrderNotices).
inline constexpr int IDC_SETTINGS_ORDER_NOTICES = 3131;
// 切换账号 and 退出登录.
inline constexpr int IDC_SETTINGS_SWITCH_ACCOUNT = 3132;
inline constexpr int IDC_SETTINGS_LOG_OUT = 3133;
// 价格预警: the list of alerts.
inline constexpr int IDC_SETTINGS_ALERTS = 3134;

// Setting a price alert on a code (template 121).
inline constexpr int IDD_ALERT = 121;
inline constexpr int IDC_ALERT_TITLE = 3201;
inline constexpr int IDC_ALERT_KIND = 3202;
inline constexpr int IDC_ALERT_VALUE = 3203;
inline constexpr int IDC_ALERT_UNIT = 3204;
inline constexpr int IDC_ALERT_HINT = 3205;
inline constexpr int IDC_ALERT_OK = 3206;
inline constexpr int IDC_ALERT_CANCEL = 3207;

// The list of price alerts (template 122).
inline constexpr int IDD_ALERT_LIST = 122;
inline constexpr int IDC_ALERTS_GRID = 3211;
inline constexpr int IDC_ALERTS_REARM = 3212;
inline constexpr int IDC_ALERTS_DELETE = 3213;
inline constexpr int IDC_ALERTS_CLOSE = 3214;
