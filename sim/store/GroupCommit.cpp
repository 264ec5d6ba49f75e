/*
 * Lets many holders share one SQLite transaction, and so one flush. The first Write opens the
 * batch, each unit runs in its own savepoint, and Settle keeps its caller until the batch has
 * ended. The mutex guards the batch's state, while the count of busy holders tells a settling one
 * whether others are still to come.
 */
#include "GroupCommit.h"

#include "SqliteDb.h"

#include <stdexcept>

GroupCommit::Hold::Hold(GroupCommit& commits) : m_commits(commits)
{
    // Counted before the lock is taken, so that a holder settling meanwhile sees this one waiting
    // and leaves the commit to it.
    ++m_commits.m_busy;
    m_lock = std::unique_lock(m_commits.m_mutex);
    if (m_commits.m_open)
        ++m_commits.m_passed;
}

GroupCommit::Hold::~Hold()
{
    if (m_settled)
        return;
    // Gone on an error: a holder waiting for it to settle may commit now.
    --m_commits.m_busy;
    m_lock.unlock();
    m_commits.m_committed.notify_all();
}

GroupCommit::GroupCommit(SqliteDb& db) : m_db(db) {}

GroupCommit::~GroupCommit()
{
    std::lock_guard lock(m_mutex);
    if (m_open)
        CommitBatch();
}

GroupCommit::Hold GroupCommit::Lock()
{
    return Hold(*this);
}

void GroupCommit::Write(Hold&, const std::function<void()>& unit)
{
    if (!m_open) {
        m_db.Exec("BEGIN IMMEDIATE");
        // Set only after BEGIN has succeeded, so a failed one leaves no batch marked open.
        m_open = true;
        ++m_batch;
        m_passed = 0;
    }
    m_db.Exec("SAVEPOINT unit");
    try {
        unit();
    } catch (...) {
        m_db.Exec("ROLLBACK TO unit");
        // ROLLBACK TO undoes the unit but keeps its savepoint, which has to be released as well.
        m_db.Exec("RELEASE unit");
        throw;
    }
    m_db.Exec("RELEASE unit");
}

void GroupCommit::Settle(Hold& hold)
{
    hold.m_settled = true;
    --m_busy;
    // A holder that only read waits for the open batch too, since it may have seen that batch's
    // uncommitted rows.
    const uint64_t batch = m_open ? m_batch : m_done;
    while (m_done < batch) {
        if (m_busy == 0 || m_passed >= kMostHolders)
            CommitBatch();
        else
            m_committed.wait(hold.m_lock);
    }
    if (m_failed.contains(batch))
        throw std::runtime_error("the batch could not be written to disk");
}

void GroupCommit::CommitBatch()
{
    m_open = false;
    try {
        m_db.Exec("COMMIT");
    } catch (const std::exception&) {
        m_failed.insert(m_batch);
        try {
            m_db.Exec("ROLLBACK");
        } catch (const std::exception&) {
            // SQLite ended the transaction itself.
        }
    }
    // Moves on after a failed commit too, or the waiting holders would never leave their loop.
    m_done = m_batch;
    m_committed.notify_all();
}
