// The life of "GameDate.db": creation with its 13 tables, the data-version check with the
// master-data import from "CSV/", and the data reset.
#pragma once

struct sqlite3;

class CreateDB {
public:
    CreateDB() = delete;

    // Creates the file when missing (an existing file that is not a readable game database, or
    // whose pages fail the quick check, is kept aside under a new name and replaced), then imports
    // the CSV master data when the shipped version is newer than the stored one, then gives a save
    // without its user row, or on a stage that is no stage, a user on the first stage. True when
    // the database takes writes and holds the shipped data (or newer), or an earlier version's
    // whole data when this import failed and was rolled back (retried next time); false when no
    // import ever succeeded or the file cannot be read or written now.
    static bool fnc_dbverChk();
    // The 13 tables and the version row (1, 0), in one transaction. False on any failure.
    static bool fnc_dbCreate();
    // Imports the eleven CSV files in one transaction, replacing the master data and keeping
    // the player's state columns of a file that already holds a game. All or nothing: false
    // (rolled back, stored version unchanged) on any bad field, missing file or SQLite error.
    static bool fnc_dbMntV1();
    // Returns the database to a new install: the deletes and the re-import commit together or
    // not at all. False when nothing was changed.
    static bool fnc_dbReset();
    // Opens the database file read-write (created when missing); SQLite's result code, 0 = success.
    static int fnc_sqliteOpen(sqlite3** db);
};
