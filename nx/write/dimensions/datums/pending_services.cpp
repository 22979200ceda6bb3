// Not built yet: the created-datum services and the datum line creators answer failure and
// make nothing.
#include "nx/write/dimensions/datums/created_datums.h"

// Null is the refusal, so a caller must test the pointer before filling an entry.
UF_DRF_object_s* next_datum_object(Created_Datums&)
{
    return nullptr;
}
int select_smallest_view(GCO_Data*, const int*, int)
{
    // No slot has a negative id, so -1 cannot be taken for a view.
    return -1;
}
int datum_dwg_pos_unset(const GCO_Dim2_Datum*)
{
    // Here 1 means "no position", not success or a count.
    return 1;
}
void datum_dwg_pos(const GCO_Dim2_Datum*, double position[2])
{
    // Both entries are written, so the caller never reads an uninitialised position.
    position[0] = position[1] = 0;
}
double datum_param_from_bits(int)
{
    return 0;
}
// The view pointer must not be null: the tag is cleared through it before the failure is returned.
int ask_drawing_view_tag_ug(const GCO_Drawing*, tag_t* view)
{
    *view = NULL_TAG;
    return -1;
}
int find_datum_entity(GCO_Data*, int, const GCO_Dim2_Datum*, char*)
{
    return -1;
}
int eval_datum_point(GCO_Data*, int, int, double, const Datum_Eval_Rules&, double*)
{
    // The output array stays unwritten, so its contents mean nothing after -1.
    return -1;
}
int make_datum_point_ug(const Created_Datums&, const char*, const double*, UF_DRF_object_s*)
{
    return -1;
}
int make_datum_line_ug(const Created_Datums&, const char*, int, const double*, const double*,
                       UF_DRF_object_s*)
{
    return -1;
}
int make_dwg_point_ug(double, double, UF_DRF_object_s*)
{
    return -1;
}
int create_datum_lines(Created_Datums&, int)
{
    return -1;
}
int create_datum_dwg_lines(Created_Datums&, tag_t, int)
{
    return -1;
}
