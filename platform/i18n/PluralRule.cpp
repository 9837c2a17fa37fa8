/*
 * Reads the plural rule of a Plural-Forms header into a flat list of nodes and works out from it
 * the form for a count. Parse cuts out the number of forms and the expression; the parser then
 * appends the operands and operators, children before parents, linked by their index in the list.
 * Evaluation walks down from the root node for a given count, and the result is held within the
 * number of forms. Indices stay right when the list grows or the rule is copied, where pointers to
 * nodes would not.
 */
#include "platform/i18n/PluralRule.h"

#include <cctype>
#include <string>

namespace platform {

namespace {

// Far beyond any language's rule; keeps a hostile header from running the stack out, in the
// parse and in the evaluation of a long chain (n+n+...).
constexpr int kMaxDepth = 40;
// The depth alone would not bound a chain: n+n+... is read by a loop that does not nest, yet its
// tree gains a level per operator. In 512 characters it has at most 256 operands, which bounds the
// recursion of Evaluate.
constexpr std::size_t kMaxLength = 512;

}  // namespace

// A recursive descent over the expression, by C's precedence: ?: then || && == != < > <= >=
// + - * / % and the unary !.
class PluralRule::Parser {
public:
    Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    // The whole text as one expression, or -1.
    int Whole() {
        // Text left over is an error: "n 1" reads n and stops before the 1, which gives -1.
        const int root = Conditional();
        Skip();
        return failed_ || at_ != text_.size() ? -1 : root;
    }

private:
    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    // Steps past the token if it comes next. A miss uses up nothing but the spaces, so callers can
    // try one token after another.
    bool Take(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token) return false;
        // "<" is not the start of "<=", nor "!" of "!=".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!" || token == "=")) {
            return false;
        }
        at_ += token.size();
        return true;
    }
    int Add(Node node) {
        nodes_.push_back(node);
        return static_cast<int>(nodes_.size()) - 1;
    }
    // Failure is final: failed_ is never cleared, the loops stop on it and Whole gives -1, so
    // nodes added with a child of -1 are not evaluated and depth_ need not be restored.
    int Fail() {
        failed_ = true;
        return -1;
    }

    int Conditional() {
        // A pair of brackets costs two levels, one here and one in Unary, so 19 nested pairs
        // around n reach exactly 40 and a 20th fails.
        if (++depth_ > kMaxDepth) return Fail();
        const int test = Or();
        int result = test;
        if (!failed_ && Take("?")) {
            const int yes = Conditional();
            if (!Take(":")) return Fail();
            // Taking a whole conditional here nests a chain to the right, as in C: in "n==1 ? 0 :
            // n==2 ? 1 : 2" the second test belongs to the first one's else.
            const int no = Conditional();
            result = Add({Op::Choose, 0, test, yes, no});
        }
        --depth_;
        return failed_ ? -1 : result;
    }
    int Or() {
        int left = And();
        while (!failed_ && Take("||"))
            left = Add({Op::Or, 0, left, And()});
        return left;
    }
    int And() {
        int left = Equality();
        while (!failed_ && Take("&&"))
            left = Add({Op::And, 0, left, Equality()});
        return left;
    }
    int Equality() {
        int left = Relation();
        while (!failed_) {
            if (Take("==")) {
                left = Add({Op::Equal, 0, left, Relation()});
            } else if (Take("!=")) {
                left = Add({Op::NotEqual, 0, left, Relation()});
            } else {
                break;
            }
        }
        return left;
    }
    int Relation() {
        int left = Sum();
        while (!failed_) {
            if (Take("<=")) {
                left = Add({Op::LessOrEqual, 0, left, Sum()});
            } else if (Take(">=")) {
                left = Add({Op::GreaterOrEqual, 0, left, Sum()});
            } else if (Take("<")) {
                left = Add({Op::Less, 0, left, Sum()});
            } else if (Take(">")) {
                left = Add({Op::Greater, 0, left, Sum()});
            } else {
                break;
            }
        }
        return left;
    }
    int Sum() {
        // The loop joins operands to the left: n-1-1 becomes (n-1)-1, which is 3 for 5. Recursing
        // on the right would give 5.
        int left = Product();
        while (!failed_) {
            if (Take("+")) {
                left = Add({Op::Plus, 0, left, Product()});
            } else if (Take("-")) {
                left = Add({Op::Minus, 0, left, Product()});
            } else {
                break;
            }
        }
        return left;
    }
    int Product() {
        int left = Unary();
        while (!failed_) {
            if (Take("*")) {
                left = Add({Op::Times, 0, left, Unary()});
            } else if (Take("/")) {
                left = Add({Op::Divide, 0, left, Unary()});
            } else if (Take("%")) {
                left = Add({Op::Modulo, 0, left, Unary()});
            } else {
                break;
            }
        }
        return left;
    }
    int Unary() {
        if (++depth_ > kMaxDepth) return Fail();
        int result;
        // The ! takes just the next operand, so !n%10 is (!n)%10. There is no unary minus: "-1"
        // fails in Primary.
        if (Take("!")) {
            result = Add({Op::Not, 0, Unary()});
        } else {
            result = Primary();
        }
        --depth_;
        return failed_ ? -1 : result;
    }
    int Primary() {
        Skip();
        if (Take("(")) {
            const int inner = Conditional();
            return Take(")") ? inner : Fail();
        }
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return Add({Op::N});
        }
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            std::uint64_t value = 0;
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
                // Tested before the multiplication, so that value * 10 + 9 still fits. This also
                // turns down the few largest 64-bit numbers.
                if (value > (UINT64_MAX - 9) / 10) return Fail();
                value = value * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
            }
            return Add({Op::Number, value});
        }
        return Fail();
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool failed_ = false;
};

