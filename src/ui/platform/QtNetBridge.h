#pragma once

#include "net/NetWorker.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

// The windows' way onto the network worker: each result comes back as a
// queued call on the bridge's thread (the user-interface thread), so a
// handler runs there like any other event, never on the worker.
//
// A result is dropped, its handler never called, when its receiver is gone
// by then, or when the address it was asked of has since changed (the
// engine address or counter base edited in the settings meanwhile).
//
// Destroying the bridge abandons every request at once; no handler runs
// after it. Receivers live on the bridge's thread.
class QtNetBridge : public QObject {
public:
    using Handler = std::function<void(const NetResult&)>;

    // The base a request was built on, and how to read the current one at
    // delivery; a result whose base no longer matches is dropped. Empty:
    // always delivered.
    struct BaseTag {
        std::string base;
        std::function<std::string()> currentBase;
    };

    explicit QtNetBridge(QObject* parent = nullptr);

    // Runs `request` on the worker and hands its result to `handler` on
    // this thread while `receiver` lives. With a slot, false (and no
    // handler, ever) while a request of that slot is still in flight: the
    // tick skips its turn.
    bool Request(QObject* receiver, NetRequest request, Handler handler, const std::string& slot = {},
                 BaseTag tag = {});

private:
    // Last, so that it is gone, its thread joined, before the QObject part
    // drops what is still posted to the bridge.
    NetWorker m_worker;
};
