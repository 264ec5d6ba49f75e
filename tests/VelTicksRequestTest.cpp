// The terminal's time and sales request against the real velmora-sim.
#include "ui/requests/VelTicksRequest.h"

#include "EndToEndWait.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/SimProcess.h"

#include <QObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

class VelTicksRequestTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start()) << m_sim.LastError(); }
    void TearDown() override { SessionRecord::Instance().SetEngineAddress("", 0); }

    // Sends as soon as the slot is free and waits for the reply.
    std::optional<VelTicksRequest::Reply> Ask(const std::string& code, int count)
    {
        std::optional<VelTicksRequest::Reply> reply;
        const auto send = [&] {
            return VelTicksRequest::Send(&m_receiver, code, count, [&](const VelTicksRequest::Reply& r) { reply = r; });
        };
        EXPECT_TRUE(WaitUntil(send));
        EXPECT_TRUE(WaitUntil([&] { return reply.has_value(); }));
        return reply;
    }

    SimProcess m_sim{VELMORA_SIM_PATH};
    QObject m_receiver;
};

} // namespace

TEST_F(VelTicksRequestTest, BringsTheTradesOrTheEnginesReason)
{
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_sim.EnginePort());
    std::optional<VelTicksRequest::Reply> traded;
    ASSERT_TRUE(WaitUntil([&] {
        traded = Ask("sz000001", 20);
        return traded && traded->items.size() == 20;
    }));
    EXPECT_TRUE(traded->known);
    EXPECT_EQ(traded->code, "sz000001");
    EXPECT_EQ(traded->error, "");
    EXPECT_GT(traded->items[0].price, 0);

    const auto index = Ask("sh000001", 20);
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->known);
    EXPECT_TRUE(index->items.empty());

    const auto unknown = Ask("sz600000", 20);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->known);
    EXPECT_EQ(unknown->error, "证券代码不存在");

    ClosedPort closed;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", closed.Port());
    const auto unreachable = Ask("sz000001", 20);
    ASSERT_TRUE(unreachable);
    EXPECT_FALSE(unreachable->known);
    EXPECT_EQ(unreachable->error, "");
}

// A reply that comes back after the engine address changed answers for an
// engine the user no longer looks at: it never reaches the handler.
TEST_F(VelTicksRequestTest, AReplyFromTheEngineBeforeTheAddressChangedIsDropped)
{
    SimProcess other{VELMORA_SIM_PATH};
    ASSERT_TRUE(other.Start()) << other.LastError();
    SessionRecord& session = SessionRecord::Instance();
    session.SetEngineAddress("127.0.0.1", m_sim.EnginePort());
    bool stale = false;
    ASSERT_TRUE(VelTicksRequest::Send(&m_receiver, "sz000001", 5, [&](const VelTicksRequest::Reply&) { stale = true; }));
    session.SetEngineAddress("127.0.0.1", other.EnginePort());
    // Results come back in order: once the new engine's reply is handled,
    // the old one has been handled or dropped.
    const auto fresh = Ask("sz000001", 5);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->known);
    EXPECT_EQ(SimLogLines(m_sim, "/api/ticks"), 1) << "the old engine answered";
    EXPECT_FALSE(stale);
}
