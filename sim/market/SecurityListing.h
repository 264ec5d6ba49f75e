#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The securities the quote engine lists for the terminal's search: the
// shares, funds and indices it knows by name, then a fixed set of made-up listings spread over
// the boards about as the real market is (Shanghai and Shenzhen main
// boards, STAR, ChiNext, Beijing and funds), the same on every run. Any
// other valid code is still quoted; it is only not listed.
class SecurityListing {
public:
    struct Item {
        std::string code; // canonical, e.g. "sh600000"
        std::string name;
        std::string initials;
        const char* type; // "stock", "fund" or "index"
    };

    static constexpr size_t kDefaultMadeUp = 5000;
    static constexpr size_t kMostMadeUp = 8000;

    explicit SecurityListing(size_t madeUp);

    // Ordered by code.
    const std::vector<Item>& Items() const { return m_items; }
    // The reply of /api/securities, built once.
    const std::string& Body() const { return m_body; }

private:
    std::vector<Item> m_items;
    std::string m_body;
};
