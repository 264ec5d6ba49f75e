// Hostile text pasted or typed into every input field of the pages and the
// login dialog: control characters, line breaks, URL and INI syntax, very
// long texts, non-ASCII. Nothing crashes, each field answers with its
// page's message, and whatever reaches a peer on loopback arrives
// percent-encoded: a request line of visible ASCII, form values the same.
#include "EndToEndWait.h"
#include "VelWindowsTestEnv.h"

#include "EndToEndWait.h"

#include "api/EngineApi.h"
#include "EndToEndWait.h"
#include "PageHostWindow.h"
#include "session/IniKeys.h"
#include "support/RawPeer.h"
#include "ui/pages/VelContractPage.h"
#include "ui/pages/VelQuotePage.h"
#include "ui/pages/VelWatchList.h"
#include "ui/pages/VelSettingsPage.h"
#include "ui/pages/VelTradePage.h"
#include "ui/requests/VelInputBlock.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// A text and how it gets into the field: typed key by key, or pasted.
struct Input {
    // Shown by SCOPED_TRACE when a check fails; in several lists it is the text itself.
    const char* name;
    QString text;
    bool typed = false;
};

// Texts no field is meant for; none of them is blank.
std::vector<Input> HostileTexts()
{
    // The first literal is split after \x01 because a hex escape swallows every hex digit behind
    // it, so the 0 would otherwise become part of the escape. The last text, 40000 characters,
    // goes past the 32767 that a QLineEdit holds by default, so the field cuts it.
    return {
        {"control characters", QString::fromUtf8("sh60\x01" "0\x1b[2J000\x7f")},
        {"NUL inside", QStringLiteral("sh600") + QChar(0) + QStringLiteral("000")},
        {"tab and line break inside", QStringLiteral("sh600\t000\r\nX-Injected: 1")},
        {"INI syntax", QStringLiteral("sh600000\n[VelmoraStockAgentApp]\nUiTheme=light")},
        {"URL syntax", QStringLiteral("sh600000&qty=999999#frag?x=/../%00%zz+")},
        {"blanks inside and around", QStringLiteral(" \t sh 600 000 \r\n")},
        {"non-ASCII typed", QStringLiteral("浦发银行ＳＨ６０００００"), true},
        {"non-ASCII after a question mark", QStringLiteral("?浦发=银行&x")},
        {"emoji, bidi and zero-width", QStringLiteral("📈\u202esh600000\u200b")},
        {"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("sh600000")},
        {"very long", QStringLiteral("sh600000,").repeated(1500)},
        {"longer than a field holds", QStringLiteral("x").repeated(40000)},
    };
}

// The second text holds each of the six characters that Trimmed strips, so both must count as no
// input at all.
const std::vector<Input> kBlankTexts = {{"empty", QString()}, {"blanks", QStringLiteral(" \t\r\n\v\f ")}};

// Typed text arrives as keys, or as an input method commits it when no
// key of the keyboard makes the character.
void Type(QLineEdit* field, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Visible ASCII goes in as key clicks. Everything else, the space included, takes the
        // input method's way below.
        if (c.unicode() > ' ' && c.unicode() < 0x7F) {
            QTest::keyClick(field, c.toLatin1());
            continue;
        }
        // A character outside the basic plane is two UTF-16 units and has to be committed in one
        // event, or the field would get two halves. For such a pair the index moves on by one here
        // and by one more in the loop head.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, length));
        QApplication::sendEvent(field, &commit);
        i += length - 1;
    }
}

void Enter(QLineEdit* field, const Input& input)
{
    // A paste goes in at the cursor, so whatever an earlier round left behind must be cleared
    // first.
    field->clear();
    field->setFocus();
    if (input.typed) {
        Type(field, input.text);
        return;
    }
    // The text travels through the real clipboard and the platform's paste shortcut, so the
    // field's own paste handling is under test rather than setText.
    QApplication::clipboard()->setText(input.text);
    QTest::keySequence(field, QKeySequence::Paste);
    // A plain field takes the paste as it is, up to its length limit.
    if (!field->validator()) {
        // A field with a validator is left out because it may refuse the paste as a whole; the
        // tests of such fields look at the page's answer instead.
        EXPECT_EQ(field->text(), input.text.left(field->maxLength()));
    }
}

