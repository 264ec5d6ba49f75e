// The counter's writes share their flushes: each holder goes on only once
// what it wrote is on disk, a unit that fails takes only itself, and a batch
// that cannot commit fails its holders. On a real database in a temporary
// directory, read back through a second connection, which sees only what
// was committed.
#include "store/GroupCommit.h"
#include "store/SqliteDb.h"
#include "store/SqliteStatement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class GroupCommitTest : public ::testing::Test {
protected:
    GroupCommitTest() : path(dir.File("books.db")), db(path)
    {
        db.Exec("CREATE TABLE rows (name TEXT PRIMARY KEY);"
                "CREATE TABLE parents (id INTEGER PRIMARY KEY);"
                "CREATE TABLE children (parent INTEGER REFERENCES parents(id) DEFERRABLE INITIALLY DEFERRED)");
    }

    void Insert(const std::string& name) { SqliteStatement(db, "INSERT INTO rows (name) VALUES (?)").Bind(1, name).Run(); }

    // Whether another connection finds `name`, so whether it was committed.
    static bool Committed(SqliteDb& reader, const std::string& name)
    {
        SqliteStatement s(reader, "SELECT 1 FROM rows WHERE name = ?");
        s.Bind(1, name);
        return s.Step();
    }

    TempDir dir;
    std::string path;
    SqliteDb db;
    GroupCommit commits{db};
};

TEST_F(GroupCommitTest, EachHolderGoesOnOnlyOnceWhatItWroteIsOnDisk)
{
    constexpr int kThreads = 16;
    constexpr int kEach = 25;
    std::atomic<int> unseen = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            SqliteDb reader(path);
            for (int i = 0; i < kEach; ++i) {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                {
                    auto hold = commits.Lock();
                    commits.Write(hold, [&] { Insert(name); });
                    commits.Settle(hold);
                }
                if (!Committed(reader, name))
                    ++unseen;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(unseen, 0);
    SqliteDb reader(path);
    SqliteStatement count(reader, "SELECT COUNT(*) FROM rows");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), kThreads * kEach);
}

TEST_F(GroupCommitTest, AUnitThatFailsTakesOnlyItself)
{
    {
        auto hold = commits.Lock();
        commits.Write(hold, [&] { Insert("before"); });
        EXPECT_THROW(commits.Write(hold,
                                   [&] {
                                       Insert("failed");
                                       Insert("before"); // a second row of that name: the unit fails here
                                   }),
                     std::runtime_error);
        commits.Write(hold, [&] { Insert("after"); });
        commits.Settle(hold);
    }
    SqliteDb reader(path);
    EXPECT_TRUE(Committed(reader, "before"));
    EXPECT_FALSE(Committed(reader, "failed"));
    EXPECT_TRUE(Committed(reader, "after"));
}

// A deferred foreign key is checked only at the commit, so the batch's units
// all succeed and its commit fails.
TEST_F(GroupCommitTest, ABatchThatCannotCommitFailsItsHolderAndLeavesNothing)
{
    {
        auto hold = commits.Lock();
        commits.Write(hold, [&] { Insert("orphan's neighbour"); });
        commits.Write(hold, [&] { db.Exec("INSERT INTO children (parent) VALUES (7)"); });
        EXPECT_THROW(commits.Settle(hold), std::runtime_error);
    }
    {
        auto hold = commits.Lock();
        commits.Write(hold, [&] { Insert("next"); });
        commits.Settle(hold);
    }
    SqliteDb reader(path);
    EXPECT_FALSE(Committed(reader, "orphan's neighbour"));
    EXPECT_TRUE(Committed(reader, "next"));
}

} // namespace
