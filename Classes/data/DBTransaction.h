// One player action's database writes stored together or not at all: while a DBTransaction is
// open, every UpdateDB write and SelectDB read runs on its connection inside its transaction.
#pragma once

struct sqlite3;

// Lives on the stack of the action that writes, on the engine's thread. The first one opened
// owns the connection and the transaction; one opened while another is open joins it, and a
// joined one that ends without commit() fails the whole action.
class DBTransaction {
public:
    // Opens the game database and runs "BEGIN"; when that fails every write inside is refused.
    DBTransaction();
    // Rolls back whatever was not committed.
    ~DBTransaction();
    DBTransaction(const DBTransaction&) = delete;
    DBTransaction& operator=(const DBTransaction&) = delete;

    // True while every write inside has worked (and the transaction began).
    bool ok() const;
    // The outermost scope commits and tells whether everything was stored; false means nothing
    // of it was. A joined scope only tells whether the outer one can still commit. Once only.
    bool commit();

    // For the database layer. The open transaction's connection, null when none is open or it
    // could not begin (a read then opens its own).
    static sqlite3* connection();
    // True when a transaction scope is open: a write must then go through connection().
    static bool isOpen();
    // A write inside failed: the whole scope rolls back, and later writes in it are refused.
    static void fail();

private:
    bool outermost = false;
    bool done = false;
};
