#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"

// A loopback counter or engine for page tests: one route that answers
// whatever the test last set and notes each request it gets (its raw
// target and body). A hook, when set, runs on the server's thread as a
// request arrives, while the page is still waiting for the answer.
class PageTestService {
public:
    PageTestService(bool post, const std::string& path)
    {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            std::function<void()> hook;
            {
                std::lock_guard lock(m_mutex);
                m_targets.push_back(request.target);
                m_bodies.push_back(request.body);
                hook = m_hook;
                response.status = m_status;
                response.set_content(m_reply, "application/json");
            }
            if (hook)
                hook();
        };
        if (post)
            m_server.Routes().Post(path, handler);
        else
            m_server.Routes().Get(path, handler);
        m_server.Start();
    }

    void Reply(const std::string& body, int status = 200)
    {
        std::lock_guard lock(m_mutex);
        m_reply = body;
        m_status = status;
    }

    void OnRequest(std::function<void()> hook)
    {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }

    int Count() const
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_targets.size());
    }
    std::vector<std::string> Targets() const
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }
    std::vector<std::string> Bodies() const
    {
        std::lock_guard lock(m_mutex);
        return m_bodies;
    }

    int Port() const { return m_server.Port(); }
    std::string Url() const { return m_server.Url(); }

private:
    mutable std::mutex m_mutex;
    std::string m_reply = "{}";
    int m_status = 200;
    std::function<void()> m_hook;
    std::vector<std::string> m_targets;
    std::vector<std::string> m_bodies;
    LoopbackHttpServer m_server;
};
