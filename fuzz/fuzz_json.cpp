// Every lookup of the JSON reader over arbitrary bytes and keys. The first
// byte says how long the key is; the key follows, then the text.
#include "net/JsonReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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
    return 0;
}
