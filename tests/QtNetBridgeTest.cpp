#include "ui/requests/QtNetBridge.h"

#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <any>
#include <atomic>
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

// A reader runs on the worker, never on the receiver's thread, and what it
// made reaches the handler beside the result; it also reads results whose
// receiver is gone, which are then dropped.
TEST(QtNetBridge, ReadsOnTheWorkerAndHandsTheReadingOver)
{
    LoopbackHttpServer server;
    server.Routes().Get("/api/quote", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("12345", "application/json");
    });
    server.Start();
    QtNetBridge bridge;

    for (const bool receiverGone : {false, true}) {
        SCOPED_TRACE(receiverGone);
        auto receiver = std::make_unique<QObject>();
        std::atomic<QThread*> readOn = nullptr;
        std::optional<std::pair<std::string, size_t>> got;
        auto alive = std::make_shared<int>(0);
        std::weak_ptr<int> pending = alive;

        ASSERT_TRUE(bridge.Request(
            receiver.get(), {server.Url() + "/api/quote", false, "", 3000},
            [&](const NetResult& r) {
                readOn = QThread::currentThread();
                return std::any(r.body.size());
            },
            [&, alive = std::move(alive)](const NetResult& r, std::any& read) {
                got.emplace(r.body, std::any_cast<size_t>(read));
            }));
        if (receiverGone)
            receiver.reset();

        ASSERT_TRUE(ProcessUntil([&] { return pending.expired(); }));
        ASSERT_NE(readOn.load(), nullptr);
        EXPECT_NE(readOn.load(), QCoreApplication::instance()->thread());
        EXPECT_EQ(got.has_value(), !receiverGone);
        if (got) {
            EXPECT_EQ(got->first, "12345");
            EXPECT_EQ(got->second, 5u);
        }
    }
}
