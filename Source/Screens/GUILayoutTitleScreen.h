#pragma once
// The title screen: the hub from which every other screen is reached.
#include "Core/Translate.h"
#include "GUI/MsgBox.h"
#include "Screens/GameGUILayout.h"

#include <memory>
#include <string>
#include <vector>

class GUICtrlButton;
class GUICtrlList;
class GUICtrlLabel;

class GUILayoutTitleScreen : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = LayoutIds::kTitle;
    // TRANSLATORS: %s is the logged-in player's name.
    static constexpr const char16_t* kLoggedInText = TrMark(u"Player: %s");

    GUILayoutTitleScreen();

    void Enter() override;
    // The optional text the launcher passes; null hides the label.
    void SetCustomText(const std::u16string* text);
    // 11 reads "v1.1".
    void SetVersion(int version);

    // The menu: entry text and the layout it leads to.
    struct MenuEntry {
        const char16_t* text;
        uint32_t layout;
    };
    static const MenuEntry kMenu[7];

    // The small button in the picture's lower left corner that opens the language panel.
    static constexpr const char16_t* kLanguageCaption = TrMark(u"Language");
    static constexpr const char16_t* kLanguageHeading = TrMark(u"Which language shall the game speak?");
    void Update(float elapsedSeconds) override;
    void Leave() override;
    // The language panel: the offered languages by their own names, and Back.
    void OpenLanguagePanel();
    MsgBox* LanguagePanel() const { return languageBox_.get(); }
    GUICtrlButton* LanguageButton() const { return languageButton_; }

private:
    static void OnMenuSelection(int32_t index, GUICtrlList* list);
    static void OnLanguageButton(GUICtrlButton* button);
    void CloseLanguagePanel();

    GUICtrlList* menuList_ = nullptr;
    GUICtrlLabel* loggedInLabel_ = nullptr;
    GUICtrlLabel* customTextLabel_ = nullptr;
    GUICtrlLabel* versionLabel_ = nullptr;
    GUICtrlButton* languageButton_ = nullptr;
    std::unique_ptr<MsgBox> languageBox_;
    std::vector<std::string> offered_;
};
