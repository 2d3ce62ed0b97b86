// The software renderer: draws into a frame of design size (one pixel per point, origin
// bottom-left) used in both modes; the window shows it scaled, headless mode can save it as PNG.
#pragma once

#include "Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    int width() const { return m_width; }
    int height() const { return m_height; }

    void clear(const Color3B& color);
    // Draws the texture's sub-rect `src` (pixels, from the image's top-left, y down) as a quad
    // of src size in node space (0,0)-(w,h), through `nodeToWorld`, tinted and faded.
    // Nearest sampling at scale 1 (pixel-exact), bilinear when the transform scales; an upright
    // scaled quad is placed at a whole pixel, and its resampled image is kept with the texture
    // when the same resampling is drawn again (Texture::scaledCopy).
    // A zooming quad (its node's scale changes from frame to frame) is drawn at a 32nd step of
    // scale, so its steps come again and are drawn from copies.
    enum class Scaling { Fixed, Zooming };
    void drawTexture(const Texture& texture, const Rect& src, const Affine& nodeToWorld, const Color3B& tint,
                     uint8_t opacity, Scaling scaling = Scaling::Fixed);
    // A solid quad (0,0)-size in node space.
    void fillRect(const Affine& nodeToWorld, const Size& size, const Color3B& color, uint8_t opacity);
    // A capsule 2*radius wide with round ends; a zero-length segment is a disc.
    void drawSegment(const Affine& nodeToWorld, const Vec2& from, const Vec2& to, float radius, const Color4F& color,
                     uint8_t opacity);

    // Drawing is clipped to the intersection of the pushed world rects.
    void pushClip(const Rect& world);
    void popClip();
    // Everything drawn between begin and end is composited over the frame with `alpha`.
    // Groups nest; an end without a begin is a hard check.
    void beginGroup();
    void endGroup(uint8_t alpha);

    // One draw asked for, as the rect of pixels it covers (world pixels, bottom-up, half-open),
    // at `opacity`; `fill` when it writes one value (a clear, a solid fill) rather than an image.
    struct Drawn {
        int x0, y0, x1, y1;
        uint8_t opacity;
        bool fill;
    };
    // While set, every draw is appended to `log`: the clear, each image, fill and capsule, and a
    // group's composite and the emptying of its layer, whatever of it the renderer then finds it
    // need not write (the benchmarks replay a frame's draw list as plain memory traffic); null
    // stops.
    void setDrawLog(std::vector<Drawn>* log);

    // Writes what the frame put off: the clear, and the parts of an opaque image over the whole
    // frame (a background) that nothing opaque covered. That image is read here, so it must live
    // until then; pixels, pixelAt and savePng finish the frame first.
    void finish();

    // 0xAARRGGBB at a design point (origin bottom-left); a point outside the frame is a hard check.
    uint32_t pixelAt(int x, int y) const;
    // 0xAARRGGBB, opaque, rows top first (width*height entries).
    const std::vector<uint32_t>& pixels() const;
    // False (and a diagnostic) when the file cannot be written.
    bool savePng(const std::string& path) const;

    // A node's scale at its last draw, telling whether the next one zooms.
    class ScaleWatch {
    public:
        Scaling next(float scaleX, float scaleY) {
            const bool changed = m_drawn && (scaleX != m_x || scaleY != m_y);
            m_drawn = true;
            m_x = scaleX;
            m_y = scaleY;
            return changed ? Scaling::Zooming : Scaling::Fixed;
        }

    private:
        bool m_drawn = false;
        float m_x = 1.f, m_y = 1.f;
    };

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width;
    int m_height;
};

}  // namespace engine
