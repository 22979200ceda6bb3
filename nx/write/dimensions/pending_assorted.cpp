// Not built yet (its owner replaces this file).
#include "nx/write/dimensions/assorted_dimension.h"
#include "nx/write/dimensions/assorted_sets.h"

// The four add functions leave the set as it was and return nothing, so a caller learns of no
// failure here; it comes as -1 from the text rows or from create_assorted_object, which also
// clears *tag.
void add_assorted_arc(Assorted_Sets&, double, double, double, double, double) {}
void add_assorted_line(Assorted_Sets&, double, double, double, double) {}
void add_assorted_polyline(Assorted_Sets&, const double*, int) {}
void add_assorted_arrow(Assorted_Sets&, int, double, double, double) {}
int add_dim2_text_rows(Assorted_Sets&, const Gco_char_block2*, int, double, double, bool)
{
    return -1;
}
int create_assorted_object(const Assorted_Sets&, Assorted_Kind, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
int create_non_associative_dimension2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
