/*
 * Drives the real login dialog with simulated keys and clicks, then checks what the user sees,
 * what a loopback counter receives, and what ends up in the session record and the INI file. A
 * typical case sets the counter's answer, opens a dialog, fills its three fields, presses a button
 * and waits until the dialog takes input again; the status line, the result and the stored values
 * are read after that. The session, the settings and the theme are process-wide, so a case that
 * depends on a known start sets it before opening the dialog. The counter's handler runs on the
 * server's thread, so what it shares with the test is guarded by a mutex.
 */
#include "EndToEndWait.h"
#include "VelWindowsTestEnv.h"

#include "session/IniKeys.h"
#include "support/HeldServer.h"
#include "support/LoopbackHttpServer.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The INI texts below write this section out as [VelmoraStockAgent]; the two must name the same
// section, or Ini() would not find what WriteIni() stored.
const char* const kSession = IniKeys::kSessionSection;

// A counter that answers every login with the status and body it is given
// and remembers what it was sent.
class LoginCounter {
public:
    // The route is registered before the server starts, so the first request already finds it. The
    // pattern takes a POST to whatever path, so a login sent to a wrong path is still recorded and
    // shows up in Path().
    LoginCounter()
    {
        m_server.Routes().Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::function<void()> hook;
            {
                std::lock_guard lock(m_mutex);
                // The exchange leaves an empty function behind, so a later request does not run
                // the same hook again.
                hook = std::exchange(m_onRequest, {});
            }
            // Called with the mutex released: std::mutex is not recursive, so a hook that used
            // Answer() or Hits() under the lock would deadlock.
            if (hook)
                hook();
            // The hit is counted after the hook has ended, together with the path and body, so a
            // reader who sees the new count also gets the data of that request. An Answer() made
            // by the hook would still apply to this reply.
            std::lock_guard lock(m_mutex);
            ++m_hits;
            m_path = req.path;
            m_body = req.body;
            res.status = m_status;
            res.set_content(m_reply, "application/json");
        });
        m_server.Start();
    }

    // Status and body change under one lock, so a request cannot get the new status with the old
    // body. The answer stays in force for later requests until the next call.
    void Answer(int status, std::string reply)
    {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_reply = std::move(reply);
    }
    // Runs once, on the server's thread, while the dialog waits for the answer.
    void OnRequest(std::function<void()> hook)
    {
        std::lock_guard lock(m_mutex);
        m_onRequest = std::move(hook);
    }
    std::string Url() const { return m_server.Url(); }
    // The getters return copies made under the lock, as the server's thread may be writing the
    // originals. Path() and Body() hold the latest request, while the count adds up over the
    // object's life.
    int Hits() const { std::lock_guard lock(m_mutex); return m_hits; }
    std::string Path() const { std::lock_guard lock(m_mutex); return m_path; }
    std::string Body() const { std::lock_guard lock(m_mutex); return m_body; }

private:
    mutable std::mutex m_mutex;
    // Until Answer() is called, a login gets status 200 with no content.
    int m_status = 200;
    std::string m_reply;
    int m_hits = 0;
    std::string m_path;
    std::string m_body;
    std::function<void()> m_onRequest;
    // Last, so that its thread has stopped before the members it uses go.
    LoopbackHttpServer m_server;
};

// The key names of the INI file in the order they stand in it; new keys
// go after the last line of their section, so this is the order in which a
// fresh file was first written.
std::vector<std::string> KeysInFileOrder(const std::string& path)
{
    std::vector<std::string> keys;
    std::istringstream lines(ReadFileBytes(path));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && line[0] != '[')
            keys.push_back(line.substr(0, eq));
    }
    return keys;
}

