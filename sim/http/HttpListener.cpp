/*
 * Accepts connections and keeps count of them. After Bind(), Start() launches the Accept()
 * coroutine, which passes each new socket to Admit() to be served, refused or dropped; the
 * connection's destructor calls Forget(), which takes the count back. m_mutex guards the flags,
 * counters and maps, and m_changed wakes Stop(). Stop() blocks until Accept() has ended and no
 * connection is left, as connections hold a reference to the listener, so the io_context must
 * still be running on another thread meanwhile.
 */
#include "HttpListener.h"

#include "HttpConnection.h"
#include "HttpLimits.h"
#include "OpenConnection.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace asio = boost::asio;
using tcp = boost::asio::ip::tcp;

namespace {

// Connections past a cap are answered 503 and closed at once; beyond this
// many such answers under way, they are closed unanswered.
constexpr size_t kMostRefusing = 1024;

bool IsLoopback(const asio::ip::address& address)
{
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return address.to_v6().to_v4().is_loopback();
    return address.is_loopback();
}

} // namespace

HttpListener::HttpListener(asio::io_context& io, RouteWorkers& workers, Handler handler, Caps caps,
                           asio::ssl::context* tls)
    : m_io(io),
      m_workers(workers),
      m_handler(std::move(handler)),
      m_caps(caps),
      m_tls(tls),
      m_acceptor(asio::make_strand(io))
{
}

HttpListener::~HttpListener()
{
    Stop();
}

bool HttpListener::Bind(const std::string& host, int port, std::string& error)
{
    boost::system::error_code ec;
    tcp::resolver resolver(m_io);
    const auto found =
        resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Stands if the resolver returns an empty list.
    error = "no address";
    // Tries each address until one can be listened on. A failed one is closed again so that the
    // next can be opened, which makes is_open() below the sign of success.
    for (const auto& entry : found) {
        tcp::acceptor& a = m_acceptor;
        // SO_REUSEADDR alone: a restart may take the port back at once, but a
        // second simulator cannot share it, as SO_REUSEPORT would let it.
        if (!a.open(entry.endpoint().protocol(), ec) && !a.set_option(tcp::acceptor::reuse_address(true), ec) &&
            !a.bind(entry.endpoint(), ec) && !a.listen(HttpLimits::kBacklog, ec))
            break;
        error = ec.message();
        a.close(ec);
    }
    if (!m_acceptor.is_open())
        return false;
    // Asked of the socket, since port 0 is replaced by one the kernel picks.
    const tcp::endpoint bound = m_acceptor.local_endpoint(ec);
    m_port = bound.port();
    m_loopback = IsLoopback(bound.address());
    error.clear();
    return true;
}

void HttpListener::Start()
{
    {
        // Set before the coroutine is spawned, so a Stop() right after Start() waits for it even
        // if it has not run yet.
        std::lock_guard lock(m_mutex);
        m_accepting = true;
    }
    asio::co_spawn(m_acceptor.get_executor(), Accept(), asio::detached);
}

asio::awaitable<void> HttpListener::Accept()
{
    boost::system::error_code ec;
    // Stop() closes the acceptor on this same strand; the pending accept then fails and the loop
    // ends. Other errors just lead to the next accept.
    while (m_acceptor.is_open()) {
        // Each socket gets its own strand, so connections run in parallel but no single one runs
        // on two threads at once.
        tcp::socket socket = co_await m_acceptor.async_accept(asio::make_strand(m_io),
                                                              asio::redirect_error(asio::use_awaitable, ec));
        if (!ec) {
            Admit(std::move(socket));
        } else if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
                   ec == asio::error::no_memory) {
            // Out of descriptors or memory: wait for a connection to close rather than spin.
            asio::steady_timer pause(m_acceptor.get_executor(), std::chrono::milliseconds(100));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        }
    }
    // Notified under the lock, so Stop() cannot go on before this is done with m_changed.
    std::lock_guard lock(m_mutex);
    m_accepting = false;
    m_changed.notify_all();
}

