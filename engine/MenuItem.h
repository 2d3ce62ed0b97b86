// Menu items: an image item (two files) or a sprite item (two sprites). The images are children
// of the item anchored at (0,0); the item's content size is the normal image's.
#pragma once

#include "Node.h"

#include <functional>
#include <string>

namespace engine {

class Sprite;

class MenuItem : public Node {
public:
    // Gets the sender, whose tag the game reads.
    using Callback = std::function<void(Ref* sender)>;
    void setCallback(const Callback& cb) { m_callback = cb; }
    // Runs the callback inside a CallbackScope, so it may remove its own menu.
    void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    std::string getDescription() const override { return "MenuItem"; }

protected:
    MenuItem() = default;
    Callback m_callback;
    bool m_selected = false;
};

class MenuItemSprite : public MenuItem {
public:
    // `selected` may be the same sprite as `normal`: it is attached once and stays shown.
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, const Callback& cb);
    void selected() override;
    void unselected() override;
    Sprite* getNormalImage() const { return m_normal; }
    Sprite* getSelectedImage() const { return m_selectedImage; }
    std::string getDescription() const override { return "MenuItemSprite"; }
    std::string getInspectText() const override;

protected:
    MenuItemSprite() = default;
    bool initWithSprites(Sprite* normal, Sprite* selected, const Callback& cb);

private:
    Sprite* m_normal = nullptr;
    Sprite* m_selectedImage = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    // Null (and a diagnostic) when an image cannot be loaded. The two files may be the same.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, const Callback& cb);
    std::string getDescription() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

}  // namespace engine
