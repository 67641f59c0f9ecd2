#pragma once
// The title screen: the hub from which every other screen is reached.
#include "Screens/GameGUILayout.h"

#include <string>

class GUICtrlList;
class GUICtrlLabel;

class GUILayoutTitleScreen : public GameGUILayout {
public:
    static constexpr uint32_t kLayoutId = LayoutIds::kTitle;
    static constexpr const char16_t* kLoggedInText = u"Player: ";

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

private:
    static void OnMenuSelection(int32_t index, GUICtrlList* list);

    GUICtrlList* menuList_ = nullptr;
    GUICtrlLabel* loggedInLabel_ = nullptr;
    GUICtrlLabel* customTextLabel_ = nullptr;
    GUICtrlLabel* versionLabel_ = nullptr;
};