void HttpListener::Admit(tcp::socket socket)
{
    boost::system::error_code ec;
    // Fails if the client has already gone; returning closes the socket.
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec)
        return;
    socket.set_option(tcp::no_delay(true), ec);
    const asio::ip::address client = peer.address();
    bool counted = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        // The lookup creates an entry of 0 for a new address. If the connection is then refused
        // the entry is erased, so refused clients do not fill the map; `mine` is invalid from
        // there on.
        size_t& mine = m_perAddress[client];
        // With the default caps, the 257th connection from one address is refused.
        counted = m_counted < m_caps.connections && mine < m_caps.perAddress;
        if (counted) {
            ++m_counted;
            ++mine;
        } else if (mine == 0) {
            m_perAddress.erase(client);
        }
        if (!counted) {
            if (m_refusing >= kMostRefusing)
                return;
            ++m_refusing;
        }
    }
    // Registers the connection before running it, so that Stop() can find it; Run() is called
    // outside the lock.
    auto track = [&](const auto& connection) {
        {
            std::lock_guard lock(m_mutex);
            m_connections.emplace(connection.get(), connection);
        }
        std::decay_t<decltype(*connection)>::Run(connection);
    };
    if (m_tls) {
        track(std::make_shared<HttpConnection<TlsStream>>(TlsStream(PlainStream(std::move(socket)), *m_tls), *this,
                                                          client, !counted));
    } else {
        track(std::make_shared<HttpConnection<PlainStream>>(PlainStream(std::move(socket)), *this, client, !counted));
    }
}

bool HttpListener::Stopping() const
{
    std::lock_guard lock(m_mutex);
    return m_stopping;
}

// Called from a connection's destructor and takes the lock, so nobody may drop the last reference
// to a connection while holding m_mutex.
void HttpListener::Forget(OpenConnection* connection, const asio::ip::address& client, bool counted)
{
    std::lock_guard lock(m_mutex);
    m_connections.erase(connection);
    if (counted) {
        --m_counted;
        const auto it = m_perAddress.find(client);
        if (it != m_perAddress.end() && --it->second == 0)
            m_perAddress.erase(it);
    } else {
        --m_refusing;
    }
    m_changed.notify_all();
}

std::vector<std::shared_ptr<OpenConnection>> HttpListener::Live() const
{
    std::vector<std::shared_ptr<OpenConnection>> live;
    for (const auto& [raw, weak] : m_connections) {
        // Fails for a connection whose destructor has begun; that one is about to call Forget()
        // and needs no ending.
        if (auto connection = weak.lock())
            live.push_back(std::move(connection));
    }
    return live;
}

void HttpListener::Stop()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    asio::post(m_acceptor.get_executor(), [this] {
        boost::system::error_code ec;
        m_acceptor.close(ec);
    });
    // From here on no connection can be added, so Live() misses none.
    m_changed.wait(lock, [this] { return !m_accepting; });

    // Idle connections end at once; a request under way is still answered,
    // given the idle time to finish.
    auto each = [&](void (OpenConnection::*end)()) {
        std::vector<std::shared_ptr<OpenConnection>> live = Live();
        // Unlocked both for the calls and for clearing the list, since releasing a last reference
        // leads to Forget().
        lock.unlock();
        for (const auto& c : live)
            ((*c).*end)();
        live.clear();
        lock.lock();
    };
    each(&OpenConnection::CloseIfIdle);
    // After the idle time the rest are closed by force, and the second wait has no limit. A
    // repeated Stop(), as from the destructor, finds nothing left to wait for.
    if (!m_changed.wait_for(lock, HttpLimits::kIdle, [this] { return m_connections.empty(); })) {
        each(&OpenConnection::Close);
        m_changed.wait(lock, [this] { return m_connections.empty(); });
    }
}
