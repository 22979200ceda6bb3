// Not built yet: a dimension2's texts make no note.
#include "nx/write/text/dimension_notes.h"

int wr_dim2_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    // Cleared for callers that test the tag and not the result.
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
int count_inserted_lines(char, const GCO_Dim2_Subtext*, double, double)
{
    // No distance is measured, so every sub-text counts as being on the same line.
    return 0;
}
void create_note_from_lines_ug(const Gco_char_block2*, char**, int, double, double, double, double,
                               double, int, tag_t* tag)
{
    // With no return value, the null tag is the only sign that no note was made.
    if (tag != nullptr) *tag = NULL_TAG;
}
int merge_dim2_text_frames(GCO_Dimension2*)
{
    return -1;
}
int create_abc_font_file(GCO_Data*, int, int)
{
    return -1;
}
int dim2_note_count()
{
    return 0;
}
void reset_dim2_notes() {}