// The field's text without the six blanks the pages trim.
QString Trimmed(const QLineEdit* field)
{
    // Expected values are built from what the field holds, not from the Input, since the field may
    // have cut the text to its limit.
    auto blank = [](QChar c) { return QStringLiteral(" \t\r\n\v\f").contains(c); };
    QString text = field->text();
    while (!text.isEmpty() && blank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// These are the characters a URL may carry unescaped. Plain range checks keep the answer
// independent of the locale and work for negative char values too.
bool Unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

// Gives -1 for anything but a hex digit, which the callers test for before they use the value.
// Both cases of letter are accepted.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes a query or form value; false when it holds anything but
// unreserved characters and %XX escapes.
bool DecodeValue(const std::string& encoded, std::string& value)
{
    // Cleared first, so after a failure value holds the part decoded so far and nothing from an
    // earlier call.
    value.clear();
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (Unreserved(encoded[i])) {
            value += encoded[i];
            continue;
        }
        // The length is tested before the two digits are read, so an escape cut short at the end,
        // such as "%4", is refused without reading past it. A '+' is refused as well: a blank has
        // to arrive as %20.
        if (encoded[i] != '%' || i + 2 >= encoded.size() || HexDigit(encoded[i + 1]) < 0
            || HexDigit(encoded[i + 2]) < 0)
            return false;
        // "%41" gives 4 * 16 + 1 = 65, the letter A. Bytes are appended as they come, so a Chinese
        // character is put together again from its UTF-8 escapes.
        value += static_cast<char>(HexDigit(encoded[i + 1]) * 16 + HexDigit(encoded[i + 2]));
        i += 2;
    }
    return true;
}

// The value of `name` in a query or form text, decoded.
::testing::AssertionResult Param(const std::string& pairs, const std::string& name, std::string& value)
{
    size_t at = 0;
    // After the last pair, at becomes size + 1 and ends the loop. The test allows at == size, so
    // an empty text or a trailing '&' still gets one pass with an empty pair, which matches no
    // name.
    while (at <= pairs.size()) {
        size_t end = pairs.find('&', at);
        if (end == std::string::npos)
            end = pairs.size();
        const std::string pair = pairs.substr(at, end - at);
        // The '=' is part of the comparison, so "code" does not match a pair that begins with
        // "codes=". The first pair of that name wins.
        if (pair.rfind(name + "=", 0) == 0) {
            // Failure texts are cut to 200 characters, as a pair can run to tens of thousands.
            if (!DecodeValue(pair.substr(name.size() + 1), value))
                return ::testing::AssertionFailure() << name << " is not percent-encoded: " << pair.substr(0, 200);
            return ::testing::AssertionSuccess();
        }
        at = end + 1;
    }
    return ::testing::AssertionFailure() << "no " << name << " in " << pairs.substr(0, 200);
}

// The request line of a raw request: "METHOD SP target SP HTTP/1.1", the
// target all visible ASCII with every '%' starting an escape.
::testing::AssertionResult RequestLine(const std::string& request, const std::string& method, std::string& target)
{
    const size_t end = request.find("\r\n");
    // Without a line break end is npos and the whole request becomes the line; the check below
    // then reports it.
    const std::string line = request.substr(0, end);
    const std::string head = method + " ";
    const std::string tail = " HTTP/1.1";
    if (end == std::string::npos || line.rfind(head, 0) != 0 || !line.ends_with(tail))
        return ::testing::AssertionFailure() << "request line: " << line.substr(0, 200);
    // "GET /a HTTP/1.1" has 15 characters; less 4 for the head and 9 for the tail, the 2 of "/a"
    // remain. A raw blank inside the target stays in it and fails the loop below.
    target = line.substr(head.size(), line.size() - head.size() - tail.size());
    for (size_t i = 0; i < target.size(); ++i) {
        // As unsigned values the bytes from 0x80 up exceed 0x7E, and the failure message prints
        // them as their true number.
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (c <= 0x20 || c >= 0x7F)
            return ::testing::AssertionFailure() << "raw byte " << int(c) << " in the target at " << i;
        if (c == '%' && (i + 2 >= target.size() || HexDigit(target[i + 1]) < 0 || HexDigit(target[i + 2]) < 0))
            return ::testing::AssertionFailure() << "stray % in the target at " << i;
    }
    return ::testing::AssertionSuccess();
}

// A target without '?' gives an empty text, for which Param then reports the missing name.
std::string Query(const std::string& target)
{
    const size_t question = target.find('?');
    return question == std::string::npos ? std::string() : target.substr(question + 1);
}

// The body begins after the first blank line, whose four characters are skipped; a request cut off
// before it counts as having no body.
std::string Body(const std::string& request)
{
    const size_t end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

// Content-Length has to count bytes, and size() does, so a Chinese message in the JSON is measured
// by its encoded length and not by its characters.
std::string Reply(const std::string& json)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(json.size())
           + "\r\nConnection: close\r\n\r\n" + json;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The tests work on real pages and dialogs, with RawPeer servers standing in for the engine and
// the counter. They fill fields through Enter, press buttons through Click, then compare the
// page's message with what the peer received.
class BadInputTest : public VelWindowsTest {
protected:
    template <class Page>
    std::unique_ptr<Page> ShowPage()
    {
        // The returned pointer owns the page. m_host is a member of the fixture, so it outlives
        // the page, which goes when the pointer leaves its scope in the test.
        auto page = std::make_unique<Page>(&m_host);
        m_host.Show(page.get());
        return page;
    }

    // mouseClick delivers press and release before it returns, so a message the page sets at once
    // can be read on the next line. Work that waits for a peer needs a wait of its own.
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // No line of the INI file came from typed text.
    static void ExpectNoInjectedKey()
    {
        // The two keys are those planted by HostileTexts: X-Injected behind a line break and
        // UiTheme=light in the INI text. Either would show up here if a raw line break had reached
        // the file.
        EXPECT_EQ(Ini(IniKeys::kSessionSection, "X-Injected"), "<missing>");
        EXPECT_NE(Ini(IniKeys::kAppSection, IniKeys::kUiTheme.name), "light");
    }

    PageHostWindow m_host;
};

} // namespace

// Blank codes must be refused without any traffic, while every other text is taken as watch codes
// and must reach the engine whole.
TEST_F(BadInputTest, QuotePageCodeField)
{
    // The engine answers every request with an empty list, which is why the status line expected
    // below reports 0 codes updated.
    RawPeer engine(RawPeer::Answer(Reply(R"({"items":[]})")));
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());

    for (const Input& input : kBlankTexts) {
        SCOPED_TRACE(input.name);
        auto page = ShowPage<CVelQuotePage>();
        Enter(page->Item<QLineEdit>(IDC_QUOTE_CODE), input);
        Click(page->Item(IDC_QUOTE_ADD));
        // The two buttons word their refusal differently, so reading the message after each click
        // also shows which one answered.
        EXPECT_EQ(m_host.Message(), QStringLiteral("请输入要加入自选的代码"));
        Click(page->Item(IDC_QUOTE_QUERY));
        EXPECT_EQ(m_host.Message(), QStringLiteral("请输入股票代码（如 600000 / 300905 / sh688981）"));
    }
    EXPECT_TRUE(engine.Requests().empty());

    for (const Input& input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        // The list is emptied before the page is built, so the count in its message is that of
        // this text alone.
        WriteIni("[VelmoraStockAgent]\nWatchCodes=\n");
        auto page = ShowPage<CVelQuotePage>();
        auto* field = page->Item<QLineEdit>(IDC_QUOTE_CODE);
        Enter(field, input);
        // Blanks and commas inside cut the text into several codes.
        VelWatchList typed;
        // The expected codes come from the same class run over the field's final text, so the test
        // does not repeat the rules for splitting it.
        typed.Load(Trimmed(field).toStdString());
        const QString count = QString::number(typed.Size());
        // Taken before both clicks, because adding and querying send one request each and the two
        // are checked together below.
        const size_t before = engine.Requests().size();

        Click(page->Item(IDC_QUOTE_ADD));
        EXPECT_EQ(m_host.Message(), QStringLiteral("已加入自选：%1（共 %2 支）")
                                        .arg(QString::fromStdString(typed.Joined()).replace(',', QStringLiteral("、")), count));
        Click(page->Item(IDC_QUOTE_QUERY));
        // The reply comes in through the event loop, which qWaitFor keeps running; the status text
        // is final only after the refresh has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->Refreshing(); }));
        EXPECT_EQ(page->Item<QLabel>(IDC_QUOTE_STATUS)->text(),
                  QStringLiteral("行情引擎在线 · 自选 %1 支 · 已更新 0 支").arg(count));

        const auto requests = engine.Requests();
        ASSERT_EQ(requests.size(), before + 2);
        for (size_t i = before; i < requests.size(); ++i) {
            std::string target, codes;
            ASSERT_TRUE(RequestLine(requests[i], "GET", target));
            // rfind with position 0 looks at the start alone, so this is a test for the prefix.
            EXPECT_EQ(target.rfind("/api/quote?codes=", 0), 0u);
            ASSERT_TRUE(Param(Query(target), "codes", codes));
            // Equality after decoding shows that nothing was lost or cut on the way, commas and
            // non-ASCII bytes included.
            EXPECT_EQ(codes, typed.Joined());
        }
        ExpectNoInjectedKey();
    }
}

