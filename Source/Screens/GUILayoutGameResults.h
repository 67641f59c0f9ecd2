#pragma once
// The figures of the game just played: a table of names and values under the game's name.
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

#include <string>
#include <vector>

class GameSessionStatsMult;
struct SessionTime;
struct GameSessionStatsAdd;
class GUICtrlButton;
class GUICtrlLabel;

class GUILayoutGameResults : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = LayoutIds::kResults;
    static constexpr int32_t kNameRight = 594;
    static constexpr int32_t kValueLeft = 606;
    static constexpr int32_t kDefaultFirstRow = 100;

    struct Line {
        std::u16string name;
        std::u16string value;
        friend bool operator==(const Line&, const Line&) = default;
    };

    GUILayoutGameResults();
    ~GUILayoutGameResults() override;

    void HookUpControls() override;
    // Coming back from watching the game, the screen shows its results again.
    void Enter() override;
    void Leave() override;

    void ShowProductResults(const GameSessionStatsMult& stats);
    void ShowAdditionResults(const GameSessionStatsAdd& stats);
    void ShowResults(const std::u16string& heading, const std::vector<Line>& lines);

    // The lines of each kind of record, in the order they are shown.
    static std::vector<Line> ProductLines(const GameSessionStatsMult& stats);
    static std::vector<Line> AdditionLines(const GameSessionStatsAdd& stats);
    // "h:mm:ss" of a play time in seconds, rounded to the millisecond first.
    static std::u16string PlayTimeText(float seconds);
    // Blocks cleared per minute of play, two decimals; 0.00 without play time.
    static std::u16string BlocksPerMinuteText(uint32_t blocks, float seconds);

    const std::vector<GUICtrlLabel*>& TableLabels() const { return table_; }

private:
    // Watch is offered when the shown game's recording is at hand.
    void OfferWatch(GameType type, const SessionTime& start);

    std::u16string shownHeading_;
    std::vector<Line> shownLines_;
    GUICtrlButton* doneButton_ = nullptr;
    GUICtrlButton* watchButton_ = nullptr;
    GUICtrlLabel* defaultLabel_ = nullptr;
    GUICtrlLabel* titleLabel_ = nullptr;
    std::vector<GUICtrlLabel*> table_;
};
