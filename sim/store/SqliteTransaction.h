#pragma once

class SqliteDb;

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless Commit()
// ran, so an error half way through leaves the books as they were.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

private:
    SqliteDb& m_db;
    bool m_done = false;
};
