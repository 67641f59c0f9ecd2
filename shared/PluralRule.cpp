#include "shared/PluralRule.h"

#include <algorithm>
#include <limits>

// Recursive descent in C's order of precedence, lowest first:
//   choice := or ['?' choice ':' choice]
//   or     := and {'||' and}        and := equal {'&&' equal}
//   equal  := order {('=='|'!=') order}   order := sum {('<'|'>'|'<='|'>=') sum}
//   sum    := product {('+'|'-') product}  product := unary {('*'|'/'|'%') unary}
//   unary  := '!' unary | 'n' | number | '(' choice ')'
// Every node knows how deep its tree is; a tree deeper than kMaxDepth is refused, so neither
// the parser nor the evaluation can run out of stack on what a file says.
class PluralRule::Parser {
public:
    Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    std::optional<int> Whole() {
        const std::optional<int> root = Choice();
        if (root && (Skip(), at_ != text_.size()))
            return Fail("unexpected text after the expression");
        return root;
    }
    const std::string& Error() const { return error_; }

private:
    std::optional<int> Fail(const char* why) {
        if (error_.empty())
            error_ = std::string(why) + " at character " + std::to_string(at_ + 1);
        return std::nullopt;
    }
    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
            ++at_;
    }
    // Takes `token` when it comes next (and, for a one-letter operator, is not the start of a
    // longer one: "<" is not "<=").
    bool Take(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token)
            return false;
        if (token.size() == 1 && at_ + 1 < text_.size()) {
            const char next = text_[at_ + 1];
            if ((token == "<" || token == ">" || token == "!") && next == '=')
                return false;
        }
        at_ += token.size();
        return true;
    }
    std::optional<int> Add(Node node, std::initializer_list<int> operands) {
        int depth = 1;
        for (int operand : operands)
            depth = std::max(depth, depths_[static_cast<size_t>(operand)] + 1);
        if (depth > kMaxDepth)
            return Fail("the expression nests too deeply");
        nodes_.push_back(node);
        depths_.push_back(depth);
        return static_cast<int>(nodes_.size() - 1);
    }
    std::optional<int> Binary(char op, int a, std::optional<int> b) {
        if (!b)
            return std::nullopt;
        return Add({Node::kBinary, op, 0, a, *b, 0}, {a, *b});
    }

    // Each level of the grammar: operands of the next level joined by this level's operators.
    struct Operator {
        std::string_view token;
        char op;
    };
    template <size_t Count>
    std::optional<int> Level(std::optional<int> (Parser::*next)(), const Operator (&operators)[Count]) {
        std::optional<int> left = (this->*next)();
        while (left) {
            const Operator* found = nullptr;
            for (const Operator& candidate : operators)
                if (Take(candidate.token)) {
                    found = &candidate;
                    break;
                }
            if (!found)
                break;
            left = Binary(found->op, *left, (this->*next)());
        }
        return left;
    }

    std::optional<int> Choice() {
        if (++nesting_ > kMaxDepth)
            return Fail("the expression nests too deeply");
        std::optional<int> result = Or();
        if (result && Take("?")) {
            const std::optional<int> yes = Choice();
            if (!yes)
                return std::nullopt;
            if (!Take(":"))
                return Fail("'?' without its ':'");
            const std::optional<int> no = Choice();
            if (!no)
                return std::nullopt;
            result = Add({Node::kChoice, 0, 0, *result, *yes, *no}, {*result, *yes, *no});
        }
        --nesting_;
        return result;
    }
    std::optional<int> Or() {
        static constexpr Operator ops[] = {{"||", '|'}};
        return Level(&Parser::And, ops);
    }
    std::optional<int> And() {
        static constexpr Operator ops[] = {{"&&", '&'}};
        return Level(&Parser::Equal, ops);
    }
    std::optional<int> Equal() {
        static constexpr Operator ops[] = {{"==", '='}, {"!=", '!'}};
        return Level(&Parser::Order, ops);
    }
    std::optional<int> Order() {
        static constexpr Operator ops[] = {{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}};
        return Level(&Parser::Sum, ops);
    }
    std::optional<int> Sum() {
        static constexpr Operator ops[] = {{"+", '+'}, {"-", '-'}};
        return Level(&Parser::Product, ops);
    }
    std::optional<int> Product() {
        static constexpr Operator ops[] = {{"*", '*'}, {"/", '/'}, {"%", '%'}};
        return Level(&Parser::Unary, ops);
    }
    std::optional<int> Unary() {
        Skip();
        if (at_ >= text_.size())
            return Fail("the expression ends where a value should be");
        if (Take("!")) {
            if (++nesting_ > kMaxDepth)
                return Fail("the expression nests too deeply");
            const std::optional<int> operand = Unary();
            --nesting_;
            if (!operand)
                return std::nullopt;
            return Add({Node::kNot, 0, 0, *operand, 0, 0}, {*operand});
        }
        if (Take("(")) {
            const std::optional<int> inner = Choice();
            if (!inner)
                return std::nullopt;
            if (!Take(")"))
                return Fail("'(' without its ')'");
            return inner;
        }
        if (text_[at_] == 'n') {
            ++at_;
            return Add({Node::kN, 0, 0, 0, 0, 0}, {});
        }
        if (text_[at_] >= '0' && text_[at_] <= '9') {
            unsigned long value = 0;
            for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
                const unsigned long digit = static_cast<unsigned long>(text_[at_] - '0');
                if (value > (std::numeric_limits<unsigned long>::max() - digit) / 10)
                    return Fail("a number too large");
                value = value * 10 + digit;
            }
            return Add({Node::kNumber, 0, value, 0, 0, 0}, {});
        }
        return Fail("not a value");
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::vector<int> depths_;
    size_t at_ = 0;
    int nesting_ = 0;
    std::string error_;
};