class LoginDlgTest : public VelWindowsTest {
protected:
    // The INI has to be written before this call if the dialog is to open with it. The caller owns
    // the dialog. A window that is not exposed in time is recorded by EXPECT, because ASSERT
    // cannot be used in a function that returns a value.
    std::unique_ptr<CVelLoginDlg> Open()
    {
        auto dlg = std::make_unique<CVelLoginDlg>();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    static QLineEdit* Field(const CVelLoginDlg& dlg, int id) { return dlg.Item<QLineEdit>(id); }
    static QString Status(const CVelLoginDlg& dlg) { return dlg.Item<QLabel>(IDC_LOGIN_STATUS)->text(); }

    // Replaces the old text, then sends each character as a key event straight to its field,
    // whichever widget has the focus. A tab therefore cannot be entered this way.
    static void Fill(CVelLoginDlg& dlg, const QString& account, const QString& password, const QString& address)
    {
        for (auto [id, text] : {std::pair{IDC_LOGIN_ACCOUNT, account}, std::pair{IDC_LOGIN_PASSWORD, password},
                                std::pair{IDC_LOGIN_API_BASE, address}}) {
            QLineEdit* field = Field(dlg, id);
            field->clear();
            QTest::keyClicks(field, text);
        }
    }

    // The login runs while the dialog ignores its input; it has been
    // answered once the dialog takes input again.
    static void WaitForTheReply(CVelLoginDlg& dlg)
    {
        // A timeout ends this helper only: ASSERT returns from here, the failure is recorded, and
        // the calling case goes on to its own checks.
        ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(&dlg); }));
    }

    // The click is delivered before mouseClick returns, and the wait relies on the dialog having
    // blocked its input by then. A press that sends no request leaves nothing to wait for.
    static void Click(CVelLoginDlg& dlg, int id)
    {
        QTest::mouseClick(dlg.Item<QPushButton>(id), Qt::LeftButton);
        WaitForTheReply(dlg);
    }
};

TEST_F(LoginDlgTest, OpensWithTheRememberedFieldsOrTheDefaults)
{
    struct Case {
        std::string ini;
        QString account;
        QString address;
        bool remember;
        int focus; // a remembered account: the password is what is left to type
    };
    // The second entry shows that the name and the check box are read separately: RememberMe=0
    // unticks the box, yet the stored name bob is still filled in. Without a RememberMe key the
    // box is ticked.
    const Case cases[] = {
        {"", "", QString::fromStdString(DefaultApiBase()), true, IDC_LOGIN_ACCOUNT},
        {"[VelmoraStockAgent]\nRememberUser=bob\nApiBase=http://counter.lan:8080\nRememberMe=0\n", "bob",
         "http://counter.lan:8080", false, IDC_LOGIN_PASSWORD},
        {"[VelmoraStockAgent]\nApiBase=\n", "", "", true, IDC_LOGIN_ACCOUNT},
        {"[VelmoraStockAgent]\nRememberUser=alice\n", "alice", QString::fromStdString(DefaultApiBase()), true,
         IDC_LOGIN_PASSWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        auto dlg = Open();
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Velmora股票交易终端 · 登录"));
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_ACCOUNT)->text(), c.account);
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_PASSWORD)->text(), QString());
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_PASSWORD)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_API_BASE)->text(), c.address);
        EXPECT_EQ(dlg->Item<QCheckBox>(IDC_LOGIN_REMEMBER)->isChecked(), c.remember);
        EXPECT_EQ(Status(*dlg), QString::fromUtf8("请输入柜台账号，或点“离线体验”仅浏览本机行情"));
        EXPECT_TRUE(Field(*dlg, c.focus)->hasFocus());
        // What is typed first lands there, never in clear beside the name.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s3cret"));
        // With no remembered name the typed text lands in the account field; with bob remembered
        // it lands in the password field, and the check below makes sure that the name is still
        // just bob.
        EXPECT_EQ(Field(*dlg, c.focus)->text(), c.focus == IDC_LOGIN_ACCOUNT ? c.account + "s3cret" : "s3cret");
        if (c.focus == IDC_LOGIN_PASSWORD) {
            EXPECT_EQ(Field(*dlg, IDC_LOGIN_ACCOUNT)->text(), c.account);
        }
    }
}

