#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lookups over a raw JSON reply, without building a tree. A key is looked
// up among the members of the outermost object of the text given (string
// values and nested objects or arrays are skipped over); the first such
// member wins. The object may follow blanks and one UTF-8 byte-order mark.
// A row of an object array is a text of its own, searched the same way. Nothing fails loudly: text that is truncated or not JSON reads
// as far as it can, and whatever cannot be read is absent.

// True when the text opens an object where lookups look for one: after
// blanks and one byte-order mark. A reply that fails this was not written
// by the service's JSON code (an HTML error page, a PHP warning in front).
bool JsonIsObject(std::string_view text);

// Position of the first character of the key's value, or none.
std::optional<size_t> JsonFindValue(std::string_view text, std::string_view key);

// Every member of the outermost object in order, in one pass: `visit`
// gets the name as written (escapes not decoded, as the lookups compare
// it) and the position of the value's first character, and returns false
// to stop. A reader of many keys of one object walks it once this way
// instead of searching it from the start for every key.
void JsonForEachMember(std::string_view text, const std::function<bool(std::string_view, size_t)>& visit);

// JsonGetRaw and JsonGetDouble for the value that starts at `at`, a
// position JsonFindValue or JsonForEachMember gave.
bool JsonRawAt(std::string_view text, size_t at, std::string& value);
bool JsonDoubleAt(std::string_view text, size_t at, double& value);

// The raw value: the decoded content of a string (\u escapes become UTF-8,
// a surrogate pair one four-byte sequence, a lone surrogate U+FFFD), or
// the bare token up to white space , } ] or the end. `value` is emptied
// first. False when the key is absent or its bare token is empty.
bool JsonGetRaw(std::string_view text, std::string_view key, std::string& value);

// The raw value, or `def` when the key is absent. An empty string value
// gives the empty text, not the default.
std::string JsonGetString(std::string_view text, std::string_view key, std::string_view def = {});

// The value read as a number ("C" locale, digits in a string too) and
// truncated toward zero, or `def` when absent or not numeric. Values
// beyond the 32-bit range are clamped to it.
int JsonGetInt(std::string_view text, std::string_view key, int def);

// True and `value` set when the value reads as a number; false with
// `value` untouched otherwise.
bool JsonGetDouble(std::string_view text, std::string_view key, double& value);

// The value read as a number, 0 when absent or not numeric: the readers'
// preset-to-zero convention in one call.
double JsonGetNumber(std::string_view text, std::string_view key);

// True and `value` set when the raw value is exactly true, 1, false or 0;
// false with `value` untouched otherwise.
bool JsonGetBool(std::string_view text, std::string_view key, bool& value);

// The texts of the objects of the array under `key`, in order, each from
// its opening to its matching closing brace. True when the array's
// opening bracket was found (the list may still be empty). A truncated
// array yields its complete objects. `objects` is emptied first.
bool JsonGetObjectArray(std::string_view text, std::string_view key, std::vector<std::string>& objects);
// The same as views into `text`, without copying the objects.
bool JsonGetObjectArray(std::string_view text, std::string_view key, std::vector<std::string_view>& objects);

// What JsonWalkObjectArray calls: row() as an object begins, member(name,
// at) for each of its members as JsonForEachMember gives them (with `at` a
// position in the whole text), and done() after its last. row() may come
// again for the same object, which then starts over; an object cut off by
// the end of the text gets no done().
struct JsonRowWalk {
    std::function<void()> row;
    std::function<void(std::string_view name, size_t at)> member;
    std::function<void()> done;
};

// The objects JsonGetObjectArray lists and their members, read in one pass
// over the text instead of listing the objects first and walking each
// after: a quote reply holds thousands. False when there is no array
// under `key`.
bool JsonWalkObjectArray(std::string_view text, std::string_view key, const JsonRowWalk& walk);
