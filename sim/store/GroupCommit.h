#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

class SqliteDb;

// Writes to one database, flushed to disk together. With every commit
// synced, the flush is most of what a write costs, and the counter's
// orders come many at once: those that come while one flush is on its way
// share the next one. Each unit of work is a savepoint of its own within
// the shared transaction, so one that fails takes none of the others with
// it, and no holder goes on before what it wrote, and what it read, is on
// disk.
//
// A holder takes the lock on the database, writes its units and settles.
// The last holder to settle, with no one else waiting for the lock, commits
// for everyone in the batch, while the others wait for it; so does one that
// finds kMostHolders have passed since the batch began, so that a steady
// stream of holders cannot keep a batch open.
class GroupCommit {
public:
    static constexpr int kMostHolders = 64;

    // The lock on the database. Until it settles, or goes away on an
    // error, its holder counts as one the next commit waits for.
    class Hold {
    public:
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class GroupCommit;
        explicit Hold(GroupCommit& commits);

        GroupCommit& m_commits;
        std::unique_lock<std::mutex> m_lock;
        bool m_settled = false;
    };

    explicit GroupCommit(SqliteDb& db);
    // Commits what is still open.
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    Hold Lock();
    // Runs `unit` in the open batch; when it throws, what it wrote is undone
    // and the exception goes on.
    void Write(Hold& hold, const std::function<void()>& unit);
    // Returns once everything written so far is on disk. Throws
    // std::runtime_error when its batch could not be committed; none of the
    // batch's units are in the database then.
    void Settle(Hold& hold);

private:
    void CommitBatch();

    SqliteDb& m_db;
    std::mutex m_mutex;
    std::condition_variable m_committed;
    std::atomic<int> m_busy = 0; // holders waiting for the lock or holding it, not yet settled
    bool m_open = false;         // whether a batch's transaction is open
    uint64_t m_batch = 0;        // the latest batch begun
    uint64_t m_done = 0;         // the latest batch ended, committed or not
    int m_passed = 0;            // holders since the open batch began
    std::set<uint64_t> m_failed; // batches whose commit failed
};
