#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Which plural form a count takes in a language, from a catalogue's "Plural-Forms" header
// ("nplurals=2; plural=(n != 1);"): the C-like expression gettext writes there (n, numbers,
// ! * / % + - < > <= >= == != && || ?: and brackets), compiled once and evaluated per count.
// English's rule (two forms, the first for one) until a header says otherwise.
class PluralRule {
public:
    PluralRule();

    // Nothing for a header this reader cannot take: a syntax error, nesting deeper than a
    // person writes, no nplurals or one beyond kMaxForms.
    static std::optional<PluralRule> Parse(std::string_view header);

    static constexpr int kMaxForms = 6;

    int forms() const { return forms_; }
    // The form for n, always within 0 .. forms() - 1 (a rule that says more is held there).
    int FormFor(std::uint64_t n) const;

private:
    enum class Op : std::uint8_t {
        N,
        Number,
        Not,
        Times,
        Divide,
        Modulo,
        Plus,
        Minus,
        Less,
        Greater,
        LessOrEqual,
        GreaterOrEqual,
        Equal,
        NotEqual,
        And,
        Or,
        Choose
    };
    struct Node {
        Op op;
        std::uint64_t value = 0;
        int a = -1;
        int b = -1;
        int c = -1;
    };
    class Parser;

    std::uint64_t Evaluate(int node, std::uint64_t n) const;

    int forms_ = 2;
    std::vector<Node> nodes_;
    int root_ = -1;
};

}  // namespace platform
