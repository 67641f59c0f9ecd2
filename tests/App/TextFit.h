#pragma once
// Whether the texts a player reads fit their places. Laid out with the game's own fonts on the
// game's own screens and boxes, a text must be shown whole (no line dropped, no word cut at the
// screen's edge), stay inside its place (the television's picture, the message box's inner area
// above its buttons) and cross no other control. Runs against the started game, so a translated
// set of texts is checked by the same walk.
#include "Core/Geometry.h"

#include <string>
#include <vector>

class GUILayout;
class MsgBox;

struct TextFitFault {
    std::string where; // "screen 6", "lesson 0x4001 message 4", ...
    std::string text;  // the text concerned, UTF-8
    std::string what;  // what is wrong with it
};

// The faults of one layout as it stands now: every visible control that shows text must lie inside
// `border` and the screen and must not cross another visible control or any of `taken` (places
// drawn outside the controls: the channel number, the game field).
std::vector<TextFitFault> CheckLayoutTexts(const GUILayout& layout, const std::string& where, Rect border,
                                           const std::vector<std::pair<std::string, Rect>>& taken = {});

// The faults of a message box made for `text`: the text must be shown whole, inside the inner area
// and above the buttons.
std::vector<TextFitFault> CheckMsgBoxText(const MsgBox& box, const std::u16string& text,
                                          const std::string& where);

// Whether `shown` (a wrapped text) holds every word of `text` in order.
bool ShowsEveryWord(const std::u16string& text, const std::u16string& shown);

// The whole walk over the started game in the language it speaks: every screen (the mode options of
// each mode, the results of each mode), every lesson's messages and instructions on the in-game
// screen, the help of each mode, and the screens' own message texts. Texts are checked as shown,
// in the current language.
std::vector<TextFitFault> CheckDesignedTexts();

std::string Describe(const std::vector<TextFitFault>& faults);
