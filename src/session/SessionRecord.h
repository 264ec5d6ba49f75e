#pragma once

#include "net/NetRequest.h"
#include "session/IniKeys.h"

#include <string>

// The counter base URL used wherever none is configured or one is cleared.
// Set at build time (VELMORA_DEFAULT_API_BASE in BuildConfig.h).
const std::string& DefaultApiBase();

// The one record of who is logged in to the counter and where the counter
// and the quote engine are. Each field is loaded from the INI key of the
// same name in section "VelmoraStockAgent". The login dialog assigns
// Account and Token directly; the settings page uses the setters. Nothing
// here writes the INI file except StoreToken.
class SessionRecord {
public:
    static SessionRecord& Instance();

    std::string Account;
    std::string Token;
    // The counter base that issued Token. A token is good only at the
    // counter that issued it: when ApiBase changes to another base, Token
    // is dropped (SetApiBase), and one stored for another base is not
    // loaded. Empty binds Token to nothing (a token assigned by hand).
    std::string TokenBase;
    std::string EngineHost = IniKeys::kEngineHost.fallback;
    int QuotePort = IniKeys::kQuotePort.FallbackNumber();
    std::string ApiBase = DefaultApiBase();

    // Fills every field from the INI file; called once by start-up. A
    // token stored for another counter base than ApiBase is left out (see
    // CounterBaseChanged). A token stored by an older version, without its
    // base, is bound to ApiBase now and stored again with it.
    void LoadFromConfig();

    // An empty base gives DefaultApiBase; trailing slashes are removed (a
    // base of slashes alone leaves ApiBase empty). A token bound to another
    // base is dropped: true when that happened.
    bool SetApiBase(const std::string& base);

    // A login at ApiBase (or guest mode, with an empty token): Token is
    // bound to ApiBase, and CounterBaseChanged is over.
    void SetLogin(const std::string& account, const std::string& token);

    // The token of the last login was dropped because the counter base
    // changed since; there is no counter login until the next one.
    bool CounterBaseChanged() const { return m_counterBaseChanged; }
    // An empty host gives "127.0.0.1"; a port outside 1..65535 gives 9730.
    void SetEngineAddress(const std::string& host, int port);

    // Account is neither empty nor "guest", and Token is not empty.
    bool HasCounterLogin() const;
    // Account equals text byte for byte.
    bool AccountIs(const std::string& text) const;

    // Writes Token, sealed together with TokenBase, to the INI key "Token"
    // in its protected form (never in the clear); only the same user can
    // read it back, and neither can be changed without the other. The login dialog
    // calls it where it stores the token. True when the file was written;
    // when the token cannot be protected an empty Token is written instead.
    bool StoreToken() const;

    // port when it lies in 1..65535, else 9730.
    static int PortOrDefault(int port);

    // "http://EngineHost:QuotePort", the base of every engine request.
    std::string EngineBaseUrl() const;

    // Requests as values, for the network worker (net/), built on the
    // addresses as they are now: counter requests join ApiBase with the
    // path, engine requests EngineBaseUrl.
    NetRequest CounterGetRequest(const std::string& pathAndQuery, int timeoutMs) const;
    NetRequest CounterPostRequest(const std::string& path, const std::string& formBody, int timeoutMs) const;
    NetRequest EngineRequest(const std::string& pathAndQuery, int timeoutMs) const;

private:
    // Follows the settings store's writes of the addresses, so that a saved
    // address is the one the next request goes to.
    SessionRecord();

    bool m_counterBaseChanged = false;
};
