#pragma once

// Screen scale factors for the banner layout, against the 1920 x 1080 reference screen.
class ScreenUtils {
public:
    ScreenUtils() = default;

    static constexpr int EthalonWidth = 1920;
    static constexpr int EthalonHeight = 1080;

    // (width + height in pixels) / 3000.
    static float ScaleRatio();
    // Dots per inch / 160, or 1 when the platform reports 0 dpi.
    static float DpxRatio();
};
