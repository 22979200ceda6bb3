// The write driver's own keywords: the start part ("startpart", "start-part",
// "start_part") and the prefix of its name ("startpartprefix",
// "start-part-prefix", "start_part_prefix"), each also in upper case. A start
// part is taken when it exists, can be read and read_start_part accepts it for
// the flavour set so far; otherwise the word is left for the next keyword.
#pragma once

// 1 when the word at *position was one of them (a keyword taking its value
// moves *position onto it).
int apply_catia_driver_keyword(int word_count, char** words, int* position);
