#pragma once

#include <optional>
#include <string>
#include <string_view>

// One price alert (预警) on one code: the condition the trader watches for,
// and whether it has fired. An alert fires once, when a quote meets its
// condition, and then waits until it is armed again.
//
// As the INI key Alerts holds it: "code,kind,value,state", kind one of
// price_ge, price_le, rise_ge, fall_ge, state "armed" or
// "fired@<yyyy-mm-dd hh:mm:ss>@<price>", e.g. "sh600000,price_ge,10.80,armed".
struct PriceAlert {
    enum class Kind { PriceAtLeast, PriceAtMost, RiseAtLeast, FallAtLeast };

    // In its canonical spelling (SecurityCode::Canonical).
    std::string code;
    Kind kind = Kind::PriceAtLeast;
    // A price in yuan, or a percentage for a rise or a fall.
    double value = 0;
    bool fired = false;
    // When it fired ("yyyy-mm-dd hh:mm:ss") and at what price.
    std::string firedAt;
    double firedPrice = 0;

    // Null for an entry that does not read as one: not four fields, a code
    // outside the exchanges' ranges, another kind, a value that is not a
    // plain decimal number (above 0 for a price), a state of another form.
    static std::optional<PriceAlert> Parse(std::string_view entry);
    std::string Format() const;

    // Whether a quote meets the condition, compared on the grid it is shown
    // in: the code's price decimals, or hundredths of a percent. A quote
    // without a last price (or, for a rise or fall, a previous close)
    // meets none.
    bool Met(double last, double preClose) const;

    // "价格 ≥ 10.80", "涨幅 ≥ 3.00%": the condition as the lists show it.
    std::string Condition() const;
    // "预警：sh600000 浦发银行 现价 10.80 ≥ 10.80", or "涨幅 3.21% ≥ 3.00%"
    // in place of the price for a rise or a fall; the name stands after
    // the code when one is known.
    std::string Notice(const std::string& name, double last, double preClose) const;

    // The value as the key and the lists write it.
    std::string ValueText() const;
    // The price as the code's prices are written (three decimals for a fund).
    std::string PriceText(double price) const;
};
