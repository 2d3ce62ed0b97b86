// A text node drawn with a TrueType/OpenType font, optional box, alignment and outline.
#pragma once

#include "Node.h"
#include "Renderer.h"

#include <memory>
#include <string>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `fontFile` is asset-relative ("fonts/HiraginoKakuGoStdNW8.otf"); a missing file is
    // replaced by a system font (one diagnostic per file) and the requested name is kept.
    // A zero `dimensions` means no box: the content size is the text extent. With a box the
    // content size is the box; text wraps at its width (spaces for Latin, any two characters for
    // CJK; the outline is not counted and a word longer than the width stays whole) and overflows
    // it unclipped, placed by the vertical alignment. A zero box height keeps
    // the width for wrapping and takes the text's height. With no font at all the label keeps
    // its text and draws nothing.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Outline of `width` points (the game uses black), drawn behind the text and faded with it.
    // The node colour tints the text; the text is rasterised once per change.
    void enableOutline(const Color3B& color, int width);
    int getOutlineWidth() const { return m_outlineWidth; }
    const Color3B& getOutlineColor() const { return m_outlineColor; }
    const std::string& getFontFile() const { return m_fontFile; }
    float getFontSize() const { return m_fontSize; }
    const Size& getDimensions() const { return m_dimensions; }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, uint8_t displayedOpacity) override;
    std::string getDescription() const override { return "Label"; }
    std::string getInspectText() const override { return m_text; }

    // Part of the director's purge: closes font handles no live label uses.
    static void purgeUnusedFonts();

protected:
    Label();

private:
    Renderer::ScaleWatch m_scaleWatch;
    struct Layout;
    void relayout();
    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 12.f;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Color3B m_outlineColor;
    int m_outlineWidth = 0;
    std::shared_ptr<Layout> m_layout;
};

}  // namespace engine
