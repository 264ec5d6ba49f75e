#pragma once

#include "net/NetWorker.h"

#include <QObject>
#include <QPointer>

#include <any>
#include <functional>
#include <string>

// The windows' way onto the network worker: each result comes back as a
// queued call on the bridge's thread (the user-interface thread), so a
// handler runs there like any other event, never on the worker. A result
// whose receiver is gone by then is dropped, its handler never called.
//
// Destroying the bridge abandons every request at once; no handler runs
// after it. Receivers live on the bridge's thread.
class QtNetBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const NetResult&)>;
    // Runs on the worker's thread, before the result is handed over: what
    // it makes of the result reaches the handler beside it.
    using Reader = std::function<std::any(const NetResult&)>;
    // The result is the handler's own: it may take the body rather than
    // copy it (a quote reply of thousands of codes is a megabyte).
    using ReadHandler = std::function<void(NetResult&, std::any& read)>;

    explicit QtNetBridge(QObject* parent = nullptr);

    // The program's bridge, made on first use as a child of the application
    // object: it goes, abandoning what still runs, when the application
    // object does.
    static QtNetBridge& Shared();

    // Runs `request` on the worker and hands its result to `handler` on
    // this thread while `receiver` lives. With a slot, false (and no
    // handler, ever) while a request of that slot is still in flight: the
    // tick skips its turn.
    bool Request(QObject* receiver, NetRequest request, Handler handler, const std::string& slot = {});
    // The same, with the result first read by `read` on the worker, so that
    // a large reply is parsed off this thread; `read` sees every result,
    // also those whose receiver is gone by the time they are handed over.
    bool Request(QObject* receiver, NetRequest request, Reader read, ReadHandler handler,
                 const std::string& slot = {});

    // Holds the worker from opening libcurl, or lets it go (NetWorker::Hold).
    void HoldWorker(bool held) { m_worker.Hold(held); }

private:
    // Last, so that it is gone, its thread joined, before the QObject part
    // drops what is still posted to the bridge.
    NetWorker m_worker;
};