// One page serves the whole test. Each submission fills all three fields again and varies one of
// them, so the message can be put down to that one. The refused forms come first, which lets a
// single check show that none of them was sent.
TEST_F(BadInputTest, TradePageFields)
{
    RawPeer counter(RawPeer::Answer(Reply(R"({"ok":true,"order_id":"7","msg":"已报"})")));
    SessionRecord& session = SessionRecord::Instance();
    // The account and token set here come back in the form body that the last loop compares.
    session.SetApiBase(counter.Url(""));
    session.Account = "alice";
    session.Token = "tok";
    auto page = ShowPage<CVelTradePage>();
    auto* code = page->Item<QLineEdit>(IDC_TRADE_CODE);
    auto* price = page->Item<QLineEdit>(IDC_TRADE_PRICE);
    auto* qty = page->Item<QLineEdit>(IDC_TRADE_QTY);
    auto result = [&] { return page->Item<QLabel>(IDC_TRADE_RESULT)->text(); };
    auto submit = [&](const Input& c, const Input& p, const Input& q) {
        Enter(code, c);
        Enter(price, p);
        Enter(qty, q);
        Click(page->Item(IDC_TRADE_SUBMIT));
        // A form that passes its checks waits for the counter's reply.
        ASSERT_TRUE(WaitUntil([&] { return result() != QStringLiteral("正在提交委托..."); }));
    };
    // The orders the counter got; after each, the page also reads the
    // account's money with a GET.
    auto orders = [&] {
        std::vector<std::string> posts;
        // Counting POSTs alone keeps the account's GET, which may arrive at any moment, out of the
        // numbers.
        for (const std::string& request : counter.Requests()) {
            if (request.starts_with("POST "))
                posts.push_back(request);
        }
        return posts;
    };
    const Input goodCode{"code", QStringLiteral("sh600000")};
    const Input goodPrice{"price", QStringLiteral("10.00")};
    const Input goodQty{"qty", QStringLiteral("100")};

    for (const Input& input : kBlankTexts) {
        SCOPED_TRACE(input.name);
        submit(input, goodPrice, goodQty);
        EXPECT_EQ(result(), QStringLiteral("请输入股票代码"));
    }
    // No price, or 0, is a price of 0; anything but a plain decimal is no
    // price at all.
    std::vector<Input> zeroPrices = kBlankTexts;
    zeroPrices.push_back({"0", QStringLiteral("0")});
    for (const Input& input : zeroPrices) {
        SCOPED_TRACE(std::string("price ") + input.name);
        submit(goodCode, input, goodQty);
        EXPECT_EQ(result(), QStringLiteral("限价委托价格必须大于 0"));
    }
    std::vector<Input> prices;
    // Several of these are numbers to a C parser: strtod reads "nan", "inf", "1e300" and, as
    // hexadecimal, "0x10". The page has to refuse them all the same, as it takes plain decimals.
    for (const char* text : {"\x01\x02", "abc", "-5", "nan", "inf", "1e300", "0x10", "0.0000000000000000000001e-999"})
        prices.push_back({text, QString::fromUtf8(text)});
    for (const Input& input : HostileTexts())
        prices.push_back(input);
    // Full-width digits are what a Chinese input method may commit, so this one is typed rather
    // than pasted.
    prices.push_back({"full-width digits typed", QStringLiteral("１０．５"), true});
    prices.push_back({"full-width minus", QStringLiteral("－10")});
    for (const Input& input : prices) {
        SCOPED_TRACE(std::string("price ") + input.name);
        submit(goodCode, input, goodQty);
        EXPECT_EQ(result(), QStringLiteral("委托价格格式无效"));
    }
    // The quantity field takes digits only: whatever else is pasted or
    // typed leaves it empty, and the digits that get in are checked.
    std::vector<Input> quantities = kBlankTexts;
    // 50 and 150 are numbers but no multiples of 100. The twenty nines exceed a 64-bit integer and
    // must be refused, not wrapped into some valid quantity.
    for (const char* text : {"50", "150", "0", "99999999999999999999", "-100", "1e3", "100\x01"})
        quantities.push_back({text, QString::fromUtf8(text)});
    quantities.push_back({"letters typed", QStringLiteral("abc"), true});
    quantities.push_back({"full-width digits typed", QStringLiteral("１００"), true});
    for (const Input& input : HostileTexts())
        quantities.push_back(input);
    for (const Input& input : quantities) {
        SCOPED_TRACE(std::string("quantity ") + input.name);
        submit(goodCode, goodPrice, input);
        EXPECT_EQ(result(), QStringLiteral("委托数量必须为 100 的正整数倍"));
    }
    // Covers every submission so far: a refused form sends neither an order nor the read of the
    // account that follows one.
    EXPECT_TRUE(counter.Requests().empty());

    // The code has no format check on the page, so any text that is not blank goes to the counter,
    // which has the last word.
    for (const Input& input : HostileTexts()) {
        SCOPED_TRACE(std::string("code ") + input.name);
        const size_t before = orders().size();
        submit(input, goodPrice, goodQty);
        // Read after the submission, which leaves the text in the field; the message and the form
        // value are both compared with it.
        const QString typed = Trimmed(code);
        EXPECT_EQ(result(), QStringLiteral("委托已受理\r\n委托编号：7\r\n买入 %1  限价  100 股  @ 10.00\r\n柜台消息：已报")
                                .arg(typed));
        const auto requests = orders();
        ASSERT_EQ(requests.size(), before + 1);
        std::string target, sent;
        ASSERT_TRUE(RequestLine(requests.back(), "POST", target));
        EXPECT_EQ(target, "/api/order.php");
        const std::string body = Body(requests.back());
        // A raw '&' would end the value early: for the URL text, Param would find just "sh600000"
        // and the comparison below would fail.
        ASSERT_TRUE(Param(body, "code", sent));
        EXPECT_EQ(sent, typed.toStdString());
        const std::string prefix = "action=place&user=alice&token=tok&code=";
        // The price typed as 10.00 goes out with three decimals, though the message above shows
        // two.
        const std::string suffix = "&side=buy&price_type=limit&price=10.000&qty=100";
        EXPECT_EQ(body.rfind(prefix, 0), 0u) << body.substr(0, 200);
        EXPECT_TRUE(body.ends_with(suffix)) << body.substr(0, 200);
    }
}

