/*
 * Checks a request by its raw text. CheckVersion() reads the request line before it is parsed, and
 * CheckTransferCodings() the joined coding list after it; both give a status to refuse with, while
 * KnownMethod() compares exactly, letter case included.
 */
#include "RequestChecks.h"

#include "HeaderText.h"

#include <vector>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Coding names are case-insensitive.
bool IsChunked(std::string_view coding)
{
    static constexpr std::string_view kChunked = "chunked";
    if (coding.size() != kChunked.size())
        return false;
    for (size_t i = 0; i < coding.size(); ++i) {
        const char c = coding[i] >= 'A' && coding[i] <= 'Z' ? static_cast<char>(coding[i] - 'A' + 'a') : coding[i];
        if (c != kChunked[i])
            return false;
    }
    return true;
}

} // namespace

RequestChecks::Version RequestChecks::CheckVersion(std::string_view line)
{
    Version verdict;
    const size_t space = line.rfind(' ');
    // Fewer than two spaces means no version to judge. Malformed lines get the same verdict as
    // good ones, which leaves them to the parser.
    if (space == std::string_view::npos || line.find(' ') == space)
        return verdict;
    const std::string_view version = line.substr(space + 1);
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || !IsDigit(version[5]) || version[6] != '.' ||
        !IsDigit(version[7]))
        return verdict;
    // The minor digit is eight past the last space: in "GET / HTTP/1.7" that space is at 5 and the
    // 7 at 13.
    if (version[5] != '1')
        verdict.status = 505;
    else if (version[7] > '1')
        verdict.minorAt = space + 8;
    return verdict;
}

bool RequestChecks::KnownMethod(std::string_view method)
{
    static const char* const kMethods[] = {"GET",     "HEAD",    "POST",  "PUT",  "DELETE",
                                           "CONNECT", "OPTIONS", "TRACE", "PATCH"};
    for (const char* known : kMethods) {
        if (method == known)
            return true;
    }
    return false;
}

int RequestChecks::CheckTransferCodings(std::string_view codings)
{
    std::vector<std::string_view> list;
    // The last item sets `start` one past the size, which ends the loop; an empty list still makes
    // one pass.
    for (size_t start = 0; start <= codings.size();) {
        size_t comma = codings.find(',', start);
        if (comma == std::string_view::npos)
            comma = codings.size();
        // A coding may carry parameters ("gzip;q=1"): its name is what counts.
        std::string_view item = codings.substr(start, comma - start);
        item = TrimHeaderBlanks(item.substr(0, item.find(';')));
        if (!item.empty())
            list.push_back(item);
        start = comma + 1;
    }
    // Without chunked at the end, nothing marks where the body stops.
    if (list.empty() || !IsChunked(list.back()))
        return 400;
    // "gzip, chunked" is well formed but gets 501, as only chunked is undone here.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (!IsChunked(list[i]))
            return 501;
    }
    // chunked twice is a body chunked twice over, which no client means.
    return list.size() == 1 ? 0 : 400;
}
