#include "CommandLine.h"

#include "TextConv.h"

void CommandLine::Parse(std::string_view text) {
    options_.clear();
    cursor_ = 0;
    if (text.empty())
        return;
    size_t n = text.find('/');
    while (n != std::string_view::npos) {
        size_t nameEnd = text.find(' ', n + 1);
        if (nameEnd == std::string_view::npos)
            nameEnd = text.size();
        if (nameEnd == n + 1)
            return; // a "/" followed by a space or the end
        CommandLineOption option;
        option.name = Widen(text.substr(n + 1, nameEnd - n - 1));
        size_t p = nameEnd;
        if (p == text.size()) {
            options_.push_back(std::move(option));
            return;
        }
        size_t next = text.find('/', p);
        std::string_view args =
            text.substr(p, next == std::string_view::npos ? std::string_view::npos : next - p);
        size_t at = args.find_first_not_of(' ');
        while (at != std::string_view::npos && at < args.size()) {
            size_t end = args.find(' ', at);
            if (end == std::string_view::npos)
                end = args.size();
            if (end == at)
                break; // two spaces in a row end the list
            option.values.push_back(FromSystemText(args.substr(at, end - at)));
            at = end + 1;
        }
        options_.push_back(std::move(option));
        n = next;
    }
}

std::string CommandLine::JoinArguments(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!text.empty())
            text.push_back(' ');
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            text.push_back('/');
            text.append(arg.substr(2));
        } else {
            text.append(arg);
        }
    }
    return text;
}

void CommandLine::ParseArguments(int argc, const char* const* argv) {
    options_.clear();
    cursor_ = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name;
        bool isOption = false;
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            name = arg.substr(2);
            isOption = true;
        } else if (!arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string_view::npos) {
            name = arg.substr(1);
            isOption = true;
        }
        if (isOption) {
            // An empty or spaced name ends the list, as "/ " does in the text form.
            if (name.empty() || name.find(' ') != std::string_view::npos)
                return;
            options_.push_back({Widen(name), {}});
        } else if (!options_.empty() && !arg.empty()) {
            options_.back().values.push_back(FromSystemText(arg));
        }
    }
}

bool CommandLine::HasOption(std::u16string_view name) const {
    for (const auto& option : options_)
        if (option.name == name)
            return true;
    return false;
}

const CommandLineOption* CommandLine::FirstOption() {
    cursor_ = 0;
    return options_.empty() ? nullptr : &options_[0];
}

const CommandLineOption* CommandLine::NextOption() {
    if (cursor_ < options_.size())
        ++cursor_;
    return cursor_ < options_.size() ? &options_[cursor_] : nullptr;
}
