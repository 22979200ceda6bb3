// A boxed text end to end: a V4 drawing whose annotation (a distance) draws a rectangular frame
// around its whole text, through v4tohost, the written part reopened in another process. A
// distance is no label: in the default, non-associative mode it becomes an assorted parts
// dimension, and its text is one row between the rectangle's frame codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_dimension_models.h"
#include "tests/programs/v4tohost/host_drafting_objects.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_dimension_models;
using namespace host_drafting_objects;

namespace host_framed_text_test {

constexpr const char* child_part = "QUILLON_HOST_FRAMED_TEXT_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_FRAMED_TEXT_CHILD_OUT";

constexpr Catia4Flavour WS = CATIA4_WORKSTATION;
// The V4 annotation element, and the sub-records of an annotation (160 general ... 166 stack).
constexpr int V4_ANNOTATION = 98;
constexpr int ANN_FIRST_SUBRECORD = 160;
// A distance annotation; its description stack entry of code 1 in the framed class (8), whose
// first class halfword (the entry's eighth) names the rectangle (1).
constexpr int ANN_DISTANCE = 1;
constexpr int STACK_CODE = 1, CLASS_FRAMED = 8, STACK_ENTRY_HALFWORDS = 10;
constexpr int FIRST_CLASS_HALFWORD = 7, V4_FRAME_RECTANGLE = 1;
constexpr double VALUE = 25.4;
// V4 positions are single precision.
constexpr double V4_TOLERANCE = 1e-4;

// A distance from (-50, 0) to (50, 0) of plane 1 with the value 25.4, its text framed.
std::vector<Catia4SubRecord> framed_distance()
{
    Catia4AnnGeneral g;
    g.type = ANN_DISTANCE;
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    Bytes geometry = model_doubles({0, -50, 0, 50, 0, 0, 0, 0, 0, 0}, WS);
    geometry.resize(200, 0);
    put_u8(geometry, 2, 1);
    put_u8(geometry, 5, 1);
    Catia4AnnValue v;
    v.value = VALUE;
    v.precision = 0.1;
    std::vector<int> entry =
        catia4_stack_entry(STACK_CODE, CLASS_FRAMED, 0, 0, STACK_ENTRY_HALFWORDS);
    entry[FIRST_CLASS_HALFWORD] = V4_FRAME_RECTANGLE;
    const Bytes parts[] = {catia4_ann_general(g, WS),
                           catia4_ann_description(d, WS),
                           Bytes{},
                           geometry,
                           catia4_ann_values({v}, {}, WS),
                           catia4_ann_texts({}, 3.5f, WS),
                           catia4_ann_stack(1, 0, entry)};
    std::vector<Catia4SubRecord> out;
    for (int k = 0; k < 7; ++k)
        if (!parts[k].empty()) out.push_back({ANN_FIRST_SUBRECORD + k, parts[k]});
    return out;
}

Bytes framed_text_model()
{
    Catia4Builder b = catia4_builder(WS);
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft draft = catia4_add_draft(b, "SHEET");
    Catia4View view;
    view.plane = 1;
    view.name = "FRONT";
    view.tr[0] = SHEET_TR[0];
    view.tr[1] = SHEET_TR[1];
    for (int k = 0; k < 4; ++k) view.clip[k] = VIEW_CLIP[k];
    catia4_add_view(b, draft, view);
    for (const auto& p : FAR_POINTS)
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_POINT, 1),
                           {{2, model_doubles({p[0], p[1]}, b.flavour)}});
    Catia4Entry e = catia4_draw_entry(V4_ANNOTATION, 1);
    e.stype = 1;
    catia4_add_element(b, e, framed_distance());
    return catia4_file_bytes({catia4_structure(b)});
}

TEST(HostFramedTextChild, DescribesThePartsAssortedPartsObjects)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostFramedText only";
    describe_part(part_file, out_file);
}

TEST(HostFramedText, ABoxedTextIsOneRowBetweenItsFrameCodes)
{
    Scratch s("host_framed_text");
    const std::string model = s.path("framed.model");
    catia4_write_file(model, framed_text_model());
    const std::string part_file = s.path("framed.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm"},
                               s.path("write.log"), V4TOHOST_PATH);
    const std::string log = read_file(s.path("write.log"));
    EXPECT_EQ(w.code, 0) << w.screen << log;
    EXPECT_EQ(log.find("No text rows"), std::string::npos) << log;
    const std::string lines = child_suite::run_child_suite(
        "HostFramedTextChild", child_part, part_file, child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";

    // The V4 reading places the value's one sub-text absolutely at (50, 41.75) on the sheet,
    // 3.5 high, characters 2.375 wide at a pitch of 3.075, in a centred and middle justified
    // text; the drawing's corner is (0, 10). The row is "25.4" between the rectangle's codes;
    // its width is 3 pitches and a character less the '.' (no width in a V4 model): 9.225, and
    // its block one row 3.5 high. Centred and middle: half of each left of and below the
    // sub-text's origin, less the corner.
    const double width = 3 * 3.075 + 2.375 - 2.375;
    const Text_Row expected{"<&70><+>25.4<+><&90>", 50 - width / 2, 41.75 - 10 - 3.5 / 2};
    const std::vector<Drafting_Object> reopened = objects_of_lines(lines);
    const std::vector<Drafting_Object> in_file = objects_of_part_file(read_file(part_file));
    for (const auto* objects : {&reopened, &in_file}) {
        SCOPED_TRACE(objects == &reopened ? "reopened" : "part file");
        ASSERT_EQ(objects->size(), 1u) << lines;
        const Drafting_Object& o = objects->front();
        EXPECT_EQ(o.type, UF_dimension_type);
        EXPECT_EQ(o.subtype, UF_dim_assorted_parts_subtype);
        EXPECT_EQ(o.drawing, "SHEET");
        EXPECT_EQ(o.lines.size(), 7u) << "four frame lines, the dimension and two extension lines";
        ASSERT_EQ(o.texts, 1);
        ASSERT_EQ(o.rows.size(), 1u);
        EXPECT_EQ(o.rows[0].text, expected.text);
        EXPECT_NEAR(o.rows[0].x, expected.x, V4_TOLERANCE);
        EXPECT_NEAR(o.rows[0].y, expected.y, V4_TOLERANCE);
    }
}

} // namespace host_framed_text_test
