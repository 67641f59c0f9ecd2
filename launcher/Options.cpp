#include "Options.h"

#include "shared/Translate.h"

#include <cstdio>

namespace {
constexpr OptionHelp kOptions[] = {
    {"windowed", "", TrMark("play in a 1024 x 768 window instead of full screen")},
    {"scale", "N",
     TrMark("open the window at N times 1024 x 768 (1 to 4), for high-density screens; the window "
            "can also be resized or maximised, the picture keeps its proportions")},
    {"depth", "16", TrMark("draw in 16 bits per pixel (the default is 32)")},
    {"login", "NAME", TrMark("log the player profile NAME in at start (may be given more than once)")},
    {"noupdate", "", TrMark("do not start the updater")},
    {"log", "[FILE]", TrMark("write the game's log to FILE, or to the terminal without FILE")},
    {"testFirewall", "", TrMark("open and close the game's network ports, then exit (no window)")},
    {"lan-address", "ADDRESS/PREFIX",
     TrMark("announce network games on this address's network, for example 192.168.1.10/24 (default: the "
            "first network that can broadcast)")},
    {"report", "NAME...",
     TrMark("write a progress report of these players' games and exit (no window): their date, mode, "
            "score, mistakes and primes right and wrong")},
    {"all", "", TrMark("with --report: every player")},
    {"since", "YYYY-MM-DD", TrMark("with --report: the games from that day on (default: the last 14 days)")},
    {"format", "csv|html",
     TrMark("with --report: CSV for spreadsheets or a printable web page (default: html when --out ends in "
            ".html, else csv)")},
    {"out", "FILE", TrMark("with --report: write the report to FILE (default: the terminal)")},
    {"practice", "FILE", TrMark("open the practice set-up with the practice set FILE (a .kvset file)")},
    {"verify-replay", "FILE",
     TrMark("play the replay FILE through without a window, print its score, clears and mistakes, and exit "
            "with 0 when they equal those of the game it recorded, else 1")},
    {"help", "", TrMark("show this text and exit")},
    {"version", "", TrMark("show the version and exit")},
};

constexpr KeyHelp kKeys[] = {
    {TrMark("left click"), TrMark("select a block / press a button")},
    {TrMark("right click"), TrMark("empty the selection")},
    {TrMark("arrow keys"),
     TrMark("move the cursor over the field's blocks; in menus, move between buttons and rows")},
    {TrMark("Space, Enter"),
     TrMark("select the block under the cursor; in menus, press the marked button or row")},
    {TrMark("Backspace"), TrMark("empty the selection (in menus: back)")},
    {TrMark("Ctrl (hold)"), TrMark("the field rises faster")},
    {"S", TrMark("change the sound effects volume (full, half, off)")},
    {"M", TrMark("change the music volume (full, half, off)")},
    {TrMark("Escape"), TrMark("leave the game or close the current screen")},
    {TrMark("Alt+Enter"), TrMark("switch between full screen and window")},
};

// Escapes what roff would read as a command or an escape.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}
} // namespace

std::span<const OptionHelp> OptionTable() {
    return kOptions;
}

std::span<const KeyHelp> KeyTable() {
    return kKeys;
}

std::string UsageText() {
    // The help column starts at the same place in every row, whatever the letters of the first.
    auto row = [](const std::string& head, const char* help) {
        std::string line = "  " + head;
        size_t letters = 0;
        for (char c : head)
            letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        line.append(letters < 18 ? 18 - letters : 1, ' ');
        return line + TrUtf8(help) + "\n";
    };
    std::string text = TrUtf8("Usage: kelvado [options]") + "\n\n" +
                       TrUtf8("Options (\"/name\" and \"--name\" are the same):") + "\n";
    for (const OptionHelp& option : kOptions) {
        std::string head = std::string("--") + option.name;
        if (*option.argument)
            head += std::string(" ") + option.argument;
        text += row(head, option.help);
    }
    text += "\n" + TrUtf8("Keys:") + "\n";
    for (const KeyHelp& key : kKeys)
        text += row(TrUtf8(key.key), key.help);
    return text;
}

std::string ManPage() {
    std::string page;
    page += ".TH KELVADO 6 \"\" \"Kelvado: Numberland 1.1\" \"Games\"\n";
    page += ".SH NAME\nkelvado \\- Kelvado: Numberland, an arithmetic puzzle game\n";
    page += ".SH SYNOPSIS\n.B kelvado\n[\\fIoptions\\fR]\n";
    page += ".SH DESCRIPTION\n"
            "Numbered blocks rise in a five-column field. Click the prime blocks that multiply to a "
            "product, then the product, and they vanish; clear products that touch the last one you "
            "cleared to build combo chains. Zivizaze Daraze asks for blocks that add up to a sum. "
            "Tutorials, player profiles with the history of every game, statistics, practice and a "
            "learning-assistance mode stand around the game.\n"
            ".PP\nOptions may be written \\fB\\-\\-name\\fR or \\fB/name\\fR.\n";
    page += ".SH OPTIONS\n";
    for (const OptionHelp& option : kOptions) {
        page += ".TP\n.B \\-\\-" + Roff(option.name);
        if (*option.argument)
            page += std::string(" \\fI") + Roff(option.argument) + "\\fR";
        page += "\n" + Roff(option.help) + "\n";
    }
    page += ".SH KEYS\n";
    for (const KeyHelp& key : kKeys)
        page += ".TP\n.B " + Roff(key.key) + "\n" + Roff(key.help) + "\n";
    page += ".SH FILES\n"
            ".TP\n.I Profiles/NAME.kvp\n"
            "Player profiles, in the game's program folder when it is writable, otherwise in "
            "\\fI$XDG_DATA_HOME/kelvado/Profiles\\fR (by default \\fI~/.local/share/kelvado/Profiles\\fR). "
            "The log names the folder in use at start-up.\n"
            ".TP\n.I *.rdb\nThe game's data, in its program folder.\n";
    return page;
}
