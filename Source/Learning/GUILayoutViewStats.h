#pragma once
// The statistics screen: the logged-in player's totals on four pages (overview, multiplication,
// addition and the gameplay picture), worked out afresh each time a page is shown. The button of
// the page on show keeps its hover look. "Watch" shows the player's recorded games in place of the
// pages, newest first, to pick one to watch again.
#include "Core/Translate.h"
#include "Learning/GameplayChart.h"
#include "Learning/PlayerStatistics.h"
#include "Profiles/ReplayFiles.h"
#include "Screens/GameGUILayout.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

class GUICtrlButton;
class GUICtrlLabel;
class GUICtrlScrollList;
class MsgBox;

class GUILayoutViewStats : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 10;
    static constexpr uint32_t kTitleLayoutId = 0;
    static constexpr int kRowCount = 6;
    static constexpr int kPageCount = 4;
    enum Page : int { kPageMain = 0, kPageMultiplication = 1, kPageAddition = 2, kPageGameplay = 3 };
    // Values start here; names end here.
    static constexpr int32_t kValueLeft = 750;
    static constexpr int32_t kNameRight = 740;

    GUILayoutViewStats();
    ~GUILayoutViewStats() override;

    void HookUpControls() override;
    void Enter() override;
    void Leave() override;
    void Update(float elapsedSeconds) override;

    void ShowPage(int page);
    // What a page button does: another page is shown and the buttons swap their pictures.
    void PressPageButton(GUICtrlButton* button);
    int CurrentPage() const { return page_; }
    GUICtrlButton* PageButton(int page) const { return pageButtons_[page]; }
    const GameplayChart* Chart() const { return chart_; }
    // The clock that decides which games are recent (tests set their own).
    void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    // "Export": the logged-in player's report of the last two weeks as a web page in the
    // documents folder (tests name their own), and a box that says where it went.
    void Export();
    void SetExportFolder(std::filesystem::path folder) { exportFolder_ = std::move(folder); }
    MsgBox* OpenBox() const { return box_.get(); }

    // "Watch" on the pages shows the list of the player's kept recordings, read afresh from their
    // files (a damaged one is left out and left alone); on the list it plays the chosen one, and
    // leaving the playback comes back to the list. Back leaves the list for the overview.
    void Watch();
    void ShowRecordings();
    // The list of these recordings, newest first.
    void ShowRecordingList(std::vector<StoredReplay> recordings);
    bool ShowingRecordings() const { return showingRecordings_; }
    void WatchChosen();
    const std::vector<StoredReplay>& Replays() const { return replays_; }
    GUICtrlButton* WatchButton() const { return watchButton_; }
    GUICtrlScrollList* RecordingList() const { return recordingList_; }
    GUICtrlLabel* RecordingNote() const { return recordingNote_; }
    // A recording's line in the list: when it was played, the game, its difficulty, score and
    // play time, in the player's language; shortened to `width` pixels in `font` when one is given.
    static std::u16string RecordingLine(const GameReplay& replay, uint32_t font = 0, int32_t width = 0);
    static constexpr const char16_t* kNoRecordingsText = TrMark(u"There are no recorded games to watch yet.");

private:
    static GUILayoutViewStats* ScreenOf(GUIControl* control);
    std::time_t Now() const;
    void DismissBox();
    void FillRows(const std::vector<StatRow>& rows, bool fixedRows);
    // Shows the pages' controls, or the list's in their place.
    void ShowRecordingControls(bool shown);
    void ShowOverview();

    std::array<GUICtrlLabel*, kRowCount> names_{};
    std::array<GUICtrlLabel*, kRowCount> values_{};
    std::array<GUICtrlButton*, kPageCount> pageButtons_{};
    std::array<uint32_t, kPageCount> buttonPictures_{};
    GUICtrlLabel* titleLabel_ = nullptr;
    GUICtrlLabel* noteLabel_ = nullptr;
    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* exportButton_ = nullptr;
    GUICtrlButton* watchButton_ = nullptr;
    GUICtrlScrollList* recordingList_ = nullptr;
    GUICtrlButton* recordingScrollUp_ = nullptr;
    GUICtrlButton* recordingScrollDown_ = nullptr;
    GUICtrlLabel* recordingNote_ = nullptr;
    std::vector<StoredReplay> replays_;
    bool showingRecordings_ = false;
    // A recording was started from the list: the list shows again when the watcher comes back.
    bool watching_ = false;
    GameplayChart* chart_ = nullptr;
    std::function<std::time_t()> clock_;
    int page_ = kPageMain;
    std::filesystem::path exportFolder_;
    std::unique_ptr<MsgBox> box_;
};
