#pragma once

#include <string>

struct sqlite3;

// One SQLite connection in WAL mode with full syncs, so a committed
// transaction survives a crash of the process or the machine. The database
// file and its -wal and -shm files are private to their owner (0600).
// Errors throw std::runtime_error with SQLite's message.
class SqliteDb {
public:
    explicit SqliteDb(const std::string& path);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs fixed SQL text without parameters (schema, pragmas, BEGIN/COMMIT).
    void Exec(const char* sql);
    sqlite3* Handle() const { return m_db; }
    [[noreturn]] void Fail(const char* what) const;

private:
    sqlite3* m_db = nullptr;
};
