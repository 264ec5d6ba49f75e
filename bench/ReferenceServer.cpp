#include "ReferenceServer.h"

#include "counter/Credentials.h"
#include "http/FormFields.h"
#include "market/JsonReply.h"
#include "store/SqliteStatement.h"
#include "store/SqliteTransaction.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <charconv>
#include <sqlite3.h>
#include <cmath>
#include <sys/socket.h>

namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

int64_t Number(const FormFields& form, const char* key)
{
    const std::string text = form.Get(key).value_or("");
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<int64_t>(std::llround(value * 1000));
}

std::string Refused(const std::string& msg, int64_t orderId)
{
    JsonReply::Object reply = JsonReply::Refused(msg);
    if (orderId > 0)
        reply["order_id"] = std::to_string(orderId);
    return JsonReply::Text(reply);
}

} // namespace

ReferenceServer::ReferenceServer(const std::string& dbPath, const std::vector<std::string>& users, size_t workers)
    : m_db(dbPath), m_acceptor(m_io)
{
    m_db.Exec("CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL, token TEXT NOT NULL,"
              " cash INTEGER NOT NULL, held INTEGER NOT NULL DEFAULT 0, spent INTEGER NOT NULL DEFAULT 0);"
              "CREATE TABLE positions (account INTEGER NOT NULL, code TEXT NOT NULL, qty INTEGER NOT NULL,"
              " PRIMARY KEY (account, code));"
              "CREATE TABLE orders (id INTEGER PRIMARY KEY, account INTEGER NOT NULL, code TEXT NOT NULL,"
              " side TEXT NOT NULL, price INTEGER NOT NULL, qty INTEGER NOT NULL, state TEXT NOT NULL,"
              " cost INTEGER NOT NULL)");
    for (const std::string& user : users) {
        m_tokens.push_back(Credentials::NewToken());
        SqliteStatement(m_db, "INSERT INTO accounts (name, token, cash) VALUES (?, ?, ?)")
            .Bind(1, user)
            .Bind(2, Credentials::TokenDigest(m_tokens.back()))
            .Bind(3, kStartCents)
            .Run();
    }
    const tcp::endpoint loopback(boost::asio::ip::address_v4::loopback(), 0);
    m_acceptor.open(loopback.protocol());
    m_acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_acceptor.bind(loopback);
    m_acceptor.listen(1024);
    m_port = m_acceptor.local_endpoint().port();
    for (size_t i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { Work(); });
    m_accepting = std::thread([this] { Accept(); });
}

ReferenceServer::~ReferenceServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    // Ends the blocking accept().
    ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
    m_accepting.join();
    for (std::thread& t : m_workers)
        t.join();
}

void ReferenceServer::Accept()
{
    for (;;) {
        tcp::socket socket(m_io);
        boost::system::error_code ec;
        m_acceptor.accept(socket, ec);
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        if (ec)
            continue;
        socket.set_option(tcp::no_delay(true), ec);
        m_queue.push_back(std::move(socket));
        m_ready.notify_one();
    }
}

void ReferenceServer::Work()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        tcp::socket socket = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        Serve(socket);
    }
}

void ReferenceServer::Serve(tcp::socket& socket)
{
    const timeval limit{10, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(64 * 1024);
        beast::error_code ec;
        http::read(socket, buffer, parser, ec);
        if (ec)
            return;
        const auto& request = parser.get();
        http::response<http::string_body> reply{http::status::ok, request.version()};
        reply.set(http::field::content_type, "application/json; charset=utf-8");
        if (request.method() == http::verb::post && request.target() == "/api/order.php") {
            reply.body() = Place(request.body());
        } else {
            reply.result(http::status::not_found);
            reply.body() = JsonReply::Text(JsonReply::Refused("接口不存在"));
        }
        reply.keep_alive(request.keep_alive());
        reply.prepare_payload();
        http::write(socket, reply, ec);
        if (ec || !request.keep_alive())
            return;
    }
}

