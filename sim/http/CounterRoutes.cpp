/*
 * Turns HTTP requests into calls on the counter and the counter's replies into JSON bodies. Login,
 * cancel and the two queries refuse a request at the first field they find missing, while an order
 * to place is handed on with its gaps. Each answer leaves through Send, which sets the status of
 * an ended session. The installed handlers hold the counter by reference, so it must outlive them.
 */
#include "CounterRoutes.h"

#include "FormFields.h"
#include "counter/Counter.h"
#include "market/JsonReply.h"

namespace {

// A session that is over is told apart from other refusals by HTTP 401,
// so a client need not know the counter's words to log in again.
void Send(SimResponse& res, const JsonReply::Object& reply)
{
    if (Counter::SessionEnded(reply))
        res.status = 401;
    res.body = JsonReply::Text(reply);
}

// Nullopt means the action matches; otherwise the result is the finished refusal, ready to send.
std::optional<JsonReply::Object> WrongAction(const FormFields& form, const char* action)
{
    const auto given = form.Get("action");
    if (!given)
        return JsonReply::Refused("缺少参数：action");
    if (*given != action)
        return JsonReply::Refused("不支持的操作：" + *given);
    return std::nullopt;
}

void Login(const SimRequest& req, SimResponse& res, Counter& counter)
{
    const FormFields form = FormFields::Parse(req.body);
    if (auto wrong = WrongAction(form, "login"))
        return Send(res, *wrong);
    const auto user = form.Get("user");
    const auto pass = form.Get("pass");
    if (!user)
        return Send(res, JsonReply::Refused("缺少参数：user"));
    if (!pass)
        return Send(res, JsonReply::Refused("缺少参数：pass"));
    const LoginAnswer answer = counter.Login(*user, *pass, req.client);
    // Set before Send, which changes the status only when the reply says that the session has
    // ended.
    if (answer.busy)
        res.status = 503;
    Send(res, answer.reply);
}

JsonReply::Object Cancel(const FormFields& form, Counter& counter)
{
    const std::pair<const char*, std::optional<std::string>> fields[] = {
        {"user", form.Get("user")}, {"token", form.Get("token")}, {"order_id", form.Get("order_id")}};
    // The array's order decides which missing field is named first. The call below dereferences
    // the values by position, so it depends on this loop having returned if one is absent.
    for (const auto& [name, value] : fields) {
        if (!value)
            return JsonReply::Refused(std::string("缺少参数：") + name);
    }
    return counter.CancelOrder(*fields[0].second, *fields[1].second, *fields[2].second);
}

JsonReply::Object Order(const FormFields& form, Counter& counter)
{
    // Cancel is looked for first, so WrongAction below refuses both a missing action and a word
    // that is neither "place" nor "cancel".
    if (form.Get("action") == "cancel")
        return Cancel(form, counter);
    if (auto wrong = WrongAction(form, "place"))
        return *wrong;
    // Fields the form lacks stay nullopt here and go to the counter unchecked.
    OrderForm order;
    order.user = form.Get("user");
    order.token = form.Get("token");
    order.code = form.Get("code");
    order.side = form.Get("side");
    order.priceType = form.Get("price_type");
    order.price = form.Get("price");
    order.qty = form.Get("qty");
    return counter.PlaceOrder(order);
}

// `read` is the counter call that makes the reply; it runs only once both user and token are
// present.
template <typename Read>
void Query(const SimRequest& req, SimResponse& res, Read read)
{
    const FormFields query = FormFields::FromTarget(req.target);
    const auto user = query.Get("user");
    const auto token = query.Get("token");
    if (!user)
        return Send(res, JsonReply::Refused("缺少参数：user"));
    if (!token)
        return Send(res, JsonReply::Refused("缺少参数：token"));
    Send(res, read(*user, *token));
}

} // namespace

void CounterRoutes::Install(SimRouter& router, Counter& counter)
{
    router.Post("/api/login.php",
                [&counter](const SimRequest& req, SimResponse& res) { Login(req, res, counter); });
    router.Post("/api/order.php", [&counter](const SimRequest& req, SimResponse& res) {
        Send(res, Order(FormFields::Parse(req.body), counter));
    });
    router.Get("/api/account.php", [&counter](const SimRequest& req, SimResponse& res) {
        Query(req, res, [&](const std::string& u, const std::string& t) { return counter.Account(u, t); });
    });
    router.Get("/api/orders.php", [&counter](const SimRequest& req, SimResponse& res) {
        Query(req, res, [&](const std::string& u, const std::string& t) { return counter.Orders(u, t); });
    });
}
