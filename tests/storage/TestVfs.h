// A test-only SQLite VFS over the system's one: the database and journal operations go through
// the simulated disk (SimDisk.h), which counts them, kills, cuts the power or fails them.
#pragma once

namespace simdisk {

// Registers the VFS as SQLite's default, once; every connection of the process then uses it.
void installVfs();

}  // namespace simdisk
