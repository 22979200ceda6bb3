// A recursive descent over the formula: sum of terms, term of factors, factor a signed primary
// (a number, a name, a bracketed sum or tan of one).
#include "platform/nx/core/expression_parser.h"

#include "platform/nx/nx_tokens.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace nx {
namespace {

// Nesting beyond this is refused so that a hostile formula cannot exhaust the stack.
constexpr int depth_max = 100;

// The one function formulas know: the tangent of an angle in degrees, as angles are given.
constexpr const char* tangent_name = "tan";
constexpr double degrees_per_half_turn = 180.0;

// One pass over text with pos as the only cursor. The methods that read a value leave pos behind
// what they read, or record an error and return false, which their callers pass up. Text and
// lookup are held by reference and must outlive the parser.
struct Parser {
    Parser(const std::string& t, const Expression_Lookup& l) : text(t), lookup(l) {}
    const std::string& text;
    const Expression_Lookup& lookup;
    // When false, only the syntax counts: names and tan give 0, and zero divisors and overflow
    // pass, so 1/x is accepted although x reads as 0.
    bool values_checked = true;
    size_t pos = 0;
    // Shared by open brackets and minus signs, as both recurse.
    int depth = 0;
    std::string error;

    bool fail(const std::string& what)
    {
        if (error.empty()) error = what;
        return false;
    }
    void blanks()
    {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    // Skips blanks even when ch does not follow, but moves past ch only on a match.
    bool take(char ch)
    {
        blanks();
        if (pos < text.size() && text[pos] == ch) return ++pos, true;
        return false;
    }
    bool number(double* value);
    bool name(double* value);
    bool tangent(double* value);
    bool primary(double* value);
    bool factor(double* value);
    bool term(double* value);
    bool sum(double* value);
};

bool Parser::number(double* value)
{
    const size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos < text.size() && text[pos] == '.') ++pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    // Catches a lone '.', where pos ends at start + 1; ".5" and "5." both end at start + 2 and
    // pass.
    if (pos == start + (text[start] == '.' ? 1 : 0)) return fail("a number without digits");
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // Looks ahead with its own index, so "2e" and "2e+" are refused before pos moves.
        size_t e = pos + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e >= text.size() || !std::isdigit(static_cast<unsigned char>(text[e])))
            return fail("a number with a bad exponent");
        pos = e;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    }
    *value = std::strtod(text.substr(start, pos - start).c_str(), nullptr);
    return !values_checked || std::isfinite(*value) || fail("a number out of range");
}

