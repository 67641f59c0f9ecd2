#pragma once
// The parsed command line. The launcher builds it and hands it to the game library by pointer,
// so both sides compile this very file.
#include <string>
#include <string_view>
#include <vector>

struct CommandLineOption {
    std::u16string name;                // without the leading "/"
    std::vector<std::u16string> values; // the words up to the next "/"
};

class CommandLine {
public:
    // Parses the 8-bit text after the program name: "/name value value /name ...".
    void Parse(std::string_view text);
    // Builds the text from argv-style arguments. Linux players type "--windowed": a leading
    // "--" reads like "/", everything else is passed through word for word.
    static std::string JoinArguments(int argc, const char* const* argv);
    // Fills the options straight from argv-style arguments, as the launcher does. It gives what
    // Parse(JoinArguments(...)) gives, except that a value may be a path: the text form ends a
    // value at any "/", which would cut "--log /tmp/kelvado.log" apart. Here an argument starts
    // an option when it begins with "--", or with "/" and holds no other "/" ("/windowed");
    // every other argument is a value of the option before it.
    void ParseArguments(int argc, const char* const* argv);

    bool HasOption(std::u16string_view name) const;
    // Iteration keeps its cursor inside the object.
    const CommandLineOption* FirstOption();
    const CommandLineOption* NextOption();

    const std::vector<CommandLineOption>& Options() const { return options_; }

private:
    std::vector<CommandLineOption> options_;
    size_t cursor_ = 0;
};