TEST_F(LoginDlgTest, ChildrenTakeTheThemeColours)
{
    for (bool dark : {true, false}) {
        // Set before the dialog is built, since the case is about the colours a new dialog takes,
        // not about a switch while one is open.
        KsTheme::SetDark(dark);
        auto dlg = Open();
        const KsPalette& pal = KsTheme::Palette();
        const QPalette edit = Field(*dlg, IDC_LOGIN_ACCOUNT)->palette();
        EXPECT_EQ(edit.color(QPalette::Text), pal.EditText);
        EXPECT_EQ(edit.color(QPalette::Base), pal.EditBackground);
        EXPECT_EQ(dlg->Item<QLabel>(IDC_LOGIN_STATUS)->palette().color(QPalette::WindowText), pal.Text);
        EXPECT_EQ(dlg->Item<QCheckBox>(IDC_LOGIN_REMEMBER)->palette().color(QPalette::WindowText), pal.Text);
        const QImage shot = dlg->grab().toImage();
        // Two pixels in from the left and bottom edges, a spot expected to be clear of controls,
        // so the colour is the one painted by the dialog itself.
        EXPECT_EQ(shot.pixelColor(2, shot.height() - 2), pal.Background);
    }
}

TEST_F(LoginDlgTest, BlankAccountOrPasswordSendsNothing)
{
    LoginCounter counter;
    auto dlg = Open();
    // The tab in the second password is typed and so moves the focus instead of entering the text;
    // what is left in the field is two blanks, which must count as no password.
    for (auto [account, password] : {std::pair{"   ", "secret"}, std::pair{"alice", " \t "}, std::pair{"", ""}}) {
        Fill(*dlg, account, password, QString::fromStdString(counter.Url()));
        Click(*dlg, IDC_LOGIN_SUBMIT);
        EXPECT_EQ(Status(*dlg), QString::fromUtf8("请输入账号和密码"));
    }
    EXPECT_EQ(counter.Hits(), 0);
    EXPECT_TRUE(dlg->isVisible());
    // The typed counter address must not reach the session either when the login is refused before
    // it is sent.
    EXPECT_EQ(SessionRecord::Instance().ApiBase, DefaultApiBase());
}

TEST_F(LoginDlgTest, SuccessfulLoginStoresTheSessionAndTheSettings)
{
    LoginCounter counter;
    // The reply names another user on purpose: the session and the INI are expected to keep the
    // name that was typed.
    counter.Answer(200, R"({"ok":true,"token":"tok-123","user":"someone-else"})");
    auto dlg = Open();
    // Outer blanks go from the account and the address, and so do both trailing slashes, which
    // leaves exactly counter.Url(). The blank and the '&' inside the password stay and travel as
    // %20 and %26, so the '&' cannot split the form body.
    Fill(*dlg, "  alice ", "p&ss word", QString::fromStdString("  " + counter.Url() + "// "));
    Click(*dlg, IDC_LOGIN_SUBMIT);

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(counter.Path(), "/api/login.php");
    EXPECT_EQ(counter.Body(), "action=login&user=alice&pass=p%26ss%20word");

    // A reference to the single session object, so the checks after LoadFromConfig() below see the
    // reloaded values.
    const SessionRecord& session = SessionRecord::Instance();
    EXPECT_EQ(session.Account, "alice");
    EXPECT_EQ(session.Token, "tok-123");
    EXPECT_EQ(session.ApiBase, counter.Url());
    EXPECT_TRUE(session.HasCounterLogin());

    EXPECT_EQ(Ini(kSession, "RememberMe"), "1");
    EXPECT_EQ(Ini(kSession, "RememberUser"), "alice");
    EXPECT_EQ(Ini(kSession, "Account"), "alice");
    EXPECT_EQ(Ini(kSession, "ApiBase"), counter.Url());
    EXPECT_EQ(Ini(kSession, "Guest"), "0");
    const std::string stored = Ini(kSession, "Token");
    // Searches the whole file, not just the Token key, for the token in plain text.
    EXPECT_EQ(ReadFileBytes(ConfigStore::Instance().Path()).find("tok-123"), std::string::npos);
    EXPECT_TRUE(dlg->StartNotice().isEmpty());
    // Read back, the stored token is this login's, bound to its counter.
    SessionRecord::Instance().LoadFromConfig();
    EXPECT_EQ(session.Token, "tok-123");
    EXPECT_EQ(session.TokenBase, counter.Url());
}

