#pragma once
// Which plural form a language uses for a count, as a catalogue's header states it:
// "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);". The expression is C's
// arithmetic on one unsigned variable n: integers, ! ?: || && == != < > <= >= + - * / % and
// parentheses. It comes from a file, so it is parsed into a small tree of bounded depth and
// evaluated without ever dividing by zero.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PluralRule {
public:
    // The deepest nesting an expression may have; real languages need fewer than 20 levels.
    static constexpr int kMaxDepth = 40;

    // The rule of `expression`; nullopt, saying why in `error`, when it is not one.
    static std::optional<PluralRule> Parse(std::string_view expression, std::string* error = nullptr);
    // English's rule, (n != 1): one form for 1, the other for every other count.
    static PluralRule English();

    // The form for `n`, or nullopt when the expression divides by zero for it.
    std::optional<unsigned long> FormFor(unsigned long n) const;

private:
    struct Node {
        enum Kind : uint8_t { kNumber, kN, kNot, kBinary, kChoice } kind;
        char op; // the binary operator: '|' '&' '=' '!' '<' '>' 'l' (<=) 'g' (>=) '+' '-' '*' '/' '%'
        unsigned long value;
        int a, b, c; // operands, as indices into nodes_
    };
    class Parser;

    std::optional<unsigned long> Evaluate(int node, unsigned long n) const;

    std::vector<Node> nodes_;
    int root_ = 0;
};
