// The game's shared static helpers: preferences as decimal text, the sound switch, gold
// arithmetic on four base-10000 parts, and the moments of the login and idle bonus.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Node;
class Sprite;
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
    // Stores the next local 12:00 or 00:00 in the six "pref_next_" keys.
    static void fnc_set_login_bornaus();
    // The login and idle bonus check of a return to the foreground: the notice goes onto the
    // screen now showing at z 100 (skipped when no screen layer shows).
    static void fnc_timechk();
    // The check fnc_timechk runs: it builds the notice dialog, so it lives beside that dialog in ui/,
    // and whoever makes the application hands it in (shell builds no dialog). A foreground check
    // before that is a hard check.
    using BonusCheck = void (*)(engine::Node* host, float visibleWidth, float visibleHeight, int z);
    static void fnc_setBonusCheck(BonusCheck check);
};
