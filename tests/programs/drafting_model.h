// A drafting model of the program tests: a draft with one view, the
// dimension defaults, a model unit of an inch and one distance dimension.
#pragma once

#include <vector>

#include "tests/support/catia4/catia4_model_builder.h"

// A draft with a view of plane 1, the dimension defaults, 25.4 mm per model
// unit, and one distance dimension of value 1 on the plane.
inline Bytes inch_model_with_a_distance()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    b.header.unit = 25.4;
    catia4_add_element(b, catia4_typed_entry(1, 0), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    catia4_add_view(b, d, v);
    Catia4DimBlock dim;
    dim.stype = 17;
    dim.values = {1};
    dim.witness = {{2, 5}};
    dim.text_cells = {{1, 5}};
    catia4_add_element(b, catia4_dimension_entry(dim.stype, 1),
                       {{2, catia4_dimension_block(dim, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}
