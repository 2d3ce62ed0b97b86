// Readers of what a screen shows: labels, the lines of a dialog, the toasts.
#pragma once

#include "Node.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// The text of `node` when it is a label, "<none>" otherwise (null included).
std::string labelText(const engine::Node* node);

// The text of the label tagged `tag` under `parent` (null allowed), "<none>" when there is none.
std::string labelText(const engine::Node* parent, int tag);

// The four lines of a notice or question dialog (its labels tagged 2-5), "" for a missing one.
using DialogLines = std::array<std::string, 4>;
DialogLines dialogLines(const engine::Node* dialog);

// The lines of each notice or question dialog (ConfilmLayer) on `screen` at z order `z`, bottom
// first; none when `screen` is null.
std::vector<DialogLines> dialogsAt(const engine::Node* screen, int z);

// The texts of the toasts (KeikokuLayer) on `screen`, bottom first; none when `screen` is null.
std::vector<std::string> toastTexts(const engine::Node* screen);

// How many toasts `screen` holds, whether or not their text is built yet.
size_t toastCount(const engine::Node* screen);

}  // namespace testsupport
