#include "EngineStatusPoll.h"

#include "session/SessionRecord.h"
#include "support/LoopbackHttpServer.h"
#include "ui/windows/VelEngineStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Step {
    bool ok;
    std::string body;
    std::string text;
    bool changed;
    bool onlineChanged;
};

TEST(VelEngineStatus, TextAndChangesFollowTheEngine)
{
    const Step steps[] = {
        // The first poll always counts as a change, even offline.
        {false, "", "行情引擎未连接", true, false},
        {false, "", "行情引擎未连接", false, false},
        {true, R"({"logged_in":true,"sub_count":3})", "引擎运行中 · TDX 已登录 · 订阅 3 支", true, true},
        {true, R"({"logged_in":true,"sub_count":3})", "引擎运行中 · TDX 已登录 · 订阅 3 支", false, false},
        {true, R"({"logged_in":true,"sub_count":4})", "引擎运行中 · TDX 已登录 · 订阅 4 支", true, false},
        {true, R"({"logged_in":false,"sub_count":4})", "引擎运行中 · HTTP 兜底 · 订阅 4 支", true, false},
        {true, "{}", "引擎运行中 · HTTP 兜底 · 订阅 0 支", true, false},
        {true, "not json", "引擎运行中 · HTTP 兜底 · 订阅 0 支", false, false},
        {true, R"({"sub_count":-2})", "引擎运行中 · HTTP 兜底 · 订阅 -2 支", true, false},
        // A failed request is offline whatever body came with it.
        {false, R"({"logged_in":true,"sub_count":9})", "行情引擎未连接", true, true},
    };
    CVelEngineStatus status;
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(n++);
        const CVelEngineStatus::Change change = status.Update(step.ok, step.body);
        EXPECT_EQ(status.Text(), step.text);
        EXPECT_EQ(change.changed, step.changed);
        EXPECT_EQ(change.onlineChanged, step.onlineChanged);
        EXPECT_EQ(status.Online(), step.ok);
    }
    EXPECT_FALSE(status.LoggedIn());
    EXPECT_EQ(status.SubCount(), 0);
}

// The status request the window sends goes to the session's engine, and
// its reply is taken in as the engine's state.
TEST(VelEngineStatus, PollAsksTheEngineAtTheSessionAddress)
{
    int code = 200;
    LoopbackHttpServer engine;
    engine.Routes().Get("/api/status", [&](const httplib::Request&, httplib::Response& res) {
        res.status = code;
        res.set_content(R"({"ok":true,"logged_in":true,"sub_count":7})", "application/json");
    });
    engine.Start();
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", engine.Port());

    CVelEngineStatus status;
    auto poll = [&] {
        const std::optional<CVelEngineStatus::Change> change = PollEngineStatus(status);
        EXPECT_TRUE(change.has_value());
        return change.value_or(CVelEngineStatus::Change{});
    };
    EXPECT_TRUE(poll().onlineChanged);
    EXPECT_EQ(status.Text(), "引擎运行中 · TDX 已登录 · 订阅 7 支");
    EXPECT_EQ(status.SubCount(), 7);

    // An answer outside 200..299 is no answer, even with a readable body.
    code = 503;
    EXPECT_TRUE(poll().onlineChanged);
    EXPECT_EQ(status.Text(), "行情引擎未连接");
}

} // namespace
