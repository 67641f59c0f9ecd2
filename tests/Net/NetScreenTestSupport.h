#pragma once
// The three multiplayer screens built from small fixtures (the positions of the game's layout
// data), on the fake drawing port, with the network started on the guarded loopback.
#include "NetTestSupport.h"
#include "Screens/ScreenTestSupport.h"

#include <optional>

class GUILayoutLANLobby;
class GUILayoutMultiplayType;
class GUILayoutPreNetGame;
class MsgBox;

class NetScreenTest : public ScreenTest, public NetFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The layout fixtures.
    static std::vector<ControlRecord> TypeRecords();
    static std::vector<ControlRecord> LobbyRecords();
    static std::vector<ControlRecord> PreGameRecords();
    // A pre-game screen that is not registered with the GUI manager (the other player's, when
    // both sides run in one test), hooked up and ready to enter.
    std::unique_ptr<GUILayoutPreNetGame> MakeOtherPreGame();

    // The player the screens announce from now on (nothing: nobody logged in).
    static void SetPlayer(std::optional<std::pair<std::u16string, int32_t>> player);
    // Text of a label of the layout.
    static std::u16string Text(GUILayout* layout, std::u16string_view name);
    // The open box's message, line breaks as blanks; empty without a box.
    std::u16string BoxText() const;
    // Frames of the given length until the condition holds (at most the limit in real time).
    bool FramesUntil(const std::function<bool()>& condition, float frameSeconds = 0.02f,
                     std::chrono::milliseconds limit = std::chrono::seconds(5));

    GUILayoutMultiplayType* type = nullptr;
    GUILayoutLANLobby* lobby = nullptr;
    GUILayoutPreNetGame* preGame = nullptr;
};
