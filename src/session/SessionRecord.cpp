#include "session/SessionRecord.h"

#include "platform/TokenVault.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"

namespace {

void StripTrailingSlashes(std::string& text)
{
    while (!text.empty() && text.back() == '/')
        text.pop_back();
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
    Token = TokenVault::Instance().Unprotect(config.GetString(kToken));
    QuotePort = PortOrDefault(QuotePort);
}

void SessionRecord::SetApiBase(const std::string& base)
{
    ApiBase = base.empty() ? DefaultApiBase() : base;
    StripTrailingSlashes(ApiBase);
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
    const bool protectedOk = TokenVault::Instance().Protect(Token, sealed);
    const bool written =
        ConfigStore::Instance().SetString(IniKeys::kToken, sealed);
    return protectedOk && written;
}

int SessionRecord::PortOrDefault(int port)
{
    return (port >= 1 && port <= 65535) ? port : IniKeys::kQuotePort.FallbackNumber();
}
