// The user page texts of the keywords of v4toneutral.
#pragma once

#include <string>

struct Keyword_Help {
    const char* keyword; // the row's text (the first of a prefix list)
    const char* value;   // what follows it, empty for a switch
    const char* meaning;
    const char* initial; // the default
};

// The texts of the row whose keyword text is given; null when none.
const Keyword_Help* keyword_help(const char* keyword);

// The keyword section of the user page, from the parser's keyword tables.
std::string keyword_page_section();
