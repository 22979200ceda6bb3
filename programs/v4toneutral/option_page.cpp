// The keyword section of the user page of v4toneutral, written from the
// parser's keyword tables and the keywords' texts.
#include <iterator>
#include <string>

#include "programs/v4toneutral/option_help.h"
#include "programs/v4toneutral/option_keywords.h"

std::string keyword_page_section()
{
    const Keyword_Stage stages[] = {stage_one_keyword_table, stage_two_keyword_table};
    return keyword_page_section(stages, static_cast<int>(std::size(stages)), keyword_help);
}
