// Readers of what a screen shows: labels, the lines of a dialog, the toasts.
#include "Labels.h"

#include "ConfilmLayer.h"
#include "KeikokuLayer.h"

#include "Label.h"

#include <algorithm>

namespace testsupport {

// Reads displayed text back from a node tree, identifying nodes by runtime type and tag. A node of
// another type or a missing label gives a fallback text or is left out of the result. The dialog
// and toast readers look only at direct children of the screen.
std::string labelText(const engine::Node* node) {
    auto* label = dynamic_cast<const engine::Label*>(node);
    return label ? label->getString() : "<none>";
}

std::string labelText(const engine::Node* parent, int tag) { return labelText(parent ? parent->getChildByTag(tag) : nullptr); }

// `dialog` must not be null. Slot k holds the label tagged 2 + k, so lines[3] comes from tag 5.
DialogLines dialogLines(const engine::Node* dialog) {
    DialogLines lines;
    for (int k = 0; k < 4; ++k) {
        auto* label = dynamic_cast<const engine::Label*>(dialog->getChildByTag(2 + k));
        lines[k] = label ? label->getString() : "";
    }
    return lines;
}

std::vector<DialogLines> dialogsAt(const engine::Node* screen, int z) {
    std::vector<DialogLines> out;
    if (!screen) return out;
    for (engine::Node* child : screen->getChildren()) {
        if (dynamic_cast<ConfilmLayer*>(child) && child->getLocalZOrder() == z) out.push_back(dialogLines(child));
    }
    return out;
}

std::vector<std::string> toastTexts(const engine::Node* screen) {
    std::vector<std::string> out;
    if (!screen) return out;
    for (engine::Node* child : screen->getChildren()) {
        if (!dynamic_cast<KeikokuLayer*>(child)) continue;
        // A toast without a label tagged 2 adds nothing here, so this list can be shorter than
        // toastCount's result.
        if (auto* label = dynamic_cast<engine::Label*>(child->getChildByTag(2))) out.push_back(label->getString());
    }
    return out;
}

// Unlike the readers above, this one needs a non-null `screen`.
size_t toastCount(const engine::Node* screen) {
    const std::vector<engine::Node*>& children = screen->getChildren();
    return static_cast<size_t>(std::count_if(children.begin(), children.end(),
                                             [](engine::Node* child) { return dynamic_cast<KeikokuLayer*>(child) != nullptr; }));
}

}  // namespace testsupport
