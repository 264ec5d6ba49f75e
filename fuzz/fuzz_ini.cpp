// The INI reader and writer over arbitrary files: parse, write one key,
// parse again. Every key that read before reads the same afterwards,
// except the one written, which reads back as written.
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string FilePath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/velmora-fuzz-ini-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        return std::string(pattern);
    }();
    return path;
}

// Candidate (section, key) names taken from the input's own lines, so the
// checks look at keys the file really holds. Lines end at CR LF, LF or a
// lone CR, and a byte-order mark before the first is no part of it.
std::vector<std::pair<std::string, std::string>> Candidates(std::string text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    size_t start = 0;
    while (start <= text.size() && names.size() < 32) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos)
            section = line.substr(1, line.find(']') - 1);
        else if (line.find('=') != std::string::npos)
            names.emplace_back(section, line.substr(0, line.find('=')));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return names;
}

// Names compare without regard to case and blanks around them, so a line
// of the input may well name the key this target writes.
bool MayNameOurKey(const std::string& key)
{
    std::string lower;
    for (char c : key)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower.find("fuzzkey") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = FilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    auto names = Candidates(text);
    std::vector<std::pair<bool, std::string>> before;
    for (const auto& [section, key] : names) {
        std::string value;
        bool found = IniFile::Read(path, section, key, value);
        before.emplace_back(found, value);
        IniFile::LeadingInt(value);
    }

    const std::string written = "fuzz \xE8\xA1\x8C\xE6\x83\x85 value";
    if (!IniFile::Write(path, "FuzzSection", "FuzzKey", written))
        return 0;
    std::string value;
    if (!IniFile::Read(path, "FuzzSection", "FuzzKey", value) || value != written)
        std::abort();

    for (size_t i = 0; i < names.size(); ++i) {
        const auto& [section, key] = names[i];
        if (MayNameOurKey(key))
            continue;
        if (IniFile::Read(path, section, key, value) != before[i].first)
            std::abort();
        if (before[i].first && value != before[i].second)
            std::abort();
    }
    return 0;
}
