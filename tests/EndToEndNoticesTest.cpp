// Orders that report themselves, against a real velmora-sim: an order of
// the account placed elsewhere is told in the status bar, and 复盘 follows
// it without a click.
#include "TerminalFlow.h"

#include "PageHostWindow.h" // PrintTo for QString

#include "api/SecurityDirectory.h"
#include "session/ConfigStore.h"
#include "session/IniKeys.h"
#include "session/SessionRecord.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/res/ResourceIds.h"
#include "ui/windows/VelLoginDlg.h"
#include "ui/windows/VelOrderWatch.h"
#include "ui/windows/VelSecurityFeed.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

double LastFillPrice(const SimProcess& sim, const std::string& token)
{
    httplib::Client counter("127.0.0.1", sim.CounterPort());
    const auto reply = counter.Get("/api/orders.php?user=" + sim.DemoUser() + "&token=" + token);
    return reply ? nlohmann::json::parse(reply->body).at("orders").at(0).at("avg_price").get<double>() : -1;
}

} // namespace

class EndToEndNotices : public TerminalFlow {};

// The fill made before the login is the baseline and told by no notice; the
// one after it is told once, and the open 复盘 lists it.
TEST_F(EndToEndNotices, AFillElsewhereIsToldAndTheReviewFollows)
{
    ASSERT_TRUE(SimMarketBuy(m_sim.DemoUser(), SimToken(m_sim.DemoUser(), m_sim.DemoPassword()), "sh600000"));
    auto login = OpenLogin();
    LogIn(*login, m_sim.DemoPassword());
    ASSERT_EQ(login->result(), QDialog::Accepted);
    login.reset();
    auto window = OpenMainWindow();
    GoTo(*window, Review);
    KsGridCtrl* orders = Grid(*window, Review, IDC_REVIEW_GRID);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return orders->RowCount() == 1; }));
    // The page's own request and the watch's first poll, the baseline.
    const std::string polls = "GET /api/orders.php user=" + m_sim.DemoUser() + " 200";
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, polls) >= 2; }));

    // The notice names the security once the engine's list is in.
    ASSERT_TRUE(WaitUntil([&] { return window->Securities().Directory().Find("sh600000") != nullptr; }));

    const std::string token = SessionRecord::Instance().Token;
    ASSERT_TRUE(SimMarketBuy(m_sim.DemoUser(), token, "sh600000"));
    const QString notice =
        QString::fromUtf8("成交：买入 sh600000 浦发银行 100 股，成交价 %1").arg(LastFillPrice(m_sim, token), 0, 'f', 2);
    ASSERT_TRUE(WaitUntil([&] { return StatusMessage(*window) == notice; })) << StatusMessage(*window).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return orders->RowCount() == 2; })) << "without a click";
    EXPECT_EQ(orders->CellText(0, 7), QString::fromUtf8("已成"));
}

// With OrderNotices off the watch asks the counter nothing. The poll made
// while it is off carries a token the counter refuses: had it gone out, the
// counter would have logged a 401, and its slot would have kept the next
// poll, made at once with the right token, from going out at all.
TEST_F(EndToEndNotices, NoticesSwitchedOffSendNoPoll)
{
    SessionRecord& session = SessionRecord::Instance();
    session.SetApiBase(m_sim.CounterBase());
    const SecurityDirectory securities;
    CVelOrderWatch watch(nullptr, securities);

    ConfigStore::Instance().SetBool(IniKeys::kOrderNotices, false);
    session.SetLogin(m_sim.DemoUser(), "not-a-token");
    watch.Poll();
    ConfigStore::Instance().SetBool(IniKeys::kOrderNotices, true);
    session.SetLogin(m_sim.DemoUser(), SimToken(m_sim.DemoUser(), m_sim.DemoPassword()));
    watch.Poll();

    const std::string polls = "GET /api/orders.php user=" + m_sim.DemoUser();
    ASSERT_TRUE(WaitUntil([&] { return SimLogLines(m_sim, polls + " 200") >= 1; }));
    EXPECT_EQ(SimLogLines(m_sim, polls + " 401"), 0);
}
