#pragma once
// A networked match as the two screens play it: the room's connection carries it, the versus
// screen shows it. Each frame the driver reads what came over the connection into the
// VersusMatch, sends what the match asks, deals each round on the screen, runs the local game,
// hands its clears, mistakes, top-out and picture to the match, lands the rows the match says
// landed, shows the opponent's picture, and has the screen's game follow the match's referee:
// the match decides what travels and how it ends, the screen's game shows it. When the players
// leave the results, both go back to their room.
#include "Core/Translate.h"
#include "Match/VersusMatch.h"
#include "Rules/GameEvents.h"
#include "Screens/GUILayoutVersus.h"

#include <functional>
#include <string>
#include <vector>

class GUILayoutPreNetGame;

class NetMatchDriver : public VersusNetLink, public GameEventSink {
public:
    // `showRoom` brings the room back on screen once the players leave the match.
    NetMatchDriver(GUILayoutPreNetGame& room, GUILayoutVersus& screen, const VersusMatchStart& start,
                   std::function<void()> showRoom);

    // VersusNetLink
    void Update(float elapsedSeconds) override;
    void Forfeit(VersusEnd reason) override;
    void PressRematch() override;
    void LeaveResults() override;
    bool SendChat(std::u16string_view text) override;
    std::vector<std::u16string> ChatLines() const override;
    std::u16string StatusText() const override;
    bool CanRematch() const override;

    // GameEventSink: the local field's doings.
    void OnClear(const ClearReport& clear) override;
    void OnMistake() override;
    void OnToppedOut() override;

    const VersusMatch& Match() const { return match_; }

    // What the results say about the other player.
    static constexpr std::u16string_view kWaiting = TrMark(u"Waiting for the other player.");
    static constexpr std::u16string_view kWantsRematch = TrMark(u"%s would like a rematch.");
    static constexpr std::u16string_view kConnectionLost =
        TrMark(u"The connection to the other player was lost.");
    static constexpr std::u16string_view kSilent = TrMark(u"The other player stopped answering.");
    static constexpr std::u16string_view kWentBack = TrMark(u"%s went back to the room.");

private:
    // Carries out what the match asked; false once the players went back to the room (the
    // screen's game is gone then).
    bool Perform();
    bool Connected() const;
    void BackToRoom(std::u16string notice);
    const std::u16string& OpponentName() const { return match_.Start().Name(match_.RemoteSide()); }

    GUILayoutPreNetGame& room_;
    GUILayoutVersus& screen_;
    VersusMatch match_;
    std::function<void()> showRoom_;
    uint16_t round_ = 0;        // the round the screen plays
    uint16_t pictureShown_ = 0; // the sequence of the opponent's picture the screen has
    bool linkLost_ = false;     // the connection went while the match was played or shown
    bool opponentLeft_ = false; // the other player left the results for the room
    bool back_ = false;
};

// The game's way into a networked match: the room `room` started `start`; the versus screen of
// the GUI manager plays it, and Leave comes back to the room's screen. False without a versus
// screen.
bool PlayNetworkMatch(GUILayoutPreNetGame& room, const VersusMatchStart& start);
// The same on a given screen, which `showScreen` brings on view (a second room in one process).
bool PlayNetworkMatchOn(GUILayoutPreNetGame& room, GUILayoutVersus& screen, const VersusMatchStart& start,
                        const std::function<void()>& showScreen, std::function<void()> showRoom);
