#include "Learning/GameplayChart.h"

#include "Core/Format.h"
#include "Core/ResourceIds.h"
#include "Core/Translate.h"
#include "GUI/GUIGraphics.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t kPanelWidth = 440;
constexpr int32_t kPanelGap = kPanelWidth + 24;
constexpr int32_t kHeadingHeight = 26;
constexpr int32_t kRowHeight = 32;
constexpr int32_t kPrimeColumn = 34; // the prime's number ends here
constexpr int32_t kBarsLeft = 44;    // the bars start here
constexpr int32_t kBarFullLength = 250;
constexpr int32_t kBarHeight = 12;
constexpr int32_t kNumbersLeft = kBarsLeft + kBarFullLength + 10;
constexpr int32_t kPanelHeight = kPrimeSlotCount * kRowHeight + 8;
// Under the panels: the weakest prime of each, the key to the colours, then the scores.
constexpr int32_t kWeakestTop = kHeadingHeight + kPanelHeight + 4;
constexpr int32_t kLegendTop = kWeakestTop + 22;
constexpr int32_t kScoresTop = kLegendTop + 20;
constexpr int32_t kScoresPlotTop = kScoresTop + 20;
constexpr int32_t kMarker = 6;
} // namespace

GameplayChart::GameplayChart() {
    name = kName;
    x = kArea.x;
    y = kArea.y;
}

int32_t GameplayChart::BarLength(uint32_t count, uint32_t largest, int32_t fullLength) {
    if (count == 0 || largest == 0)
        return 0;
    // A count above 0 always shows, at least as a sliver.
    const int64_t length = static_cast<int64_t>(count) * fullLength / largest;
    return static_cast<int32_t>(std::clamp<int64_t>(length, 2, fullLength));
}

std::u16string GameplayChart::WeakestText(const PrimeTally& tally) {
    const int slot = tally.WeakestSlot();
    if (slot < 0)
        return {};
    const uint32_t attempts = tally.Attempts(slot);
    const uint32_t percent =
        static_cast<uint32_t>((static_cast<uint64_t>(tally.missed[slot]) * 100 + attempts / 2) / attempts);
    return FormatText(Tr(u"Most often wrong: %d (%u%% of %u)"), kPrimes[slot], percent, attempts);
}

void GameplayChart::DrawTextAt(uint32_t font, const std::u16string& text, int32_t px, int32_t py) {
    if (font && !text.empty())
        GetGUIGraphics().DrawText(font, text, {px, py});
}

std::pair<uint32_t, std::u16string> GameplayChart::FitHeading(GUIGraphics& gfx, uint32_t font,
                                                              std::u16string heading, int32_t width) {
    if (!font || gfx.MeasureWidth(font, heading) <= width)
        return {font, std::move(heading)};
    const uint32_t smaller = ResourceIds::SmallerFontOf(font);
    if (smaller && gfx.HasFont(smaller))
        font = smaller;
    if (gfx.MeasureWidth(font, heading) <= width)
        return {font, std::move(heading)};
    const std::u16string ellipsis = u"\u2026";
    std::u16string cut = heading;
    while (!cut.empty() && gfx.MeasureWidth(font, cut + ellipsis) > width)
        cut.pop_back();
    // Whole words only, where there is a space to cut at.
    if (cut.size() < heading.size() && heading[cut.size()] != u' ' && cut.find(u' ') != std::u16string::npos)
        cut.erase(cut.rfind(u' '));
    while (!cut.empty() && (cut.back() == u' ' || cut.back() == u','))
        cut.pop_back();
    return {font, cut + ellipsis};
}

void GameplayChart::DrawCentred(uint32_t font, const std::u16string& text, int32_t left, int32_t width,
                                int32_t py) {
    if (!font)
        return;
    const int32_t textWidth = GetGUIGraphics().MeasureWidth(font, text);
    DrawTextAt(font, text, left + (width - textWidth) / 2, py);
}

void GameplayChart::DrawLine(Point from, Point to, uint32_t colour) {
    // Column by column: each column covers the heights the line passes through on its way to
    // the next, so steep stretches stay joined.
    GUIGraphics& gfx = GetGUIGraphics();
    if (from.x == to.x) {
        gfx.FillRect({from.x, std::min(from.y, to.y), 2, std::abs(to.y - from.y) + 2}, colour);
        return;
    }
    const int32_t step = to.x > from.x ? 1 : -1;
    auto heightAt = [&](int32_t column) {
        return from.y + (to.y - from.y) * (column - from.x) / (to.x - from.x);
    };
    for (int32_t column = from.x; column != to.x; column += step) {
        const int32_t a = heightAt(column);
        const int32_t b = heightAt(column + step);
        gfx.FillRect({column, std::min(a, b), 2, std::abs(b - a) + 2}, colour);
    }
}

