#pragma once

#include <string>
#include <string_view>

// What the digits of a security code say about how it trades, read as the
// counter reads them: six digits, optionally after an sh, sz or bj prefix in
// any letter case. 60 and 00 are main boards, 30 ChiNext, 68 STAR, 4 and 8
// Beijing; 5 (Shanghai) and 15, 16, 18 (Shenzhen) are funds. The exchanges'
// indices are sh000xxx, sz399xxx and bj899xxx: quoted, never traded.
namespace SecurityCode {

enum class Board { Main, ChiNext, Star, Beijing, Fund, Index, Unknown };

Board BoardOf(std::string_view code);

// Decimals of a price of this code: funds trade in steps of 0.001 yuan,
// shares (and codes not recognised) in 0.01.
int PriceDecimals(std::string_view code);

// The one spelling of a code that two spellings of the same security share:
// the exchange prefix in lower case, then the six digits. A prefix written
// with the code binds, since sh000001 (an index) and sz000001 (a bank) are
// two securities; bare digits take the prefix they call for ("600000",
// "SH600000" and "sh600000" are all "sh600000"). A prefix that contradicts
// the digits ("sz600000") is kept: the engine decides whether it exists.
// velmora-sim's counter and engine read codes the same way. Empty for a
// code whose digits name no board.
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
