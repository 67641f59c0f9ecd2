#pragma once
// The practice set-up: which primes a practice game of Kelvado mode may use and which it must,
// the smallest and largest product and the fewest prime factors. After every change the screen
// counts the products of the table that fit and keeps the choice in the logged-in player's
// settings; "Play" starts the practice game when at least one product fits.
//
// A prime's first box, when checked, leaves the prime out; its second box, shown only for a prime
// that may appear, makes the prime required when it is cleared.
#include "Core/Translate.h"
#include "Rules/GameDefines.h"
#include "Screens/GameGUILayout.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

class GUICtrlButton;
class GUICtrlCheckBox;
class GUICtrlLabel;
class GUICtrlTextBox;
class MsgBox;
class ProfileSubsetSettings;

class GUILayoutPracticeSetup : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = 14;
    static constexpr uint32_t kHelpMeLearnLayoutId = 13;
    static constexpr GameType kPracticeGame = kVariantPractice | kModeKelvado;
    static constexpr int32_t kFewestFactors = 2;
    static constexpr int32_t kMostFactors = 12;
    static constexpr std::u16string_view kNoProductsText =
        TrMark(u"You must configure the parameters so you have at least 1 generatable product.");

    GUILayoutPracticeSetup();
    ~GUILayoutPracticeSetup() override;

    void HookUpControls() override;
    void Enter() override;
    void Leave() override;
    void Update(float elapsedSeconds) override;

    // The choice as the controls show it.
    PracticeParameters ReadChoice() const;
    // Stores the choice with the player (when one is logged in) and counts the products it admits.
    void Recount();
    // Shows a prime's second box exactly when its first box is clear.
    void UpdateRequiredBoxes();
    void TextChanged(GUICtrlTextBox* box);
    void MoreFactors();
    void FewerFactors();
    void Play();

    // Practice sets as files. They live in one folder (by default "Kelvado practice sets" in
    // the player's documents); Save names each new one "Practice set N" with the first free N,
    // Load takes the sets of the folder in name order, the next one at each press. A file that
    // cannot be used changes nothing; a box says what happened either way.
    void SaveSet();
    void LoadNextSet();
    // The choice the controls show becomes `params` (kept with the player as any change is).
    void ApplyChoice(const PracticeParameters& params);
    // The choice to show at the next visit instead of the player's own ("--practice FILE").
    void ShowOnEnter(const PracticeParameters& params) { onEnter_ = params; }
    // "kelvado --practice FILE": the set-up opens with the file's choice. False, with what to
    // tell the player in `message`, when the file cannot be used (the screens stay as they are).
    static bool OpenWithSet(const std::filesystem::path& file, std::u16string& message);
    static std::filesystem::path DefaultSetsFolder();
    void SetSetsFolder(std::filesystem::path folder) { setsFolder_ = std::move(folder); }
    const std::filesystem::path& SetsFolder();

    int32_t ProductCount() const { return count_; }
    int32_t MinProduct() const { return minProduct_; }
    int32_t MaxProduct() const { return maxProduct_; }
    int32_t MinFactors() const { return minFactors_; }
    MsgBox* OpenBox() const { return box_.get(); }
    // The value of a bound's text: digits read as a number (as large as it gets), empty as 0.
    static int32_t BoundOf(std::u16string_view text);

private:
    static GUILayoutPracticeSetup* ScreenOf(GUIControl* control);
    void ShowFactors();
    void DismissBox();
    void Tell(std::u16string text);
    // The controls' texts and boxes from the choice held, then the count.
    void ShowChoice();

    GUICtrlButton* backButton_ = nullptr;
    GUICtrlButton* playButton_ = nullptr;
    GUICtrlButton* saveButton_ = nullptr;
    GUICtrlButton* loadButton_ = nullptr;
    GUICtrlTextBox* minBox_ = nullptr;
    GUICtrlTextBox* maxBox_ = nullptr;
    GUICtrlLabel* countLabel_ = nullptr;
    GUICtrlLabel* factorsLabel_ = nullptr;
    GUICtrlButton* factorsUp_ = nullptr;
    GUICtrlButton* factorsDown_ = nullptr;
    std::array<GUICtrlCheckBox*, kPrimeSlotCount> allowBoxes_{};
    std::array<GUICtrlCheckBox*, kPrimeSlotCount> requireBoxes_{};

    int32_t minProduct_ = 0;
    int32_t maxProduct_ = 100;
    int32_t minFactors_ = kFewestFactors;
    int32_t count_ = 0;
    ProfileSubsetSettings* settings_ = nullptr;
    std::unique_ptr<MsgBox> box_;
    std::optional<PracticeParameters> onEnter_;
    std::filesystem::path setsFolder_;
    std::u16string lastLoaded_; // the file name Load took last
};
