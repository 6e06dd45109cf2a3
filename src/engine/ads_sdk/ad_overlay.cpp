/*
 * Turns the simulated network's current ads into overlay elements, and presses on those elements
 * back into calls on the network. elements() takes one snapshot of what is on screen, lays out the
 * banners and then the full-screen covers, and gives each pressable element an action number built
 * from its ad's id. press() decodes that number to close the ad or tap the banner. No ad state is
 * kept here; it is asked of the network on each call.
 */
#include "engine/ads_sdk/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine::ads_sdk {

namespace {

using ui::Kind;
using ui::OverlayElement;
using ui::Rect;

constexpr platform::Colour kCover{0.04f, 0.07f, 0.13f, 1};
constexpr platform::Colour kBadge = ui::kOverlayYellow;
constexpr platform::Colour kInk = ui::kOverlayInk;
constexpr platform::Colour kWhite = ui::kOverlayWhite;
constexpr platform::Colour kPlacement{0.58f, 0.77f, 0.99f, 1};
constexpr platform::Colour kQuiet{0.8f, 0.84f, 0.88f, 1};
constexpr platform::Colour kCloseFill{0.97f, 0.98f, 0.99f, 1};
constexpr platform::Colour kBannerFill{0.95f, 0.96f, 0.98f, 1};

// A press names the ad by its number: even for a full-screen ad's close, odd for a banner.
int actionFor(std::uint64_t id, bool banner) {
  // The limit leaves room for doubling and adding one within an int. A larger id gets action 0,
  // which press() ignores. Id 5 gives 10 for a close button and 11 for a banner.
  constexpr std::uint64_t kMax = std::numeric_limits<int>::max() / 2;
  return id > kMax ? 0 : static_cast<int>(id) * 2 + (banner ? 1 : 0);
}

const char* shownName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    case AdKind::Banner: return "Banner";
    case AdKind::AppOpen: return "App open";
  }
  return "Ad";
}

using Frame = ui::OverlayFrame;
using ui::filled;

OverlayElement element(std::string path, Kind kind, Rect rect) {
  return ui::overlayElement(std::move(path), kind, rect);
}

OverlayElement text(OverlayElement e, std::string words, float size, platform::Colour colour) {
  return ui::withText(std::move(e), std::move(words), size, colour);
}

void addCover(std::vector<OverlayElement>& out, const ShownAd& ad, const Frame& f) {
  const std::string path = std::string("ad/") + kindName(ad.kind) + "/" + ad.placement;
  // Labels stop at 1400 units and otherwise leave 80 free: an area 1080 wide gives 1000.
  const float wide = std::min(1400.0f, f.areaWidth() - 80);
  // The cover is an image, so no tap reaches the scene beneath it.
  out.push_back(filled(element(path, Kind::Image, {0, 0, f.width, f.height}), kCover));
  out.push_back(text(filled(element(path + "/badge", Kind::Image, f.at(0, 0, 110, 64, 40, 40)), kBadge), "Ad",
                     40 * f.scale, kInk));
  out.push_back(text(element(path + "/kind", Kind::Label, f.at(0.5f, 0.5f, wide, 170, 0, -70)), shownName(ad.kind),
                     130 * f.scale, kWhite));
  out.push_back(text(element(path + "/placement", Kind::Label, f.at(0.5f, 0.5f, wide, 80, 0, 60)), ad.placement,
                     50 * f.scale, kPlacement));
  // The close button and the countdown share this corner, since an ad shows one or the other.
  const Rect corner = f.at(1, 0, 240, 90, -40, 40);
  if (ad.waitsForClose) {
    OverlayElement close = text(filled(element(path + "/close", Kind::Button, corner), kCloseFill), "Close \u00d7",
                                44 * f.scale, kInk);
    close.back = true;
    close.action = actionFor(ad.id, false);
    out.push_back(std::move(close));
  } else {
    // Rounds up, so 2.3 seconds left reads 3. The small subtraction keeps 3.0000001 from reading
    // 4, and the lower bound keeps the countdown from showing 0.
    const int seconds = std::max(1, static_cast<int>(std::ceil(ad.secondsLeft - 1e-6)));
    out.push_back(
        text(element(path + "/time", Kind::Label, corner), std::to_string(seconds) + " s", 44 * f.scale, kQuiet));
  }
}

}  // namespace

Rect AdOverlay::bannerRect(const ShownBanner& banner, int screenWidthDp, float width, float height) {
  // Pixels per dp: a 1080 by 1920 window with a screen width of 360 gives 3, so a 320 by 50 banner
  // becomes 960 by 150. The inner max keeps the divisor at 1 or more.
  const float density = std::min(width, height) / static_cast<float>(std::max(1, screenWidthDp));
  const float w = std::min(width, static_cast<float>(banner.size.width) * density);
  const float h = std::min(height, static_cast<float>(banner.size.height) * density);
  const float y = banner.position == platform::ads::BannerAnchor::Top ? 0 : height - h;
  // Whole pixels, edges rounded: a banner at the bottom ends at the window's edge.
  const float x0 = std::round((width - w) / 2), y0 = std::round(y);
  // Sizes are differences of rounded edges. With a window height of 1001 and h of 150.5, the
  // bottom banner runs from 851 to 1001; rounding h by itself would give 151 and end at 1002.
  return {x0, y0, std::round((width - w) / 2 + w) - x0, std::round(y + h) - y0};
}

std::vector<OverlayElement> AdOverlay::elements(float width, float height) const {
  std::vector<OverlayElement> out;
  const float scale = ui::canvasScale(ui::Scaler{}, width, height);
  // The negated test also turns away a NaN scale, which `scale <= 0` would let through.
  if (!(scale > 0)) return out;
  const OnScreen shown = network_.onScreen();
  // Banners lie under any full-screen ad, as on a phone.
  for (const ShownBanner& b : shown.banners) {
    const Rect r = bannerRect(b, shown.screenWidth, width, height);
    OverlayElement e = text(filled(element("ad/Banner/" + b.placement, Kind::Button, r), kBannerFill),
                            "Banner ad \u00b7 " + b.placement, std::round(r.h * 0.3f), kInk);
    e.action = actionFor(b.id, true);
    out.push_back(std::move(e));
    // Its "Ad" tag is a label, so a tap on it is still a tap on the banner.
    const float tag = std::round(r.h * 0.36f), margin = std::round(r.h * 0.18f);
    out.push_back(text(filled(element("ad/Banner/" + b.placement + "/badge", Kind::Label,
                                      {r.x + margin, r.y + margin, std::round(tag * 1.6f), tag}),
                              kBadge),
                       "Ad", std::round(tag * 0.62f), kInk));
  }
  const Frame frame{width, height, scale};
  for (const ShownAd& ad : shown.ads) addCover(out, ad, frame);
  return out;
}

void AdOverlay::press(int action) {
  if (action <= 0) return;
  // Halving drops the kind bit: 10 and 11 both give id 5, and the remainder then tells a close
  // from a tap.
  const auto id = static_cast<std::uint64_t>(action / 2);
  if (action % 2)
    network_.tapBanner(id);
  else
    network_.closeAd(id);
}

// Banners alone do not count as covering the screen.
bool AdOverlay::coversScreen() const { return !network_.onScreen().ads.empty(); }

}  // namespace engine::ads_sdk
