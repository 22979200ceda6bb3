// A writer session for the tests of the creation by kind and the model dimension writer: point,
// line and circle slots with their NX objects, and dimension2 records on them with a value text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/entities/entities_test_support.h"
#include "tests/support/store/drafting_fixtures.h"

namespace kinds_test {

using entities_test::has;

inline GCO_Dim2_Datum* add_datum(GCO_Dimension2* d, int he_id, int type, int dim_point)
{
    GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
    datum->he_id = he_id;
    datum->type = type;
    datum->dim_point = dim_point;
    d->datum = static_cast<GCO_Dim2_Datum**>(
        std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
    d->datum[d->ndatum++] = datum;
    return datum;
}

// The record's value text: its first sub-text's characters.
inline void set_value_text(GCO_Dimension2* d, const char* text)
{
    GCO_Char_String* s = d->text[0]->stxt[0]->string;
    std::free(s->gco_chars);
    s->nchars = static_cast<int32_t>(std::strlen(text));
    s->gco_chars = quillon_test::zeroed_array<int32_t>(s->nchars);
    for (int k = 0; k < s->nchars; ++k) s->gco_chars[k] = text[k];
}

// Keeps the first datums only.
inline void keep_datums(GCO_Dimension2* d, int n)
{
    while (d->ndatum > n) {
        std::free(d->datum[d->ndatum - 1]);
        d->datum[--d->ndatum] = nullptr;
    }
}

inline Mat3 identity()
{
    Mat3 m;
    mat3_identity(&m);
    return m;
}

class Kinds_Test : public entities_test::Entities_Test {
protected:
    // A point slot with its NX point.
    int written_point(double x, double y, double z = 0)
    {
        const int id = add_point(x, y, z);
        const double at[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // A line slot from a to b with its NX line.
    int written_line(double x0, double y0, double x1, double y1)
    {
        const int id = add_line(x0, y0, 0, x1, y1, 0);
        UF_CURVE_line_s l;
        l.start_point[0] = x0;
        l.start_point[1] = y0;
        l.end_point[0] = x1;
        l.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // An arc of radius r about the model origin from 0 to the angle (radians) as a conic slot
    // with its NX arc; a full circle by default.
    int written_arc(double r, double end = 2 * std::numbers::pi)
    {
        const int id = add(GCO_CONIC, conic(CONIC_KIND_ARC, 0, end, r, r));
        const double values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &a.matrix_tag), 0);
        a.end_angle = end;
        a.radius = r;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // A dimension of the kind between the two datums' first ends, of the value shown as its
    // value text at (x, y) in the plane of the frame (columns) at height z.
    static GCO_Dimension2* dimension(int dim_type, int sub_type, int a, int b, double value,
                                     double x = 4, double y = 2, const Mat3& frame = identity(),
                                     double z = 0)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->associative = DRAFT_YES;
        d->nvals = 1;
        d->value = quillon_test::double_array({value});
        Gco_char_block2* t = quillon_test::add_block(d, x, y, z);
        t->orient = frame;
        t->text_type = TEXT_KIND_VALUE;
        t->nlines = 1;
        quillon_test::add_subtext(t, {'0'});
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", value);
        set_value_text(d, shown);
        add_datum(d, a, DATUM_POINT, DATUM_END_1);
        add_datum(d, b, DATUM_POINT, DATUM_END_1);
        return d;
    }

    // The alive NX dimensions of the part.
    int dimensions() { return count_of(UF_dimension_type); }

    static int subtype_of(tag_t tag)
    {
        UF_DRF_dim_info_t info;
        return UF_DRF_ask_dim_info(tag, &info) == 0 ? info.subtype : -1;
    }
};

} // namespace kinds_test
