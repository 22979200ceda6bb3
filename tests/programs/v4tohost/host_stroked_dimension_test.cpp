// A stroked dimension end to end: a V4 drawing with a vertical distance between two points
// through v4tohost (`assoc`), which makes it an NX vertical dimension on the points; the written
// part opened in another process and the dimension read by the entity reading driver in the
// linked PMI mode. The semantic record (linear, vertical) comes first, the stroked one after it
// (linear, rendered, picture 1) linked to it, and its text strokes span NX's text box in x.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_assoc_models.h"
#include "tests/programs/v4tohost/host_child.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_assoc_models;

namespace {

// Two tests share the work across processes. The parent builds the model, converts it and runs the
// child suite with these two variables naming the part and the text file to write. The child reads
// the part and writes one line per NX dimension, one per record read and then the log. The parent
// parses that text, so the writers and parsers of these lines must change together.
constexpr const char* child_part = "QUILLON_HOST_STROKED_DIM_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_STROKED_DIM_CHILD_OUT";

// The points and their distance along y.
constexpr double POINT_LOW[2] = {30, 20};
// Used both to place the second point, at y = 20 + 40 = 60, and as the dimension's stored value,
// so geometry and value agree.
constexpr double RISE = 40;

// Builds the file bytes in memory. The plane comes before the view that names it by number, and
// both points before the dimension, which refers to them by their entries.
Bytes vertical_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View front;
    front.plane = 1;
    front.name = "FRONT";
    front.tr[0] = SHEET_TR[0];
    front.tr[1] = SHEET_TR[1];
    for (int k = 0; k < 4; ++k) front.clip[k] = VIEW_CLIP[k];
    catia4_add_view(b, d, front);
    const uint32_t a =
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_POINT, 1),
                           {{2, model_doubles({POINT_LOW[0], POINT_LOW[1]}, b.flavour)}});
    const uint32_t c =
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_POINT, 1),
                           {{2, model_doubles({POINT_LOW[0], POINT_LOW[1] + RISE}, b.flavour)}});
    Catia4DimBlock dim;
    dim.stype = DISTANCE_STYPE;
    dim.format = DECIMALS;
    // A quarter turn in radians, the +y direction from the lower point to the upper one.
    dim.theta = PI / 2;
    dim.origin[0] = POINT_LOW[0];
    dim.origin[1] = POINT_LOW[1];
    dim.values = {RISE};
    dim.witness = {{2, 10}};
    dim.text_cells = {{1, RISE / 2}};
    catia4_add_element(
        b, catia4_dimension_entry(dim.stype, 1, {catia4_entry_of(b, a), catia4_entry_of(b, c)}),
        {{2, catia4_dimension_block(dim, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}

// ---- the child

constexpr int SLOTS = 16;
// Slot 0 stays out of the listing: the read's counter starts here and so does the loop in
// describe.
constexpr int FIRST_ID = 1;

// Gives the id held in the first value of the link attribute's row, or -1 when the record has no
// such attribute. Listed ids start at 1, so -1 cannot be mistaken for one.
int linked_to(GCO_Data* slots, int id)
{
    int row = -1;
    if (find_attribute(slots, id, GCO_ATTR_LINKED_DIM2_CODE, &row) != 0) return -1;
    return slots[id].attributes->rows[row].values[0].i;
}

// "dim2 <id> <dim_type> <sub_type> <picture_number> linked <id or -1> render <n> xspan <x
// extent of the render txt strokes>" per dimension2 read.
std::string describe(GCO_Data* slots, int end)
{
    std::ostringstream out;
    // Twelve digits, because the parent compares spans to 1e-6. At the stream's default of six,
    // 12.3456789 would be written as 12.3457, already 2e-5 off.
    out << std::setprecision(12);
    for (int id = FIRST_ID; id < end; ++id) {
        // The entity's type is not checked here. The cast relies on the child handing the reader
        // dimension objects only.
        const auto* d = static_cast<const GCO_Dimension2*>(slots[id].entity);
        if (d == nullptr) continue;
        // The limits start inverted, so the first stroke sets both.
        double low = 1e300, high = -1e300;
        int render = 0;
        for (int g = 0; g < d->ngraphics; ++g) {
            const GCO_Dim2_Graphics* graphic = d->graphics[g];
            if (graphic->type != DIM2_ROLE_RENDER_TEXT) continue;
            ++render;
            if (graphic->sub_type == DIM2_GEOM_LINE) {
                const Dim2_Line& l = graphic->dim_graphics.dim_line;
                low = std::fmin(low, std::fmin(l.start.x, l.end.x));
                high = std::fmax(high, std::fmax(l.start.x, l.end.x));
            } else if (graphic->sub_type == DIM2_GEOM_ARC) {
                // An arc counts as its full circle, whatever part of it is drawn: centre x 5 and
                // radius 2 give 3 to 7.
                const Dim2_Arc& a = graphic->dim_graphics.dim_arc;
                low = std::fmin(low, a.origin.x - a.radius);
                high = std::fmax(high, a.origin.x + a.radius);
            }
        }
        out << "dim2 " << id << " " << d->dim_type << " " << d->sub_type << " " << d->picture_number
            << " linked " << linked_to(slots, id) << " render " << render << " xspan "
            << (render > 0 ? high - low : 0) << "\n";
    }
    return out.str();
}

// The parent passes this class name as a string to select the suite, so a rename must be made in
// both places.
class HostStrokedDimensionChild : public read_driver_test::Read_Driver_Test {};

// ---- the parent's reading

struct Record {
    int id = 0, dim_type = 0, sub_type = 0, picture = 0, linked = 0, render = 0;
    double xspan = 0;
};

// Keeps only lines that parse completely and start with "dim2". An "nx_dim 51 subtype ..." line
// drops out when the word "subtype" is read as a number.
std::vector<Record> records_of(const std::string& lines)
{
    std::vector<Record> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key, word;
        Record r;
        if (w >> key >> r.id >> r.dim_type >> r.sub_type >> r.picture >> word >> r.linked >> word >>
                r.render >> word >> r.xspan &&
            key == "dim2")
            out.push_back(r);
    }
    return out;
}

// Reads the number after the first occurrence of the key, so with several dimensions the first one
// counts. A missing key gives -1, which the parent's check for a positive box length also rejects.
double value_after(const std::string& lines, const std::string& key)
{
    const size_t at = lines.find(key);
    return at == std::string::npos ? -1 : std::atof(lines.c_str() + at + key.size());
}

} // namespace

// Skips itself in an ordinary run, where the variables are unset. Otherwise it notes NX's own
// subtype and box length for each dimension, then passes the same tags to the reader, so both
// descriptions concern the same objects.
TEST_F(HostStrokedDimensionChild, DescribesTheLinkedRead)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr)
        GTEST_SKIP() << "run by HostStrokedDimension only";
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status{};
    ASSERT_EQ(UF_PART_open(part_file, &part, &status), 0);
    UF_PART_free_load_status(&status);
    std::ostringstream nx;
    std::vector<tag_t> dims;
    // The cycle call advances the tag itself: NULL_TAG starts the walk and comes back at its end.
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        double corner[3] = {}, length = 0, height = 0;
        UF_DRF_ask_annotation_text_box(t, corner, &length, &height);
        nx << "nx_dim " << t << " subtype " << subtype << " box_length " << std::setprecision(12)
           << length << "\n";
        dims.push_back(t);
    }
    // Must be set before the read. The parent expects this mode to give two records for the one
    // dimension.
    addin_options.view.read_pmi = PMI_READ_LINKED;
    nx_reader_state.top_part_path = part_file;
    GCO_Data slots[SLOTS];
    // Empties every slot first, since describe takes a null entity pointer to mean an unused slot.
    for (GCO_Data& s : slots) s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    int counter = FIRST_ID;
    const std::string log = messages([&] {
        read_ug_gco(SLOTS, slots, &counter, dims.data(), static_cast<int>(dims.size()), part_file);
    });
    // The records are described before the loop below removes them. The temporary stream closes at
    // the end of this statement, so the file is complete by then.
    std::ofstream(out_file) << nx.str() << describe(slots, counter) << "--- log\n" << log;
    for (int id = 0; id < SLOTS; ++id) remove_gco_entity(slots, id);
}

