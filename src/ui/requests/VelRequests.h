#pragma once

#include "api/CounterApi.h"
#include "api/EngineApi.h"
#include "net/NetRequest.h"

#include <QObject>
#include <QWidget>

#include <any>
#include <functional>
#include <string>

// How windows and pages send their counter and engine requests: on the
// network worker, never on the user-interface thread, with the reply
// classified and handed to the handler there, as a queued call.
//
// A reply is dropped, its handler never called, when its receiver (or page)
// is gone by then, or when the address it was sent to has since changed in
// the session (the engine address or counter base edited in the settings):
// it answers for a place the user no longer looks at. A counter reply is
// dropped as well once the login has changed (another account, a new
// token, guest mode): it answers for a session that is over.
//
// A counter reply of HTTP 401 (SessionEnded) is reported to
// VelSessionEnd::Shared() after its handler has run.
//
// Requests are built by the caller from SessionRecord::Instance() (the API
// layer's ...Request functions), whose address the reply is checked against.
namespace VelRequests {

// Holds the network worker from opening libcurl, its requests waiting in
// its queue, or lets it go on (NetWorker::Hold).
void HoldWorker(bool held);

using CounterHandler = std::function<void(const CounterApi::CounterReply&)>;
using EngineHandler = std::function<void(const EngineApi::EngineReply&)>;
// Reads the body of an answered engine reply on the network worker.
using EngineReader = std::function<std::any(const std::string& body)>;
using EngineReadHandler = std::function<void(const EngineApi::EngineReply&, std::any& read)>;

// Background requests (status poll, quote refresh, ...): they never block
// input. A request of a slot that is still in flight is not sent again:
// false, and the handler is never called, so the tick skips its turn.
bool Engine(QObject* receiver, NetRequest request, EngineHandler handler, const std::string& slot);
// The same, for a reply too large to read on the user-interface thread
// within a frame: `read` parses the body of an answered reply on the
// worker, and its value reaches the handler beside the reply (empty when
// the reply was not answered).
bool EngineRead(QObject* receiver, NetRequest request, EngineReader read, EngineReadHandler handler,
                const std::string& slot);
bool Counter(QObject* receiver, CounterApi::Request kind, NetRequest request, CounterHandler handler,
             const std::string& slot);

// Requests the user started from `page` (an order, a refresh button, a
// history query, the login): until the reply has been handled or dropped,
// the page ignores input and shows a busy cursor (VelInputBlock).
void UserEngine(QWidget* page, NetRequest request, EngineHandler handler);
void UserCounter(QWidget* page, CounterApi::Request kind, NetRequest request, CounterHandler handler,
                 bool escapeWorks = false);

} // namespace VelRequests
