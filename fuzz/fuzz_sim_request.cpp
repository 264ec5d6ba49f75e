// The simulator's reading of request input: form bodies, query strings and
// the security codes found in them.
#include "http/FormFields.h"
#include "market/StockCode.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckCode(const std::optional<std::string>& text)
{
    if (!text)
        return;
    auto code = StockCode::Parse(*text);
    if (!code)
        return;
    // A code that parses is six digits with a known prefix, and has a daily
    // limit unless it is an index, which has none.
    const std::string canonical = code->Canonical();
    if (canonical.size() != 8 || code->Digits().size() != 6 || (code->LimitPercent() > 0) == code->IsIndex())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const FormFields form = FormFields::Parse(input);
    const FormFields query = FormFields::FromTarget(input);
    for (const char* name : {"action", "user", "pass", "token", "code", "side", "price_type",
                             "price", "qty", "codes", "period", "count"}) {
        CheckCode(form.Get(name));
        CheckCode(query.Get(name));
    }
    CheckCode(input);
    return 0;
}
