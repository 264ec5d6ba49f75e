#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/system/system_error.hpp>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

// A connected socket read and written with blocking calls, each of which
// gives up once the peer has been silent (or not reading) for the time
// limit: the stream Beast's synchronous reads and writes run on. A timed-out
// call fails with beast::error::timeout, a peer that closed with
// asio::error::eof.
class TimedSocket {
public:
    TimedSocket(int fd, int timeoutMs) : m_fd(fd), m_timeoutMs(timeoutMs) {}

    int Fd() const { return m_fd; }

    template <class MutableBuffers>
    size_t read_some(const MutableBuffers& buffers, boost::system::error_code& ec)
    {
        for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers);
             ++it) {
            const boost::asio::mutable_buffer buffer = *it;
            if (buffer.size() == 0)
                continue;
            if (!Ready(POLLIN, ec))
                return 0;
            const ssize_t n = recv(m_fd, buffer.data(), buffer.size(), 0);
            if (n > 0) {
                ec = {};
                return static_cast<size_t>(n);
            }
            ec = n == 0 ? boost::asio::error::eof : boost::system::error_code(errno, boost::system::system_category());
            return 0;
        }
        ec = {};
        return 0;
    }

    template <class ConstBuffers>
    size_t write_some(const ConstBuffers& buffers, boost::system::error_code& ec)
    {
        // The header and the body go out in one call, so they can share a packet.
        iovec parts[16];
        size_t count = 0;
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers) && count < 16; ++it) {
            const boost::asio::const_buffer buffer = *it;
            if (buffer.size() > 0)
                parts[count++] = {const_cast<void*>(buffer.data()), buffer.size()};
        }
        ec = {};
        if (count == 0)
            return 0;
        if (!Ready(POLLOUT, ec))
            return 0;
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        const ssize_t n = sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (n >= 0)
            return static_cast<size_t>(n);
        ec = boost::system::error_code(errno, boost::system::system_category());
        return 0;
    }

    // The throwing forms the stream concepts ask for as well.
    template <class MutableBuffers>
    size_t read_some(const MutableBuffers& buffers)
    {
        return OrThrow([&](boost::system::error_code& ec) { return read_some(buffers, ec); });
    }

    template <class ConstBuffers>
    size_t write_some(const ConstBuffers& buffers)
    {
        return OrThrow([&](boost::system::error_code& ec) { return write_some(buffers, ec); });
    }

private:
    template <class Call>
    static size_t OrThrow(const Call& call)
    {
        boost::system::error_code ec;
        const size_t n = call(ec);
        if (ec)
            throw boost::system::system_error(ec);
        return n;
    }

    bool Ready(short events, boost::system::error_code& ec) const
    {
        pollfd p{m_fd, events, 0};
        int rc;
        do {
            rc = poll(&p, 1, m_timeoutMs);
        } while (rc < 0 && errno == EINTR);
        if (rc > 0)
            return true;
        ec = rc == 0 ? boost::system::error_code(boost::beast::error::timeout)
                     : boost::system::error_code(errno, boost::system::system_category());
        return false;
    }

    int m_fd;
    int m_timeoutMs;
};
