#pragma once
// The picture of the statistics screen's gameplay page: for each prime a bar of its uses in
// correct products and a bar of its part in mistakes, over all games on the left and over the
// Kelvado-mode and Ceiling games of the last two weeks on the right (the games learning assistance
// reads), and under them the scores of the latest games as a line. Made by
// the screen, never read from layout data; it takes no input.
#include "GUI/GUIControl.h"
#include "Learning/GameplayStatistics.h"

#include <string>
#include <utility>

class GUIGraphics;

class GameplayChart : public GUIControl {
public:
    static constexpr uint32_t kType = 8; // made by code only, never read from data
    static constexpr const char16_t* kName = u"gameplay_chart";
    static constexpr Rect kArea{60, 180, 904, 452};

    static constexpr uint32_t kUsedColour = 0x4CC26A;
    static constexpr uint32_t kMissedColour = 0xE0533D;
    static constexpr uint32_t kPanelColour = 0x08202B;
    static constexpr uint32_t kFrameColour = 0x5E8FA3;
    static constexpr uint32_t kScoreColour = 0xFFC04D;

    GameplayChart();

    Rect GetRect() const override { return {x, y, kArea.width, kArea.height}; }
    void Draw() override;
    bool IsInteractive() const override { return false; }
    uint32_t GetType() const override { return kType; }

    void SetStatistics(const GameplayStatistics& stats) { stats_ = stats; }
    const GameplayStatistics& Statistics() const { return stats_; }
    // Headings and the message for an empty history; the numbers and notes.
    void SetFonts(uint32_t headingFont, uint32_t smallFont) {
        headingFont_ = headingFont;
        smallFont_ = smallFont;
    }

    // Length in pixels of the bar for a count, against the longest bar of its panel.
    static int32_t BarLength(uint32_t count, uint32_t largest, int32_t fullLength);
    // The line under a panel that names its prime most often wrong by learning assistance's rule,
    // with the share of its uses that were mistakes; empty for none.
    static std::u16string WeakestText(const PrimeTally& tally);
    // The font and text a heading is drawn with in `width` pixels: its own font when it fits, else
    // the smaller font of the same face; what fits in neither is cut, with an ellipsis.
    static std::pair<uint32_t, std::u16string> FitHeading(GUIGraphics& gfx, uint32_t font,
                                                          std::u16string heading, int32_t width);

private:
    void DrawPanel(const PrimeTally& tally, const std::u16string& heading, const std::u16string& empty,
                   int32_t left, int32_t top);
    void DrawScores(int32_t top);
    void DrawLine(Point from, Point to, uint32_t colour);
    void DrawTextAt(uint32_t font, const std::u16string& text, int32_t px, int32_t py);
    void DrawCentred(uint32_t font, const std::u16string& text, int32_t left, int32_t width, int32_t py);

    GameplayStatistics stats_;
    uint32_t headingFont_ = 0;
    uint32_t smallFont_ = 0;
};
