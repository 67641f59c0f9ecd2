#include "Learning/GUILayoutViewStats.h"

#include "Core/Format.h"
#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Learning/PlayerStatistics.h"
#include "Learning/ReportFiles.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Rules/GameSessionStatsMult.h"
#include "Screens/CurrentPlayer.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayoutViewStats";
constexpr const char16_t* kLogOnText = TrMark(u"You must log-in before you can view stats.");
// Page buttons in page order.
constexpr std::array<const char16_t*, GUILayoutViewStats::kPageCount> kPageButtonNames = {
    u"stat_btn_main", u"stat_btn_mult", u"stat_btn_add", u"stat_btn_game"};
constexpr std::array<const char16_t*, GUILayoutViewStats::kPageCount> kPageTitles = {
    TrMark(u"Main Statistics"), TrMark(u"Multiplication Statistics"), TrMark(u"Addition Statistics"),
    TrMark(u"Gameplay Statistics")};

constexpr const char16_t* kRecordingsTitle = TrMark(u"Recorded Games");

int32_t WidthOf(const GUICtrlLabel* label) {
    return std::max(label->GetRect().width, kMinHitSize);
}
} // namespace

GUILayoutViewStats::GUILayoutViewStats() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    HookUp(exportButton_, u"export_button");
    HookUp(watchButton_, u"watch_button");
    HookUp(recordingList_, u"replay_list");
    HookUp(recordingScrollUp_, u"replay_list_scroll_up");
    HookUp(recordingScrollDown_, u"replay_list_scroll_down");
    HookUp(recordingNote_, u"replay_note_label");
    HookUp(titleLabel_, u"title_label");
    HookUp(noteLabel_, u"chart_font_label");
    for (int row = 0; row < kRowCount; ++row) {
        HookUp(names_[row], FormatText(u"%s%u", u"stat_namelabel_", row));
        HookUp(values_[row], FormatText(u"%s%u", u"stat_valuelabel_", row));
    }
    for (int page = 0; page < kPageCount; ++page)
        HookUp(pageButtons_[page], kPageButtonNames[page]);
}

GUILayoutViewStats::~GUILayoutViewStats() {
    DismissBox();
}

GUILayoutViewStats* GUILayoutViewStats::ScreenOf(GUIControl* control) {
    if (!control || !control->owner || control->owner->GetId() != kLayoutId)
        return nullptr;
    return dynamic_cast<GUILayoutViewStats*>(control->owner);
}

void GUILayoutViewStats::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = [](GUICtrlButton* b) {
            auto* screen = ScreenOf(b);
            if (screen && screen->ShowingRecordings())
                screen->ShowOverview();
            else if (screen)
                GUIMgr::Get().SwitchToLayout(kTitleLayoutId);
        };
    if (exportButton_)
        exportButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->Export();
        };
    if (watchButton_) {
        watchButton_->visible = false;
        watchButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->Watch();
        };
    }
    if (recordingList_)
        GUICtrlScrollList::ConnectScrollButtons(recordingList_, recordingScrollUp_, recordingScrollDown_);
    ShowRecordingControls(false);
    for (int page = 0; page < kPageCount; ++page) {
        if (GUICtrlButton* button = pageButtons_[page]) {
            buttonPictures_[page] = button->normalSprite;
            button->clickAction = [](GUICtrlButton* b) {
                if (auto* screen = ScreenOf(b))
                    screen->PressPageButton(b);
            };
        }
    }
    for (GUICtrlLabel* value : values_) {
        if (value)
            value->SetPosition(kValueLeft, value->y);
    }
    if (noteLabel_)
        noteLabel_->visible = false;
    // The chart is the screen's own control, added once and found again after a new hook-up.
    chart_ = dynamic_cast<GameplayChart*>(FindControl(GameplayChart::kName));
    if (!chart_)
        chart_ = static_cast<GameplayChart*>(AddControl(std::make_unique<GameplayChart>()));
    chart_->SetFonts(names_[0] ? names_[0]->GetFont() : 0, noteLabel_ ? noteLabel_->GetFont() : 0);
    chart_->visible = false;
}

void GUILayoutViewStats::Enter() {
    GameGUILayout::Enter();
    // Every visit starts on the overview, whatever page the last visit ended on; one that comes
    // back from watching a recording starts on the list it was chosen from.
    if (std::exchange(watching_, false) && LoggedInProfile())
        ShowRecordings();
    else
        ShowOverview();
}

void GUILayoutViewStats::ShowOverview() {
    // The buttons as the layout drew them.
    for (int page = 0; page < kPageCount; ++page) {
        if (pageButtons_[page])
            pageButtons_[page]->normalSprite = buttonPictures_[page];
    }
    ShowPage(kPageMain);
}

