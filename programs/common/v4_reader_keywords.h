// The value rules of the CATIA V4 reader's keywords that v4toneutral and v4tohost share. Each
// program keeps its own table of reader keywords; these are the rows that read their values
// alike. A missing value is noted in the program's notes, written once the progress file is
// open.
#pragma once

#include <string>
#include <vector>

#include "programs/common/keyword_rules.h"

using Option_Notes = std::vector<std::string>;

// The debug level a debug_level keyword without a number sets.
constexpr int V4_DEFAULT_DEBUG_LEVEL = 10;

// model: a number other than 0 is taken; 0 gives model 1.
void apply_model_keyword(Option_Cursor& c, Option_Notes& notes);
// debug_level: a number other than 0 is taken and turns the debug channel on.
void apply_debug_level_keyword(Option_Cursor& c, Option_Notes& notes);
// read_set (set true) and read_tag: only the named set or tag is read.
void apply_set_or_tag_keyword(Option_Cursor& c, bool set, Option_Notes& notes);
// read_attr and props: the attributes are read; a following word that names a file is taken.
void apply_read_attr_keyword(Option_Cursor& c);
// pdegen: a tolerance inside (0, 1] is taken, else -1.
void apply_pdegen_keyword(Option_Cursor& c);
// cvm: true when the word after it is missing (noted: the mode stays) or names a mode (set and
// taken); false for the program to read it as a number.
bool apply_cvm_name_keyword(Option_Cursor& c, Option_Notes& notes);
// surf_check_file: the surface check is on; the next word is its file.
void apply_surf_check_file_keyword(Option_Cursor& c, Option_Notes& notes);

// The next word, taken into target (true); none: the missing note (false).
bool take_noted_value(Option_Cursor& c, std::string* target, const char* missing,
                      Option_Notes& notes);
