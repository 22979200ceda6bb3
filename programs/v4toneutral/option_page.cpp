// The keyword section of the user page of v4toneutral, written from the
// parser's keyword tables and the keywords' texts.
#include <cstring>
#include <string>

#include "programs/v4toneutral/option_help.h"
#include "programs/v4toneutral/option_rules.h"

namespace {

std::string code(const char* text)
{
    return std::string("`") + text + "`";
}

// How the row matches a word.
std::string matching(const Keyword_Rule& rule)
{
    switch (rule.match) {
    case CASE2: return "lower or upper case";
    case EXACT: return "as shown";
    case ANY_CASE: return "any case";
    case PREFIX2: return "words beginning with it, lower or upper case";
    case PREFIX_LIST: {
        std::string words;
        for (const char* p = rule.text; *p; p += std::strlen(p) + 1)
            words += (words.empty() ? "" : ", ") + code(p);
        return "words beginning with " + words;
    }
    }
    return "";
}

void add_table(std::string* page, const Keyword_Table_View& view, int stage)
{
    *page += "\n### " + std::string(view.title) + " (stage " + std::to_string(stage) + ")\n\n";
    *page += "| keyword | matches | value | meaning | default |\n|---|---|---|---|---|\n";
    for (size_t k = 0; k < view.count; ++k) {
        const Keyword_Rule& rule = view.rows[k];
        const Keyword_Help* h = keyword_help(rule.text);
        *page += "| " + code(rule.text) + " | " + matching(rule) + " | " + (h ? h->value : "?") +
                 " | " + (h ? h->meaning : "?") + " | " + (h ? h->initial : "?") + " |\n";
    }
}

} // namespace

std::string keyword_page_section()
{
    std::string page;
    for (int n = 0; stage_one_keyword_table(n).title != nullptr; ++n)
        add_table(&page, stage_one_keyword_table(n), 1);
    for (int n = 0; stage_two_keyword_table(n).title != nullptr; ++n)
        add_table(&page, stage_two_keyword_table(n), 2);
    return page;
}
