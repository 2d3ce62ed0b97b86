// Saving and bookkeeping of generated files.
#include "Output.h"

#include <algorithm>

namespace assetgen {

// Saves drawn canvases below the asset root and collects a path and a description for each, from
// which the manifest text is built. A PNG gets its entry only after the save succeeds; a failed
// save raises the failure count instead.
void Output::png(const std::string& relative, const Canvas& c) {
    if (!c.savePng(full(relative))) {
        ++m_failures;
        return;
    }
    record(relative, std::to_string(c.width()) + "x" + std::to_string(c.height()));
}

void Output::buttonPair(const std::string& normal, const std::string& pressed, int w, int h, Rgba base,
                        const std::string& caption, int textSize) {
    for (bool down : {false, true}) {
        Canvas c(w, h);
        drawButton(c, base, caption, down, textSize);
        png(down ? pressed : normal, c);
    }
}

void Output::record(const std::string& relative, const std::string& description) {
    m_entries.emplace_back(relative, description);
}

std::string Output::manifest() const {
    // Sorts a copy because the method is const; a path recorded twice is listed twice.
    auto entries = m_entries;
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [path, description] : entries) text += path + "  " + description + "\n";
    return text;
}

}  // namespace assetgen
