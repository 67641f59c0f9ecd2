#include "TextFit.h"

#include "App/Application.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"
#include "GUI/LayoutData.h"
#include "GUI/MsgBox.h"
#include "Learning/GUILayoutHelpMeLearn.h"
#include "Learning/GUILayoutPracticeSetup.h"
#include "Learning/GUILayoutViewStats.h"
#include "NetScreens/GUILayoutMultiplayType.h"
#include "NetScreens/GUILayoutPreNetGame.h"
#include "Rules/GameField.h"
#include "Rules/GameLogicTutorBase.h"
#include "Rules/GameMgr.h"
#include "Rules/GameMgrCtrl.h"
#include "Rules/GameSessionStatsMult.h"
#include "Screens/GUILayoutGameResults.h"
#include "Screens/GUILayoutInGame.h"
#include "Screens/GUILayoutModeOptions.h"
#include "Screens/GUILayoutPlayMode.h"
#include "Screens/GUILayoutProfileSelection.h"
#include "Screens/GUILayoutVersus.h"
#include "Screens/GameGUILayout.h"
#include "shared/TextConv.h"
#include "shared/Translate.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

namespace {

constexpr Rect kScreen{0, 0, kScreenWidth, kScreenHeight};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Cross(const Rect& a, const Rect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Show(const Rect& r) {
    char text[80];
    std::snprintf(text, sizeof text, "(%d, %d, %d x %d)", r.x, r.y, r.width, r.height);
    return text;
}

std::vector<std::u16string> Words(const std::u16string& text) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\n') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The whole extent of a text drawn from `at` with the font: every line, uncut.
Rect TextExtent(uint32_t font, const std::u16string& text, Point at) {
    GUIGraphics& gfx = GetGUIGraphics();
    const int32_t h = gfx.FontHeight(font);
    int32_t lines = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'\n')
            ++lines;
    return {at.x, at.y, gfx.MeasureWidth(font, text), h + (lines - 1) * (h + h / 2)};
}

// A control's place on the screen and the text it shows (empty for none).
struct Shown {
    std::string name;
    Rect place;
    std::u16string text;
    bool isText = false;  // labels: the place is the text itself
    bool isPlate = false; // sprites: a text may sit on them
    std::string cut;      // why the text is cut, when it is
};

bool Decorative(const GUIControl& c) {
    return c.name == u"background" || c.name == u"tvframe_sprite" || c.GetType() == kCtrlGameField;
}

std::optional<Shown> Describe(const GUIControl& c) {
    if (!c.visible || Decorative(c))
        return std::nullopt;
    GUIGraphics& gfx = GetGUIGraphics();
    Shown s{ToUtf8(c.name), c.GetRect(), {}, false, false, {}};
    switch (c.GetType()) {
    case kCtrlLabel: {
        const auto& label = static_cast<const GUICtrlLabel&>(c);
        if (label.GetShownText().empty() || !label.GetFont())
            return std::nullopt;
        s.text = label.GetShownText();
        s.isText = true;
        s.place = TextExtent(label.GetShownFont(), s.text, {label.GetShownX(), c.y});
        if (!Inside(s.place, kScreen))
            s.cut = "runs off the screen";
        break;
    }
    case kCtrlButton: {
        const auto& button = static_cast<const GUICtrlButton&>(c);
        s.text = button.GetShownCaption();
        if (const uint32_t font = button.GetCaptionFont();
            font && !s.text.empty() && gfx.MeasureWidth(font, s.text) > s.place.width)
            s.cut = "is wider than its button";
        break;
    }
    case kCtrlList: {
        const auto& list = static_cast<const GUICtrlList&>(c);
        for (int32_t i = 0; i < list.GetItemCount(); ++i)
            s.text += (i ? u" | " : u"") + Tr(list.GetItemText(i));
        if (!Inside(s.place, kScreen))
            s.cut = "runs off the screen";
        break;
    }
    case kCtrlScrollList: {
        const auto& list = static_cast<const GUICtrlScrollList&>(c);
        for (int32_t i = 0; i < list.GetItemCount(); ++i) {
            const std::u16string item = list.GetItemText(i);
            s.text += (i ? u" | " : u"") + item;
            if (list.font && gfx.MeasureWidth(list.font, item) > list.width)
                s.cut = "has an entry wider than the list";
        }
        break;
    }
    case kCtrlSprite:
        s.isPlate = true;
        break;
    default:
        break;
    }
    if (s.place.width <= 0 || s.place.height <= 0)
        return std::nullopt;
    return s;
}

} // namespace

