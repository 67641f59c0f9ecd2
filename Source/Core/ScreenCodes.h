#pragma once
// Codes that the GUI, the screens and the game rules all speak, defined once here: the layouts the
// rules switch to, the message box button layouts and answers, and the virtual-key codes. The GUI
// and the rules name them in their own words, always in terms of these.
#include <cstdint>

// Layout IDs (0 to 15) of the screens the rules switch to.
namespace LayoutIds {
constexpr uint32_t kTitle = 0;
constexpr uint32_t kResults = 7;
constexpr uint32_t kInGame = 8;
constexpr uint32_t kVersus = 9;
} // namespace LayoutIds

// Button layouts of a message box.
namespace MsgBoxButtons {
constexpr int32_t kOk = 0;
constexpr int32_t kOkCancel = 1;
constexpr int32_t kYesNo = 2;
constexpr int32_t kTextEntry = 3; // a text box above OK and Cancel
constexpr int32_t kOptions = 4;   // up to three buttons with the caller's captions
// One OK button, but Escape answers Cancel: a lesson's message, where Escape asks to leave.
constexpr int32_t kOkEscapeCancels = 5;
} // namespace MsgBoxButtons

// A message box's answer; kNone until the player has given one.
namespace MsgBoxResult {
constexpr int32_t kNone = -1;
constexpr int32_t kOk = 0;
constexpr int32_t kYes = 1;
constexpr int32_t kNo = 2;
constexpr int32_t kCancel = 3;
constexpr int32_t kOption1 = 4;
constexpr int32_t kOption2 = 5;
constexpr int32_t kOption3 = 6;
} // namespace MsgBoxResult

// Virtual-key codes the game uses, as the window hands them on.
namespace VirtualKey {
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18, kPause = 19,
              kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37,
              kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kM = 77, kS = 83, kF1 = 112;
} // namespace VirtualKey
