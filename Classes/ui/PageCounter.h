// The "N / M " counter under a paged list: black text on a pale plate of its own, so it reads on
// any background.
#pragma once

#include "Label.h"

#include <string>

namespace PageCounter {

// The counter's label, `width` wide and 40 high, text centred, over the plate
// "res/Util/page_plate.png" centred behind the text; null when the label cannot be made. Owned by
// whatever node it is added to.
engine::Label* create(const std::string& text, float width);

}  // namespace PageCounter