bool ShowsEveryWord(const std::u16string& text, const std::u16string& shown) {
    return Words(text) == Words(shown);
}

std::vector<TextFitFault> CheckLayoutTexts(const GUILayout& layout, const std::string& where, Rect border,
                                           const std::vector<std::pair<std::string, Rect>>& taken) {
    std::vector<TextFitFault> faults;
    std::vector<Shown> shown;
    for (const auto& control : layout.GetControls())
        if (auto s = Describe(*control))
            shown.push_back(*s);
    for (const auto& [name, place] : taken)
        if (place.width > 0)
            shown.push_back({name, place, {}, false, false, {}});

    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        if (a.text.empty())
            continue;
        const std::string text = ToUtf8(a.text);
        if (!a.cut.empty())
            faults.push_back({where, text, a.name + " " + a.cut + " " + Show(a.place)});
        else if (!Inside(a.place, border))
            faults.push_back(
                {where, text, a.name + " " + Show(a.place) + " crosses the edge " + Show(border)});
        for (size_t j = 0; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (i == j || !Cross(a.place, b.place))
                continue;
            // A text on a plate made for it, or a text over another counted once.
            if ((b.isPlate && Inside(a.place, b.place)) || (a.isPlate && Inside(b.place, a.place)))
                continue;
            if (!b.text.empty() && j < i)
                continue;
            faults.push_back(
                {where, text, a.name + " " + Show(a.place) + " crosses " + b.name + " " + Show(b.place)});
        }
    }
    return faults;
}

std::vector<TextFitFault> CheckMsgBoxText(const MsgBox& box, const std::u16string& text,
                                          const std::string& where) {
    std::vector<TextFitFault> faults;
    const std::string utf8 = ToUtf8(text);
    const GUICtrlLabel* label = box.GetLabel();
    if (!label) {
        faults.push_back({where, utf8, "the box has no text"});
        return faults;
    }
    if (!ShowsEveryWord(Tr(text), label->GetText()))
        faults.push_back({where, utf8, "the box shows only: " + ToUtf8(label->GetText())});
    Rect area = box.GetInnerArea();
    int32_t top = area.y + area.height;
    for (const auto& control : box.GetControls())
        if (control.get() != label)
            top = std::min(top, control->y);
    area.height = top - area.y;
    const Rect place = TextExtent(label->GetShownFont(), label->GetText(), {label->GetShownX(), label->y});
    if (!Inside(place, area))
        faults.push_back(
            {where, utf8, "the text " + Show(place) + " leaves the space above the buttons " + Show(area)});
    return faults;
}

std::string Describe(const std::vector<TextFitFault>& faults) {
    std::ostringstream out;
    for (const TextFitFault& f : faults)
        out << f.where << ": \"" << f.text << "\": " << f.what << "\n";
    return out.str();
}

namespace {

class Walk {
public:
    std::vector<TextFitFault> faults;

