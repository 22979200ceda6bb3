// Rows of a table keyed by an integer tag: parallel arrays of tags and texts that a report
// prints grouped by tag.
#pragma once

// Sorts the count rows by tag, ascending; rows with equal tags keep their order. The texts move
// with their tags. A count below 2 (or null arrays) leaves the rows as they are.
void sort_tagged_rows(int* tags, char** texts, int count);
