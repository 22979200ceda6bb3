// The user page texts of the keywords of neutraltov4.
#pragma once

#include <string>

#include "programs/common/keyword_page.h"

// The texts of the row whose keyword text is given (this program's own, else
// the shared tables'); null when none.
const Keyword_Help* kvn_keyword_help(const char* keyword);

// The keyword section of the user page (doc/neutraltov4.md), from the chains.
std::string kvn_keyword_page_section();
