// The game's shared static helpers: preferences as decimal text, the sound switch, gold
// arithmetic on four base-10000 parts, the login and idle bonus, a unit's effective stats, the
// teardown purge, and the device language and screen now showing that every screen asks for.
#pragma once

#include "DBRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Layer;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

class UtilClass {
public:
    UtilClass() = delete;

    // Mode 0: the decimal text stored under key ("0" when never written); other modes "". The
    // times (epoch seconds) are 64-bit, every other key 32-bit; a 32-bit key holding more reads "0".
    static std::string fnc_get_pref(int mode, const std::string& key);
    // Mode 0: stores the decimal text as an integer under key; other modes do nothing. A value
    // that does not fit its key's width is not stored (one diagnostic).
    static void fnc_set_pref(int mode, const std::string& key, const std::string& value);
    // Flips "pref_sound" and returns the value now stored (1 off, 0 on). Touches no audio.
    static int fnc_sound_setting();
    // Gives the sprite the image at path through the texture cache, rect = the whole image.
    static void Fnc_Sprite_replace(engine::Sprite* sprite, const std::string& path);
    static void fnc_showJisseki();
    // The most gold the four parts hold: sixteen nines.
    static constexpr int64_t kGoldMax = 9999999999999999LL;
    // How a gold change ended: a purchase tells a shortage from a save that failed.
    enum class GoldChange { written, refused, notStored };
    // Mode 1 adds, any other mode subtracts: the one rule every gold price and gain goes through.
    // Refused, with nothing written, when a subtraction would leave the gold negative or the
    // amount is negative or above kGoldMax; notStored when the gold cannot be read or the write
    // did not commit. Inside an open DBTransaction it joins it.
    static GoldChange fnc_goldChange(int64_t amount, int mode);
    // True when fnc_goldChange wrote: for the gains, which cannot be short.
    static bool fnc_gold(int64_t amount, int mode);
    // Adds n souls, at most 9999 in all. False, with nothing written, when the souls cannot be
    // read; false when the write did not commit. Inside an open DBTransaction it joins it.
    static bool fnc_addSoul(int n);
    // Stores the next local 12:00 or 00:00 in the six "pref_next_" keys.
    static void fnc_set_login_bornaus();
    // The login and idle bonus check of a return to the foreground: the notice goes onto the
    // screen now showing at z 100 (skipped when no screen layer shows).
    static void fnc_timechk();
    // The check itself, shared by the three hosts (foreground, title, main screen): grants the
    // bonuses, stores the leave time and adds the notice dialog to `host` at `z`, centred in `visible`.
    static void fnc_bonusCheck(engine::Node* host, float visibleWidth, float visibleHeight, int z);

    // A unit's HP, attack and defence with its bought bonuses, its reincarnations (`rebirth`,
    // lv_max / 10 - 1) and the unlocked achievements' sums; the stored values hold none of them.
    // A field out of its range counts as its fallback (StoredNumber.h).
    struct EffectiveStats {
        int rebirth;
        int hp;
        int atk;
        int def;
    };
    static EffectiveStats unit_effective_stats(const unit_row& unit, const achivment_bonus_row& bonus);

    // Which textures a teardown purge drops, and where in its order the full drop comes.
    enum class PurgeTextures { UnusedOnly, AllAfterChildren, AllBeforeChildren };
    // The teardown purge: the sprite-frame cache, the textures no node holds, then the children of
    // `childrenOf` with clean-up (skipped when null) and every texture in the order `textures`
    // names (none for UnusedOnly), last the director's cached data.
    static void fnc_purgeCaches(engine::Node* childrenOf, PurgeTextures textures);

    // The 12 frames of a party unit's walk sheet at `path`, 32 by 32 each, row by row (three to a
    // row). Empty when a frame cannot be made (the image is missing).
    static std::vector<engine::SpriteFrame*> fnc_walkFrames(const std::string& path);
    // Adds `layer` to `host` at `z` with `tag`, centred on the visible area with its anchor point
    // honoured, as every full-screen layer goes in. A null layer is a hard check.
    static void fnc_addCentred(engine::Node* host, engine::Node* layer, int z, int tag = -1);
    // Makes `layer` modal: a touch listener with its scene-graph priority accepts and swallows
    // every touch, so nothing drawn below gets one; the layer's own menus still come first.
    static void fnc_swallowTouches(engine::Node* layer);

    // True when "pref_sound" reads "0"; every music start and effect asks this.
    static bool isSoundOn();
    // Plays the sound effect at `path` once when the sound is on; nothing otherwise.
    static void fnc_playEffect(const std::string& path);
    // True when the device language is Japanese; false too when no application runs yet.
    static bool isJapaneseDevice();
    // The font of text in the device's language: Hiragino W3 on a Japanese device, Times New
    // Roman elsewhere.
    static const char* fnc_languageFont();
    // Child 1 of the running scene, whatever its name: the screen now showing. Null when the
    // running scene has fewer than two children or there is none.
    static engine::Node* CurrentScreenLayer();
    // The screen now showing when it is `screenName`: the running scene has at least two
    // children and child 1 carries that name. Null otherwise (also during a transition).
    static engine::Layer* CurrentScreenLayer(const std::string& screenName);
};
