#pragma once

namespace primary_ads {

// A banner size in density-independent pixels (dp); one dp is dpi / 160 screen pixels (1 when
// the screen reports no dpi). A width of FullWidth spans the screen.
class AdSize {
public:
    enum class Type { Standard = 0, AnchoredAdaptive = 1 };
    static constexpr int FullWidth = -1;

    constexpr AdSize(int width, int height) : width_(width), height_(height) {}

    static const AdSize Banner;           // 320 x 50
    static const AdSize MediumRectangle;  // 300 x 250
    static const AdSize IABBanner;        // 468 x 60
    static const AdSize Leaderboard;      // 728 x 90
    static const AdSize SmartBanner;      // full width x 50

    // Anchored adaptive sizes: the width as given (FullWidth: the screen's width in that
    // orientation) and a height of about width / 6.4, at least 50 dp and at most 90 dp or 15%
    // of the screen's height in that orientation, whichever is smaller.
    static AdSize GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    constexpr int Width() const { return width_; }
    constexpr int Height() const { return height_; }
    constexpr Type AdType() const { return type_; }

    // Size on the current screen in pixels (FullWidth resolved to the screen's width).
    float WidthInPixels() const;
    float HeightInPixels() const;

    constexpr bool operator==(const AdSize&) const = default;

private:
    constexpr AdSize(int width, int height, Type type) : width_(width), height_(height), type_(type) {}
    static AdSize Adaptive(int width, bool landscape);

    int width_;
    int height_;
    Type type_ = Type::Standard;
};

inline constexpr AdSize AdSize::Banner{320, 50};
inline constexpr AdSize AdSize::MediumRectangle{300, 250};
inline constexpr AdSize AdSize::IABBanner{468, 60};
inline constexpr AdSize AdSize::Leaderboard{728, 90};
inline constexpr AdSize AdSize::SmartBanner{AdSize::FullWidth, 50};

}  // namespace primary_ads