// The login works, but its token cannot be stored (no key file can be
// made): the main window is to say that --auto will not find the session.
TEST_F(LoginDlgTest, ASessionThatCannotBeStoredIsAnnounced)
{
    LoginCounter counter;
    counter.Answer(200, R"({"ok":true,"token":"tok-123"})");
    TempDir dir;
    WriteFileBytes(dir.File("not-a-dir"), "");
    // The parent of the key path is an ordinary file, so the key can be neither opened nor created
    // there. Unlike a read-only directory, this also holds when the tests run with full rights.
    TokenVault::Instance().SetKeyPath(dir.File("not-a-dir/token.key"));
    auto dlg = Open();
    Fill(*dlg, "alice", "pw", QString::fromStdString(counter.Url()));
    Click(*dlg, IDC_LOGIN_SUBMIT);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->StartNotice(), QString::fromUtf8("登录成功，但会话无法保存（--auto 将不可用）"));
    // The token stays usable in memory for this run; what fails is just its storage.
    EXPECT_EQ(SessionRecord::Instance().Token, "tok-123");
    EXPECT_EQ(Ini(kSession, "Token"), "");
}

// The fields lose blanks, tabs and line breaks at their ends and nothing
// else: an ideographic or no-break space is part of what the user typed.
TEST_F(LoginDlgTest, FieldsAreTrimmedOfAsciiWhiteSpaceOnly)
{
    LoginCounter counter;
    counter.Answer(200, R"({"ok":true,"token":"tok"})");
    // The expected bodies show the bytes that survive: U+3000 is E3 80 80 in UTF-8 and so arrives
    // as %E3%80%80, and U+00A0 is C2 A0. In the last entry the tab after bob goes while the
    // ideographic space before it stays.
    const struct {
        QString account;
        QString password;
        std::string body;
    } cases[] = {
        {"alice", QString::fromUtf8("\u3000secret"), "action=login&user=alice&pass=%E3%80%80secret"},
        {"alice", "\tsecret", "action=login&user=alice&pass=secret"},
        {"alice", " \v\f secret\r\n", "action=login&user=alice&pass=secret"},
        {"alice", QString::fromUtf8("\u00A0pw\u00A0"), "action=login&user=alice&pass=%C2%A0pw%C2%A0"},
        {QString::fromUtf8("\u3000bob\t"), "pw", "action=login&user=%E3%80%80bob&pass=pw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // A successful login closes its dialog, so each entry needs a new one.
        auto dlg = Open();
        // Set directly: a typed tab would move the focus instead.
        Field(*dlg, IDC_LOGIN_ACCOUNT)->setText(c.account);
        Field(*dlg, IDC_LOGIN_PASSWORD)->setText(c.password);
        Field(*dlg, IDC_LOGIN_API_BASE)->setText(QString::fromStdString(counter.Url()));
        Click(*dlg, IDC_LOGIN_SUBMIT);
        EXPECT_EQ(dlg->result(), QDialog::Accepted) << Status(*dlg).toStdString();
        EXPECT_EQ(counter.Body(), c.body);
    }
}

TEST_F(LoginDlgTest, SettingsAreWrittenInTheirOrder)
{
    LoginCounter counter;
    counter.Answer(200, R"({"ok":true,"token":"tok"})");
    const struct {
        int button;
        std::vector<std::string> keys;
    } cases[] = {
        {IDC_LOGIN_SUBMIT, {"RememberMe", "RememberUser", "Account", "Token", "ApiBase", "Guest"}},
        {IDC_LOGIN_GUEST, {"Guest", "Account"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Starts each entry from an empty file. New keys are appended to their section, so keys
        // left by the login entry would keep their old places and spoil the order seen for guest
        // mode.
        WriteIni("");
        auto dlg = Open();
        Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
        Click(*dlg, c.button);
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
        // Comparing whole lists catches a missing, an extra and a misplaced key alike. Guest mode
        // must write its two keys and nothing of the filled-in fields.
        EXPECT_EQ(KeysInFileOrder(ConfigStore::Instance().Path()), c.keys);
    }
}

TEST_F(LoginDlgTest, AFailedLoginKeepsTheDialogOpenAndStoresNothing)
{
    struct Case {
        int status;
        std::string reply;
        const char* line;
    };
    // A refusal without a message and a body that is not JSON both give the general wrong-password
    // line. An accepted login without a usable token still fails, and status 500 counts as a
    // counter that cannot be reached, even though its body says ok.
    const Case cases[] = {
        {200, R"({"ok":false,"msg":"密码错误"})", "登录失败：密码错误"},
        {200, R"({"ok":false})", "登录失败：账号或密码错误"},
        {200, "<html>maintenance</html>", "登录失败：账号或密码错误"},
        {200, R"({"ok":true})", "登录失败：柜台未返回会话令牌"},
        {200, R"({"ok":true,"token":""})", "登录失败：柜台未返回会话令牌"},
        {500, R"({"ok":true,"token":"x"})", "无法连接柜台：http 500（可点“离线体验”仅浏览本机行情）"},
    };
    LoginCounter counter;
    auto dlg = Open();
    // Kept from before the first attempt, to compare with once all of them have failed.
    const std::string apiBase = SessionRecord::Instance().ApiBase;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        counter.Answer(c.status, c.reply);
        Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url() + "/"));
        Click(*dlg, IDC_LOGIN_SUBMIT);
        EXPECT_EQ(Status(*dlg), QString::fromUtf8(c.line));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_ACCOUNT)->text(), "alice");
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_PASSWORD)->text(), "secret");
    }
    // One request for each entry: the six failures all came from the counter's replies, not from a
    // login that was held back in the dialog.
    EXPECT_EQ(counter.Hits(), static_cast<int>(std::size(cases)));
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    // The session keeps its address until a login there succeeds.
    EXPECT_EQ(SessionRecord::Instance().ApiBase, apiBase);
    EXPECT_FALSE(SessionRecord::Instance().HasCounterLogin());
    // Expects the keys to be absent from the file, which is stricter than expecting them to have
    // no value.
    for (const char* key : {"Account", "Token", "ApiBase", "RememberMe", "RememberUser", "Guest"})
        EXPECT_EQ(Ini(kSession, key), "<missing>") << key;
}

