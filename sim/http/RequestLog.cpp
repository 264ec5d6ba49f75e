#include "RequestLog.h"

#include "FormFields.h"

#include <cstdio>
#include <mutex>

std::string RequestLog::Clean(const std::string& text)
{
    std::string out = text.substr(0, 200);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return out;
}

void RequestLog::Write(const std::string& service, const SimRequest& request, const SimResponse& response,
                       bool withQuery)
{
    std::string line = "velmora-sim: " + service + " " + Clean(request.method) + " ";
    if (withQuery) {
        line += Clean(request.target);
    } else {
        line += Clean(request.path);
        const FormFields fields = request.method == "POST" ? FormFields::Parse(request.body)
                                                           : FormFields::FromTarget(request.target);
        if (const auto user = fields.Get("user"))
            line += " user=" + Clean(*user);
    }
    line += " " + std::to_string(response.status) + "\n";
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