    void Frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i)
            Application::Get().RunFrame(seconds);
    }

    // The screen as it stands, before its static controls are painted into the background.
    void CheckScreen(const std::string& where) {
        GUILayout* screen = GUIMgr::Get().GetCurrentLayout();
        if (!screen)
            return;
        std::vector<std::pair<std::string, Rect>> taken;
        if (auto* tv = dynamic_cast<GameGUILayout*>(screen))
            taken.push_back({"channel number", tv->ChannelNumberRect()});
        const bool inGame = screen->GetId() == GameGUILayout::kInGameLayoutId;
        if (GameLogic* logic = GameMgr::Get().Logic(); inGame && logic && logic->GetField())
            taken.push_back({"game field", logic->GetField()->rect});
        // The versus screen has no television frame; its fields, with the combo block left of
        // each, are drawn while the match runs.
        const auto* versus = dynamic_cast<GUILayoutVersus*>(screen);
        if (VersusGame* match = versus ? versus->Match() : nullptr; match && !match->IsFinished())
            for (int side = 0; side < 2; ++side)
                if (GameLogic* logic = match->Logic(side); logic && logic->GetField()) {
                    const Rect field = logic->GetField()->rect;
                    taken.push_back({"versus field " + std::to_string(side), field});
                    taken.push_back(
                        {"combo block " + std::to_string(side), {field.x - 165, field.y, 110, 55}});
                }
        Add(CheckLayoutTexts(*screen, where, inGame || versus ? kScreen : GameGUILayout::kPicture, taken));
    }

    bool Enter(uint32_t id) {
        GUIMgr::Get().SwitchToLayout(id);
        Frames(1, 0.01f);
        GUILayout* now = GUIMgr::Get().GetCurrentLayout();
        return now && now->GetId() == id;
    }

    void Box(const std::u16string& text, int32_t buttons, const std::string& where) {
        std::unique_ptr<MsgBox> box = MsgBox::CreateMsgBox(text, buttons);
        Add(CheckMsgBoxText(*box, text, where));
    }

    void Add(std::vector<TextFitFault> more) { faults.insert(faults.end(), more.begin(), more.end()); }
};

std::string Hex(GameType type) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(type));
    return text;
}

template <class Logic> const std::vector<TutorialStep>* StepsOf(GameLogic* logic) {
    auto* tutor = dynamic_cast<GameLogicTutorBase<Logic>*>(logic);
    return tutor ? &tutor->steps : nullptr;
}

} // namespace

