#include "Learning/GUILayoutPracticeSetup.h"

#include "Core/Format.h"
#include "Core/Translate.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIMgr.h"
#include "GUI/MsgBox.h"
#include "Learning/PracticeSetFile.h"
#include "Learning/ReportFiles.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Rules/GameMgr.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <limits>

static_assert(GUILayoutPracticeSetup::kMostFactors == kPracticeSetMostFactors &&
              GUILayoutPracticeSetup::kFewestFactors == kPracticeSetFewestFactors);

namespace {
constexpr char kSetsFolderName[] = "Kelvado practice sets";
constexpr char16_t kSetNamePrefix[] = u"Practice set ";

// The sets of a folder, by file name.
std::vector<std::filesystem::path> SetFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return files;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == kPracticeSetExtension && path.filename().string().front() != '.' &&
            entry.is_regular_file(ec))
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::u16string SetName(const std::filesystem::path& file) {
    return FromUtf8(file.stem().string());
}
} // namespace

GUILayoutPracticeSetup::GUILayoutPracticeSetup() : GameGUILayout(kLayoutId) {
    HookUp(backButton_, u"back_button");
    HookUp(playButton_, u"play_button");
    HookUp(saveButton_, u"save_set_button");
    HookUp(loadButton_, u"load_set_button");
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
    if (saveButton_)
        saveButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->SaveSet();
        };
    if (loadButton_)
        loadButton_->clickAction = [](GUICtrlButton* b) {
            if (auto* screen = ScreenOf(b))
                screen->LoadNextSet();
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
    if (onEnter_) {
        ApplyChoice(*onEnter_);
        onEnter_.reset();
        return;
    }
    if (settings_)
        ApplyChoice(settings_->Practice());
    else
        ShowChoice();
}

void GUILayoutPracticeSetup::ApplyChoice(const PracticeParameters& params) {
    minProduct_ = params.minProduct;
    maxProduct_ = params.maxProduct;
    minFactors_ = params.minFactors;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        const uint32_t bit = 1u << slot;
        if (allowBoxes_[slot])
            allowBoxes_[slot]->checked = (static_cast<uint32_t>(params.allowedPrimes) & bit) == 0;
        if (requireBoxes_[slot])
            requireBoxes_[slot]->checked = (static_cast<uint32_t>(params.requiredPrimes) & bit) == 0;
    }
    ShowChoice();
}

void GUILayoutPracticeSetup::ShowChoice() {
    // The texts change without their action: the choice is stored once, below, when whole.
    if (minBox_)
        minBox_->SetText(FormatText(u"%d", minProduct_), false);
    if (maxBox_)
        maxBox_->SetText(FormatText(u"%d", maxProduct_), false);
    ShowFactors();
    UpdateRequiredBoxes();
    Recount();
}

bool GUILayoutPracticeSetup::OpenWithSet(const std::filesystem::path& file, std::u16string& message) {
    std::string error;
    const std::optional<PracticeParameters> params = LoadPracticeSet(file, error);
    if (!params) {
        message = FormatText(Tr(u"The practice set %s cannot be used (%s)."), FromUtf8(file.string()),
                             FromUtf8(error));
        return false;
    }
    auto* screen = dynamic_cast<GUILayoutPracticeSetup*>(GUIMgr::Get().GetLayout(kLayoutId));
    if (!screen) {
        message = Tr(u"The practice set-up cannot be shown.");
        return false;
    }
    screen->ShowOnEnter(*params);
    screen->lastLoaded_ = FromUtf8(file.filename().string());
    GUIMgr::Get().SwitchToLayout(kLayoutId);
    return true;
}

std::filesystem::path GUILayoutPracticeSetup::DefaultSetsFolder() {
    return DocumentsFolder() / kSetsFolderName;
}

const std::filesystem::path& GUILayoutPracticeSetup::SetsFolder() {
    if (setsFolder_.empty())
        setsFolder_ = DefaultSetsFolder();
    return setsFolder_;
}

void GUILayoutPracticeSetup::Tell(std::u16string text) {
    DismissBox();
    box_ = MsgBox::CreateMsgBox(text, kMsgBoxOk);
    if (box_ && !GUIMgr::Get().ShowMsgBox(box_.get()))
        box_.reset(); // another box is open: this one would never be answered
}

void GUILayoutPracticeSetup::SaveSet() {
    const std::filesystem::path& folder = SetsFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file;
    for (int number = 1; number < 10000; ++number) {
        const std::filesystem::path candidate =
            folder / (ToUtf8(kSetNamePrefix) + std::to_string(number) + kPracticeSetExtension);
        if (!std::filesystem::exists(candidate, ec)) {
            file = candidate;
            break;
        }
    }
    std::string error = "the folder is full";
    if (file.empty() || !SavePracticeSet(file, ReadChoice(), error)) {
        Tell(FormatText(Tr(u"The practice set could not be saved: %s."), FromUtf8(error)));
        return;
    }
    lastLoaded_ = FromUtf8(file.filename().string());
    Tell(FormatText(Tr(u"Saved as \"%s\" in %s."), SetName(file), FromUtf8(folder.string())));
}

void GUILayoutPracticeSetup::LoadNextSet() {
    const std::filesystem::path& folder = SetsFolder();
    const std::vector<std::filesystem::path> files = SetFiles(folder);
    if (files.empty()) {
        Tell(FormatText(Tr(u"There are no practice sets in %s yet. Save one, or put a .kvset file there."),
                        FromUtf8(folder.string())));
        return;
    }
    // The first set after the one loaded last, by name; round to the first after the last.
    size_t next = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (FromUtf8(files[i].filename().string()) > lastLoaded_) {
            next = i;
            break;
        }
    }
    const std::filesystem::path& file = files[next];
    lastLoaded_ = FromUtf8(file.filename().string());
    std::string error;
    const std::optional<PracticeParameters> params = LoadPracticeSet(file, error);
    if (!params) {
        Tell(FormatText(Tr(u"\"%s\" cannot be used (%s). Nothing was changed."), SetName(file),
                        FromUtf8(error)));
        return;
    }
    ApplyChoice(*params);
    Tell(FormatText(Tr(u"Loaded \"%s\" (%d of %d)."), SetName(file), static_cast<int>(next + 1),
                    static_cast<int>(files.size())));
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
        countLabel_->SetText(FormatText(Tr(u"Number Of Generatable Products: %d"), count_));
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
    Tell(std::u16string(kNoProductsText));
}
