#include "Screens/GUILayoutGameResults.h"

#include "Core/Format.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Rules/GameReplay.h"
#include "Rules/GameSessionStatsMult.h"
#include "Screens/CurrentPlayer.h"

#include <cmath>

GUILayoutGameResults::GUILayoutGameResults() : GameGUILayout(kLayoutId) {
    HookUp(doneButton_, u"done_button");
    HookUp(watchButton_, u"watch_button");
    HookUp(defaultLabel_, u"default_label");
    HookUp(titleLabel_, u"title_label");
}

GUILayoutGameResults::~GUILayoutGameResults() = default;

void GUILayoutGameResults::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (doneButton_)
        doneButton_->clickAction = [](GUICtrlButton*) { GUIMgr::Get().SwitchToLayout(0); };
    if (watchButton_) {
        watchButton_->visible = false;
        watchButton_->clickAction = [](GUICtrlButton*) {
            if (const GameReplay* replay = LastGameRecording())
                WatchReplay(GameReplay(*replay));
        };
    }
    if (defaultLabel_)
        defaultLabel_->visible = false;
}

std::u16string GUILayoutGameResults::PlayTimeText(float seconds) {
    const double rounded = std::floor(static_cast<double>(seconds) * 1000.0 + 0.5);
    const uint32_t milliseconds = rounded > 0 ? static_cast<uint32_t>(rounded) : 0;
    const uint32_t total = milliseconds / 1000;
    return FormatText(u"%u:%02u:%02u", total / 3600, (total / 60) % 60, total % 60);
}

std::u16string GUILayoutGameResults::BlocksPerMinuteText(uint32_t blocks, float seconds) {
    const float perMinute = seconds > 0 ? static_cast<float>(blocks) / (seconds / 60.0f) : 0.0f;
    return FormatText(u"%.2f", perMinute);
}

std::vector<GUILayoutGameResults::Line>
GUILayoutGameResults::ProductLines(const GameSessionStatsMult& stats) {
    return {
        {TrMark(u"Time Played:"), PlayTimeText(stats.playTime)},
        {TrMark(u"Score:"), FormatText(u"%d", static_cast<int>(stats.score))},
        {TrMark(u"Difficulty:"), std::u16string(DifficultyName(static_cast<unsigned>(stats.difficulty)))},
        // TRANSLATORS: the products the player cleared, each with its prime factors; the same count
        // as the game's "Products Cleared" and the statistics' "equations".
        {TrMark(u"Products Cleared:"), FormatText(u"%d", static_cast<int>(stats.clears))},
        {TrMark(u"Mistakes:"), FormatText(u"%d", static_cast<int>(stats.mistakes))},
        {TrMark(u"Highest Combo:"), FormatText(u"%d", static_cast<int>(stats.longestChain))},
        // TRANSLATORS: every block cleared counts here, the prime factors as well as the products:
        // a count of its own, larger than "Products Cleared".
        {TrMark(u"Average Blocks Cleared Per Minute:"),
         BlocksPerMinuteText(stats.blocksCleared, stats.playTime)},
        {TrMark(u"Level Reached:"), FormatText(u"%d", stats.levelReached)},
    };
}

std::vector<GUILayoutGameResults::Line>
GUILayoutGameResults::AdditionLines(const GameSessionStatsAdd& stats) {
    return {
        {TrMark(u"Time Played:"), PlayTimeText(stats.playTime)},
        {TrMark(u"Score:"), FormatText(u"%d", static_cast<int>(stats.sumTotal))},
        {TrMark(u"Difficulty:"), std::u16string(DifficultyName(stats.difficulty))},
        {TrMark(u"Sums Cleared:"), FormatText(u"%d", static_cast<int>(stats.sumsCleared))},
        {TrMark(u"Mistakes:"), FormatText(u"%d", static_cast<int>(stats.mistakes))},
    };
}

void GUILayoutGameResults::ShowProductResults(const GameSessionStatsMult& stats) {
    ShowResults(std::u16string(GameTypeName(stats.gameType)), ProductLines(stats));
    OfferWatch(stats.gameType, stats.startTime);
}

void GUILayoutGameResults::ShowAdditionResults(const GameSessionStatsAdd& stats) {
    ShowResults(TrMark(u"Zivizaze Daraze"), AdditionLines(stats));
    OfferWatch(kModeAddition, stats.startTime);
}

void GUILayoutGameResults::OfferWatch(GameType type, const SessionTime& start) {
    if (!watchButton_)
        return;
    const GameReplay* replay = LastGameRecording();
    watchButton_->visible = replay && replay->startTime == start &&
                            (replay->type == type || GameMode(replay->type) == GameMode(type));
}

void GUILayoutGameResults::ShowResults(const std::u16string& heading, const std::vector<Line>& lines) {
    for (GUICtrlLabel* label : table_)
        RemoveControl(label);
    table_.clear();
    shownHeading_ = heading;
    shownLines_ = lines;
    // TRANSLATORS: %s is the name of the game, such as "Kelvado" or "Kelvado Practice".
    SetHeading(titleLabel_, FormatText(Tr(u"%s Results"), Tr(heading)));
    const uint32_t font = defaultLabel_ ? defaultLabel_->GetFont() : kMsgBoxFont;
    int32_t row = defaultLabel_ ? defaultLabel_->y : kDefaultFirstRow;
    // A translated name with no room left of the values takes the smaller font of the same face.
    const uint32_t smaller = CurrentLanguage() == "en" ? 0 : FontOrNone(ResourceIds::SmallerFontOf(font));
    const int32_t nameRoom = kNameRight - kPicture.x - kHeadingMargin;
    for (const Line& line : lines) {
        auto name = std::make_unique<GUICtrlLabel>();
        name->SetTextAndFont(
            line.name,
            smaller && GetGUIGraphics().MeasureWidth(font, Tr(line.name)) > nameRoom ? smaller : font);
        const Rect nameRect = name->GetRect();
        const int32_t nameWidth = nameRect.width < 20 ? 20 : nameRect.width;
        const int32_t nameHeight = nameRect.height < 20 ? 20 : nameRect.height;
        name->SetPosition(kNameRight - nameWidth, row);

        auto value = std::make_unique<GUICtrlLabel>();
        value->SetTextAndFont(line.value, font);
        value->SetPosition(kValueLeft, row);

        table_.push_back(static_cast<GUICtrlLabel*>(AddControl(std::move(name))));
        table_.push_back(static_cast<GUICtrlLabel*>(AddControl(std::move(value))));
        row += static_cast<int32_t>(2.5 * nameHeight);
    }
}

void GUILayoutGameResults::Enter() {
    GameGUILayout::Enter();
    if (table_.empty() && !shownLines_.empty()) {
        const std::u16string heading = shownHeading_;
        const std::vector<Line> lines = shownLines_;
        ShowResults(heading, lines);
    }
}

void GUILayoutGameResults::Leave() {
    GameGUILayout::Leave();
    for (GUICtrlLabel* label : table_)
        RemoveControl(label); // the returned owner destroys it
    table_.clear();
}
