// The souls gains: one rule for every reward paid in souls.
#pragma once

namespace Souls {

// Adds n souls, at most 9999 in all. False, with nothing written, when the souls cannot be
// read; false when the write did not commit. Inside an open DBTransaction it joins it.
bool fnc_addSoul(int n);

}  // namespace Souls