std::vector<TextFitFault> CheckDesignedTexts() {
    Walk walk;
    GUIMgr& gui = GUIMgr::Get();

    // Every screen as it first shows, the channel number included.
    for (uint32_t id = 0; id < kLayoutIdCount; ++id) {
        if (id == GameGUILayout::kInGameLayoutId || !gui.GetLayout(id))
            continue;
        if (walk.Enter(id))
            walk.CheckScreen("screen " + std::to_string(id));
    }
    // The help of each mode, as the pointer over its entry shows it.
    if (auto* playMode = dynamic_cast<GUILayoutPlayMode*>(gui.GetLayout(GUILayoutPlayMode::kLayoutId));
        playMode && walk.Enter(GUILayoutPlayMode::kLayoutId)) {
        auto* list = dynamic_cast<GUICtrlList*>(playMode->FindControl(u"mode_list"));
        auto* help = dynamic_cast<GUICtrlLabel*>(playMode->FindControl(u"help_label"));
        for (int32_t i = 0; list && help && i < list->GetItemCount(); ++i) {
            const Rect row = list->RowRect(i);
            gui.SetMousePos(row.x + row.width / 2, row.y + row.height / 2);
            walk.Frames(2, 0.01f);
            const std::string where = "screen 4, help of mode " + std::to_string(i);
            const std::u16string text = Tr(GUILayoutPlayMode::HelpText(i));
            if (!ShowsEveryWord(text, help->GetShownText()))
                walk.faults.push_back(
                    {where, ToUtf8(text), "the help shows only: " + ToUtf8(help->GetShownText())});
            walk.CheckScreen(where);
        }
        gui.SetMousePos(0, 0);
    }
    // The options of each mode, under its own heading.
    if (auto* options = dynamic_cast<GUILayoutModeOptions*>(gui.GetLayout(GUILayoutModeOptions::kLayoutId))) {
        for (GameType mode : {kModeKelvado, kModeCeiling, kModeAddition}) {
            options->SetGameType(mode);
            if (walk.Enter(GUILayoutModeOptions::kLayoutId))
                walk.CheckScreen("screen 6, options of " + ToUtf8(std::u16string(GameTypeName(mode))));
        }
        options->SetGameType(kModeKelvado);
    }
    // The room with each time limit the host can choose.
    if (auto* room = dynamic_cast<GUILayoutPreNetGame*>(gui.GetLayout(GUILayoutPreNetGame::kLayoutId));
        room && walk.Enter(GUILayoutPreNetGame::kLayoutId)) {
        for (size_t i = 1; i < PreGameRoom::kTimeLimits.size(); ++i) {
            room->LongerTimeLimit();
            walk.CheckScreen("screen 12, " + ToUtf8(PreGameRoom::TimeLimitText(room->Room().TimeLimit())));
        }
    }
    // A match on one computer with its clock running.
    if (auto* versus = dynamic_cast<GUILayoutVersus*>(gui.GetLayout(GUILayoutVersus::kLayoutId))) {
        VersusStart start;
        start.timeLimitSeconds = PreGameRoom::kTimeLimits.back();
        start.names = {u"Hanna", u"Otto"};
        versus->StartMatch(start, {true, true}, {nullptr, nullptr});
        if (walk.Enter(GUILayoutVersus::kLayoutId)) {
            walk.Frames(200);
            walk.CheckScreen("screen 9, a match with a time limit");
        }
        versus->LeaveMatch();
    }
    // The recorded games on the statistics screen: a list of the widest lines a recording gives
    // (the longest names at the hardest difficulty offered, a score of seven digits, a game of
    // over an hour and a half), then the note of a player who has none.
    if (auto* stats = dynamic_cast<GUILayoutViewStats*>(gui.GetLayout(GUILayoutViewStats::kLayoutId));
        stats && walk.Enter(GUILayoutViewStats::kLayoutId)) {
        std::vector<StoredReplay> widest;
        for (GameType type : {GameType(kModeKelvado | kVariantLearning), GameType(kModeAddition),
                              GameType(kModeKelvado | kVariantPractice)}) {
            StoredReplay stored;
            stored.replay.type = type;
            stored.replay.difficulty = kMaxOfferedDifficulty;
            stored.replay.startTime.yearsSince1900 = 126;
            stored.replay.startTime.month = 11;
            stored.replay.startTime.dayOfMonth = 28;
            stored.replay.startTime.hour = 23;
            stored.replay.startTime.minute = 58;
            stored.replay.outcome = {9'999'999u, 0, 0, 99 * 60 + 59};
            widest.push_back(stored);
        }
        widest.back().replay.focusMark = VersusFocusMark(VersusResult::kDrawn);
        stats->ShowRecordingList(widest);
        walk.CheckScreen("screen 10, the recorded games");
        stats->ShowRecordingList({});
        walk.CheckScreen("screen 10, no recorded games");
    }
    // The results of each mode.
    if (auto* results = dynamic_cast<GUILayoutGameResults*>(gui.GetLayout(GUILayoutGameResults::kLayoutId))) {
        for (GameType mode : {kModeKelvado, kModeCeiling, kModeAddition}) {
            if (!walk.Enter(GUILayoutGameResults::kLayoutId))
                break;
            if (mode == kModeAddition) {
                GameSessionStatsAdd stats;
                stats.playTime = 3599;
                stats.sumTotal = 99999;
                results->ShowAdditionResults(stats);
            } else {
                GameSessionStatsMult stats;
                stats.Reset();
                stats.gameType = mode;
                stats.playTime = 3599;
                stats.score = 9999999;
                results->ShowProductResults(stats);
            }
            walk.CheckScreen("screen 7, results of " + ToUtf8(std::u16string(GameTypeName(mode))));
        }
    }
    // Each lesson: its messages in their boxes and its instructions beside the field.
    GameMgr& mgr = GameMgr::Get();
    for (GameType lesson :
         {GameType(kVariantTutorial | kModeKelvado), GameType(kVariantComboTutorial | kModeKelvado),
          GameType(kVariantTutorial | kModeCeiling), GameType(kVariantTutorial | kModeAddition)}) {
        gui.SwitchToLayout(GameGUILayout::kInGameLayoutId);
        mgr.StartGame(lesson);
        walk.Frames(2, 0.01f);
        const std::vector<TutorialStep>* steps = StepsOf<GameLogicProduct>(mgr.Logic());
        if (!steps)
            steps = StepsOf<GameLogicAdd>(mgr.Logic());
        auto* screen = dynamic_cast<GUILayoutInGame*>(gui.GetCurrentLayout());
        if (!steps || !screen) {
            walk.faults.push_back({"lesson " + Hex(lesson), "", "the lesson did not start"});
            continue;
        }
        const std::vector<TutorialStep> script = *steps;
        auto* note = dynamic_cast<GUICtrlLabel*>(screen->FindControl(u"tutorial_note_label"));
        for (size_t i = 0; i < script.size(); ++i) {
            const std::string where = "lesson " + Hex(lesson) + " step " + std::to_string(i + 1);
            if (!script[i].message.empty())
                walk.Box(script[i].message, MsgBoxButtons::kOkEscapeCancels, where + " message");
            if (script[i].caption.empty())
                continue;
            screen->ShowTutorialNote(script[i].caption);
            if (note && !ShowsEveryWord(Tr(script[i].caption), note->GetShownText()))
                walk.faults.push_back({where, ToUtf8(script[i].caption),
                                       "the note shows only: " + ToUtf8(note->GetShownText())});
            walk.CheckScreen(where + " instruction");
        }
        mgr.RequestEnd();
        walk.Frames(3, 0.01f);
    }
    // The versus screen: the second player's choice, then a match of two players with the longest
    // names through its countdown and play to its results.
    if (auto* versus = dynamic_cast<GUILayoutVersus*>(gui.GetLayout(GUILayoutVersus::kLayoutId))) {
        versus->ChooseSecondPlayer();
        if (walk.Enter(GUILayoutVersus::kLayoutId)) {
            walk.CheckScreen("screen 9, the second player's choice");
            VersusStart start;
            start.seed = 1;
            start.names = {std::u16string(63, u'W'), std::u16string(62, u'W') + u"2"};
            versus->StartMatch(start, {true, true}, {nullptr, nullptr});
            walk.Frames(2, 0.01f);
            walk.CheckScreen("screen 9, the countdown");
            walk.Frames(250, 0.02f);
            walk.CheckScreen("screen 9, a match");
            if (VersusGame* match = versus->Match()) {
                match->Forfeit(0, VersusEnd::kLeft);
                walk.Frames(2, 0.01f);
                walk.CheckScreen("screen 9, the results");
            }
            versus->LeaveMatch();
            walk.Frames(1, 0.01f);
        }
    }
    // The questions and notices of the screens and of the game.
    const std::pair<std::u16string, int32_t> boxes[] = {
        {std::u16string(GameMgrCtrl::kQuitQuestion), MsgBoxButtons::kYesNo},
        {GUILayoutProfileSelection::kNameText, MsgBoxButtons::kTextEntry},
        {GUILayoutProfileSelection::kInvalidNameText, MsgBoxButtons::kOk},
        {GUILayoutProfileSelection::kTutorialText, MsgBoxButtons::kYesNo},
        {GUILayoutHelpMeLearn::kLoggedOutText, MsgBoxButtons::kOk},
        {std::u16string(GUILayoutPracticeSetup::kNoProductsText), MsgBoxButtons::kOk},
        {std::u16string(GUILayoutVersus::kNewPlayerQuestion), MsgBoxButtons::kTextEntry},
    };
    for (const auto& [text, buttons] : boxes)
        walk.Box(text, buttons, "message box");
    walk.Enter(0);
    return walk.faults;
}
