// The check that a database file is sound, for the tests, the storage campaigns and the fuzz
// harnesses.
#pragma once

#include <string>

namespace testsupport {

// What SQLite's integrity check says of `dbFile` on a connection of its own: "ok" when sound, else
// its findings, or why the file could not be read (in angle brackets).
std::string integrityCheck(const std::string& dbFile);

// Fails the test unless `dbFile` is sound.
void expectIntact(const std::string& dbFile);

}  // namespace testsupport