void GUILayoutViewStats::ShowRecordingControls(bool shown) {
    // The keyboard's mark stays on a page button pressed with it, not on a control now hidden.
    if (shown != showingRecordings_)
        ClearKeyStop();
    showingRecordings_ = shown;
    for (GUIControl* control : std::initializer_list<GUIControl*>{recordingList_, recordingScrollUp_,
                                                                  recordingScrollDown_, recordingNote_})
        if (control)
            control->visible = shown;
    for (GUICtrlButton* button : pageButtons_)
        if (button)
            button->visible = !shown;
    if (exportButton_)
        exportButton_->visible = !shown;
    if (watchButton_)
        watchButton_->visible = LoggedInProfile() != nullptr;
    if (shown) {
        if (chart_)
            chart_->visible = false;
        for (int row = 0; row < kRowCount; ++row) {
            if (names_[row])
                names_[row]->SetText(u"");
            if (values_[row])
                values_[row]->SetText(u"");
        }
    }
}

void GUILayoutViewStats::Watch() {
    if (showingRecordings_)
        WatchChosen();
    else
        ShowRecordings();
}

void GUILayoutViewStats::ShowRecordings() {
    const PlayerProfile* player = LoggedInProfile();
    if (!player)
        return;
    ShowRecordingList(ReadReplayFolder(ReplayFolder(player->Name())));
}

void GUILayoutViewStats::ShowRecordingList(std::vector<StoredReplay> recordings) {
    replays_ = std::move(recordings);
    LOG_NOTE(u"The statistics screen lists %u recorded games.", static_cast<uint32_t>(replays_.size()));
    ShowRecordingControls(true);
    SetHeading(titleLabel_, kRecordingsTitle);
    if (recordingList_) {
        recordingList_->ClearItems();
        for (const StoredReplay& stored : replays_)
            recordingList_->AddItem(
                RecordingLine(stored.replay, recordingList_->font, recordingList_->width));
        recordingList_->AfterLoad();
        // The newest is chosen until another is.
        recordingList_->selectedIndex = replays_.empty() ? -1 : 0;
        recordingList_->visible = !replays_.empty();
    }
    for (GUIControl* arrow :
         {static_cast<GUIControl*>(recordingScrollUp_), static_cast<GUIControl*>(recordingScrollDown_)})
        if (arrow)
            arrow->visible = !replays_.empty();
    if (watchButton_)
        watchButton_->visible = !replays_.empty();
    if (recordingNote_) {
        recordingNote_->SetText(replays_.empty() ? kNoRecordingsText : u"");
        recordingNote_->visible = replays_.empty();
        CenterHorizontally(recordingNote_);
    }
}

void GUILayoutViewStats::WatchChosen() {
    if (!showingRecordings_ || !recordingList_)
        return;
    const int32_t chosen = recordingList_->selectedIndex;
    if (chosen < 0 || chosen >= static_cast<int32_t>(replays_.size()))
        return;
    // A copy: the list is read afresh when the watcher comes back.
    const GameReplay replay = replays_[static_cast<size_t>(chosen)].replay;
    watching_ = true;
    LOG_NOTE(u"Watching the recording %s.", replays_[static_cast<size_t>(chosen)].path.filename().string());
    if (!WatchReplay(replay))
        LOG_WARNING(u"The recording %s could not be played.",
                    replays_[static_cast<size_t>(chosen)].path.string());
}

std::u16string GUILayoutViewStats::RecordingLine(const GameReplay& replay, uint32_t font, int32_t width) {
    const SessionTime& t = replay.startTime;
    const auto part = [](int value) { return static_cast<uint32_t>(std::clamp(value, 0, 99)); };
    const std::u16string date = FormatText(
        // TRANSLATORS: when a recorded game was played: year, month, day, hour and minute. A
        // translation may reorder them, e.g. "%3$02u.%2$02u.%1$u %4$02u:%5$02u".
        Tr(u"%u-%02u-%02u %02u:%02u"), static_cast<uint32_t>(std::clamp(t.yearsSince1900 + 1900, 0, 9999)),
        part(t.month + 1), part(t.dayOfMonth), part(t.hour), part(t.minute));
    // A match against another player: a match field's recording, or one kept with the mark its
    // history record carries.
    const std::u16string game =
        replay.versus || IsVersusMark(replay.focusMark) ? Tr(u"Versus") : Tr(GameTypeName(replay.type));
    const auto seconds = static_cast<uint32_t>(std::max(replay.outcome.playTime, 0.0f));
    const std::u16string playTime = FormatText(u"%u:%02u", seconds / 60, seconds % 60);
    const std::u16string difficulty = Tr(DifficultyName(static_cast<unsigned>(replay.difficulty)));
    // TRANSLATORS: a line of the list of recorded games: the date, the game, its difficulty, the
    // score and how long it was played (minutes:seconds).
    std::u16string line =
        FormatText(Tr(u"%s  %s, %s, %u points, %s"), date, game, difficulty, replay.outcome.score, playTime);
    GUIGraphics& gfx = GetGUIGraphics();
    if (!font || gfx.MeasureWidth(font, line) <= width)
        return line;
    // Too wide for the list (a longer language): the score without its word, then the game's name
    // cut short.
    std::u16string shortGame = game;
    const auto compact = [&](const std::u16string& name) {
        // TRANSLATORS: the same line when the one above is too wide for the list: the date, the
        // game, its difficulty, the score and the play time.
        return FormatText(Tr(u"%s  %s, %s, %u, %s"), date, name, difficulty, replay.outcome.score, playTime);
    };
    line = compact(shortGame);
    while (gfx.MeasureWidth(font, line) > width && !shortGame.empty()) {
        shortGame.pop_back();
        line = compact(shortGame + u"\u2026");
    }
    return line;
}

