#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <climits>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the file as stored (its own bytes and line end) and as read
// (the same text in UTF-8, for parsing).
struct Line {
    std::string raw;
    std::string text;
};

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

Parsed Parse(std::string_view text)
{
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return {};
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        size_t close = inner.find(']');
        if (close != std::string_view::npos)
            inner = inner.substr(0, close);
        return {Kind::Section, Trim(inner), {}};
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return {};
    std::string_view value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return {Kind::Key, Trim(t.substr(0, eq)), value};
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Document {
    bool byteOrderMark = false;
    bool gbk = false;
    std::vector<Line> lines;
};

// Where the line that starts at start ends, its line end included. Windows
// ends an INI line at "\r\n", at "\n" and at a lone "\r" alike.
size_t LineEndAt(std::string_view bytes, size_t start)
{
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
        return bytes.size();
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
        ++end;
    return end + 1;
}

// The line end a line has: "\r\n", "\n", "\r", or none for a last line
// without one.
std::string_view EndOf(std::string_view raw)
{
    if (raw.ends_with("\r\n"))
        return raw.substr(raw.size() - 2);
    if (raw.ends_with("\n") || raw.ends_with("\r"))
        return raw.substr(raw.size() - 1);
    return {};
}

// False when the file exists but cannot be read; a missing file is empty.
// A byte-order mark is set aside and written back before the first line.
bool Load(const std::string& path, Document& doc)
{
    std::string file;
    bool missing = false;
    if (!AtomicFile::Read(path, file, missing))
        return missing;
    std::string_view bytes = file;
    doc.byteOrderMark = bytes.starts_with(kByteOrderMark);
    if (doc.byteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    doc.gbk = !TextCodec::IsValidUtf8(bytes);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = LineEndAt(bytes, start);
        Line line;
        line.raw = bytes.substr(start, end - start);
        line.text = doc.gbk ? TextCodec::GbkToUtf8(line.raw) : line.raw;
        doc.lines.push_back(std::move(line));
        start = end;
    }
    return true;
}

// Where a key is: its line when found; otherwise the line after which a
// new key goes (the last key of the first section of that name, or its
// header), or -1 when there is no such section.
struct Position {
    long index = -1;
    bool found = false;
};

Position Find(const Document& doc, std::string_view section, std::string_view key)
{
    Position insertAfter;
    bool inSection = false;
    bool inFirstSection = false;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        Parsed p = Parse(doc.lines[i].text);
        if (p.kind == Kind::Section) {
            inSection = TextCodec::EqualsIgnoringAsciiCase(p.name, section);
            inFirstSection = inSection && insertAfter.index < 0;
            if (inFirstSection)
                insertAfter.index = static_cast<long>(i);
            continue;
        }
        if (!inSection || p.kind != Kind::Key)
            continue;
        if (TextCodec::EqualsIgnoringAsciiCase(p.name, key))
            return {static_cast<long>(i), true};
        if (inFirstSection)
            insertAfter.index = static_cast<long>(i);
    }
    return insertAfter;
}

// The line end for a line added after line index: that line's own, so a
// file keeps its line ends, even mixed ones; after a line without one (the
// last), the first line end of the file, or "\n" in a file without any.
std::string LineEndAfter(const Document& doc, size_t index)
{
    std::string_view end = EndOf(doc.lines[index].raw);
    for (size_t i = 0; end.empty() && i < doc.lines.size(); ++i)
        end = EndOf(doc.lines[i].raw);
    return end.empty() ? "\n" : std::string(end);
}

std::string Encoded(const Document& doc, const std::string& utf8)
{
    return doc.gbk ? TextCodec::Utf8ToGbk(utf8) : utf8;
}

// The line end the line at index needs before a line can follow it.
void EnsureLineEnd(Document& doc, size_t index)
{
    Line& line = doc.lines[index];
    if (!line.raw.empty() && EndOf(line.raw).empty())
        line.raw += LineEndAfter(doc, index);
}

} // namespace

namespace IniFile {

bool Read(const std::string& path, std::string_view section, std::string_view key,
          std::string& value)
{
    Document doc;
    if (path.empty() || !Load(path, doc))
        return false;
    Position pos = Find(doc, section, key);
    if (!pos.found)
        return false;
    value = std::string(Parse(doc.lines[static_cast<size_t>(pos.index)].text).value);
    return true;
}

bool Write(const std::string& path, std::string_view section, std::string_view key,
           std::string_view value)
{
    if (path.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    Document doc;
    if (!Load(path, doc))
        return false;
    const std::string entry = std::string(key) + "=" + std::string(value);
    Position pos = Find(doc, section, key);
    if (pos.found) {
        Line& line = doc.lines[static_cast<size_t>(pos.index)];
        std::string name(Parse(line.text).name);
        line.raw = Encoded(doc, name + "=" + std::string(value)) + std::string(EndOf(line.raw));
    } else if (pos.index >= 0) {
        const size_t after = static_cast<size_t>(pos.index);
        EnsureLineEnd(doc, after);
        Line line;
        line.raw = Encoded(doc, entry + LineEndAfter(doc, after));
        doc.lines.insert(doc.lines.begin() + pos.index + 1, std::move(line));
    } else {
        std::string added;
        std::string eol = "\n";
        if (!doc.lines.empty()) {
            EnsureLineEnd(doc, doc.lines.size() - 1);
            eol = LineEndAfter(doc, doc.lines.size() - 1);
            added = eol;
        }
        added += "[" + std::string(section) + "]" + eol + entry + eol;
        Line line;
        line.raw = Encoded(doc, added);
        doc.lines.push_back(std::move(line));
    }
    std::string bytes = doc.byteOrderMark ? std::string(kByteOrderMark) : std::string();
    for (const Line& line : doc.lines)
        bytes += line.raw;
    return AtomicFile::Replace(path, bytes);
}

int LeadingInt(std::string_view value)
{
    long long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        if (n > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(n);
}

} // namespace IniFile
