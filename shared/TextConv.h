#pragma once
// Text conversions between the game's UTF-16 text and the 8-bit / UTF-8 text of the system.
#include <string>
#include <string_view>

// Byte to unit of the same value (the launcher's 8-bit text).
std::u16string Widen(std::string_view text);
// Unit to byte of the same value; a unit above 255 ends the result there.
std::string Narrow(std::u16string_view text);
// Proper Unicode conversions for file names, the terminal and SDL. Invalid input is replaced
// with U+FFFD rather than rejected, so a bad byte never loses the rest of a text.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// Text from the system (the command line): UTF-8 when it is valid UTF-8, else taken byte for
// byte as Latin-1, so "Zoë" arrives as typed in either.
std::u16string FromSystemText(std::string_view text);
