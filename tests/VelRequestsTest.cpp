#include "ui/requests/VelRequests.h"

#include "session/SessionRecord.h"
#include "support/HeldServer.h"
#include "ui/requests/VelInputBlock.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the event loop until `done` holds or 10 s have passed; `done` is
// asked once after each round, so it may act (send a request) when it holds.
bool ProcessUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    bool met = done();
    while (!met && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        met = done();
    }
    return met;
}

class VelRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
    }
    void TearDown() override
    {
        m_engine.Release();
        SessionRecord::Instance().SetEngineAddress("", 0);
    }

    NetRequest Status() const { return EngineApi::StatusRequest(SessionRecord::Instance()); }

    // Its status replies wait until the test lets them go.
    HeldServer m_engine{HeldServer::Method::Get, "/api/status", R"({"logged_in":true,"sub_count":3})"};
};

} // namespace

// A page that started a request ignores clicks until the reply is handled;
// a button outside it takes them all along, and the page takes them again
// afterwards.
TEST_F(VelRequestsTest, UserRequestBlocksOnlyItsPageUntilTheReplyIsHandled)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new QWidget;
    auto* inPage = new QPushButton(QStringLiteral("提交委托"), page);
    auto* outside = new QPushButton(QStringLiteral("行情"));
    layout->addWidget(page);
    layout->addWidget(outside);
    window.show();
    int inPageClicks = 0, outsideClicks = 0;
    QObject::connect(inPage, &QPushButton::clicked, [&] { ++inPageClicks; });
    QObject::connect(outside, &QPushButton::clicked, [&] { ++outsideClicks; });

    std::optional<EngineApi::EngineReply> reply;
    bool blockedInHandler = true;
    VelRequests::UserEngine(page, Status(), [&](const EngineApi::EngineReply& r) {
        reply = r;
        blockedInHandler = VelInputBlock::IsBlocked(page);
    });
    ASSERT_TRUE(ProcessUntil([&] { return m_engine.Arrived() == 1; }));
    EXPECT_TRUE(VelInputBlock::IsBlocked(page));
    QTest::mouseClick(inPage, Qt::LeftButton);
    inPage->setFocus();
    QTest::keyClick(inPage, Qt::Key_Space);
    QTest::mouseClick(outside, Qt::LeftButton);
    EXPECT_EQ(inPageClicks, 0);
    EXPECT_EQ(outsideClicks, 1);

    m_engine.Release();
    ASSERT_TRUE(ProcessUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->kind, EngineApi::EngineReply::Answered);
    EXPECT_FALSE(blockedInHandler);
    QTest::mouseClick(inPage, Qt::LeftButton);
    EXPECT_EQ(inPageClicks, 1);
}

// A reply for an address the user has since changed is not applied, and a
// page it blocked takes input again all the same.
TEST_F(VelRequestsTest, ReplyForAChangedAddressIsDroppedAndFreesThePage)
{
    QWidget page;
    auto* button = new QPushButton(QStringLiteral("刷新"), &page);
    page.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    bool userHandled = false, backgroundHandled = false;
    VelRequests::UserEngine(&page, Status(), [&](const EngineApi::EngineReply&) { userHandled = true; });
    ASSERT_TRUE(VelRequests::Engine(&page, Status(), [&](const EngineApi::EngineReply&) { backgroundHandled = true; },
                                    "status"));
    ASSERT_TRUE(ProcessUntil([&] { return m_engine.Arrived() == 2; }));
    SessionRecord::Instance().SetEngineAddress("127.0.0.2", m_engine.Port());
    m_engine.Release();

    ASSERT_TRUE(ProcessUntil([&] { return !VelInputBlock::IsBlocked(&page); }));
    // The background reply went out with the user's; once the slot is free
    // again both replies have been through the event loop.
    ASSERT_TRUE(ProcessUntil([&] {
        return VelRequests::Engine(&page, Status(), [](const EngineApi::EngineReply&) {}, "status");
    }));
    EXPECT_FALSE(userHandled);
    EXPECT_FALSE(backgroundHandled);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A tick whose request of the same slot is still in flight sends nothing.
TEST_F(VelRequestsTest, BackgroundTickSkipsWhileItsRequestIsInFlight)
{
    QObject receiver;
    int handled = 0;
    auto tick = [&] {
        return VelRequests::Engine(&receiver, Status(), [&](const EngineApi::EngineReply&) { ++handled; },
                                   "status");
    };
    ASSERT_TRUE(tick());
    ASSERT_TRUE(ProcessUntil([&] { return m_engine.Arrived() == 1; }));
    EXPECT_FALSE(tick());
    m_engine.Release();
    ASSERT_TRUE(ProcessUntil([&] { return handled == 1; }));
    ASSERT_TRUE(ProcessUntil([&] { return tick(); }));
    ASSERT_TRUE(ProcessUntil([&] { return handled == 2; }));
    EXPECT_EQ(m_engine.Arrived(), 2);
}

// A counter reply that comes back after the login changed (another account,
// a new token of the same account, guest mode) answers for a session that
// is over: it is dropped, in the background as for a page.
TEST_F(VelRequestsTest, CounterReplyForAnEndedSessionIsDropped)
{
    struct Case {
        const char* what;
        const char* account;
        const char* token;
    };
    for (const Case c : {Case{"another account", "other", "t-2"}, Case{"a new token", "demo", "t-2"},
                         Case{"guest mode", "guest", ""}}) {
        SCOPED_TRACE(c.what);
        // A slot of each case's own: the last request of a case may still
        // be on its way when the next case starts.
        const std::string slot = std::string("orders ") + c.what;
        HeldServer counter(HeldServer::Method::Get, "/api/orders.php", R"({"ok":true,"orders":[]})");
        SessionRecord& session = SessionRecord::Instance();
        session.SetApiBase(counter.Url());
        session.SetLogin("demo", "t-1");
        QWidget page;
        bool userHandled = false, backgroundHandled = false;
        VelRequests::UserCounter(&page, CounterApi::Request::Orders, CounterApi::OrdersRequest(session),
                                 [&](const CounterApi::CounterReply&) { userHandled = true; });
        ASSERT_TRUE(VelRequests::Counter(&page, CounterApi::Request::Orders, CounterApi::OrdersRequest(session),
                                         [&](const CounterApi::CounterReply&) { backgroundHandled = true; },
                                         slot));
        ASSERT_TRUE(ProcessUntil([&] { return counter.Arrived() == 2; }));
        session.SetLogin(c.account, c.token);
        counter.Release();

        ASSERT_TRUE(ProcessUntil([&] { return !VelInputBlock::IsBlocked(&page); }));
        ASSERT_TRUE(ProcessUntil([&] {
            return VelRequests::Counter(&page, CounterApi::Request::Orders, CounterApi::OrdersRequest(session),
                                        [](const CounterApi::CounterReply&) {}, slot);
        }));
        EXPECT_FALSE(userHandled);
        EXPECT_FALSE(backgroundHandled);
    }
    SessionRecord::Instance().SetLogin("", "");
    SessionRecord::Instance().SetApiBase("");
}
