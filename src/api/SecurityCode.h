#pragma once

#include <string>
#include <string_view>

// What a security code says about how it trades, read as the counter reads
// it: six digits, optionally after an sh, sz or bj prefix in any letter
// case. A code is one only inside its exchange's ranges: Shanghai 600, 601,
// 603, 605 main board, 688, 689 STAR, 5 funds, 000 indices; Shenzhen 000 to
// 003 main board, 300, 301 ChiNext, 15, 16, 18 funds, 399 indices; Beijing
// 43, 83, 87, 88, 920 shares, 899 indices. Indices are quoted, never traded.
namespace SecurityCode {

enum class Board { Main, ChiNext, Star, Beijing, Fund, Index, Unknown };

Board BoardOf(std::string_view code);

// Decimals of a price of this code: funds trade in steps of 0.001 yuan,
// shares (and codes not recognised) in 0.01.
int PriceDecimals(std::string_view code);
// The price written with those decimals, a point for the decimal
// separator whatever the locale ("10.52", a fund's "1.234").
std::string PriceText(double price, std::string_view code);

// The one spelling of a code that two spellings of the same security share:
// the exchange prefix in lower case, then the six digits. A prefix written
// with the code binds, since sh000001 (an index) and sz000001 (a bank) are
// two securities; bare digits take the prefix they call for: 6 and 5 sh,
// 4, 8 and 9 bj, the rest sz ("600000", "SH600000" and "sh600000" are all
// "sh600000"). velmora-sim's counter and engine read codes the same way.
// Empty for a code outside the ranges ("sz600000", "900901").
std::string Canonical(std::string_view code);

// Whether two spellings name the same security: the same canonical form,
// or, for codes without one, the same text up to the case of ASCII letters.
bool SameCode(std::string_view a, std::string_view b);

// The shares a purchase may carry: at least `least`, then in steps of
// `step`. Main boards, ChiNext and funds trade in whole lots of 100; STAR
// takes 200 and up, Beijing 100 and up, in any number of shares.
struct LotRule {
    int least;
    int step;
};

LotRule BuyLot(Board board);

} // namespace SecurityCode
