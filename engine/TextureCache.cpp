// The texture cache: one reference per entry, dropped by the purges.
#include "TextureCache.h"

#include "Texture.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture* TextureCache::addImage(const std::string& assetPath) {
    auto it = m_textures.find(assetPath);
    if (it != m_textures.end()) return it->second;
    Texture* t = Texture::createWithFile(assetPath);
    if (!t) return nullptr;
    t->retain();
    m_textures.emplace(assetPath, t);
    return t;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Swap first: a destructor run by a release must not see a half-cleared map.
    std::map<std::string, Texture*> dropped;
    dropped.swap(m_textures);
    for (auto& [path, t] : dropped) t->release();
}

}  // namespace engine
