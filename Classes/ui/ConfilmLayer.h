// The one modal dialog for questions and notices: up to four lines with OK or YES/NO, the YES
// action chosen by the mode, and on Japanese devices a native ad panel above the window.
#pragma once

#include "Layer.h"
#include "NativeAdPanel.h"
#include "Types.h"

#include <string>

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine
class ImobileNativeAds;

// The fifth argument of ConfilmLayer::create; any other value shows the OK button alone.
namespace ConfilmMode {
enum Value : int {
    DataReset = 1,
    StageRestart = 2,
    BonusNotice = 3,
    Info = 4,
    VideoOfferMain = 5,
    VideoOfferExtra = 6,
};
}

extern const int int_TAG_btn_ok;
extern const int int_TAG_btn_yes;
extern const int int_TAG_btn_no;

// Owned by its host while shown. It holds one reference to the native-ad result it shows; the
// ad's labels, image and click menu are its children.
class ConfilmLayer : public engine::Layer {
public:
    // Always hands back the (autoreleased) dialog; on a Japanese device it has asked for one
    // native ad. The caller positions it and adds it.
    static ConfilmLayer* create(const std::string& line1, const std::string& line2, const std::string& line3,
                                const std::string& line4, int mode);
    ~ConfilmLayer() override;
    // False when the engine's layer set-up fails.
    virtual bool initWithTexts(const std::string& line1, const std::string& line2, const std::string& line3,
                               const std::string& line4, int mode);

    int getNativeAdViewId() const { return NativeAdViewId; }
    void setNativeAdViewId(int viewId) { NativeAdViewId = viewId; }
    engine::Label* getTitle() const { return adPanel.Title; }
    void setTitle(engine::Label* label) { adPanel.Title = label; }
    engine::Label* getSponsored() const { return adPanel.Sponsored; }
    void setSponsored(engine::Label* label) { adPanel.Sponsored = label; }
    engine::Sprite* getImageSprite() const { return adPanel.ImageSprite; }
    void setImageSprite(engine::Sprite* sprite) { adPanel.ImageSprite = sprite; }
    engine::Menu* getClickMask() const { return adPanel.ClickMask; }
    void setClickMask(engine::Menu* menu) { adPanel.ClickMask = menu; }
    ImobileNativeAds* getAds() const { return adPanel.getAds(); }
    // Retains the new result (null allowed) and releases the old one.
    void setAds(ImobileNativeAds* ads) { adPanel.setAds(ads); }

    void fnc_SetLayout(const std::string& line1, const std::string& line2, const std::string& line3,
                       const std::string& line4, int mode);
    // The empty ad panel on a Japanese device; nothing elsewhere.
    void fnc_nativeAd();
    void fnc_PushBtn(engine::Ref* sender, int tag);
    // Fills the panel. Ignored while the dialog is going; a result without an ad or without an
    // image leaves the panel empty.
    void onNativeAdReceiveCompleted(ImobileNativeAds* ads);
    // Drops the pending ad request; a host that removes the dialog itself calls this first.
    void fnc_remove_nativeAd();

protected:
    ConfilmLayer() = default;

private:
    bool fnc_PushYes(int souls, const std::string& refusal);

    int NativeAdViewId = 0;
    NativeAdPanel adPanel;  // Title, Sponsored, ImageSprite, ClickMask and the held Ads
    engine::Size visibleSize;
    int mode = 0;
    int destroying = 0;
};
