/*
 * Splits URL-encoded text into named fields. Parse cuts at "&" and "=" before Decode sees either
 * half, so an escaped "%26" within a value does not split it.
 */
#include "FormFields.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "%41" becomes 4 * 16 + 1 = 65, the letter A. The bounds test leaves "%4" at the end of
        // the text as it is.
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

FormFields FormFields::Parse(std::string_view text)
{
    FormFields fields;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty())
            continue;
        // Only the first "=" divides: "a=b=c" gives `a` the value "b=c", and a bare "a" has an
        // empty value.
        const size_t eq = pair.find('=');
        const std::string name = Decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
        // emplace leaves an existing entry alone, which is what keeps the first value.
        fields.m_fields.emplace(name, value);
    }
    return fields;
}

FormFields FormFields::FromTarget(std::string_view target)
{
    const size_t q = target.find('?');
    return q == std::string_view::npos ? FormFields() : Parse(target.substr(q + 1));
}

std::optional<std::string> FormFields::Get(const std::string& name) const
{
    const auto it = m_fields.find(name);
    if (it == m_fields.end())
        return std::nullopt;
    return it->second;
}
