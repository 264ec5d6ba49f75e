#pragma once

#include <string>
#include <string_view>

// What the digits of a security code say about how it trades, read as the
// counter reads them: six digits, optionally after an sh, sz or bj prefix in
// any letter case. 60 and 00 are main boards, 30 ChiNext, 68 STAR, 4 and 8
// Beijing; 5 (Shanghai) and 15, 16, 18 (Shenzhen) are funds.
namespace SecurityCode {

enum class Board { Main, ChiNext, Star, Beijing, Fund, Unknown };

Board BoardOf(std::string_view code);

// Decimals of a price of this code: funds trade in steps of 0.001 yuan,
// shares (and codes not recognised) in 0.01.
int PriceDecimals(std::string_view code);

// The one spelling of a code that two spellings of the same security share:
// the exchange prefix that its digits call for, in lower case, and the six
// digits ("600000", "SH600000" and "sz600000" are all "sh600000"), as the
// counter and the engine of velmora-sim take them. Empty for a code whose
// digits name no board.
std::string Canonical(std::string_view code);

// The shares a purchase may carry: at least `least`, then in steps of
// `step`. Main boards, ChiNext and funds trade in whole lots of 100; STAR
// takes 200 and up, Beijing 100 and up, in any number of shares.
struct LotRule {
    int least;
    int step;
};

LotRule BuyLot(Board board);

} // namespace SecurityCode
