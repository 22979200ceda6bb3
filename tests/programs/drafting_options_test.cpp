// The drafting keywords of v4toneutral reach the dimension reader: a model
// in inches with one distance dimension gives another neutral file with
// "pt_assoc validate" than without (the value factor 1 and the units "IN").
#include <string>

#include "tests/programs/program_runner.h"
#include "tests/support/catia4_model_builder.h"

namespace {

// A draft with a view of plane 1, the dimension defaults, 25.4 mm per model
// unit, and one distance dimension of value 1 on the plane.
Bytes inch_model_with_a_distance()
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

} // namespace

TEST(DraftingOptions, PtAssocAndValidateChangeTheDimensionInTheNeutralFile)
{
    program_test::Scratch s("drafting_options");
    catia4_write_file(s.path("inch.model"), inch_model_with_a_distance());
    using program_test::run_program;
    ASSERT_EQ(run_program(s, {s.path("inch.model"), s.path("plain.kvn"), "draft", "ascii"}).code, 0);
    ASSERT_EQ(run_program(s, {s.path("inch.model"), s.path("assoc.kvn"), "draft", "ascii",
                              "pt_assoc", "validate"})
                  .code,
              0);
    const std::string plain = quillon_test::read_file(s.path("plain.kvn"));
    const std::string assoc = quillon_test::read_file(s.path("assoc.kvn"));
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain, assoc);
    // The units of the distance's value: millimetres unless pt_assoc names
    // the model's inches.
    EXPECT_NE(plain.find(",MM,"), std::string::npos);
    EXPECT_EQ(plain.find(",IN,"), std::string::npos);
    EXPECT_NE(assoc.find(",IN,"), std::string::npos);
}
