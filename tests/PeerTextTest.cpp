// What a peer's text looks like once it is fit to show.
#include "platform/PeerText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& piece, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

} // namespace

// The limit is 512 characters, not bytes: 512 of 价 are 1536 bytes in UTF-8 and still stay whole.
// One more, 513, comes back as the first 511 and an ellipsis, so a cut text is again 512 long.
// Controls go before the counting.
TEST(PeerText, ControlsAreDroppedAndLongTextsCut)
{
    const std::string ellipsis = "\u2026";
    struct Case {
        const char* name;
        // A std::string, since the NUL case has to carry its zero byte: the length 12 keeps what a
        // char pointer would end at "a".
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain Chinese", "委托已受理", "委托已受理"},
        {"empty", "", ""},
        {"line breaks and tabs", "资金不足\r\n请\t核对", "资金不足请核对"},
        {"NUL, bell, escape and DEL", std::string("a\0b\x07" "c\x1b[31md\x7f", 12), "abc[31md"},
        {"C1 controls", "x\u0085y\u009bz", "xyz"},
        {"right-to-left override", "abc\u202Edef", "abcdef"},
        {"every direction control", "\u202A1\u202B2\u202C3\u202D4\u202E5\u20666\u20677\u20688\u20699", "123456789"},
        {"neighbours of the direction controls stay", "\u2029\u202F\u2065\u206A", "\u2029\u202F\u2065\u206A"},
        {"512 characters stay whole", Repeat("价", 512), Repeat("价", 512)},
        {"513 characters are cut", Repeat("价", 513), Repeat("价", 511) + ellipsis},
        {"controls do not count", Repeat("a\u202E", 512), Repeat("a", 512)},
        {"a long ASCII text", std::string(105 << 10, 'm'), std::string(511, 'm') + ellipsis},
        {"512 ASCII characters stay whole", std::string(512, 'm'), std::string(512, 'm')},
        {"513 ASCII characters are cut", std::string(513, 'm'), std::string(511, 'm') + ellipsis},
        {"a lone invalid byte counts as one character", "\xff" + std::string(600, 'q'),
         "\xff" + std::string(510, 'q') + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PeerText::Shown(c.text), c.shown);
    }
}