// A blank code is answered on the page itself. Any other code is sent as typed, and an unusable
// count falls back instead of stopping the query.
TEST_F(BadInputTest, ContractPageFields)
{
    // Every reply carries no bars and an error text, so each query that is sent ends with the same
    // output, whatever its code.
    RawPeer engine(RawPeer::Answer(Reply(R"({"bars":[],"error":"无此代码"})")));
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());
    // The requests counted are the queries'; the panel beside the chart,
    // which asks for quotes of its own, stays folded.
    ConfigStore::Instance().SetInt(IniKeys::kSecurityPanel, 0);
    auto page = ShowPage<CVelContractPage>();
    auto* code = page->Item<QLineEdit>(IDC_CONTRACT_CODE);
    auto* count = page->Item<QLineEdit>(IDC_CONTRACT_COUNT);
    auto output = [&] { return page->Item<QPlainTextEdit>(IDC_CONTRACT_OUTPUT)->toPlainText(); };
    const Input goodCode{"code", QStringLiteral("sh600000")};
    const Input goodCount{"count", QStringLiteral("20")};
    auto query = [&](const Input& c, const Input& n) {
        Enter(code, c);
        Enter(count, n);
        Click(page->Item(IDC_CONTRACT_QUERY));
        // The page blocks its input while a query runs, so the end of the block marks the reply as
        // handled. For a blank code there is nothing to wait for.
        ASSERT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(page.get()); }));
        // The host's message says the query is done even when it failed or was never sent; the
        // reason stands in the output field.
        EXPECT_EQ(m_host.Message(), QStringLiteral("查询完成"));
    };

    for (const Input& input : kBlankTexts) {
        SCOPED_TRACE(input.name);
        query(input, goodCount);
        EXPECT_EQ(output(), QStringLiteral("请输入股票代码，如 sh600000 / 600000 / sz300905"));
    }
    EXPECT_TRUE(engine.Requests().empty());

    // Codes go out as typed; a count that is no number from 1 to 1000
    // asks for 100 bars.
    struct Case {
        // bars is the count expected in the request, which differs from the typed one when that is
        // unusable.
        Input code, count;
        const char* bars;
    };
    std::vector<Case> queries;
    for (const Input& input : HostileTexts())
        queries.push_back({input, goodCount, "20"});
    std::vector<Input> counts = kBlankTexts;
    // 0 and 1001 lie just outside the range. "20\x01" shows that a count is not read up to its
    // first bad character: 100 is expected, not 20.
    for (const char* text : {"0", "1001", "99999999999999999999", "-5", "1e3", "20\x01"})
        counts.push_back({text, QString::fromUtf8(text)});
    counts.push_back({"letters typed", QStringLiteral("abc"), true});
    for (const Input& input : HostileTexts())
        counts.push_back(input);
    for (const Input& input : counts)
        queries.push_back({goodCode, input, "100"});

    // Hostile codes run with a good count and hostile counts with a good code, never both at once,
    // so a failure points to one field.
    for (const Case& q : queries) {
        SCOPED_TRACE(std::string("code ") + q.code.name + ", count " + q.count.name);
        const size_t before = engine.Requests().size();
        query(q.code, q.count);
        EXPECT_EQ(output(), QStringLiteral("未取到 K 线数据：无此代码"));
        const auto requests = engine.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        std::string target, sent, period, bars;
        ASSERT_TRUE(RequestLine(requests.back(), "GET", target));
        EXPECT_EQ(target.rfind("/api/kline?code=", 0), 0u);
        ASSERT_TRUE(Param(Query(target), "code", sent));
        EXPECT_EQ(sent, Trimmed(code).toStdString());
        ASSERT_TRUE(Param(Query(target), "period", period));
        // The test does not touch the period, so this is the page's default, which no typed text
        // may alter.
        EXPECT_EQ(period, "4");
        ASSERT_TRUE(Param(Query(target), "count", bars));
        EXPECT_EQ(bars, q.bars);
    }
}