void GUILayoutViewStats::Leave() {
    GameGUILayout::Leave();
    DismissBox();
}

void GUILayoutViewStats::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (box_ && box_->GetResult() != kMsgBoxNoAnswer)
        DismissBox();
}

void GUILayoutViewStats::DismissBox() {
    if (!box_)
        return;
    GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
}

std::time_t GUILayoutViewStats::Now() const {
    return clock_ ? clock_() : std::time(nullptr);
}

void GUILayoutViewStats::Export() {
    PlayerProfile* player = LoggedInProfile();
    std::u16string text;
    if (!player) {
        text = kLogOnText;
    } else {
        const std::filesystem::path folder = exportFolder_.empty() ? DocumentsFolder() : exportFolder_;
        std::string error;
        const std::filesystem::path written = ExportPlayerReport(*player, folder, Now(), error);
        if (written.empty())
            text = FormatText(Tr(u"The report could not be saved: %s."), FromUtf8(error));
        else
            text = FormatText(Tr(u"The report was saved as \"%s\" in %s."),
                              FromUtf8(written.filename().string()), FromUtf8(folder.string()));
    }
    DismissBox();
    box_ = MsgBox::CreateMsgBox(text, kMsgBoxOk);
    if (box_ && !GUIMgr::Get().ShowMsgBox(box_.get()))
        box_.reset(); // another box is open: this one would never be answered
}

void GUILayoutViewStats::PressPageButton(GUICtrlButton* button) {
    const auto found = std::find(pageButtons_.begin(), pageButtons_.end(), button);
    if (found == pageButtons_.end())
        return;
    const int page = static_cast<int>(found - pageButtons_.begin());
    const int shown = page_;
    ShowPage(page);
    if (page == shown)
        return;
    if (GUICtrlButton* previous = pageButtons_[shown])
        previous->normalSprite = button->normalSprite;
    button->normalSprite = button->hoverSprite;
}

void GUILayoutViewStats::FillRows(const std::vector<StatRow>& rows, bool fixedRows) {
    size_t next = 0;
    for (int row = 0; row < kRowCount && next < rows.size(); ++row) {
        if (!names_[row] || !values_[row]) {
            if (fixedRows)
                ++next; // this row's statistic has nowhere to go
            continue;
        }
        names_[row]->SetText(rows[next].name);
        values_[row]->SetText(rows[next].value);
        ++next;
    }
}

void GUILayoutViewStats::ShowPage(int page) {
    if (page < 0 || page >= kPageCount)
        return;
    ShowRecordingControls(false);
    page_ = page;
    for (int row = 0; row < kRowCount; ++row) {
        if (names_[row])
            names_[row]->SetText(u"");
        if (values_[row])
            values_[row]->SetText(u"");
    }
    if (chart_)
        chart_->visible = false;
    SetHeading(titleLabel_, kPageTitles[page]);

    PlayerProfile* player = LoggedInProfile();
    if (!player) {
        if (names_[0])
            names_[0]->SetText(kLogOnText);
        return;
    }
    const std::vector<GameSessionStatsMult>& mult = player->Multiplication()->Records();
    const std::vector<GameSessionStatsAdd>& add = player->Addition()->Records();
    switch (page) {
    case kPageMain:
        FillRows(PlayerStatistics::Overview(mult, add), true);
        break;
    case kPageMultiplication:
        FillRows(PlayerStatistics::Multiplication(mult), false);
        break;
    case kPageAddition:
        FillRows(PlayerStatistics::Addition(add), false);
        break;
    case kPageGameplay:
        if (chart_) {
            chart_->SetStatistics(GameplayStatistics::From(mult, Now()));
            chart_->visible = true;
        }
        break;
    }
    for (GUICtrlLabel* name : names_) {
        if (name && !name->GetText().empty())
            name->SetPosition(kNameRight - WidthOf(name), name->y);
    }
}