std::string ReferenceServer::Place(const std::string& body)
{
    const FormFields form = FormFields::Parse(body);
    const std::string user = form.Get("user").value_or("");
    const std::string code = form.Get("code").value_or("");
    const std::string side = form.Get("side").value_or("");
    const bool market = form.Get("price_type").value_or("") == "market";
    const int64_t qty = Number(form, "qty") / 1000;
    const int64_t price = market ? kAskMills : Number(form, "price");
    const std::string digest = Credentials::TokenDigest(form.Get("token").value_or(""));

    std::lock_guard lock(m_dbMutex);
    SqliteStatement account(m_db, "SELECT id, token, cash FROM accounts WHERE name = ?");
    account.Bind(1, user);
    if (!account.Step() || !Credentials::DigestsEqual(digest, account.Text(1)))
        return Refused("登录已失效或令牌无效，请重新登录", 0);
    const int64_t id = account.Int(0);
    const int64_t cash = account.Int(2);
    const int64_t cost = price * qty / 10; // cents

    std::string state = "filled";
    std::string why;
    if (side != "buy") {
        state = "rejected";
        why = "可卖数量不足";
    } else if (price < kLowerLimitMills) {
        state = "rejected";
        why = "委托价格超出跌停价";
    } else if (cost > cash) {
        state = "rejected";
        why = "可用资金不足";
    } else if (price < kAskMills) {
        state = "open";
    }
    SqliteTransaction transaction(m_db);
    SqliteStatement(m_db, "INSERT INTO orders (account, code, side, price, qty, state, cost)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, code)
        .Bind(3, side)
        .Bind(4, price)
        .Bind(5, qty)
        .Bind(6, state)
        .Bind(7, state == "rejected" ? 0 : cost)
        .Run();
    const int64_t orderId = sqlite3_last_insert_rowid(m_db.Handle());
    if (state == "filled") {
        SqliteStatement(m_db, "UPDATE accounts SET cash = cash - ?1, spent = spent + ?1 WHERE id = ?2")
            .Bind(1, cost)
            .Bind(2, id)
            .Run();
        SqliteStatement(m_db, "INSERT INTO positions (account, code, qty) VALUES (?1, ?2, ?3)"
                              " ON CONFLICT (account, code) DO UPDATE SET qty = qty + ?3")
            .Bind(1, id)
            .Bind(2, code)
            .Bind(3, qty)
            .Run();
    } else if (state == "open") {
        SqliteStatement(m_db, "UPDATE accounts SET cash = cash - ?1, held = held + ?1 WHERE id = ?2")
            .Bind(1, cost)
            .Bind(2, id)
            .Run();
    }
    transaction.Commit();
    if (state == "rejected")
        return Refused(why, orderId);
    JsonReply::Object reply;
    reply["ok"] = true;
    reply["order_id"] = std::to_string(orderId);
    reply["msg"] = state == "filled" ? "委托已成交" : "委托已受理";
    return JsonReply::Text(reply);
}

std::string ReferenceServer::Mismatch(const std::string& user, int answered)
{
    std::lock_guard lock(m_dbMutex);
    SqliteStatement books(m_db, "SELECT a.cash, a.held, a.spent, COUNT(o.id),"
                                " COALESCE(SUM(CASE WHEN o.state = 'filled' THEN o.cost END), 0),"
                                " COALESCE(SUM(CASE WHEN o.state = 'open' THEN o.cost END), 0)"
                                " FROM accounts a LEFT JOIN orders o ON o.account = a.id WHERE a.name = ?"
                                " GROUP BY a.id");
    books.Bind(1, user);
    if (!books.Step())
        return "no account " + user;
    std::string mismatch;
    if (books.Int(0) + books.Int(1) + books.Int(2) != kStartCents)
        mismatch += "cash, held and spent do not add up to the start; ";
    if (books.Int(2) != books.Int(4) || books.Int(1) != books.Int(5))
        mismatch += "the orders do not add up to what was spent and held; ";
    if (books.Int(3) != answered)
        mismatch += std::to_string(answered) + " orders answered, " + std::to_string(books.Int(3)) + " recorded";
    return mismatch;
}
