// The preference store's file operations routed through the simulated disk (SimDisk.h).
#pragma once

#include "UserDefault.h"

namespace simdisk {

// The operations to give UserDefault::setFileOps.
const engine::UserDefault::FileOps& prefFileOps();

}  // namespace simdisk