// Saves hostile addresses, then sends real requests with whatever the session holds afterwards. A
// refused save is followed by the same requests, since the old or new address has to work or be
// rejected cleanly either way.
TEST_F(BadInputTest, SettingsPageAddresses)
{
    RawPeer engine(RawPeer::Answer(Reply(R"({"logged_in":false,"sub_count":0})")));
    // What the peers answer hardly matters here; the checks look at the request lines they
    // receive.
    RawPeer counter(RawPeer::Answer(Reply(R"({"ok":false,"msg":"登录已失效"})")));
    const QString enginePort = QString::number(engine.Port());
    const std::string counterBase = counter.Url("");
    auto page = ShowPage<CVelSettingsPage>();
    auto* api = page->Item<QLineEdit>(IDC_SETTINGS_API_BASE);
    auto* host = page->Item<QLineEdit>(IDC_SETTINGS_ENGINE_HOST);
    auto* port = page->Item<QLineEdit>(IDC_SETTINGS_PORT);
    SessionRecord& session = SessionRecord::Instance();
    session.Account = "alice";
    session.Token = "tok";

    // What a typed address does to the next requests: either nothing is
    // sent ("bad url") or the request line is clean.
    auto expectRequestsClean = [&](size_t engineBefore, size_t counterBefore) {
        std::string target;
        const EngineApi::EngineReply status = EngineApi::RequestStatus(session);
        // A grown count means the address was usable and its line must be well formed. An
        // unchanged one means the URL was turned down before anything was sent. The counter's half
        // below works the same way.
        if (engine.Requests().size() > engineBefore)
            EXPECT_TRUE(RequestLine(engine.Requests().back(), "GET", target));
        else
            EXPECT_EQ(status.error, "bad url");
        const auto reply = CounterApi::QueryAccount(session);
        if (counter.Requests().size() > counterBefore)
            EXPECT_TRUE(RequestLine(counter.Requests().back(), "GET", target));
        else
            EXPECT_EQ(reply.message, "bad url");
    };
    auto save = [&](const Input& a, const Input& h, const Input& p) {
        Enter(api, a);
        Enter(host, h);
        Enter(port, p);
        Click(page->Item(IDC_SETTINGS_SAVE));
    };
    auto saved = [](const QString& typed) {
        // A line break would start a new line in the INI file, so the save is expected to fail.
        // The text passed in is already trimmed, so breaks at its ends do not count.
        return typed.contains('\r') || typed.contains('\n') ? QStringLiteral("设置保存失败：无法写入配置文件")
                                                            : QStringLiteral("设置已保存");
    };

    // Hostile text after addresses that point at the loopback peers. After
    // the host, only texts that make the URL unusable: any other would
    // send a resolver a query that leaves the machine.
    const Input goodBase{"base", FromUtf8(counterBase)};
    const Input goodHost{"host", QStringLiteral("127.0.0.1")};
    const Input goodPort{"port", enginePort};
    auto unusableHost = [](const QString& text) {
        // Over 255 characters, or any control character, blank or DEL, makes a host unusable.
        // Other texts, non-ASCII ones included, might be looked up as a name.
        return text.size() > 255 || std::any_of(text.begin(), text.end(), [](QChar c) { return c <= ' ' || c == '\x7f'; });
    };
    for (const Input& input : HostileTexts()) {
        for (bool inHost : {false, true}) {
            // Judged on the trimmed text, because a blank at the end would be taken off and could
            // leave a name that resolves. The URL text is skipped here and used after the base
            // address only.
            if (inHost && !unusableHost(input.text.trimmed()))
                continue;
            SCOPED_TRACE(std::string(input.name) + (inHost ? " after the host" : " after the base URL"));
            // The slash closes the host and port, so what follows can only be path or query and
            // the request stays on loopback. After the host there is no slash, as the text must
            // spoil the host itself.
            const Input text{input.name, (inHost ? goodHost.text : goodBase.text + "/") + input.text, input.typed};
            const size_t engineBefore = engine.Requests().size();
            const size_t counterBefore = counter.Requests().size();
            save(inHost ? goodBase : text, inHost ? text : goodHost, goodPort);
            // Joining the two fields is enough, as only a line break anywhere in them decides
            // which message is due.
            EXPECT_EQ(m_host.Message(), saved(Trimmed(api) + Trimmed(host)));
            expectRequestsClean(engineBefore, counterBefore);
            ExpectNoInjectedKey();
        }
    }

    // The port field takes digits only; anything that is not a port saves 9730.
    for (const char* text : {"", "0", "65536", "99999999999999999999", "-1", "12\x01", "9730 "}) {
        SCOPED_TRACE(std::string("port ") + text);
        save({"base", FromUtf8(counterBase)}, {"host", QStringLiteral("127.0.0.1")}, {text, QString::fromUtf8(text)});
        EXPECT_EQ(m_host.Message(), QStringLiteral("设置已保存"));
        EXPECT_EQ(Ini(IniKeys::kSessionSection, IniKeys::kQuotePort.name), "9730");
        // The running session has to take the fallback too, not just the file, or requests would
        // go to another port until a restart.
        EXPECT_EQ(session.QuotePort, 9730);
    }
}

