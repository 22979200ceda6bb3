// The user page texts of the keywords of v4toneutral.
#pragma once

#include <string>

#include "programs/common/keyword_page.h"

// The texts of the row whose keyword text is given (this program's own, else
// the shared tables'); null when none.
const Keyword_Help* keyword_help(const char* keyword);

// The keyword section of the user page, from the parser's keyword tables.
std::string keyword_page_section();
