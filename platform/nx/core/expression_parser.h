// The formulas of expressions: numbers, names, + - * / ( ), unary minus and tan(angle in
// degrees), blanks anywhere. "tan" followed by '(' is the function, never a name looked up.
#pragma once

#include <functional>
#include <string>

namespace nx {

// The value of a name, false for a name that has none.
using Expression_Lookup = std::function<bool(const std::string& name, double* value)>;

struct Expression_Result {
    bool ok = false;
    double value = 0;
    std::string error; // what is wrong, when not ok
};

// The formula's value; a bad formula, an unknown name, a division by zero or a value that is
// not finite is an error.
Expression_Result evaluate_formula(const std::string& formula, const Expression_Lookup& lookup);
// Whether "name=formula" is well formed (names not looked up, values not checked): what the
// part loader asks of a saved expression, whose saved value it keeps.
bool valid_expression_text(const std::string& text);
// A name of letters, digits and '_' that does not start with a digit, at most
// NX_EXPRESSION_NAME_MAX characters, and not "tan".
bool valid_expression_name(const std::string& name);
// The text without its blanks and tabs (names and formulas are compared so).
std::string without_blanks(const std::string& text);

} // namespace nx