// Each login uses a new dialog. Blank fields are refused without traffic, other texts must reach
// the counter unchanged, and a hostile address leads to either a clean request or a "bad url"
// message.
TEST_F(BadInputTest, LoginDialogFields)
{
    RawPeer counter(RawPeer::Answer(Reply(R"({"ok":true,"msg":"登录成功","token":"tok"})")));
    const Input goodAccount{"account", QStringLiteral("alice")};
    const Input goodPassword{"password", QStringLiteral("pw")};
    const Input goodAddress{"address", QString::fromStdString(counter.Url(""))};
    // Keeps the dialog alive after login returns, so its result and status can still be read,
    // along with the two texts as they stood in its fields.
    struct Attempt {
        std::unique_ptr<CVelLoginDlg> dialog;
        std::string account, password;
    };
    auto login = [&](const Input& account, const Input& password, const Input& address) {
        Attempt attempt{std::make_unique<CVelLoginDlg>(), {}, {}};
        CVelLoginDlg& dlg = *attempt.dialog;
        dlg.show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return an Attempt. The window must be up before its fields can take focus and keys.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        Enter(dlg.Item<QLineEdit>(IDC_LOGIN_ACCOUNT), account);
        Enter(dlg.Item<QLineEdit>(IDC_LOGIN_PASSWORD), password);
        Enter(dlg.Item<QLineEdit>(IDC_LOGIN_API_BASE), address);
        // Read before the click, so nothing the dialog does to its fields while logging in can
        // change the expected values.
        attempt.account = Trimmed(dlg.Item<QLineEdit>(IDC_LOGIN_ACCOUNT)).toStdString();
        attempt.password = Trimmed(dlg.Item<QLineEdit>(IDC_LOGIN_PASSWORD)).toStdString();
        Click(dlg.Item(IDC_LOGIN_SUBMIT));
        // The dialog takes input again once the counter's answer is handled.
        EXPECT_TRUE(WaitUntil([&] { return !VelInputBlock::IsBlocked(&dlg); }));
        return attempt;
    };
    auto status = [](const Attempt& a) { return a.dialog->Item<QLabel>(IDC_LOGIN_STATUS)->text(); };

    for (const Input& input : kBlankTexts) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(status(login(input, goodPassword, goodAddress)), QStringLiteral("请输入账号和密码"));
        // The same message answers a missing account and a missing password, so each is left blank
        // in turn.
        EXPECT_EQ(status(login(goodAccount, input, goodAddress)), QStringLiteral("请输入账号和密码"));
    }
    EXPECT_TRUE(counter.Requests().empty());

    for (const Input& input : HostileTexts()) {
        for (bool inAccount : {true, false}) {
            SCOPED_TRACE(std::string(input.name) + (inAccount ? " as the account" : " as the password"));
            const size_t before = counter.Requests().size();
            Attempt a = inAccount ? login(input, goodPassword, goodAddress) : login(goodAccount, input, goodAddress);
            // The counter accepts everyone, so anything but an accepted dialog means that the text
            // was stopped on the way; the status is printed to tell why.
            EXPECT_EQ(a.dialog->result(), QDialog::Accepted) << status(a).toStdString();
            EXPECT_EQ(SessionRecord::Instance().Account, a.account);
            const auto requests = counter.Requests();
            // Exactly one request: a text must neither be held back nor split into a second
            // request by its line breaks.
            ASSERT_EQ(requests.size(), before + 1);
            std::string target, user, pass;
            ASSERT_TRUE(RequestLine(requests.back(), "POST", target));
            EXPECT_EQ(target, "/api/login.php");
            const std::string body = Body(requests.back());
            EXPECT_EQ(body.rfind("action=login&user=", 0), 0u) << body.substr(0, 100);
            ASSERT_TRUE(Param(body, "user", user));
            ASSERT_TRUE(Param(body, "pass", pass));
            EXPECT_EQ(user, a.account);
            // The password is expected without the blanks around it, just like the account, since
            // a.password was trimmed.
            EXPECT_EQ(pass, a.password);
            ExpectNoInjectedKey();
        }
        SCOPED_TRACE(std::string(input.name) + " after the address");
        const size_t before = counter.Requests().size();
        // As with the saved base address, the slash keeps the hostile text out of the host and
        // port.
        Attempt a = login(goodAccount, goodPassword, {input.name, goodAddress.text + "/" + input.text, input.typed});
        std::string target;
        // Which texts still make a usable URL is left open; either outcome passes as long as it is
        // complete: a well-formed request and a login, or no request and the message.
        if (counter.Requests().size() > before) {
            EXPECT_TRUE(RequestLine(counter.Requests().back(), "POST", target));
            EXPECT_EQ(a.dialog->result(), QDialog::Accepted) << status(a).toStdString();
        } else {
            EXPECT_EQ(status(a), QStringLiteral("无法连接柜台：bad url（可点“离线体验”仅浏览本机行情）"));
        }
    }
}