TEST_F(LoginDlgTest, ALongCounterMessageStaysOnOneLineWithTheWholeTextInTheTooltip)
{
    LoginCounter counter;
    auto dlg = Open();
    QLabel* status = dlg->Item<QLabel>(IDC_LOGIN_STATUS);
    const int room = status->contentsRect().width();
    // Long enough for two lines and more of the status line.
    QString longMessage;
    // Measured in the label's own font, so the message is at least twice as wide as the line
    // whatever font the machine has. The prefix put before it adds to that.
    while (status->fontMetrics().horizontalAdvance(longMessage) < 2 * room)
        longMessage += QString::fromUtf8("柜台正在进行日终清算，请稍后再试；");
    struct Case {
        QString message;
        QString shown;  // empty: cut with "…"
    };
    // The long message comes first, so the entries after it also check that its tooltip is taken
    // away again.
    const Case cases[] = {
        {longMessage, QString()},
        // A peer's control characters, line breaks among them, are dropped.
        {QString::fromUtf8("第一行\r\n第二行"), QString::fromUtf8("登录失败：第一行第二行")},
        {QString::fromUtf8("密码错误"), QString::fromUtf8("登录失败：密码错误")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QString whole = QString::fromUtf8("登录失败：") + QString(c.message).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // The message goes into the JSON as it is, without escapes, so the second entry sends real
        // CR and LF bytes inside the string. A quote or backslash in a message added here would
        // break the JSON.
        counter.Answer(200, R"({"ok":false,"msg":")" + c.message.toStdString() + R"("})");
        Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
        Click(*dlg, IDC_LOGIN_SUBMIT);

        const QString shown = status->text();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), room);
        if (c.shown.isEmpty()) {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
            // Without its final "…", the shown text must be an unchanged beginning of the whole
            // message.
            EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
            // The prefix is five characters and the "…" one, so at least 11 characters mean that
            // five or more of the counter's own message can be read.
            EXPECT_GT(shown.size(), 10);
        } else {
            EXPECT_EQ(shown, c.shown);
        }
        // A tooltip is expected just where the line was cut; a message shown whole has none.
        EXPECT_EQ(status->toolTip(), shown == whole ? QString() : whole);
    }
}