void GameplayChart::DrawPanel(const PrimeTally& tally, const std::u16string& heading,
                              const std::u16string& empty, int32_t left, int32_t top) {
    GUIGraphics& gfx = GetGUIGraphics();
    // A long heading (a longer language, a large count) stays over its own panel.
    const auto [font, shown] = FitHeading(gfx, headingFont_, heading, kPanelWidth);
    DrawTextAt(font, shown, left, top);
    const Rect panel{left, top + kHeadingHeight, kPanelWidth, kPanelHeight};
    gfx.FillRect(panel, kPanelColour);
    gfx.DrawRectOutline(panel, kFrameColour);
    if (tally.games == 0) {
        const int32_t lineHeight = smallFont_ ? gfx.FontHeight(smallFont_) : 0;
        DrawCentred(smallFont_, empty, left, kPanelWidth, panel.y + (panel.height - lineHeight) / 2);
        return;
    }
    const uint32_t largest = tally.Largest();
    const int32_t textHeight = smallFont_ ? gfx.FontHeight(smallFont_) : 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const int32_t rowTop = panel.y + 4 + slot * kRowHeight;
        const int32_t textTop = rowTop + (2 * kBarHeight + 2 - textHeight) / 2;
        if (smallFont_) {
            const std::u16string prime = FormatText(u"%d", kPrimes[slot]);
            DrawTextAt(smallFont_, prime, left + kPrimeColumn - gfx.MeasureWidth(smallFont_, prime), textTop);
        }
        const int32_t used = BarLength(tally.used[slot], largest, kBarFullLength);
        const int32_t missed = BarLength(tally.missed[slot], largest, kBarFullLength);
        if (used > 0)
            gfx.FillRect({left + kBarsLeft, rowTop, used, kBarHeight}, kUsedColour);
        if (missed > 0)
            gfx.FillRect({left + kBarsLeft, rowTop + kBarHeight + 2, missed, kBarHeight}, kMissedColour);
        DrawTextAt(smallFont_, FormatText(u"%u / %u", tally.used[slot], tally.missed[slot]),
                   left + kNumbersLeft, textTop);
    }
    DrawTextAt(smallFont_, WeakestText(tally), left, top + kWeakestTop);
}

void GameplayChart::DrawScores(int32_t top) {
    GUIGraphics& gfx = GetGUIGraphics();
    const std::vector<uint32_t>& scores = stats_.scores;
    DrawTextAt(smallFont_,
               scores.size() == 1
                   ? std::u16string(Tr(u"Score of the last game"))
                   : FormatText(TrPlural(u"Score of the last %u game, oldest on the left",
                                         u"Score of the last %u games, oldest on the left", scores.size()),
                                static_cast<uint32_t>(scores.size())),
               kArea.x, top);
    const Rect plot{kArea.x, kArea.y + kScoresPlotTop, kArea.width, kArea.height - kScoresPlotTop};
    gfx.FillRect(plot, kPanelColour);
    gfx.DrawRectOutline(plot, kFrameColour);
    const uint32_t best = *std::max_element(scores.begin(), scores.end());
    const std::u16string bestText = FormatText(u"%u", best);
    const int32_t labelWidth = smallFont_ ? std::max(gfx.MeasureWidth(smallFont_, bestText), 10) : 0;
    DrawTextAt(smallFont_, bestText, plot.x + 6, plot.y + 3);
    if (smallFont_)
        DrawTextAt(smallFont_, u"0", plot.x + 6, plot.y + plot.height - gfx.FontHeight(smallFont_) - 3);

    const int32_t lineLeft = plot.x + labelWidth + 24;
    const int32_t lineWidth = plot.x + plot.width - 20 - lineLeft;
    const int32_t lineTop = plot.y + 14;
    const int32_t lineHeight = plot.height - 28;
    const size_t count = scores.size();
    auto pointOf = [&](size_t i) {
        const int32_t px = count == 1 ? lineLeft + lineWidth / 2
                                      : lineLeft + static_cast<int32_t>(i * lineWidth / (count - 1));
        const int32_t py =
            lineTop + lineHeight -
            (best > 0 ? static_cast<int32_t>(static_cast<int64_t>(scores[i]) * lineHeight / best) : 0);
        return Point{px, py};
    };
    for (size_t i = 1; i < count; ++i)
        DrawLine(pointOf(i - 1), pointOf(i), kScoreColour);
    for (size_t i = 0; i < count; ++i) {
        const Point p = pointOf(i);
        gfx.FillRect({p.x - kMarker / 2, p.y - kMarker / 2, kMarker, kMarker}, kScoreColour);
    }
}

void GameplayChart::Draw() {
    GUIGraphics& gfx = GetGUIGraphics();
    if (stats_.allTime.games == 0) {
        DrawCentred(headingFont_, Tr(u"No games yet."), kArea.x, kArea.width, kArea.y + 150);
        DrawCentred(smallFont_, Tr(u"Play Kelvado mode or Ceiling:"), kArea.x, kArea.width, kArea.y + 190);
        DrawCentred(smallFont_, Tr(u"the primes you use and the ones you get wrong will show here."), kArea.x,
                    kArea.width, kArea.y + 212);
        return;
    }
    DrawPanel(stats_.allTime, FormatText(Tr(u"All games (%u)"), stats_.allTime.games), u"", kArea.x, kArea.y);
    // The recent panel holds the games learning assistance reads; its heading says which.
    DrawPanel(stats_.recent, FormatText(Tr(u"Last 14 days, Kelvado and Ceiling (%u)"), stats_.recent.games),
              Tr(u"No Kelvado or Ceiling games in the last 14 days."), kArea.x + kPanelGap, kArea.y);

    // The key to the colours.
    const int32_t legendTop = kArea.y + kLegendTop;
    const int32_t swatchTop = legendTop + 3;
    int32_t at = kArea.x;
    gfx.FillRect({at, swatchTop, 24, 10}, kUsedColour);
    at += 32;
    const std::u16string usedText = Tr(u"in a correct product");
    DrawTextAt(smallFont_, usedText, at, legendTop);
    at += (smallFont_ ? gfx.MeasureWidth(smallFont_, usedText) : 0) + 24;
    gfx.FillRect({at, swatchTop, 24, 10}, kMissedColour);
    at += 32;
    DrawTextAt(smallFont_, Tr(u"in a mistake"), at, legendTop);
    if (smallFont_) {
        const std::u16string numbersText = Tr(u"Numbers: correct / mistakes");
        DrawTextAt(smallFont_, numbersText, kArea.x + kArea.width - gfx.MeasureWidth(smallFont_, numbersText),
                   legendTop);
    }

    if (!stats_.scores.empty())
        DrawScores(kArea.y + kScoresTop);
}
