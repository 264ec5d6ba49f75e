#include "BuildConfig.h"
#include "api/CounterApi.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "platform/TokenVault.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

// Points the store and the key file at a fresh directory.
struct SessionFixture {
    // Built before the constructor body runs, so File() can be used there.
    TempDir dir;
    SessionFixture()
    {
        ConfigStore::Instance().SetPath(dir.File("VelmoraStockAgent.ini"));
        TokenVault::Instance().SetKeyPath(dir.File("key/token.key"));
    }
    // Writes the section header itself, so callers pass only key=value lines, each with its own
    // newline.
    void WriteIni(const std::string& sessionLines)
    {
        WriteFileBytes(ConfigStore::Instance().Path(), "[VelmoraStockAgent]\n" + sessionLines);
    }
};

} // namespace

TEST(SessionRecord, DefaultApiBaseIsTheBuildSetting)
{
    EXPECT_EQ(DefaultApiBase(), VELMORA_DEFAULT_API_BASE);
    EXPECT_TRUE(DefaultApiBase().starts_with("https://"));
}

TEST(SessionRecord, Setters)
{
    SessionRecord& s = SessionRecord::Instance();
    struct ApiCase { const char* given; std::string stored; };
    // Only an empty argument selects the default base. A text of nothing but slashes is stripped
    // to empty and stays empty, unlike in LoadFromConfig below.
    const ApiCase apiCases[] = {
        {"", DefaultApiBase()},
        {"https://c.example", "https://c.example"},
        {"https://c.example/", "https://c.example"},
        {"https://c.example/x//", "https://c.example/x"},
        {"///", ""},
    };
    for (const ApiCase& c : apiCases) {
        // A setter that left the field alone would be caught by this value, which no case expects.
        s.ApiBase = "before";
        s.SetApiBase(c.given);
        EXPECT_EQ(s.ApiBase, c.stored) << c.given;
    }

    struct EngineCase { const char* host; int port; const char* storedHost; int storedPort; };
    // Ports from 1 to 65535 are kept and others become 9730, without touching the host: ("h",
    // 65536) gives "h" with 9730.
    const EngineCase engineCases[] = {
        {"", 0, "127.0.0.1", 9730},
        {"10.0.0.2", 65535, "10.0.0.2", 65535},
        {"10.0.0.2", 1, "10.0.0.2", 1},
        {"h", 65536, "h", 9730},
        {"h", -1, "h", 9730},
    };
    for (const EngineCase& c : engineCases) {
        s.SetEngineAddress(c.host, c.port);
        EXPECT_EQ(s.EngineHost, c.storedHost) << c.host << ":" << c.port;
        EXPECT_EQ(s.QuotePort, c.storedPort) << c.host << ":" << c.port;
    }
}

// A write of an address puts it into effect, as the setters would, even
// when the file does not take it; other keys leave the addresses alone.
TEST(SessionRecord, FollowsTheStoresWritesOfItsAddresses)
{
    SessionFixture f;
    SessionRecord& s = SessionRecord::Instance();
    s.SetApiBase("https://a.example");
    s.SetEngineAddress("10.0.0.1", 9000);
    s.SetLogin("alice", "tok");
    ConfigStore& config = ConfigStore::Instance();

    ASSERT_TRUE(config.SetString(IniKeys::kEngineHost, "10.0.0.2"));
    EXPECT_EQ(s.EngineHost, "10.0.0.2");
    EXPECT_EQ(s.QuotePort, 9000);
    ASSERT_TRUE(config.SetInt(IniKeys::kQuotePort, 9100));
    EXPECT_EQ(s.EngineHost, "10.0.0.2");
    EXPECT_EQ(s.QuotePort, 9100);
    ASSERT_TRUE(config.SetString(IniKeys::kQuotePort, "0"));
    EXPECT_EQ(s.QuotePort, 9730);

    // The same counter keeps the login; another ends it.
    ASSERT_TRUE(config.SetString(IniKeys::kApiBase, "https://a.example/"));
    EXPECT_EQ(s.Token, "tok");
    ASSERT_TRUE(config.SetString(IniKeys::kAccount, "bob"));
    ASSERT_TRUE(config.SetString(IniKeys::kAppSection, "EngineHost.old", "10.9.9.9"));
    EXPECT_EQ(s.EngineHost, "10.0.0.2");
    EXPECT_EQ(s.ApiBase, "https://a.example");
    config.SetPath(f.dir.File("missing/VelmoraStockAgent.ini"));
    EXPECT_FALSE(config.SetString(IniKeys::kApiBase, "https://b.example"));
    EXPECT_EQ(s.ApiBase, "https://b.example");
    EXPECT_TRUE(s.Token.empty());
    EXPECT_FALSE(s.HasCounterLogin());
    s.Account.clear();
}

