#include "ui/requests/QtNetBridge.h"

#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Runs the event loop until `done` holds or 10 s have passed.
bool ProcessUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

} // namespace

// Each row asks a live server; what differs is whether the receiver is
// still there when the reply is.
TEST(QtNetBridge, DeliversOnTheReceiversThreadOnlyWhileItLives)
{
    struct Case {
        const char* name;
        bool receiverGone;
        bool delivered;
    } cases[] = {
        {"receiver as it was", false, true},
        {"receiver destroyed meanwhile", true, false},
    };
    LoopbackHttpServer server;
    server.Routes().Get("/api/status", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"ok":true})", "application/json");
    });
    server.Start();
    QtNetBridge bridge;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto receiver = std::make_unique<QObject>();
        std::optional<NetResult> got;
        QThread* ranOn = nullptr;
        // Held by the handler: gone once the bridge has made up its mind
        // about the reply, delivered or dropped.
        auto alive = std::make_shared<int>(0);
        std::weak_ptr<int> pending = alive;

        ASSERT_TRUE(bridge.Request(
            receiver.get(), {server.Url() + "/api/status", false, "", 3000},
            [&, alive = std::move(alive)](const NetResult& r) {
                got = r;
                ranOn = QThread::currentThread();
            }));
        // The reply can only be handed over by this thread's event loop,
        // so nothing has arrived before this.
        if (c.receiverGone)
            receiver.reset();

        ASSERT_TRUE(ProcessUntil([&] { return pending.expired(); }));
        EXPECT_EQ(got.has_value(), c.delivered);
        if (c.delivered) {
            EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
            EXPECT_TRUE(got->ok) << got->error;
            EXPECT_EQ(got->body, R"({"ok":true})");
        }
    }
}
