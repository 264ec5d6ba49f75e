// Price alerts: the Alerts key read and written back, each condition met
// on the grid it is shown in, and an alert firing once until re-armed.
#include "api/PriceAlerts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets the four fields these tests give a quote; the rest stay as a default QuoteItem has them.
EngineApi::QuoteItem Quote(const std::string& code, const std::string& name, double last, double preClose)
{
    EngineApi::QuoteItem item;
    item.code = code;
    item.name = name;
    item.last = last;
    item.pre_close = preClose;
    return item;
}

} // namespace

// A bare code gains its market, so 600000 is written as sh600000, while sz600000, with the wrong
// market, is refused. Prices are written with the decimals of their code: 9.5 becomes 9.50 for a
// share, 2.5 becomes 2.500 for sz159915. Zero is a valid percentage but not a valid price.
TEST(PriceAlert, EntriesReadAsAlertsOrNotAtAll)
{
    struct Case {
        const char* entry;
        // As written back; null for an entry that is no alert.
        const char* written;
    } cases[] = {
        {"sh600000,price_ge,10.80,armed", "sh600000,price_ge,10.80,armed"},
        {"600000,price_le,9.5,armed", "sh600000,price_le,9.50,armed"},
        {"sz159915,price_ge,2.5,armed", "sz159915,price_ge,2.500,armed"},
        {"sh600000,rise_ge,3,fired@2027-01-02 10:15:00@10.8", "sh600000,rise_ge,3.00,fired@2027-01-02 10:15:00@10.80"},
        {"sz000001,fall_ge,0,armed", "sz000001,fall_ge,0.00,armed"},
        {"sh600000,price_ge,10.80", nullptr},
        {"sh600000,price_ge,10.80,armed,", nullptr},
        {"sz600000,price_ge,10.80,armed", nullptr},
        {"sh600000,price_gt,10.80,armed", nullptr},
        {"sh600000,PRICE_GE,10.80,armed", nullptr},
        {"sh600000,price_ge,0,armed", nullptr},
        {"sh600000,price_ge,-1,armed", nullptr},
        {"sh600000,price_ge,1e3,armed", nullptr},
        {"sh600000,price_ge,10.,armed", nullptr},
        {"sh600000,price_ge, 10.80,armed", nullptr},
        {"sh600000,price_ge,ten,armed", nullptr},
        {"sh600000,price_ge,10.80,Armed", nullptr},
        {"sh600000,price_ge,10.80,fired", nullptr},
        {"sh600000,price_ge,10.80,fired@2027-01-02@10.80", nullptr},
        {"sh600000,price_ge,10.80,fired@2027-01-02 10:15@10.80", nullptr},
        {"sh600000,price_ge,10.80,fired@2027-01-02 10:15:00@", nullptr},
        {"sh600000,price_ge,10.80,fired@2027-01-02 10:15:00@10.80@1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::optional<PriceAlert> alert = PriceAlert::Parse(c.entry);
        // An ASSERT, so that a mismatch ends the test here: past it, an alert that was read has a
        // non-null written text, and Format() is never compared with a null pointer.
        ASSERT_EQ(alert.has_value(), c.written != nullptr);
        if (alert) {
            EXPECT_EQ(alert->Format(), c.written);
        }
    }
}

// What does not read is kept, whatever is added, re-armed or deleted
// around it, and an empty entry is no entry.
TEST(PriceAlerts, EntriesThatDoNotReadAreKeptWhenWrittenAgain)
{
    PriceAlerts alerts;
    // Five entries and an empty one. Two read as alerts, and Text() puts these first, followed by
    // the two unreadable ones in the order they were loaded; the empty one leaves no stray
    // semicolon.
    alerts.Load("bad;sh600000,price_ge,10.80,armed;;sz000001,price_up,1,armed;600036,price_le,30,armed");
    ASSERT_EQ(alerts.Items().size(), 2u);
    EXPECT_EQ(alerts.Text(), "sh600000,price_ge,10.80,armed;sh600036,price_le,30.00,armed;bad;sz000001,price_up,1,armed");

    // Removing the first alert moves sh600036 to index 0. Index 5 is then past the end and must
    // change nothing. The added alert goes after the remaining one but ahead of the unreadable
    // entries.
    alerts.Remove(0);
    alerts.Remove(5);
    alerts.Add(*PriceAlert::Parse("sz000001,fall_ge,5,armed"));
    EXPECT_EQ(alerts.Text(), "sh600036,price_le,30.00,armed;sz000001,fall_ge,5.00,armed;bad;sz000001,price_up,1,armed");

    // Loading replaces everything held, the unreadable entries included; otherwise "bad" would
    // still come back from Text().
    alerts.Load("");
    EXPECT_TRUE(alerts.Items().empty());
    EXPECT_EQ(alerts.Text(), "");
}

// Prices are compared as rounded to the code's decimals, which is why 10.7999999 meets 10.80,
// while 2.500 misses 2.501 on the three-decimal grid. Changes are percentages of the previous
// close: from 10.00, 9.70 is a fall of 3.00% and meets 3, but 9.71 is 2.90% and does not. A move
// the other way never meets a rise or fall of 3.
TEST(PriceAlert, EachConditionIsMetOnTheGridItIsShownIn)
{
    // NaN compares false with every number, so a check such as "at or below zero" would not catch
    // it; it needs its own cases beside the zeros.
    const double absent = std::nan("");
    struct Case {
        const char* entry;
        // A last of 0 must not count as a price: taken as one, it would meet any price_le alert,
        // as 0 is below 10.00.
        double last, preClose;
        bool met;
    } cases[] = {
        {"sh600000,price_ge,10.80,armed", 10.80, 10.0, true},
        {"sh600000,price_ge,10.80,armed", 10.81, 10.0, true},
        {"sh600000,price_ge,10.80,armed", 10.79, 10.0, false},
        // 10.7999999 is shown, and traded, as 10.80.
        {"sh600000,price_ge,10.80,armed", 10.7999999, 10.0, true},
        {"sz159915,price_ge,2.501,armed", 2.500, 2.4, false},
        {"sh600000,price_le,10.00,armed", 10.00, 10.5, true},
        {"sh600000,price_le,10.00,armed", 10.01, 10.5, false},
        {"sh600000,rise_ge,3,armed", 10.30, 10.0, true},
        {"sh600000,rise_ge,3,armed", 10.29, 10.0, false},
        {"sh600000,rise_ge,3,armed", 9.50, 10.0, false},
        {"sh600000,fall_ge,3,armed", 9.70, 10.0, true},
        {"sh600000,fall_ge,3,armed", 9.71, 10.0, false},
        {"sh600000,fall_ge,3,armed", 10.50, 10.0, false},
        {"sh600000,fall_ge,0,armed", 10.00, 10.0, true},
        // No trade yet, or no previous close to measure a change from.
        {"sh600000,price_le,10.00,armed", 0, 10.0, false},
        {"sh600000,price_le,10.00,armed", absent, 10.0, false},
        {"sh600000,rise_ge,3,armed", 10.50, 0, false},
        {"sh600000,fall_ge,3,armed", 9.50, absent, false},
    };
    for (const Case& c : cases) {
        // The price is part of the trace because several rows share an entry.
        SCOPED_TRACE(std::string(c.entry) + " at " + std::to_string(c.last));
        EXPECT_EQ(PriceAlert::Parse(c.entry)->Met(c.last, c.preClose), c.met);
    }
}

// An alert fires on the first quote that meets it, once: the next quotes
// leave it, its code is no longer asked for, until it is armed again.
TEST(PriceAlerts, AnAlertFiresOnceUntilRearmed)
{
    PriceAlerts alerts;
    // Three alerts on two codes: sh600000 has two of them but is listed once among the armed
    // codes.
    alerts.Load("sh600000,price_ge,10.80,armed;sz000001,fall_ge,3,armed;sh600000,price_le,9,armed");
    EXPECT_EQ(alerts.ArmedCodes(), (std::vector<std::string>{"sh600000", "sz000001"}));

    // 10.79 lies between the two limits for sh600000, 9 and 10.80, so neither alert fires.
    EXPECT_TRUE(alerts.Check({Quote("sh600000", "浦发银行", 10.79, 10.5)}, "2027-01-02 10:15:00").empty());
    // The quotes come in another order than the alerts, one with its code in capitals and one
    // without a name. The notices must still follow the order of the alerts, match the code
    // whatever its case, and leave no double space where the name is empty.
    const std::vector<EngineApi::QuoteItem> quotes{Quote("sz000001", "", 9.70, 10.0),
                                                   Quote("SH600000", "浦发银行", 10.80, 10.5)};
    EXPECT_EQ(alerts.Check(quotes, "2027-01-02 10:15:01"),
              (std::vector<std::string>{"预警：sh600000 浦发银行 现价 10.80 ≥ 10.80", "预警：sz000001 跌幅 3.00% ≥ 3.00%"}));
    // A fired alert keeps the time and the price that met it. The third stays armed, as 10.80 is
    // above its limit of 9.
    EXPECT_EQ(alerts.Text(), "sh600000,price_ge,10.80,fired@2027-01-02 10:15:01@10.80;"
                             "sz000001,fall_ge,3.00,fired@2027-01-02 10:15:01@9.70;sh600000,price_le,9.00,armed");
    // The same quotes still meet both fired alerts, so the empty result comes from their state.
    // sh600000 remains among the armed codes because of its price_le alert.
    EXPECT_TRUE(alerts.Check(quotes, "2027-01-02 10:15:02").empty());
    EXPECT_EQ(alerts.ArmedCodes(), (std::vector<std::string>{"sh600000"}));

    // The index counts fired alerts too, so 1 is sz000001. Arming it drops the stored time and
    // price, and the same quotes set it off again, while the first alert, still fired, stays
    // silent.
    alerts.Rearm(1);
    EXPECT_EQ(alerts.Items()[1].Format(), "sz000001,fall_ge,3.00,armed");
    EXPECT_EQ(alerts.Check(quotes, "2027-01-02 10:15:03"), (std::vector<std::string>{"预警：sz000001 跌幅 3.00% ≥ 3.00%"}));
}

TEST(PriceAlert, ConditionsAndRisesReadAsTheListsShowThem)
{
    EXPECT_EQ(PriceAlert::Parse("sh600000,price_le,9.5,armed")->Condition(), "价格 ≤ 9.50");
    EXPECT_EQ(PriceAlert::Parse("sh600000,rise_ge,3,armed")->Condition(), "涨幅 ≥ 3.00%");
    // The notice gives the change reached, then the limit: from 10.00 to 10.33 is 3.30%, against
    // 3.00%.
    EXPECT_EQ(PriceAlert::Parse("sh600000,rise_ge,3,armed")->Notice("浦发银行", 10.33, 10.0),
              "预警：sh600000 浦发银行 涨幅 3.30% ≥ 3.00%");
}