bool Parser::name(double* value)
{
    const size_t start = pos;
    while (pos < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_'))
        ++pos;
    const std::string n = text.substr(start, pos - start);
    // Without a bracket after it, tan goes to the lookup like other names.
    if (n == tangent_name) {
        blanks();
        if (pos < text.size() && text[pos] == '(') return tangent(value);
    }
    if (!values_checked) return *value = 0, true;
    return lookup(n, value) || fail("unknown name \"" + n + "\"");
}

// "tan(angle)": its argument is bracketed as any primary; a right angle has no value.
bool Parser::tangent(double* value)
{
    double angle = 0;
    // pos stands at the '(', so primary reads just the bracket, and tan(45)*2 doubles the tangent.
    if (!primary(&angle)) return false;
    if (!values_checked) return *value = 0, true;
    // In half turns the poles are exact: 90 degrees gives 0.5, and 270 gives 1.5, whose remainder
    // is -0.5.
    const double half_turns = angle / degrees_per_half_turn;
    // Odd multiples of 90 degrees are poles: refused rather than valued huge by rounding.
    if (std::fabs(std::remainder(half_turns, 1.0)) == 0.5) return fail("a value out of range");
    *value = std::tan(half_turns * std::numbers::pi);
    return std::isfinite(*value) || fail("a value out of range");
}

bool Parser::primary(double* value)
{
    blanks();
    if (pos >= text.size()) return fail("a value is missing");
    // Unsigned because isdigit and isalpha are undefined for negative values, which a plain char
    // may hold.
    const unsigned char ch = static_cast<unsigned char>(text[pos]);
    if (take('(')) {
        if (++depth > depth_max) return fail("brackets nested too deep");
        const bool ok = sum(value);
        --depth;
        return ok && (take(')') || fail("a ')' is missing"));
    }
    if (std::isdigit(ch) || ch == '.') return number(value);
    if (std::isalpha(ch) || ch == '_') return name(value);
    return fail(std::string("unexpected '") + text[pos] + "'");
}

// Each minus recurses, so --2 is 2, and 2*-3 works because term reads its right side here.
bool Parser::factor(double* value)
{
    if (!take('-')) return primary(value);
    if (++depth > depth_max) return fail("signs nested too deep");
    const bool ok = factor(value);
    --depth;
    *value = -*value;
    return ok;
}

// Folds from the left: 8/4/2 is (8/4)/2 = 1.
bool Parser::term(double* value)
{
    if (!factor(value)) return false;
    for (;;) {
        const bool times = take('*');
        if (!times && !take('/')) return true;
        double right = 0;
        if (!factor(&right)) return false;
        if (values_checked && !times && right == 0) return fail("a division by zero");
        *value = times ? *value * right : *value / right;
        if (values_checked && !std::isfinite(*value)) return fail("a value out of range");
    }
}

// Also folds from the left, so 10-4-3 is 3. Terms are read whole first, which gives * and / their
// precedence.
bool Parser::sum(double* value)
{
    if (!term(value)) return false;
    for (;;) {
        const bool plus = take('+');
        if (!plus && !take('-')) return true;
        double right = 0;
        if (!term(&right)) return false;
        *value = plus ? *value + right : *value - right;
        if (values_checked && !std::isfinite(*value)) return fail("a value out of range");
    }
}

} // namespace

namespace {

Expression_Result run(Parser& p, const std::string& formula)
{
    Expression_Result r;
    r.ok = p.sum(&r.value);
    // Trailing blanks are dropped before the end test; in "2 3" the sum stops at the 3, and that
    // is an error.
    p.blanks();
    if (r.ok && p.pos != formula.size()) r.ok = p.fail("text after the formula");
    r.error = p.error;
    if (!r.ok) r.value = 0;
    return r;
}

} // namespace

Expression_Result evaluate_formula(const std::string& formula, const Expression_Lookup& lookup)
{
    Parser p{formula, lookup};
    return run(p, formula);
}

bool valid_expression_text(const std::string& text)
{
    // Splits at the first '='; a second one falls into the formula, where no rule accepts it.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || text.size() > static_cast<size_t>(NX_EXPRESSION_MAX))
        return false;
    std::string name;
    // Blanks inside the name vanish too, so "a b" is checked as ab.
    for (char ch : text.substr(0, equals))
        if (ch != ' ' && ch != '\t') name += ch;
    const Expression_Lookup none = [](const std::string&, double*) { return false; };
    // Needs a named local, since the parser keeps only a reference to it.
    const std::string formula = text.substr(equals + 1);
    Parser p{formula, none};
    p.values_checked = false;
    return valid_expression_name(name) && run(p, formula).ok;
}

std::string without_blanks(const std::string& text)
{
    std::string out;
    for (char ch : text)
        if (ch != ' ' && ch != '\t') out += ch;
    return out;
}

bool valid_expression_name(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<size_t>(NX_EXPRESSION_NAME_MAX)) return false;
    // The function's name is no expression's: a rename could not tell the two apart.
    if (name == tangent_name) return false;
    // primary would read such a name as a number. The empty name is already refused, so name[0]
    // exists.
    if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char ch : name)
        if (!std::isalnum(ch) && ch != '_') return false;
    return true;
}

} // namespace nx
