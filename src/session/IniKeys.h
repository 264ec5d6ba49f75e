#pragma once

#include "BuildConfig.h"

#include "session/IniKey.h"

#include <string>

// Every key of the INI file, declared once: its section, name, type, the
// value a reader takes when it is missing, and the rule its readers apply
// to what they find. Readers and writers name the keys from here.
namespace IniKeys {

inline constexpr const char* kAppSection = "VelmoraStockAgentApp";
inline constexpr const char* kSessionSection = "VelmoraStockAgent";

// Section kAppSection.
//   UiTheme: IsLightTheme.
inline constexpr IniKey kUiTheme{kAppSection, "UiTheme", IniType::Text, "dark"};
//   LastSection: the section the main window opens on; one outside 0..5 opens 行情.
inline constexpr IniKey kLastSection{kAppSection, "LastSection", IniType::Integer, "0"};
//   ContractView: the history page's output area, kContractViewText or else the chart.
inline constexpr IniKey kContractView{kAppSection, "ContractView", IniType::Text, "chart"};
inline constexpr const char* kContractViewChart = "chart";
inline constexpr const char* kContractViewText = "text";
//   WindowGeometry: the main window's client area and state,
//   "x,y,width,height,maximised", as VelWindowPlacement reads it.
inline constexpr IniKey kWindowGeometry{kAppSection, "WindowGeometry", IniType::Text, ""};
//   SideCards: 1 the side cards shown, 0 folded away.
inline constexpr IniKey kSideCards{kAppSection, "SideCards", IniType::Integer, "1"};
//   SecurityPanel: 1 the panel beside the chart on 合约 shown, 0 folded away.
inline constexpr IniKey kSecurityPanel{kAppSection, "SecurityPanel", IniType::Integer, "1"};
// Prefix of one key per grid ("GridColumns.quote" ...): its hidden columns
// and widths, as KsGridColumnLayout writes them; text that does not parse
// keeps the grid as built.
inline constexpr const char* kGridColumnsPrefix = "GridColumns.";

// Section kSessionSection.
//   RememberUser: the account the login dialog offers.
inline constexpr IniKey kRememberUser{kSessionSection, "RememberUser", IniType::Text, ""};
inline constexpr IniKey kRememberMe{kSessionSection, "RememberMe", IniType::Boolean, "1"};
//   ApiBase: the counter's base address; empty is the default, trailing slashes are dropped.
inline constexpr IniKey kApiBase{kSessionSection, "ApiBase", IniType::Text, VELMORA_DEFAULT_API_BASE};
inline constexpr IniKey kAccount{kSessionSection, "Account", IniType::Text, ""};
//   Token: sealed by the token vault (SessionRecord::StoreToken).
inline constexpr IniKey kToken{kSessionSection, "Token", IniType::Text, ""};
//   Guest: written at each login, never read.
inline constexpr IniKey kGuest{kSessionSection, "Guest", IniType::Boolean, "0"};
//   EngineHost: empty is the default.
inline constexpr IniKey kEngineHost{kSessionSection, "EngineHost", IniType::Text, "127.0.0.1"};
//   QuotePort: one outside 1..65535 is the default.
inline constexpr IniKey kQuotePort{kSessionSection, "QuotePort", IniType::Integer, "9730"};
inline constexpr IniKey kAutoRefresh{kSessionSection, "AutoRefresh", IniType::Boolean, "1"};
//   ChangeColors: how prices are coloured by their change, one of the three
//   words below; any other is kChangeColorsNone.
inline constexpr IniKey kChangeColors{kSessionSection, "ChangeColors", IniType::Text, "none"};
inline constexpr const char* kChangeColorsNone = "none";
inline constexpr const char* kChangeColorsRedUp = "red-up";
inline constexpr const char* kChangeColorsGreenUp = "green-up";
//   ConfirmOrders: 提交委托 asks first.
inline constexpr IniKey kConfirmOrders{kSessionSection, "ConfirmOrders", IniType::Boolean, "0"};
//   OrderNotices: the order list is asked for every 3 s while logged in, and
//   each fill, withdrawal or rejection is told.
inline constexpr IniKey kOrderNotices{kSessionSection, "OrderNotices", IniType::Boolean, "1"};
//   Alerts: the price alerts, entries "code,kind,value,state" joined by ";"
//   (PriceAlerts); written at each change.
inline constexpr IniKey kAlerts{kSessionSection, "Alerts", IniType::Text, ""};
//   WatchCodes: codes joined by ",".
inline constexpr IniKey kWatchCodes{kSessionSection, "WatchCodes", IniType::Text, "sh600000,sz300905,sh688981"};

// Account name of guest mode.
inline constexpr const char* kGuestAccount = "guest";

// Exactly "light" (case and blanks matter) chooses the light theme; every
// other UiTheme, an empty one included, the dark theme.
inline bool IsLightTheme(const std::string& uiTheme)
{
    return uiTheme == "light";
}

} // namespace IniKeys
