/*
 * Matches a command-line word against the rows of a keyword table and runs the action of the first
 * row that fits. apply_keyword_view gets that row from matching_rule, which asks
 * keyword_rule_matches about the rows in table order, so an earlier row hides a later one that
 * fits the same word. The result, 1 or 0, tells the caller whether the word was used.
 */
#include "programs/common/keyword_rules.h"

#include <cctype>
#include <cstdlib>

namespace {

bool begins_with(const char* word, const char* prefix)
{
    return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

// For the text map, MAPS passes and Map fails; a word that ends early fails at its NUL.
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

double option_real(const char* word)
{
    return word != nullptr ? std::strtod(word, nullptr) : 0.0;
}

int option_int(const char* word)
{
    return word != nullptr ? static_cast<int>(std::strtol(word, nullptr, 10)) : 0;
}

bool keyword_rule_matches(const Keyword_Rule& rule, const char* word)
{
    if (word == nullptr) return false;
    switch (rule.match) {
    case CASE2: return settings_keyword_is(word, rule.text);
    case EXACT: return std::strcmp(word, rule.text) == 0;
    case ANY_CASE: return same_ignoring_case(word, rule.text);
    case PREFIX2: return begins_with(word, rule.text) || begins_with_upper(word, rule.text);
    case PREFIX_LIST:
        // An empty text ends the walk, so a list needs two NULs at its end.
        for (const char* p = rule.text; *p; p += std::strlen(p) + 1)
            if (begins_with(word, p)) return true;
        return false;
    }
    return false;
}

const Keyword_Rule* matching_rule(const Keyword_Table_View& view, const char* word)
{
    for (size_t k = 0; k < view.count; ++k)
        if (keyword_rule_matches(view.rows[k], word)) return &view.rows[k];
    return nullptr;
}

int apply_keyword_view(const Keyword_Table_View& view, Option_Cursor& c)
{
    const Keyword_Rule* rule = matching_rule(view, c.word());
    if (rule == nullptr) return 0;
    rule->apply(c);
    return 1;
}