TEST_F(LoginDlgTest, ACounterThatIsDownLeavesGuestModeOpen)
{
    ClosedPort down;
    auto dlg = Open();
    Fill(*dlg, "alice", "secret", QString::fromStdString("http://127.0.0.1:" + std::to_string(down.Port())));
    Click(*dlg, IDC_LOGIN_SUBMIT);
    EXPECT_EQ(Status(*dlg), QString::fromUtf8("无法连接柜台：send/recv failed（可点“离线体验”仅浏览本机行情）"));

    // The same dialog is used again without being reopened, which shows that the failed login gave
    // its input back.
    Click(*dlg, IDC_LOGIN_GUEST);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(SessionRecord::Instance().Account, "guest");
}

TEST_F(LoginDlgTest, GuestModeLeavesTheStoredTokenAndAddress)
{
    WriteIni("[VelmoraStockAgent]\nAccount=alice\nToken=older-token\nApiBase=http://saved.lan\n");
    // The token is put in memory as well as in the file because the two must part ways: guest mode
    // clears the one in the session and leaves the one in the INI.
    SessionRecord::Instance().Token = "older-token";
    LoginCounter counter;
    auto dlg = Open();
    Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
    Click(*dlg, IDC_LOGIN_GUEST);

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(counter.Hits(), 0);
    const SessionRecord& session = SessionRecord::Instance();
    EXPECT_EQ(session.Account, "guest");
    EXPECT_EQ(session.Token, "");
    EXPECT_FALSE(session.HasCounterLogin());
    // Neither the address typed into the dialog nor the one saved in the INI gets into the
    // session.
    EXPECT_EQ(session.ApiBase, DefaultApiBase());
    EXPECT_EQ(Ini(kSession, "Guest"), "1");
    EXPECT_EQ(Ini(kSession, "Account"), "guest");
    EXPECT_EQ(Ini(kSession, "Token"), "older-token");
    EXPECT_EQ(Ini(kSession, "ApiBase"), "http://saved.lan");
    EXPECT_EQ(Ini(kSession, "RememberMe"), "<missing>");
}

