#include "SqliteTransaction.h"

#include "SqliteDb.h"

SqliteTransaction::SqliteTransaction(SqliteDb& db) : m_db(db)
{
    m_db.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!m_done) {
        try {
            m_db.Exec("ROLLBACK");
        } catch (...) {
            // The transaction is gone already; nothing is left to undo.
        }
    }
}

void SqliteTransaction::Commit()
{
    m_db.Exec("COMMIT");
    m_done = true;
}
