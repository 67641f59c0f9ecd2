#pragma once
// The launcher's options and the game's keys, written once: --help and the man page are both
// made from these tables, so the two cannot tell different stories.
#include <span>
#include <string>

struct OptionHelp {
    const char* name;     // without the leading "--" or "/"
    const char* argument; // "" when the option takes none
    const char* help;
};

struct KeyHelp {
    const char* key;
    const char* help;
};

std::span<const OptionHelp> OptionTable();
std::span<const KeyHelp> KeyTable();

// The text of --help.
std::string UsageText();
// The manual page (roff, section 6).
std::string ManPage();