TEST_F(LoginDlgTest, UncheckedRememberForgetsTheNameAtTheNextStart)
{
    LoginCounter counter;
    counter.Answer(200, R"({"ok":true,"token":"t"})");
    {
        WriteIni("[VelmoraStockAgent]\nRememberUser=alice\n");
        auto dlg = Open();
        Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
        QCheckBox* remember = dlg->Item<QCheckBox>(IDC_LOGIN_REMEMBER);
        // Clicks near the left end, where the box itself is. A check box reacts to clicks on its
        // box and text only, so the centre of a wide one could miss.
        QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(4, remember->height() / 2));
        ASSERT_FALSE(remember->isChecked());
        Click(*dlg, IDC_LOGIN_SUBMIT);
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
    }
    EXPECT_EQ(Ini(kSession, "RememberMe"), "0");
    EXPECT_EQ(Ini(kSession, "RememberUser"), "");
    // The choice itself is remembered too: the next dialog opens with the box unticked as well as
    // without the name.
    auto next = Open();
    EXPECT_EQ(Field(*next, IDC_LOGIN_ACCOUNT)->text(), "");
    EXPECT_FALSE(next->Item<QCheckBox>(IDC_LOGIN_REMEMBER)->isChecked());
}

TEST_F(LoginDlgTest, EnterLogsInAndEscapeCancels)
{
    LoginCounter counter;
    counter.Answer(200, R"({"ok":true,"token":"t"})");
    auto dlg = Open();
    Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
    QTest::keyClick(Field(*dlg, IDC_LOGIN_PASSWORD), Qt::Key_Return);
    // The key press goes around Click(), so the wait for the reply has to be made here.
    WaitForTheReply(*dlg);
    EXPECT_EQ(counter.Hits(), 1);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    auto again = Open();
    QTest::keyClick(Field(*again, IDC_LOGIN_ACCOUNT), Qt::Key_Escape);
    // Rejected is also the result of a QDialog that has not finished yet, so the visibility check
    // below is needed to prove that Escape closed it.
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(counter.Hits(), 1);
}

