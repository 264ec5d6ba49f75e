// The list of securities the search looks in: from the cache at start, from
// the engine once it answers and again at a new address, and an engine
// without the list, which is asked once.
#include "EndToEndWait.h"
#include "api/SecurityListCache.h"
#include "session/SessionRecord.h"
#include "support/LoopbackHttpServer.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "ui/windows/VelSecurityFeed.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

class SecurityFeed : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1); }

    TempDir cache;
    SessionRecord& session = SessionRecord::Instance();
};

TEST_F(SecurityFeed, StartsFromTheCacheAndKeepsTheEnginesListThere)
{
    EXPECT_EQ(SecurityListCache::Path(), cache.Path() + "/VelmoraStockAgent/securities.json");
    ASSERT_TRUE(SecurityListCache::Save(R"({"items":[{"code":"sh600000","name":"浦发银行","pinyin":"PFYH"}]})"));
    CVelSecurityFeed feed;
    // The cache is read in the background.
    ASSERT_TRUE(WaitUntil([&] { return feed.Directory().Size() == 1u; }));

    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    QSignalSpy changed(&feed, &CVelSecurityFeed::ListChanged);
    EXPECT_TRUE(feed.EngineAnswered());
    ASSERT_TRUE(WaitUntil([&] { return changed.count() == 1; }));
    EXPECT_GT(feed.Directory().Size(), 5000u);
    EXPECT_EQ(feed.AskedBase(), sim.EngineBase());
    EXPECT_FALSE(feed.EngineAnswered()); // the list of this engine is in

    CVelSecurityFeed nextStart;
    ASSERT_TRUE(WaitUntil([&] { return nextStart.Directory().Size() == feed.Directory().Size(); }));
    const auto matches = nextStart.Directory().Match("cjdl");
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches[0].code, "sh600900");
}

TEST_F(SecurityFeed, AnEngineWithoutTheListIsAskedOnceAndTypedCodesStillWork)
{
    LoopbackHttpServer old;
    std::atomic<int> asked{0};
    old.Routes().Get("/api/securities", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.status = 404;
    });
    old.Start();
    session.SetEngineAddress("127.0.0.1", old.Port());
    CVelSecurityFeed feed;
    EXPECT_TRUE(feed.EngineAnswered());
    ASSERT_TRUE(WaitUntil([&] { return feed.AskedBase() == old.Url(); }));
    EXPECT_FALSE(feed.EngineAnswered());
    EXPECT_EQ(asked.load(), 1);
    EXPECT_EQ(feed.Directory().Size(), 0u);
    const auto typed = feed.Directory().Match("600000");
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].code, "600000");

    // A new address is asked again.
    SimProcess sim(VELMORA_SIM_PATH);
    ASSERT_TRUE(sim.Start()) << sim.LastError();
    session.SetEngineAddress("127.0.0.1", sim.EnginePort());
    EXPECT_TRUE(feed.EngineAnswered());
    ASSERT_TRUE(WaitUntil([&] { return feed.Directory().Size() > 5000; }));
}

} // namespace