TEST(SessionRecord, CounterLogin)
{
    struct Case { const char* account; const char* token; bool login; };
    // A login needs a token and a non-empty account other than exactly "guest". Case and spaces
    // count, so "Guest" and "guest " with a token are logins.
    const Case cases[] = {
        {"alice", "t0k", true},
        {"guest", "t0k", false},
        {"Guest", "t0k", true},
        {"guest ", "t0k", true},
        {"alice", "", false},
        {"", "t0k", false},
        {"", "", false},
    };
    SessionRecord& s = SessionRecord::Instance();
    for (const Case& c : cases) {
        s.Account = c.account;
        s.Token = c.token;
        EXPECT_EQ(s.HasCounterLogin(), c.login) << "[" << c.account << "] [" << c.token << "]";
    }
    s.Account = "guest";
    EXPECT_TRUE(s.AccountIs("guest"));
    EXPECT_FALSE(s.AccountIs("GUEST"));
    EXPECT_FALSE(s.AccountIs("gues"));
}

TEST(SessionRecord, LoadFromConfig)
{
    // The token has no column, because no case stores one and it must come out empty each time.
    struct Case {
        const char* name;
        std::string ini;
        std::string host;
        int port;
        std::string apiBase;
        std::string account;
    };
    // Here a base of slashes ends as the default, because what is left after stripping is empty.
    // Unusable ports, such as 70000 or "abc", give 9730.
    const Case cases[] = {
        {"no file", "", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"all set", "EngineHost=10.1.1.1\nQuotePort=9800\nApiBase=https://c.example\nAccount=alice\n",
         "10.1.1.1", 9800, "https://c.example", "alice"},
        {"port 0", "QuotePort=0\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"negative port", "QuotePort=-5\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"port too big", "QuotePort=70000\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"port not a number", "QuotePort=abc\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"port 65535", "QuotePort=65535\n", "127.0.0.1", 65535, DefaultApiBase(), ""},
        {"empty host", "EngineHost=\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"empty base", "ApiBase=\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
        {"base with slashes", "ApiBase=https://c.example//\n", "127.0.0.1", 9730, "https://c.example", ""},
        {"base of slashes", "ApiBase=//\n", "127.0.0.1", 9730, DefaultApiBase(), ""},
    };
    SessionRecord& s = SessionRecord::Instance();
    for (const Case& c : cases) {
        // A new directory for each case keeps the previous INI out; the "no file" case writes
        // nothing and depends on this.
        SessionFixture f;
        if (!c.ini.empty())
            f.WriteIni(c.ini);
        // Junk in all five fields shows that loading overwrites each one, even when its key is
        // absent.
        s.EngineHost = "x";
        s.QuotePort = 1;
        s.ApiBase = "x";
        s.Account = "x";
        s.Token = "x";
        s.LoadFromConfig();
        EXPECT_EQ(s.EngineHost, c.host) << c.name;
        EXPECT_EQ(s.QuotePort, c.port) << c.name;
        EXPECT_EQ(s.ApiBase, c.apiBase) << c.name;
        EXPECT_EQ(s.Account, c.account) << c.name;
        EXPECT_EQ(s.Token, "") << c.name;
    }
}

TEST(SessionRecord, StoredTokenIsProtected)
{
    SessionFixture f;
    SessionRecord& s = SessionRecord::Instance();
    const std::string token = "9f8e7d6c5b4a-secret-token";
    s.Account = "alice";
    s.Token = token;
    ASSERT_TRUE(s.StoreToken());

    // The raw bytes are searched, not one key, so the token would be found wherever in the file it
    // was written.
    const std::string file = ReadFileBytes(ConfigStore::Instance().Path());
    EXPECT_EQ(file.find(token), std::string::npos);
    EXPECT_EQ(file.find("secret"), std::string::npos);
    const std::string stored = ConfigStore::Instance().GetString("VelmoraStockAgent", "Token");
    EXPECT_FALSE(stored.empty());
    // An INI value ends with its line, so a line break in the sealed text would cut it short on
    // reading.
    EXPECT_EQ(stored.find('\n'), std::string::npos);

    ConfigStore::Instance().SetString("VelmoraStockAgent", "Account", "alice");
    // With the memory copies cleared, the values checked next can only come from the file.
    s.Account.clear();
    s.Token.clear();
    s.LoadFromConfig();
    EXPECT_EQ(s.Token, token);
    EXPECT_TRUE(s.HasCounterLogin());

    // A second store of the same token gives another text (fresh nonce).
    ASSERT_TRUE(s.StoreToken());
    EXPECT_NE(ConfigStore::Instance().GetString("VelmoraStockAgent", "Token"), stored);

    struct stat st{};
    ASSERT_EQ(::stat(TokenVault::Instance().KeyPath().c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SessionRecord, ForeignOrAlteredTokenGivesNoLogin)
{
    SessionFixture f;
    SessionRecord& s = SessionRecord::Instance();
    s.Token = "tok-of-alice";
    ASSERT_TRUE(s.StoreToken());
    ConfigStore::Instance().SetString("VelmoraStockAgent", "Account", "alice");
    const std::string stored = ConfigStore::Instance().GetString("VelmoraStockAgent", "Token");

    // Another user's key file: the stored token does not open.
    TokenVault::Instance().SetKeyPath(f.dir.File("other-user/token.key"));
    std::string othersSealed;
    // Sealing something here makes sure a second, working key exists, so the load below fails on a
    // wrong key and not on an absent one.
    ASSERT_TRUE(TokenVault::Instance().Protect("something", othersSealed));
    s.LoadFromConfig();
    // The account still loads; only the token is dropped, and that alone ends the login.
    EXPECT_EQ(s.Account, "alice");
    EXPECT_EQ(s.Token, "");
    EXPECT_FALSE(s.HasCounterLogin());

    // The right key, but the text altered.
    TokenVault::Instance().SetKeyPath(f.dir.File("key/token.key"));
    // A character in the middle of the box: near the end, a base64 digit
    // may carry only padding bits, and the decoder, not the seal, would
    // refuse it.
    std::string altered = stored;
    char& digit = altered[altered.size() / 2];
    // Guarantees a change whatever the character was: 'A' becomes 'B', and anything else becomes
    // 'A'.
    digit = digit == 'A' ? 'B' : 'A';
    for (const std::string& bad : {altered, stored.substr(0, stored.size() - 8), stored.substr(0, 10)}) {
        ConfigStore::Instance().SetString("VelmoraStockAgent", "Token", bad);
        s.LoadFromConfig();
        EXPECT_EQ(s.Token, "") << bad;
    }
}

// No key can be made (its directory is a file): the new login's token is
// not stored, and neither may the previous login's token stay beside the
// new account.
TEST(SessionRecord, TokenThatCannotBeProtectedClearsTheStoredOne)
{
    SessionFixture f;
    SessionRecord& s = SessionRecord::Instance();
    s.Token = "tok-of-alice";
    ASSERT_TRUE(s.StoreToken());
    // Without a stored token to begin with, the empty value checked at the end would prove
    // nothing.
    ASSERT_FALSE(ConfigStore::Instance().GetString("VelmoraStockAgent", "Token").empty());

    // A regular file in place of the directory makes key creation fail whatever rights the test
    // runs with.
    WriteFileBytes(f.dir.File("not-a-dir"), "");
    TokenVault::Instance().SetKeyPath(f.dir.File("not-a-dir/token.key"));
    s.Token = "tok-of-bob";
    EXPECT_FALSE(s.StoreToken());
    // The fallback "missing" tells a removed key from an emptied one: the key must remain, with no
    // value.
    EXPECT_EQ(ConfigStore::Instance().GetString("VelmoraStockAgent", "Token", "missing"), "");
    EXPECT_EQ(ReadFileBytes(ConfigStore::Instance().Path()).find("tok-of-bob"), std::string::npos);
}

TEST(SessionRecord, PlainTokenOfAnOlderFile)
{
    SessionFixture f;
    f.WriteIni("Account=alice\nToken=plain-old-token\n");
    SessionRecord& s = SessionRecord::Instance();
    s.LoadFromConfig();
    // Unsealed text is taken as the token itself, while even a ten-character piece of a sealed one
    // is refused in the test above, so loading has to tell the two apart.
    EXPECT_EQ(s.Token, "plain-old-token");
    EXPECT_TRUE(s.HasCounterLogin());

    // After guest mode the old token stays stored, yet there is no login.
    f.WriteIni("Account=guest\nGuest=1\nToken=plain-old-token\n");
    s.LoadFromConfig();
    EXPECT_EQ(s.Account, "guest");
    EXPECT_FALSE(s.HasCounterLogin());
}

// A token stays with the counter that issued it: another address gets no
// token, neither after a settings change nor after ApiBase was edited in
// the file for --auto. Back at its own address a stored token works again.
TEST(SessionRecord, TokenIsBoundToItsCounterBase)
{
    SessionFixture f;
    SessionRecord& s = SessionRecord::Instance();
    s.SetApiBase("https://a.example");
    s.SetLogin("alice", "tok-a");
    EXPECT_FALSE(s.CounterBaseChanged());
    ASSERT_TRUE(s.StoreToken());
    ConfigStore& config = ConfigStore::Instance();
    config.SetString("VelmoraStockAgent", "Account", "alice");
    config.SetString("VelmoraStockAgent", "ApiBase", "https://a.example/");
    // The base is sealed with the token, not written beside it.
    EXPECT_EQ(config.GetString("VelmoraStockAgent", "Token").find("a.example"), std::string::npos);

    struct Case {
        const char* name;
        std::string apiBase;
        std::string token;
    } cases[] = {
        {"the same base", "https://a.example/", "tok-a"},
        {"another base", "https://b.example", ""},
        {"another scheme", "http://a.example", ""},
        {"a path below it", "https://a.example/api", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.SetString("VelmoraStockAgent", "ApiBase", c.apiBase);
        s.LoadFromConfig();
        EXPECT_EQ(s.Token, c.token);
        EXPECT_EQ(s.HasCounterLogin(), !c.token.empty());
        EXPECT_EQ(s.CounterBaseChanged(), c.token.empty());
    }

    // A change of address in this run drops the token at once; the same
    // address written another way keeps it.
    config.SetString("VelmoraStockAgent", "ApiBase", "https://a.example");
    s.LoadFromConfig();
    EXPECT_FALSE(s.SetApiBase("https://a.example//"));
    EXPECT_EQ(s.Token, "tok-a");
    EXPECT_TRUE(s.SetApiBase("https://b.example"));
    EXPECT_EQ(s.Token, "");
    EXPECT_TRUE(s.CounterBaseChanged());
    EXPECT_EQ(CounterApi::AccountRequest(s).url.find("tok-a"), std::string::npos);
    EXPECT_FALSE(s.SetApiBase("https://a.example"));
    EXPECT_EQ(s.Token, "") << "a token once dropped comes back only with the next start or login";

    // A login at the new address ends it.
    s.SetLogin("alice", "tok-b");
    EXPECT_FALSE(s.CounterBaseChanged());
    EXPECT_EQ(s.TokenBase, "https://a.example");
}

// A token an older version stored without its base, sealed or plain, is
// bound to the base in force when it is first read, and stored again so.
TEST(SessionRecord, OlderTokenIsBoundToTheBaseWhenFirstRead)
{
    SessionFixture f;
    std::string sealed;
    ASSERT_TRUE(TokenVault::Instance().Protect("old-sealed", sealed));
    SessionRecord& s = SessionRecord::Instance();
    for (const std::string& stored : {sealed, std::string("old-plain")}) {
        SCOPED_TRACE(stored);
        f.WriteIni("Account=alice\nApiBase=https://a.example\nToken=" + stored + "\n");
        s.LoadFromConfig();
        const std::string token = stored == sealed ? "old-sealed" : "old-plain";
        EXPECT_EQ(s.Token, token);
        EXPECT_EQ(s.TokenBase, "https://a.example");
        const std::string rewritten = ConfigStore::Instance().GetString("VelmoraStockAgent", "Token");
        EXPECT_NE(rewritten, stored);
        EXPECT_EQ(rewritten.find(token), std::string::npos);

        ConfigStore::Instance().SetString("VelmoraStockAgent", "ApiBase", "https://b.example");
        s.LoadFromConfig();
        EXPECT_EQ(s.Token, "");
        EXPECT_TRUE(s.CounterBaseChanged());
    }
}

// The key file is used only when it is this user's regular file of 32
// bytes that no one else may read. Anything else at its path is refused,
// never followed, never waited on, and never replaced: a fresh key is made
// only where there is nothing.
TEST(SessionRecord, KeyFileIsChecked)
{
    using State = TokenVault::KeyState;
    struct Case {
        const char* name;
        std::function<void(const std::string& key, const std::string& good)> make;
        State state;
        const char* problem;
    } cases[] = {
        {"none yet: one is made", [](const std::string&, const std::string&) {}, State::Good, ""},
        {"private", [](const std::string& key, const std::string& good) { std::filesystem::copy_file(good, key); },
         State::Good, ""},
        {"readable by others",
         [](const std::string& key, const std::string& good) {
             std::filesystem::copy_file(good, key);
             ::chmod(key.c_str(), 0644);
         },
         State::TooOpen, "密钥文件权限过宽"},
        {"readable by the group",
         [](const std::string& key, const std::string& good) {
             std::filesystem::copy_file(good, key);
             ::chmod(key.c_str(), 0640);
         },
         State::TooOpen, "密钥文件权限过宽"},
        {"31 bytes",
         [](const std::string& key, const std::string&) {
             WriteFileBytes(key, std::string(31, 'k'));
             ::chmod(key.c_str(), 0600);
         },
         State::Invalid, "密钥文件无效"},
        {"a symbolic link to a good key",
         [](const std::string& key, const std::string& good) { std::filesystem::create_symlink(good, key); },
         State::Invalid, "密钥文件无效"},
        {"a symbolic link to a device",
         [](const std::string& key, const std::string&) { std::filesystem::create_symlink("/dev/zero", key); },
         State::Invalid, "密钥文件无效"},
        {"a FIFO nobody writes to", [](const std::string& key, const std::string&) { ::mkfifo(key.c_str(), 0600); },
         State::Invalid, "密钥文件无效"},
        {"a directory", [](const std::string& key, const std::string&) { std::filesystem::create_directory(key); },
         State::Invalid, "密钥文件无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f;
        // A key made by the vault itself, to copy.
        TokenVault& vault = TokenVault::Instance();
        vault.SetKeyPath(f.dir.File("made/token.key"));
        std::string sealed;
        ASSERT_TRUE(vault.Protect("tok", sealed));
        const std::string good = f.dir.File("made/token.key");
        std::filesystem::create_directories(f.dir.File("key"));
        const std::string key = f.dir.File("key/token.key");
        c.make(key, good);
        std::error_code ec;
        const auto before = std::filesystem::symlink_status(key, ec).type();
        vault.SetKeyPath(key);

        std::string again;
        EXPECT_EQ(vault.Protect("tok", again), c.state == State::Good);
        EXPECT_EQ(vault.LastKeyState(), c.state);
        EXPECT_EQ(vault.KeyProblem(), c.problem);
        if (c.state == State::Good) {
            EXPECT_EQ(vault.Unprotect(again), "tok");
            struct stat st{};
            ASSERT_EQ(::stat(key.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        } else {
            EXPECT_TRUE(again.empty());
            // The token sealed under the same key bytes reads as absent.
            EXPECT_EQ(vault.Unprotect(sealed), "");
            EXPECT_EQ(std::filesystem::symlink_status(key, ec).type(), before) << "the file was replaced";
        }
    }
}
