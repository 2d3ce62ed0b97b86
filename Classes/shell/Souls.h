// The souls a battle bonus or a watched video pays, added within their cap of 9999.
#pragma once

namespace Souls {

// Adds n souls, at most 9999 in all. False, with nothing written, when the souls cannot be
// read; false when the write did not commit. Inside an open DBTransaction it joins it.
bool fnc_addSoul(int n);

}  // namespace Souls
