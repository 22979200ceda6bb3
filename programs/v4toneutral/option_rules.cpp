/*
 * Tests one word against one row of a keyword table: keyword_rule_matches picks the comparison
 * from the row's match kind, and small helpers compare the characters. A null word matches no row.
 */
#include "programs/v4toneutral/option_rules.h"

#include <cctype>

namespace {

bool begins_with(const char* word, const char* prefix)
{
    return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

// A word shorter than the prefix fails at its own NUL, so the loop does not run past its end.
bool begins_with_upper(const char* word, const char* lower)
{
    for (; *lower; ++lower, ++word)
        if (*word != std::toupper(static_cast<unsigned char>(*lower))) return false;
    return true;
}

bool same_ignoring_case(const char* word, const char* text)
{
    for (; *text; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*word)) !=
            std::tolower(static_cast<unsigned char>(*text)))
            return false;
    return *word == '\0';
}

} // namespace

bool keyword_rule_matches(const Keyword_Rule& rule, const char* word)
{
    if (word == nullptr) return false;
    switch (rule.match) {
    case CASE2: return settings_keyword_is(word, rule.text);
    case EXACT: return std::strcmp(word, rule.text) == 0;
    case ANY_CASE: return same_ignoring_case(word, rule.text);
    case PREFIX2: return begins_with(word, rule.text) || begins_with_upper(word, rule.text);
    // Steps over the NUL of one text to the next; an empty text ends the list.
    case PREFIX_LIST:
        for (const char* p = rule.text; *p; p += std::strlen(p) + 1)
            if (begins_with(word, p)) return true;
        return false;
    }
    return false;
}
