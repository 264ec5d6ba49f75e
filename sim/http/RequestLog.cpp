/*
 * Builds a line from a request and its response and puts it on standard error, passing the
 * request's own text through Clean and writing either the whole target or the path with just the
 * user field.
 */
#include "RequestLog.h"

#include "FormFields.h"

#include <chrono>
#include <cstdio>
#include <mutex>

std::string RequestLog::Clean(const std::string& text)
{
    std::string out = text.substr(0, 200);
    for (char& c : out) {
        // Without the cast, a signed char from 0x80 up would be negative, count as below 0x20 and
        // turn UTF-8 text into question marks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return out;
}

void RequestLog::Write(const std::string& service, const SimRequest& request, const SimResponse& response,
                       bool withQuery)
{
    auto orDash = [](const std::string& text) { return text.empty() ? std::string("-") : Clean(text); };
    std::string line = "velmora-sim: " + orDash(request.client) + " " + service + " " + orDash(request.method) + " ";
    if (withQuery) {
        line += orDash(request.target);
    } else {
        line += orDash(request.path);
        const FormFields fields = request.method == "POST" ? FormFields::Parse(request.body)
                                                           : FormFields::FromTarget(request.target);
        if (const auto user = fields.Get("user"))
            line += " user=" + Clean(*user);
    }
    const double ms = std::chrono::duration<double, std::milli>(SimRequest::Clock::now() - request.received).count();
    char took[32];
    std::snprintf(took, sizeof took, " %.1f ms\n", ms);
    line += " " + std::to_string(response.status) + took;
    // Static, so calls from different threads share it.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
