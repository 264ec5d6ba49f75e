// 键盘精灵 per keystroke over 6000 listings: the directory's match against a
// plain linear scan that does the same three-tier match and top-12 ranking
// with std::string::find, and the search window's whole keystroke (match,
// list and repaint). The keystrokes are every prefix of what a trader types
// for 400 securities spread over the list: the code, the code with its
// market prefix, the initials and the name.
#include "api/SecurityCode.h"
#include "api/SecurityDirectory.h"
#include "market/SecurityListing.h"
#include "ui/windows/VelSecuritySearch.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Item = SecurityDirectory::Item;
using Clock = std::chrono::steady_clock;

constexpr size_t kListings = 6000;
constexpr size_t kTyped = 400;

std::vector<Item> Listings()
{
    const size_t named = SecurityListing(0).Items().size();
    const SecurityListing listing(kListings - named);
    std::vector<Item> items;
    for (const auto& listed : listing.Items())
        items.push_back({listed.code, listed.name, listed.initials, listed.type});
    return items;
}

// Every prefix of each way of typing a security, character by character
// (a Chinese character is one keystroke, as an input method commits it).
std::vector<std::string> Keystrokes(const std::vector<Item>& items)
{
    std::vector<std::string> typed;
    for (size_t i = 0; i < kTyped; ++i) {
        const Item& item = items[i * items.size() / kTyped];
        for (const std::string& whole : {item.code.substr(2), item.code, item.pinyin, item.name}) {
            for (size_t end = 1; end <= whole.size(); ++end) {
                if (end < whole.size() && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80)
                    continue; // inside a character
                typed.push_back(whole.substr(0, end));
            }
        }
    }
    return typed;
}

std::string Fold(const std::string& text, int (*change)(int))
{
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(change(static_cast<unsigned char>(c)));
    }
    return out;
}

// The same job done the plain way: every entry tested in turn with
// std::string::find, the matches ranked by tier and key and the best twelve
// kept. Its entries are folded once beforehand, as the directory's are.
class LinearScan {
public:
    explicit LinearScan(const std::vector<Item>& items)
    {
        for (const Item& item : items)
            m_entries.push_back({Fold(item.code, std::tolower), Fold(item.code, std::tolower).substr(2),
                                 Fold(item.pinyin, std::toupper), Fold(item.name, std::toupper), item});
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
    }

    std::vector<Item> Match(const std::string& query) const
    {
        std::vector<Item> out;
        if (query.empty())
            return out;
        const std::string lower = Fold(query, std::tolower);
        const std::string upper = Fold(query, std::toupper);
        struct Hit {
            int tier;
            const Entry* entry;
        };
        std::vector<Hit> hits;
        bool listed = false;
        const std::string canonical = SecurityCode::Canonical(query);
        for (const Entry& e : m_entries) {
            listed = listed || e.code == canonical;
            if (e.code.find(lower) == 0 || e.digits.find(lower) == 0)
                hits.push_back({1, &e});
            else if (e.pinyin.find(upper) == 0)
                hits.push_back({2, &e});
            else if (e.name.find(upper) != std::string::npos)
                hits.push_back({3, &e});
        }
        const size_t keep = std::min(hits.size(), SecurityDirectory::kMostMatches);
        std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(keep), hits.end(),
                          [](const Hit& a, const Hit& b) {
                              if (a.tier != b.tier)
                                  return a.tier < b.tier;
                              if (a.tier == 2 && a.entry->pinyin != b.entry->pinyin)
                                  return a.entry->pinyin < b.entry->pinyin;
                              return a.entry->code < b.entry->code;
                          });
        if (!canonical.empty() && !listed)
            out.push_back(Item{query, {}, {}, {}});
        for (size_t i = 0; i < keep && out.size() < SecurityDirectory::kMostMatches; ++i)
            out.push_back(hits[i].entry->item);
        return out;
    }

private:
    struct Entry {
        std::string code;
        std::string digits;
        std::string pinyin;
        std::string name;
        Item item;
    };
    std::vector<Entry> m_entries;
};

struct Fixture {
    std::vector<Item> items = Listings();
    std::vector<std::string> keystrokes = Keystrokes(items);
    SecurityDirectory directory;
    LinearScan scan{items};
    Fixture() { directory.Assign(items); }
};

const Fixture& Shared()
{
    static const Fixture fixture;
    return fixture;
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

bool SameCodes(const std::vector<Item>& a, const std::vector<Item>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Item& x, const Item& y) { return x.code == y.code; });
}

// Each keystroke matched by both, timed one by one, and then typed into the
// search window (its text set, the matches found and the list repainted).
// The figure is the 99th percentile of the directory's match over the
// scan's; the window's own 99th percentile rides along.
void MatchPerKeystroke(benchmark::State& state)
{
    const Fixture& f = Shared();
    QWidget main;
    main.resize(1240, 760);
    main.show();
    CVelSecuritySearch search(f.directory, &main);
    search.Open(QString());
    QCoreApplication::processEvents();
    if (!search.isVisible() || !search.windowHandle() || !search.windowHandle()->isExposed()) {
        state.SkipWithError("the search window is not on screen");
        return;
    }
    std::vector<double> ours, plain, window;
    for (auto _ : state) {
        ours.clear();
        plain.clear();
        window.clear();
        for (const std::string& typed : f.keystrokes) {
            const auto t0 = Clock::now();
            const std::vector<Item> fast = f.directory.Match(typed);
            const auto t1 = Clock::now();
            const std::vector<Item> slow = f.scan.Match(typed);
            const auto t2 = Clock::now();
            search.Field()->setText(QString::fromStdString(typed));
            search.repaint();
            const auto t3 = Clock::now();
            ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            plain.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
            window.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
            if (!SameCodes(fast, slow)) {
                state.SkipWithError(("the two disagree on " + typed).c_str());
                return;
            }
        }
    }
    const double p99 = Percentile(ours, 0.99);
    const double peerP99 = Percentile(plain, 0.99);
    state.counters["ratio"] = p99 / peerP99;
    state.counters["p99_us"] = p99;
    state.counters["scan_p99_us"] = peerP99;
    state.counters["window_p99_ms"] = Percentile(window, 0.99);
    state.counters["keystrokes"] = static_cast<double>(f.keystrokes.size());
}

BENCHMARK(MatchPerKeystroke)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
