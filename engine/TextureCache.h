// Textures by asset path. The cache holds one reference per entry; nodes hold their own, so a
// purge never frees a texture that is still drawn.
#pragma once

#include <map>
#include <string>

namespace engine {

class Texture;

class TextureCache {
public:
    // The director's cache (Director::getTextureCache returns the same object).
    static TextureCache* getInstance();
    // The cached texture, or loaded now (a path dropped by a purge loads again); null when the
    // file cannot be loaded (Texture::createWithFile writes the diagnostic).
    Texture* addImage(const std::string& assetPath);
    // Drops the entries that only the cache holds (reference count 1).
    void removeUnusedTextures();
    // Drops every cache reference; textures still held by nodes live on.
    void removeAllTextures();
    size_t size() const { return m_textures.size(); }

private:
    std::map<std::string, Texture*> m_textures;
};

}  // namespace engine
