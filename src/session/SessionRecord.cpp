#include "session/SessionRecord.h"

#include "net/CNumber.h"
#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"

namespace {

void StripTrailingSlashes(std::string& text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
}

// What is sealed: a NUL, the base, a NUL, the token. No token of an older
// version starts with a NUL, so the two forms are told apart.
constexpr char kBoundMark = '\0';

std::string BoundToken(const std::string& base, const std::string& token)
{
    return std::string(1, kBoundMark) + base + kBoundMark + token;
}

// Splits an opened secret into base and token; false for an older token
// without its base.
bool SplitBoundToken(const std::string& secret, std::string& base, std::string& token)
{
    const size_t end = secret.empty() || secret[0] != kBoundMark ? std::string::npos : secret.find(kBoundMark, 1);
    if (end == std::string::npos)
        return false;
    base = secret.substr(1, end - 1);
    token = secret.substr(end + 1);
    return true;
}

} // namespace

const std::string& DefaultApiBase()
{
    static const std::string base = IniKeys::kApiBase.fallback;
    return base;
}

SessionRecord& SessionRecord::Instance()
{
    static SessionRecord record;
    return record;
}

SessionRecord::SessionRecord()
{
    using namespace IniKeys;
    ConfigStore::Instance().Listen([this](const std::string& section, const std::string& key, const std::string& value) {
        if (kApiBase.Is(section, key))
            SetApiBase(value);
        else if (kEngineHost.Is(section, key))
            SetEngineAddress(value, QuotePort);
        else if (kQuotePort.Is(section, key))
            SetEngineAddress(EngineHost, CNumber::ToInt(value));
    });
}

// The load reads stored values the way the setters would have left them:
// an address saved by hand with a trailing slash or an empty host works
// at once instead of after the next settings save.
void SessionRecord::LoadFromConfig()
{
    using namespace IniKeys;
    const ConfigStore& config = ConfigStore::Instance();
    EngineHost = config.GetString(kEngineHost);
    if (EngineHost.empty())
        EngineHost = kEngineHost.fallback;
    QuotePort = config.GetInt(kQuotePort);
    ApiBase = config.GetString(kApiBase);
    StripTrailingSlashes(ApiBase);
    if (ApiBase.empty())
        ApiBase = DefaultApiBase();
    Account = config.GetString(kAccount);
    QuotePort = PortOrDefault(QuotePort);
    m_counterBaseChanged = false;
    const std::string secret =
        TokenVault::Instance().Unprotect(config.GetString(kToken));
    if (!SplitBoundToken(secret, TokenBase, Token)) {
        // An older version stored the token alone: it is taken to belong to
        // the counter in force now, and bound to it from here on.
        Token = secret;
        TokenBase = ApiBase;
        if (!Token.empty())
            StoreToken();
        return;
    }
    if (TokenBase != ApiBase && !Token.empty()) {
        Token.clear();
        m_counterBaseChanged = true;
    }
}

bool SessionRecord::SetApiBase(const std::string& base)
{
    ApiBase = base.empty() ? DefaultApiBase() : base;
    StripTrailingSlashes(ApiBase);
    // The old token would go to the new address with the next request.
    if (Token.empty() || TokenBase.empty() || TokenBase == ApiBase)
        return false;
    Token.clear();
    m_counterBaseChanged = true;
    return true;
}

void SessionRecord::SetLogin(const std::string& account, const std::string& token)
{
    Account = account;
    Token = token;
    TokenBase = ApiBase;
    m_counterBaseChanged = false;
}

void SessionRecord::SetEngineAddress(const std::string& host, int port)
{
    EngineHost = host.empty() ? IniKeys::kEngineHost.fallback : host;
    QuotePort = PortOrDefault(port);
}

bool SessionRecord::HasCounterLogin() const
{
    return !Account.empty() && !AccountIs(IniKeys::kGuestAccount) && !Token.empty();
}

bool SessionRecord::AccountIs(const std::string& text) const
{
    return Account == text;
}

bool SessionRecord::StoreToken() const
{
    // When the token cannot be sealed the stored one is cleared all the
    // same: left in place, the token of an earlier login would go with the
    // account just written.
    std::string sealed;
    // A token bound to nothing yet belongs to the counter in force.
    const std::string secret = Token.empty() ? Token : BoundToken(TokenBase.empty() ? ApiBase : TokenBase, Token);
    const bool protectedOk = TokenVault::Instance().Protect(secret, sealed);
    const bool written =
        ConfigStore::Instance().SetString(IniKeys::kToken, sealed);
    return protectedOk && written;
}

int SessionRecord::PortOrDefault(int port)
{
    return (port >= 1 && port <= 65535) ? port : IniKeys::kQuotePort.FallbackNumber();
}
