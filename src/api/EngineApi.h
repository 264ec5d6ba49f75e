#pragma once

#include "net/NetRequest.h"

#include <string>
#include <vector>

class SessionRecord;

// The read-only requests of the quote engine (行情引擎) and the reading
// of their replies. Pages and windows call these; they never build an
// engine path or parse an engine reply themselves. Codes are sent as the
// caller holds them (trimmed, UTF-8), percent-encoded here.
namespace EngineApi {

inline constexpr char kStatusPath[] = "/api/status";
inline constexpr char kSecuritiesPath[] = "/api/securities";
inline constexpr int kQuoteTimeoutMs = 2000;
inline constexpr int kKLineTimeoutMs = 10000;
inline constexpr int kMinuteTimeoutMs = 8000;
inline constexpr int kStatusTimeoutMs = 600;
// The last trades of one code, asked for once a second like the quotes.
inline constexpr int kTicksTimeoutMs = 2000;
// How many trades a ticks request may ask for: 1 to kMaxTicks.
inline constexpr int kMaxTicks = 500;
// The whole list of securities, a few hundred kilobytes before compression.
inline constexpr int kSecuritiesTimeoutMs = 10000;

// "/api/quote?codes=" + the codes joined by "," and encoded as one value.
std::string QuotePath(const std::vector<std::string>& codes);
// "/api/kline?code=%s&period=%d&count=%d", built whole however long.
std::string KLinePath(const std::string& code, int period, int count);
// "/api/minute?code=" + the encoded code.
std::string MinutePath(const std::string& code);
// "/api/ticks?code=" + the encoded code + "&n=" + count.
std::string TicksPath(const std::string& code, int count);

// One engine reply, classified.
struct EngineReply {
    // Unreachable: no answer came (bad address, connection refused, time
    // limit passed, connection broken). Refused: the engine answered, with
    // a status outside 200..299, so it runs but would not serve this
    // request. Answered: a 2xx answer, whose body the readers below take.
    enum Kind { Unreachable, Refused, Answered };
    Kind kind = Unreachable;
    // The HTTP status of the answer; 0 when Unreachable.
    int status = 0;
    // The HTTP client's error text; empty when Answered.
    std::string error;
    // The reply as received; only an Answered body is to be read.
    std::string body;
};

// Classify the network worker's result of one request.
EngineReply Classify(NetResult result);

// The requests as values for the network worker, built on the session's
// engine address as it is now, each with its time limit.
NetRequest QuotesRequest(const SessionRecord& session, const std::vector<std::string>& codes);
NetRequest KLineRequest(const SessionRecord& session, const std::string& code, int period, int count);
NetRequest MinuteRequest(const SessionRecord& session, const std::string& code);
NetRequest StatusRequest(const SessionRecord& session);
NetRequest TicksRequest(const SessionRecord& session, const std::string& code, int count);
// Asks for the list gzip-compressed; the body comes back decoded.
NetRequest SecuritiesRequest(const SessionRecord& session);

// Send one request to the session's engine address with its time limit.
EngineReply RequestQuotes(const SessionRecord& session, const std::vector<std::string>& codes);
EngineReply RequestKLine(const SessionRecord& session, const std::string& code, int period, int count);
EngineReply RequestMinute(const SessionRecord& session, const std::string& code);
EngineReply RequestStatus(const SessionRecord& session);
EngineReply RequestTicks(const SessionRecord& session, const std::string& code, int count);

// Readers. They take the body as received and return UTF-8 (a body that
// is not valid UTF-8 is read as GBK). Absent or unreadable fields read as
// empty text, 0 or false.
// Every text shown to the user (a message, a name, a code, a time, a
// status) comes through PeerText::Shown: without control characters and
// at most 512 characters long.
// A number that is not finite, a price above PeerNumber::kMaxPrice or a
// quantity of shares above PeerNumber::kMaxQuantity reads as absent
// (PeerNumber::kAbsent), as a field the reply lacks would on the pages.

struct QuoteItem {
    std::string code;
    std::string name; // the security's name (UTF-8) when the engine sends one
    double last = 0;
    double pre_close = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double change = 0;
    double change_pct = 0;
    double volume = 0;
    double amount = 0; // the day's turnover in yuan, when the engine sends it
    double bid1 = 0;
    double ask1 = 0;
    // Five levels of depth a side, best first, as the engine sends them
    // (bid1 and ask1 above are the best); the volumes are in shares. An
    // empty level (price 0) is a side with fewer orders, or none at a limit.
    double bid2 = 0, bid3 = 0, bid4 = 0, bid5 = 0;
    double ask2 = 0, ask3 = 0, ask4 = 0, ask5 = 0;
    double bid1_vol = 0, bid2_vol = 0, bid3_vol = 0, bid4_vol = 0, bid5_vol = 0;
    double ask1_vol = 0, ask2_vol = 0, ask3_vol = 0, ask4_vol = 0, ask5_vol = 0;
    // The day's price limits.
    double limit_up = 0;
    double limit_down = 0;

    static constexpr int kDepthLevels = 5;
    // Level 1..kDepthLevels of a side; 0 outside that range.
    double Bid(int level) const;
    double Ask(int level) const;
    double BidVolume(int level) const;
    double AskVolume(int level) const;
};

// The objects of items, in reply order. False when the reply has no items
// array (the page then changes nothing); true with an empty list for [].
bool ReadQuoteItems(const std::string& body, std::vector<QuoteItem>& items);
// The item of the security code names (however either is spelt, as
// SecurityCode::SameCode reads them), or null.
const QuoteItem* FindQuoteItem(const std::vector<QuoteItem>& items, const std::string& code);

struct KLineBar {
    std::string date;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
};

// The objects of bars, in reply order; none when absent.
std::vector<KLineBar> ReadBars(const std::string& body);

struct MinutePoint {
    std::string time;
    double price = 0;
    double avg = 0;
    int volume = 0;
};

// The objects of points, in reply order; none when absent.
std::vector<MinutePoint> ReadPoints(const std::string& body);

// One trade of today, as the engine's time and sales list it.
struct TickItem {
    std::string time; // "14:59:58"
    double price = 0;
    double vol = 0;   // lots (手) of 100 shares
    // "B" for a trade at the ask (a buyer took it), "S" at the bid, and
    // "" for neither or for any other text.
    std::string side;
};

// The objects of items, newest first as the engine sends them. False when
// the reply has no items array (an engine without time and sales, or a
// refusal with its error); true with an empty list for [].
bool ReadTicks(const std::string& body, std::vector<TickItem>& items);

// The reply's error text (K-line, intraday and ticks), empty when absent.
std::string ReadError(const std::string& body);

struct EngineStatus {
    bool logged_in = false;
    int sub_count = 0;
};

EngineStatus ReadStatus(const std::string& body);

// One listed security: `code` with its market prefix ("sh600000"), the
// name, the upper-case pinyin initials of the name ("PFYH") and the type
// ("stock", "fund" or "index").
struct SecurityItem {
    std::string code;
    std::string name;
    std::string pinyin;
    std::string type;
};

// The objects of items, in reply order, those without a code left out.
// False when the reply has no items array.
bool ReadSecurities(const std::string& body, std::vector<SecurityItem>& items);

} // namespace EngineApi
