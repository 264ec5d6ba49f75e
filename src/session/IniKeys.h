#pragma once

// Every section and key of the INI file, with the default a reader uses
// when the key is missing. Readers and writers take the names from here.
namespace IniKeys {

inline constexpr const char* kAppSection = "VelmoraStockAgentApp";
inline constexpr const char* kSessionSection = "VelmoraStockAgent";

// Section kAppSection.
inline constexpr const char* kUiTheme = "UiTheme";                 // text
inline constexpr const char* kUiThemeDefault = "dark";
inline constexpr const char* kLastSection = "LastSection";         // integer
inline constexpr int kLastSectionDefault = 0;
inline constexpr const char* kContractView = "ContractView";       // text: the history page's output area
inline constexpr const char* kContractViewChart = "chart";
inline constexpr const char* kContractViewText = "text";
inline constexpr const char* kContractViewDefault = kContractViewChart;
// The main window's client area and state, "x,y,width,height,maximised".
inline constexpr const char* kWindowGeometry = "WindowGeometry"; // text
inline constexpr const char* kWindowGeometryDefault = "";
inline constexpr const char* kSideCards = "SideCards";           // integer: 1 side cards shown, 0 folded away
inline constexpr int kSideCardsDefault = 1;
// Prefix of one key per grid ("GridColumns.quote" ...): its hidden columns
// and widths.
inline constexpr const char* kGridColumnsPrefix = "GridColumns.";

// Section kSessionSection.
inline constexpr const char* kRememberUser = "RememberUser";       // text
inline constexpr const char* kRememberUserDefault = "";
inline constexpr const char* kRememberMe = "RememberMe";           // boolean
inline constexpr bool kRememberMeDefault = true;
inline constexpr const char* kApiBase = "ApiBase";                 // text; default DefaultApiBase()
inline constexpr const char* kAccount = "Account";                 // text
inline constexpr const char* kAccountDefault = "";
inline constexpr const char* kToken = "Token";                     // text, protected (SessionRecord::StoreToken)
inline constexpr const char* kTokenDefault = "";
inline constexpr const char* kGuest = "Guest";                     // boolean, written only
inline constexpr const char* kEngineHost = "EngineHost";           // text
inline constexpr const char* kEngineHostDefault = "127.0.0.1";
inline constexpr const char* kQuotePort = "QuotePort";             // integer, 1..65535
inline constexpr int kQuotePortDefault = 9730;
inline constexpr const char* kAutoRefresh = "AutoRefresh";         // boolean
inline constexpr bool kAutoRefreshDefault = true;
inline constexpr const char* kChangeColors = "ChangeColors";       // text: how prices are coloured by their change
inline constexpr const char* kChangeColorsNone = "none";
inline constexpr const char* kChangeColorsRedUp = "red-up";
inline constexpr const char* kChangeColorsGreenUp = "green-up";
inline constexpr const char* kChangeColorsDefault = kChangeColorsNone;
inline constexpr const char* kConfirmOrders = "ConfirmOrders";     // boolean: 提交委托 asks first
inline constexpr bool kConfirmOrdersDefault = false;
inline constexpr const char* kWatchCodes = "WatchCodes";           // text, codes joined by ","
inline constexpr const char* kWatchCodesDefault = "sh600000,sz300905,sh688981";

// Account name of guest mode.
inline constexpr const char* kGuestAccount = "guest";

} // namespace IniKeys
