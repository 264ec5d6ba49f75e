#pragma once

#include <string>

// The books of one velmora-sim account as the counter's own replies show
// them: cash, the money held for resting buys and the shares held must
// follow, to the cent, from the starting cash and the order history. The
// orders must name their codes in the canonical form (sh600000), the form
// the positions are listed in.
class SimBooks {
public:
    static constexpr long long kStartingCents = 100000000;

    // Empty when the account reply and the order history agree; otherwise
    // what is off, one line per figure.
    static std::string Mismatch(const std::string& accountReply, const std::string& ordersReply);
};