TEST(HostStrokedDimension, AVerticalDimensionGivesItsSemanticAndItsStrokedRecordLinked)
{
    Scratch s("host_stroked_dim");
    const std::string model = s.path("vertical.model");
    catia4_write_file(model, vertical_model());
    const std::string part_file = s.path("vertical.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm", "assoc"},
                               s.path("write.log"), V4TOHOST_PATH);
    EXPECT_EQ(w.code, 0) << w.screen << read_file(s.path("write.log"));
    const std::string seen = host_child::run_child_suite("HostStrokedDimensionChild", child_part,
                                                         part_file, child_out, s.path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child failed";
    // Cuts off the log so that its text cannot be taken for a record or a key. The full text still
    // goes into the failure messages.
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    // NX's dimension: a vertical one.
    EXPECT_EQ(value_after(described, " subtype "), UF_dim_vertical_subtype) << seen;
    const double box_length = value_after(described, " box_length ");
    ASSERT_GT(box_length, 0) << seen;

    const std::vector<Record> records = records_of(described);
    // Stops the test here on any other count, because the next lines index both records. Their
    // order is that of the slots.
    ASSERT_EQ(records.size(), 2u) << seen;
    const Record& semantic = records[0];
    const Record& stroked = records[1];
    EXPECT_EQ(semantic.dim_type, DIM2_LINEAR) << seen;
    EXPECT_EQ(semantic.sub_type, 1) << seen;
    EXPECT_EQ(semantic.linked, -1) << seen;
    EXPECT_EQ(stroked.dim_type, DIM2_LINEAR) << seen;
    EXPECT_EQ(stroked.sub_type, DIM2_SUB_RENDERED) << seen;
    EXPECT_EQ(stroked.picture, 1) << seen;
    // Compared with the id from the same listing, so the check does not depend on which slot the
    // reader filled.
    EXPECT_EQ(stroked.linked, semantic.id) << seen;
    // NX lays the box out as it renders the text: the strokes span its length.
    EXPECT_GT(stroked.render, 0) << seen;
    EXPECT_NEAR(stroked.xspan, box_length, 1e-6) << seen;
}
