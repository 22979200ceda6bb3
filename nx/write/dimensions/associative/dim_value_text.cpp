// The number of a dimension's value text. Shared with the NX reader: no writer state here.
#include "nx/write/dimensions/dim_value_text.h"

#include <cmath>
#include <cstdio>

namespace {

// Decimal commas read as points: at most this many, put back afterwards.
constexpr int VALUE_TEXT_COMMAS = 2;
// Two numbers this close (absolutely, or as a fraction of the first) are a limit dimension's
// limits even without a mark between them.
constexpr double LIMITS_GAP = 0.2;
constexpr double LIMITS_GAP_FRACTION = 0.01;
constexpr double NO_NUMBER = -1.0;

struct Commas {
    char* at[VALUE_TEXT_COMMAS] = {nullptr, nullptr};
};

Commas commas_as_points(char* text)
{
    Commas c;
    int n = 0;
    for (char* p = text; *p != '\0' && n < VALUE_TEXT_COMMAS; ++p)
        if (*p == ',') {
            c.at[n++] = p;
            *p = '.';
        }
    return c;
}

void put_back(const Commas& c)
{
    for (char* p : c.at)
        if (p != nullptr) *p = ',';
}

bool number_char(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

// The two numbers of a text and whether a '-' or '!' stands between them; each NO_NUMBER when
// absent. Nothing after the second number is read.
struct Two_Numbers {
    double x1 = NO_NUMBER;
    double x2 = NO_NUMBER;
    bool marked = false;
};

Two_Numbers read_two_numbers(const char* text)
{
    Two_Numbers n;
    const char* p = text;
    while (*p != '\0' && !number_char(*p)) ++p;
    if (*p == '\0') return n;
    if (std::sscanf(p, "%lf", &n.x1) != 1) n.x1 = NO_NUMBER;
    ++p;
    while (*p != '\0' && number_char(*p)) ++p;
    for (; *p != '\0'; ++p) {
        if (*p == '-' || *p == '!') n.marked = true;
        if (number_char(*p)) {
            if (std::sscanf(p, "%lf", &n.x2) != 1) n.x2 = NO_NUMBER;
            break;
        }
    }
    return n;
}

bool limit_pair(const Two_Numbers& n)
{
    if (!(n.x2 > 0)) return false;
    const double gap = std::fabs(n.x1 - n.x2);
    return n.marked || gap < LIMITS_GAP || gap < LIMITS_GAP_FRACTION * n.x1;
}

} // namespace

void parse_dim_value_text(char* text, double* value)
{
    if (text == nullptr || value == nullptr) return;
    const Commas commas = commas_as_points(text);
    const Two_Numbers n = read_two_numbers(text);
    if (n.x1 > 0) {
        *value = limit_pair(n) ? (n.x1 + n.x2) / 2 : n.x1;
    } else {
        // No positive first number: the text as a whole, when it reads as one.
        double whole = 0;
        if (std::sscanf(text, "%lf", &whole) == 1) *value = whole;
    }
    put_back(commas);
}
