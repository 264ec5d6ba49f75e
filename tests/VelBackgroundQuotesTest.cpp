// The one background quote request of the codes several windows name.
#include "ui/requests/VelBackgroundQuotes.h"

#include "EndToEndWait.h"
#include "session/SessionRecord.h"
#include "support/ClosedPort.h"
#include "support/HeldServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class VelBackgroundQuotesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_engine.Release();
        SessionRecord::Instance().SetEngineAddress("", 0);
    }

    HeldServer m_engine{HeldServer::Method::Get, "/api/quote",
                        R"({"items":[{"code":"sh000001","last":3300},{"code":"sh600000","last":10}]})"};
};

} // namespace

// Each security once, whichever source named it and however it is spelled,
// in the order first named; a source that names none is gone.
TEST_F(VelBackgroundQuotesTest, CodesOfAllSourcesEachOnce)
{
    VelBackgroundQuotes quotes;
    EXPECT_TRUE(quotes.Codes().empty());
    quotes.SetCodes("strip", {"sh000001", "sz399001", "sz399006"});
    quotes.SetCodes("alerts", {"600000", "SH000001", "sz399006", "sh600000"});
    EXPECT_EQ(quotes.Codes(), (std::vector<std::string>{"sh000001", "sz399001", "sz399006", "600000"}));
    quotes.SetCodes("strip", {"sz399001"});
    EXPECT_EQ(quotes.Codes(), (std::vector<std::string>{"sz399001", "600000", "SH000001", "sz399006"}));
    quotes.SetCodes("strip", {});
    EXPECT_EQ(quotes.Codes(), (std::vector<std::string>{"600000", "SH000001", "sz399006"}));
    quotes.SetCodes("alerts", {});
    EXPECT_TRUE(quotes.Codes().empty());
}

// One request for all the codes, none while it is on its way or when there
// are no codes; its quotes, or the want of them, go to the sources.
TEST_F(VelBackgroundQuotesTest, OneRequestAtATimeBringsTheQuotes)
{
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", m_engine.Port());
    VelBackgroundQuotes quotes;
    QSignalSpy quoted(&quotes, &VelBackgroundQuotes::Quoted);
    QSignalSpy unquoted(&quotes, &VelBackgroundQuotes::Unquoted);
    EXPECT_FALSE(quotes.Request()) << "no codes, no request";

    quotes.SetCodes("strip", {"sh000001"});
    quotes.SetCodes("alerts", {"sh600000"});
    ASSERT_TRUE(quotes.Request());
    ASSERT_TRUE(WaitUntil([&] { return m_engine.Arrived() == 1; }));
    EXPECT_FALSE(quotes.Request()) << "the last one is still out";
    m_engine.Release();
    ASSERT_TRUE(WaitUntil([&] { return quoted.count() == 1; }));
    const auto items = quoted.at(0).at(0).value<std::vector<EngineApi::QuoteItem>>();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "sh000001");
    EXPECT_EQ(items[1].code, "sh600000");
    EXPECT_EQ(m_engine.Arrived(), 1);

    ClosedPort stopped;
    SessionRecord::Instance().SetEngineAddress("127.0.0.1", stopped.Port());
    ASSERT_TRUE(quotes.Request());
    ASSERT_TRUE(WaitUntil([&] { return unquoted.count() == 1; }));
    EXPECT_EQ(quoted.count(), 1);
}
