// Every lookup of the JSON reader over arbitrary bytes and keys. The first
// byte says how long the key is; the key follows, then the text.
#include "net/JsonReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Every member of every row, listed first and then walked row by row, and
// walked in one pass: the two must be the same.
void CheckOnePassWalk(const std::string& text, const std::string& key)
{
    std::vector<std::string_view> objects;
    const bool listed = JsonGetObjectArray(text, key, objects);
    std::vector<std::pair<std::string_view, size_t>> expected;
    for (std::string_view object : objects) {
        const size_t offset = static_cast<size_t>(object.data() - text.data());
        JsonForEachMember(object, [&](std::string_view name, size_t at) {
            expected.emplace_back(name, offset + at);
            return true;
        });
        expected.emplace_back("}", 0);
    }
    std::vector<std::pair<std::string_view, size_t>> walked;
    std::vector<std::pair<std::string_view, size_t>> row;
    JsonRowWalk walk;
    walk.row = [&] { row.clear(); };
    walk.member = [&](std::string_view name, size_t at) { row.emplace_back(name, at); };
    walk.done = [&] {
        walked.insert(walked.end(), row.begin(), row.end());
        walked.emplace_back("}", 0);
    };
    if (JsonWalkObjectArray(text, key, walk) != listed || walked != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t keyLength = data[0] % 16;
    if (keyLength > size - 1)
        keyLength = size - 1;
    const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::string text(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);

    auto position = JsonFindValue(text, key);
    if (position && *position > text.size())
        std::abort();

    std::string raw;
    JsonGetRaw(text, key, raw);
    JsonGetString(text, key, "default");
    JsonGetInt(text, key, -1);
    double number = 0;
    JsonGetDouble(text, key, number);
    JsonGetNumber(text, key);
    bool flag = false;
    JsonGetBool(text, key, flag);

    std::vector<std::string> rows;
    if (JsonGetObjectArray(text, key, rows)) {
        for (const std::string& row : rows) {
            // A row runs from its opening brace to its matching closing one.
            if (row.size() < 2 || row.front() != '{' || row.back() != '}')
                std::abort();
            JsonGetString(row, "code");
            JsonGetNumber(row, "price");
        }
    }
    CheckOnePassWalk(text, key);
    return 0;
}