std::optional<PluralRule> PluralRule::Parse(std::string_view expression, std::string* error) {
    PluralRule rule;
    Parser parser(expression, rule.nodes_);
    const std::optional<int> root = parser.Whole();
    if (!root) {
        if (error)
            *error = parser.Error();
        return std::nullopt;
    }
    rule.root_ = *root;
    return rule;
}

PluralRule PluralRule::English() {
    return *Parse("n != 1");
}

std::optional<unsigned long> PluralRule::FormFor(unsigned long n) const {
    return Evaluate(root_, n);
}

std::optional<unsigned long> PluralRule::Evaluate(int index, unsigned long n) const {
    const Node& node = nodes_[static_cast<size_t>(index)];
    switch (node.kind) {
    case Node::kNumber:
        return node.value;
    case Node::kN:
        return n;
    case Node::kNot: {
        const auto operand = Evaluate(node.a, n);
        return operand ? std::optional<unsigned long>(*operand == 0) : std::nullopt;
    }
    case Node::kChoice: {
        const auto condition = Evaluate(node.a, n);
        if (!condition)
            return std::nullopt;
        return Evaluate(*condition ? node.b : node.c, n);
    }
    case Node::kBinary:
        break;
    }
    // C evaluates the right side of || and && only when the left does not decide.
    const auto left = Evaluate(node.a, n);
    if (!left)
        return std::nullopt;
    if (node.op == '|' && *left)
        return 1;
    if (node.op == '&' && !*left)
        return 0;
    const auto right = Evaluate(node.b, n);
    if (!right)
        return std::nullopt;
    const unsigned long l = *left, r = *right;
    switch (node.op) {
    case '|':
    case '&':
        return r != 0;
    case '=':
        return l == r;
    case '!':
        return l != r;
    case '<':
        return l < r;
    case '>':
        return l > r;
    case 'l':
        return l <= r;
    case 'g':
        return l >= r;
    case '+':
        return l + r;
    case '-':
        return l - r;
    case '*':
        return l * r;
    case '/':
        return r == 0 ? std::nullopt : std::optional<unsigned long>(l / r);
    default: // '%'
        return r == 0 ? std::nullopt : std::optional<unsigned long>(l % r);
    }
}
