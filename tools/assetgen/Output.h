// Where generated files go, and the manifest of what was written (path and size), printed at the end.
#pragma once

#include "Canvas.h"
#include "Widgets.h"

#include <string>
#include <vector>

namespace assetgen {

class Output {
public:
    // `assetRoot` is the game's asset folder; paths given below are relative to it ("res/...").
    explicit Output(std::string assetRoot) : m_root(std::move(assetRoot)) {}

    std::string full(const std::string& relative) const { return m_root + "/" + relative; }
    void png(const std::string& relative, const Canvas& c);
    // A normal and a pressed button of one caption and colour.
    void buttonPair(const std::string& normal, const std::string& pressed, int w, int h, Rgba base,
                    const std::string& caption, int textSize = 0);
    // Records a file written by other means (maps, sounds) with a short description.
    void record(const std::string& relative, const std::string& description);
    void fail() { ++m_failures; }

    int failures() const { return m_failures; }
    // One line per file: "res/... <size or description>", sorted by path.
    std::string manifest() const;

private:
    std::string m_root;
    std::vector<std::pair<std::string, std::string>> m_entries;
    int m_failures = 0;
};

// The game's screens, bars and dialogs (everything not named by the master data).
void generateInterface(Output& out);

}  // namespace assetgen
