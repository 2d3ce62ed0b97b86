// Puts the campaigns' VFS and preference file operations in place before any test runs: every
// database and preference file operation of this program then goes through the simulated disk.
#include "TestPrefFiles.h"
#include "TestVfs.h"

#include "UserDefault.h"

namespace {

const bool kInstalled = [] {
    simdisk::installVfs();
    engine::UserDefault::getInstance()->setFileOps(simdisk::prefFileOps());
    return true;
}();

}  // namespace