TEST_F(LoginDlgTest, EnterOrSpaceOnAFocusedButtonPressesThatButton)
{
    LoginCounter counter;
    counter.Answer(200, R"({"ok":true,"token":"t"})");
    // The counts follow the tab order from the address field: check box, 登录, 离线体验, then round to
    // the account field. A control added between them shifts the numbers.
    struct Case {
        int tabs;  // Tab presses from the address field
        Qt::Key key;
        bool loggedIn;  // else guest mode
    };
    const Case cases[] = {
        {3, Qt::Key_Return, false},  // 离线体验
        {3, Qt::Key_Enter, false},
        {3, Qt::Key_Space, false},
        {2, Qt::Key_Space, true},  // 登录
        {2, Qt::Key_Return, true},
        {1, Qt::Key_Return, true},  // the check box: the default button
        {4, Qt::Key_Return, true},  // past 离线体验 round to the account field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tabs << " tabs, key " << c.key);
        // The counter serves all entries, so each one looks at the increase and not at the total.
        const int hitsBefore = counter.Hits();
        // Cleared so that the name left by the entry before cannot satisfy the check at the end.
        SessionRecord::Instance().Account.clear();
        auto dlg = Open();
        Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
        // Fill() sends its keys without moving the focus, so the starting point for the Tab
        // presses is set here.
        Field(*dlg, IDC_LOGIN_API_BASE)->setFocus(Qt::TabFocusReason);
        // The focus moves with each press, so its holder is looked up anew every time.
        for (int i = 0; i < c.tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        WaitForTheReply(*dlg);

        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(counter.Hits() - hitsBefore, c.loggedIn ? 1 : 0);
        EXPECT_EQ(SessionRecord::Instance().Account, c.loggedIn ? "alice" : "guest");
    }
}

TEST_F(LoginDlgTest, InputMadeWhileTheRequestRunsIsDropped)
{
    LoginCounter counter;
    // A refusal keeps the dialog open, so the password field can be read afterwards and a second
    // login tried.
    counter.Answer(200, R"({"ok":false,"msg":"busy"})");
    auto dlg = Open();
    QPushButton* submit = dlg->Item<QPushButton>(IDC_LOGIN_SUBMIT);
    QLineEdit* password = Field(*dlg, IDC_LOGIN_PASSWORD);
    // Worked out here because the hook below runs on the server's thread, where widgets must not
    // be used.
    const QPointF centre = QRectF(submit->rect()).center();
    const QPointF global = submit->mapToGlobal(centre);
    // A second click on 登录 and a key typed while the first login is on its
    // way: their events reach the dialog before the reply does.
    counter.OnRequest([&] {
        // postEvent may be called from another thread; it queues the event for the thread of the
        // receiver and takes ownership of it, hence the plain new.
        QCoreApplication::postEvent(submit, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(submit, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QCoreApplication::postEvent(password, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    });
    Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
    Click(*dlg, IDC_LOGIN_SUBMIT);
    EXPECT_EQ(counter.Hits(), 1);
    // An x that was kept for later instead of dropped would make this "secretx".
    EXPECT_EQ(password->text(), "secret");
    EXPECT_EQ(Status(*dlg), QString::fromUtf8("登录失败：busy"));

    // Input counts again once the reply has been handled: this click does reach the counter. The
    // hook was used up by the first request, so nothing extra is posted this time.
    Click(*dlg, IDC_LOGIN_SUBMIT);
    EXPECT_EQ(counter.Hits(), 2);
}

// While the counter is asked the dialog takes no input but Escape and the
// close box; either ends it at once, and the login's reply, a successful
// one, is dropped when it comes: no session, no settings.
TEST_F(LoginDlgTest, EscapeOrTheCloseBoxEndsTheDialogWhileTheCounterIsAsked)
{
    const struct {
        const char* name;
        std::function<void(CVelLoginDlg&)> close;
    } cases[] = {
        {"Escape", [](CVelLoginDlg& dlg) { QTest::keyClick(Field(dlg, IDC_LOGIN_PASSWORD), Qt::Key_Escape); }},
        {"close box", [](CVelLoginDlg& dlg) { dlg.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni("");
        // Holds its reply back until Release(), which keeps the login pending for as long as the
        // steps below need.
        HeldServer counter(HeldServer::Method::Post, "/api/login.php", R"({"ok":true,"token":"late-token"})");
        auto dlg = Open();
        Fill(*dlg, "alice", "secret", QString::fromStdString(counter.Url()));
        // Not Click(), which would wait for a reply that is still held back.
        QTest::mouseClick(dlg->Item<QPushButton>(IDC_LOGIN_SUBMIT), Qt::LeftButton);
        // The request must have reached the counter before the dialog is closed, or the case would
        // not test a login under way.
        ASSERT_TRUE(WaitUntil([&] { return counter.Arrived() == 1; }));
        EXPECT_EQ(Status(*dlg), QString::fromUtf8("正在登录柜台..."));

        // A second login, guest mode and a typed character, all while the dialog is blocked: none
        // may have an effect. Had the guest click counted, the dialog would have closed.
        QTest::mouseClick(dlg->Item<QPushButton>(IDC_LOGIN_SUBMIT), Qt::LeftButton);
        QTest::mouseClick(dlg->Item<QPushButton>(IDC_LOGIN_GUEST), Qt::LeftButton);
        QTest::keyClicks(Field(*dlg, IDC_LOGIN_PASSWORD), "x");
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Field(*dlg, IDC_LOGIN_PASSWORD)->text(), "secret");

        c.close(*dlg);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        counter.Release();
        // The block ends when the reply has been dealt with, so the checks below run late enough
        // to notice a session or a setting written by it.
        WaitForTheReply(*dlg);
        EXPECT_EQ(counter.Arrived(), 1);
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_FALSE(SessionRecord::Instance().HasCounterLogin());
        EXPECT_NE(SessionRecord::Instance().Account, "guest");
        // Still exactly as WriteIni("") left it, so not even a section header was added.
        EXPECT_EQ(ReadFileBytes(ConfigStore::Instance().Path()), "");
    }
}

} // namespace
