#include "api/BuyCapacity.h"

#include "api/PeerNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace BuyCapacity {

namespace {

// More money than any account holds, and far from the end of int64 in
// cents: a cost of the largest order at the largest price is 1e16 cents.
constexpr double kMaxYuan = 1e15;

// amount x numerator / denominator, rounded half up.
int64_t Share(int64_t amount, int64_t numerator, int64_t denominator)
{
    return (amount * numerator + denominator / 2) / denominator;
}

} // namespace

int64_t PriceMills(double price)
{
    // Past the largest sane price the products below would leave int64.
    if (!(std::fabs(price) < PeerNumber::kMaxPrice))
        return 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", price);
    return std::llround(std::strtod(text, nullptr) * 1000);
}

int64_t Cents(double yuan)
{
    if (!std::isfinite(yuan))
        return 0;
    return std::llround(std::clamp(yuan, -kMaxYuan, kMaxYuan) * 100);
}

int64_t AmountCents(int64_t priceMills, int64_t qty)
{
    return (priceMills * qty + 5) / 10;
}

int64_t CostCents(SecurityCode::Board board, int64_t priceMills, int64_t qty)
{
    const int64_t amount = AmountCents(priceMills, qty);
    const int64_t commission = std::max<int64_t>(500, Share(amount, 25, 100000));
    const int64_t transferFee = board == SecurityCode::Board::Fund ? 0 : Share(amount, 1, 100000);
    return amount + commission + transferFee;
}

int64_t MaxQuantity(std::string_view code, int64_t priceMills, int64_t cashCents)
{
    if (priceMills <= 0 || priceMills >= static_cast<int64_t>(PeerNumber::kMaxPrice) * 1000)
        return 0;
    const SecurityCode::Board board = SecurityCode::BoardOf(code);
    const SecurityCode::LotRule lot = SecurityCode::BuyLot(board);
    // The cost grows with the quantity, so the answer is the last of the
    // allowed quantities least + k x step that can still be paid.
    const auto quantity = [&lot](int64_t k) { return lot.least + k * lot.step; };
    if (CostCents(board, priceMills, lot.least) > cashCents)
        return 0;
    int64_t low = 0;
    int64_t high = (kMaxOrderQty - lot.least) / lot.step;
    while (low < high) {
        const int64_t mid = low + (high - low + 1) / 2;
        if (CostCents(board, priceMills, quantity(mid)) <= cashCents)
            low = mid;
        else
            high = mid - 1;
    }
    return quantity(low);
}

} // namespace BuyCapacity
