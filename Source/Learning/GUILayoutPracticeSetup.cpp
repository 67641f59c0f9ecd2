#include "Learning/GUILayoutPracticeSetup.h"

#include "Core/Format.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameMgr.h"

#include <limits>

GUILayoutPracticeSetup::GUILayoutPracticeSetup() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    HookUp(playButton_, u"play_button");
    HookUp(minBox_, u"min_prod_textbox");
    HookUp(maxBox_, u"max_prod_textbox");
    HookUp(countLabel_, u"num_products_label");
    HookUp(factorsLabel_, u"min_num_factors_label");
    HookUp(factorsUp_, u"min_num_factors_upbtn");
    HookUp(factorsDown_, u"min_num_factors_downbtn");
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        HookUp(allowBoxes_[slot], FormatText(u"prime_check_%d", kPrimes[slot]));
        HookUp(requireBoxes_[slot], FormatText(u"prime_req_check_%d", kPrimes[slot]));
    }
}

GUILayoutPracticeSetup::~GUILayoutPracticeSetup() {
    DismissBox();
}

GUILayoutPracticeSetup* GUILayoutPracticeSetup::ScreenOf(GUIControl* control) {
    if (!control || !control->owner || control->owner->GetId() != kLayoutId)
        return nullptr;
    return dynamic_cast<GUILayoutPracticeSetup*>(control->owner);
}

void GUILayoutPracticeSetup::HookUpControls() {
    GameGUILayout::HookUpControls();
    if (backButton_)
        backButton_->clickAction = [](GUICtrlButton* b) {
            if (ScreenOf(b))
                GUIMgr::Get().SwitchToLayout(kHelpMeLearnLayoutId);
        };
    if (playButton_)
        playButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->Play();
        };
    if (factorsUp_)
        factorsUp_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->MoreFactors();
        };
    if (factorsDown_)
        factorsDown_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->FewerFactors();
        };
    for (GUICtrlTextBox* box : {minBox_, maxBox_}) {
        if (!box)
            continue;
        box->SetInputMode(GUICtrlTextBox::kDigitsOnly);
        box->changeAction = [](GUICtrlTextBox* changed) {
            if (auto* screen = ScreenOf(changed))
                screen->TextChanged(changed);
        };
    }
    for (GUICtrlCheckBox* box : allowBoxes_) {
        if (box)
            box->toggleAction = [](GUICtrlCheckBox* toggled) {
                if (auto* screen = ScreenOf(toggled)) {
                    screen->UpdateRequiredBoxes();
                    screen->Recount();
                }
            };
    }
    for (GUICtrlCheckBox* box : requireBoxes_) {
        if (!box)
            continue;
        box->checked = true;
        box->toggleAction = [](GUICtrlCheckBox* toggled) {
            if (auto* screen = ScreenOf(toggled))
                screen->Recount();
        };
    }
}

void GUILayoutPracticeSetup::Enter() {
    GameGUILayout::Enter();
    PlayerProfile* player = LoggedInProfile();
    settings_ = player ? player->Settings() : nullptr;
    if (settings_) {
        const PracticeParameters& saved = settings_->Practice();
        minProduct_ = saved.minProduct;
        maxProduct_ = saved.maxProduct;
        minFactors_ = saved.minFactors;
        for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
            const uint32_t bit = 1u << slot;
            if (allowBoxes_[slot])
                allowBoxes_[slot]->checked = (static_cast<uint32_t>(saved.allowedPrimes) & bit) == 0;
            if (requireBoxes_[slot])
                requireBoxes_[slot]->checked = (static_cast<uint32_t>(saved.requiredPrimes) & bit) == 0;
        }
    }
    // The texts change without their action: the choice is stored once, below, when whole.
    if (minBox_)
        minBox_->SetText(FormatText(u"%d", minProduct_), false);
    if (maxBox_)
        maxBox_->SetText(FormatText(u"%d", maxProduct_), false);
    ShowFactors();
    UpdateRequiredBoxes();
    Recount();
}

void GUILayoutPracticeSetup::Leave() {
    GameGUILayout::Leave();
    DismissBox();
    settings_ = nullptr;
}

void GUILayoutPracticeSetup::Update(float elapsedSeconds) {
    GameGUILayout::Update(elapsedSeconds);
    if (box_ && box_->GetResult() != kMsgBoxNoAnswer)
        DismissBox();
}

void GUILayoutPracticeSetup::DismissBox() {
    if (!box_)
        return;
    GUIMgr::Get().CloseMsgBox(box_.get());
    box_.reset();
}

PracticeParameters GUILayoutPracticeSetup::ReadChoice() const {
    PracticeParameters choice;
    uint32_t allowed = 0;
    uint32_t required = 0;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const GUICtrlCheckBox* allow = allowBoxes_[slot];
        const GUICtrlCheckBox* require = requireBoxes_[slot];
        if (!allow || allow->checked)
            continue;
        allowed |= 1u << slot;
        if (require && require->visible && !require->checked)
            required |= 1u << slot;
    }
    choice.allowedPrimes = static_cast<int32_t>(allowed);
    choice.requiredPrimes = static_cast<int32_t>(required);
    choice.minProduct = minProduct_;
    choice.maxProduct = maxProduct_;
    choice.minFactors = minFactors_;
    choice.maxFactors = kMostFactors;
    return choice;
}

void GUILayoutPracticeSetup::Recount() {
    const PracticeParameters choice = ReadChoice();
    if (settings_)
        settings_->Practice() = choice;
    std::vector<ProductEntry> unused;
    int32_t count = 0;
    SelectProducts(unused, choice, true, &count);
    count_ = count;
    if (countLabel_)
        countLabel_->SetText(FormatText(u"Number Of Generatable Products:%d", count_));
}

void GUILayoutPracticeSetup::UpdateRequiredBoxes() {
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        if (requireBoxes_[slot])
            requireBoxes_[slot]->visible = allowBoxes_[slot] && !allowBoxes_[slot]->checked;
    }
}

int32_t GUILayoutPracticeSetup::BoundOf(std::u16string_view text) {
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        // Sixty-four digits fit the box; a bound stops growing at the largest number it holds.
        value = std::min<int64_t>(value * 10 + (c - u'0'), std::numeric_limits<int32_t>::max());
    }
    return static_cast<int32_t>(value);
}

void GUILayoutPracticeSetup::TextChanged(GUICtrlTextBox* box) {
    if (!box)
        return;
    const int32_t value = BoundOf(box->GetText());
    if (box == maxBox_)
        maxProduct_ = value;
    else
        minProduct_ = value;
    Recount();
}

void GUILayoutPracticeSetup::ShowFactors() {
    if (factorsLabel_)
        factorsLabel_->SetText(FormatText(u"%d", minFactors_));
}

void GUILayoutPracticeSetup::MoreFactors() {
    if (minFactors_ < kMostFactors)
        ++minFactors_;
    ShowFactors();
    Recount();
}

void GUILayoutPracticeSetup::FewerFactors() {
    if (minFactors_ > kFewestFactors)
        --minFactors_;
    ShowFactors();
    Recount();
}

void GUILayoutPracticeSetup::Play() {
    if (count_ > 0) {
        const PracticeParameters choice = ReadChoice();
        GUIMgr::Get().SwitchToLayout(kInGameLayoutId);
        GameMgr::Get().StartGame(kPracticeGame, choice);
        return;
    }
    DismissBox();
    box_ = MsgBox::CreateMsgBox(std::u16string(kNoProductsText), kMsgBoxOk);
    if (box_ && !GUIMgr::Get().ShowMsgBox(box_.get()))
        box_.reset(); // another box is open: this one would never be answered
}