// The root is node 2, which compares node 0 (n) with node 1 (the number 1): a count of 1 gives
// form 0, and 0 or 5 gives form 1.
PluralRule::PluralRule() : nodes_{{Op::N}, {Op::Number, 1}, {Op::NotEqual, 0, 0, 1}}, root_(2) {}

std::optional<PluralRule> PluralRule::Parse(std::string_view header) {
    // "nplurals=N; plural=EXPR;" with spaces anywhere between.
    const std::size_t count = header.find("nplurals");
    // "nplurals" itself contains "plural", so the search starts past its eight letters.
    const std::size_t rule = header.find("plural", count == std::string_view::npos ? 0 : count + 8);
    if (count == std::string_view::npos || rule == std::string_view::npos) return std::nullopt;
    std::string_view forms = header.substr(count + 8, rule - count - 8);
    std::size_t i = forms.find('=');
    if (i == std::string_view::npos) return std::nullopt;
    int n = 0;
    bool digits = false;
    for (++i; i < forms.size(); ++i) {
        const char ch = forms[i];
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            n = n * 10 + (ch - '0');
            digits = true;
            // Leaving as soon as n is too large also keeps a long run of digits from overflowing
            // the int.
            if (n > kMaxForms) return std::nullopt;
        } else if (ch == ';' || ch == ' ' || ch == '\t') {
            if (digits && ch == ';') break;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || n < 1) return std::nullopt;
    std::string_view expression = header.substr(rule + 6);
    const std::size_t equals = expression.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    expression = expression.substr(equals + 1);
    // Stops at the line's end too, so the header lines that follow are not read as part of the
    // rule.
    expression = expression.substr(0, expression.find_first_of(";\n"));
    if (expression.size() > kMaxLength) return std::nullopt;
    PluralRule parsed;
    parsed.forms_ = n;
    parsed.nodes_.clear();
    Parser parser(expression, parsed.nodes_);
    parsed.root_ = parser.Whole();
    if (parsed.root_ < 0) return std::nullopt;
    return parsed;
}

int PluralRule::FormFor(std::uint64_t n) const {
    // Compared as unsigned, before the cast: with plural=n-1 a count of 0 wraps to the largest
    // 64-bit value and still lands on the last form.
    const std::uint64_t form = Evaluate(root_, n);
    return form < static_cast<std::uint64_t>(forms_) ? static_cast<int>(form) : forms_ - 1;
}

std::uint64_t PluralRule::Evaluate(int node, std::uint64_t n) const {
    const Node& x = nodes_[static_cast<std::size_t>(node)];
    // This first switch takes the nodes whose children must not both be evaluated: those with an
    // unused child, whose -1 is no valid index, and the operators that skip a side as C does.
    switch (x.op) {
        case Op::N:
            return n;
        case Op::Number:
            return x.value;
        case Op::Not:
            return Evaluate(x.a, n) == 0;
        case Op::Choose:
            // With "n%10==1 && n%100!=11 ? 0 : 1", 21 gives form 0 and 11 gives form 1.
            return Evaluate(x.a, n) != 0 ? Evaluate(x.b, n) : Evaluate(x.c, n);
        case Op::And:
            return Evaluate(x.a, n) != 0 && Evaluate(x.b, n) != 0;
        case Op::Or:
            return Evaluate(x.a, n) != 0 || Evaluate(x.b, n) != 0;
        default:
            break;
    }
    const std::uint64_t a = Evaluate(x.a, n);
    const std::uint64_t b = Evaluate(x.b, n);
    switch (x.op) {
        case Op::Times:
            return a * b;
        // A rule that divides by zero says nothing sensible; form 0 rather than a crash.
        case Op::Divide:
            return b == 0 ? 0 : a / b;
        case Op::Modulo:
            return b == 0 ? 0 : a % b;
        case Op::Plus:
            return a + b;
        case Op::Minus:
            return a - b;
        case Op::Less:
            return a < b;
        case Op::Greater:
            return a > b;
        case Op::LessOrEqual:
            return a <= b;
        case Op::GreaterOrEqual:
            return a >= b;
        case Op::Equal:
            return a == b;
        case Op::NotEqual:
            return a != b;
        default:
            return 0;
    }
}

}  // namespace platform
