// Stroked PMI end to end: a V4 model with a 3D text on a model point and, on the view "FRONT" of
// a draft, a text with a leader, through v4tohost; the written part read in another process with
// the rendered PMI mode. The 3D text is an NX model note: the entity cycle hands it to the
// stroked drafting aid reader, which gives a rendered text record (9 / 99, picture 899) whose
// 'render txt' strokes fill the text box NX gives the note. The text with a leader is a label
// on the drawing sheet, which the drawing pass reads (in every PMI mode) semantically; read by
// the stroked reader itself in the same child it is rendered too, its leader drawn. Last, a
// vertical dimension read in the linked mode (its own block below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_assoc_models.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_dimension_models.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr const char* child_part = "QUILLON_HOST_STROKED_PMI_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_STROKED_PMI_CHILD_OUT";

constexpr int V4_DRAW_TEXT = 99;
constexpr double LABEL_AT[2] = {80, 150};
constexpr const char* LABEL_TEXT = "DATUM";

Bytes stroked_pmi_model()
{
    using namespace host_dimension_models;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_sheet_with_front_view(b);
    Catia4DrawText label;
    label.subtexts = {{1, LABEL_TEXT}};
    label.anchor[0] = LABEL_AT[0];
    label.anchor[1] = LABEL_AT[1];
    label.note = true;
    label.left = {{PI, 20}};
    Catia4Entry text = catia4_draw_entry(V4_DRAW_TEXT, 1);
    catia4_add_element(b, text, {{2, catia4_draw_text_record(label, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}

// ---- the child

struct Extent {
    double low[2] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[2] = {-std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
    void add(double x, double y)
    {
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
};

// "<dim_type> <sub_type> <picture_number> render <n> leader <n> extent <4 values>": the kind, the
// number of render txt and of leader graphics, the extent of the render txt strokes (line ends,
// arcs as their full circles' squares).
std::string record_line(const GCO_Dimension2& d)
{
    int render = 0, leader = 0;
    Extent e;
    for (int g = 0; g < d.ngraphics; ++g) {
        const GCO_Dim2_Graphics* graphic = d.graphics[g];
        if (graphic->type == DIM2_ROLE_LEADER) ++leader;
        if (graphic->type != DIM2_ROLE_RENDER_TEXT) continue;
        ++render;
        if (graphic->sub_type == DIM2_GEOM_LINE) {
            const Dim2_Line& l = graphic->dim_graphics.dim_line;
            e.add(l.start.x, l.start.y);
            e.add(l.end.x, l.end.y);
        } else if (graphic->sub_type == DIM2_GEOM_ARC) {
            const Dim2_Arc& a = graphic->dim_graphics.dim_arc;
            e.add(a.origin.x - a.radius, a.origin.y - a.radius);
            e.add(a.origin.x + a.radius, a.origin.y + a.radius);
        }
    }
    if (render == 0) e = Extent{{0, 0}, {0, 0}}; // none: zeros, which the parent can read
    std::ostringstream out;
    out << std::setprecision(12) << d.dim_type << " " << d.sub_type << " " << d.picture_number
        << " render " << render << " leader " << leader << " extent " << e.low[0] << " " << e.low[1]
        << " " << e.high[0] << " " << e.high[1];
    return out.str();
}

// "nx_box <tag> <xmin> <ymin> <xmax> <ymax>" per drafting aid of the part: NX's text box in the
// aid's plane (its matrix's rows times the upper-left corner), "nx_aid <tag> <subtype>" for each.
std::string describe_nx_aids(tag_t part, std::vector<tag_t>* labels)
{
    std::ostringstream out;
    out << std::setprecision(12);
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        out << "nx_aid " << t << " " << subtype << "\n";
        if (subtype == UF_draft_label_subtype) labels->push_back(t);
        double corner[3] = {}, length = 0, height = 0, a[9] = {};
        tag_t matrix = NULL_TAG;
        if (UF_DRF_ask_annotation_text_box(t, corner, &length, &height) != 0 ||
            UF_CSYS_ask_matrix_of_object(t, &matrix) != 0 ||
            UF_CSYS_ask_matrix_values(matrix, a) != 0)
            continue;
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = a[3 * r] * corner[0] + a[3 * r + 1] * corner[1] + a[3 * r + 2] * corner[2];
        out << "nx_box " << t << " " << c[0] << " " << c[1] - height << " " << c[0] + length << " "
            << c[1] << "\n";
    }
    return out.str();
}

// The label read by the stroked reader on its own, into a slot of a small block of ours.
std::string stroke_label(tag_t label)
{
    constexpr int SLOTS = 8;
    GCO_Data slots[SLOTS];
    for (GCO_Data& s : slots) s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    slots[0].header =
        create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 0, GCO_REALM_MODEL, 'y', 'y', 'n');
    nx_reader_state.initial_capacity = SLOTS;
    int counter = 0;
    const int rc = RD_drafting_aid2_stroke_UG(label, UF_draft_label_subtype, slots, &counter);
    std::ostringstream out;
    out << "stroked_label " << label << " " << rc << " ";
    const auto* d = static_cast<const GCO_Dimension2*>(slots[0].entity);
    out << (d != nullptr ? record_line(*d) : std::string("none")) << "\n";
    for (int id = 0; id < SLOTS; ++id) remove_gco_entity(slots, id);
    return out.str();
}

// "dim2 <he_id> <record line>" per dimension2 of the block.
std::string describe(const GCO_Block& block)
{
    std::ostringstream out;
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& s = block.gco_data[id];
        if (s.header == nullptr || s.entity == nullptr || s.header->entity_type != GCO_DIMENSION2)
            continue;
        out << "dim2 " << s.he_id << " "
            << record_line(*static_cast<const GCO_Dimension2*>(s.entity)) << "\n";
    }
    return out.str();
}

class HostStrokedPmiChild : public read_driver_test::Read_Driver_Test {};

// ---- the parent's reading of what the child wrote

struct Record {
    int he_id = 0, dim_type = 0, sub_type = 0, picture = 0, render = 0, leader = 0;
    double extent[4] = {};
};

bool parse_record(std::istringstream& w, Record* r)
{
    std::string word;
    return static_cast<bool>(w >> r->dim_type >> r->sub_type >> r->picture >> word >> r->render >>
                             word >> r->leader >> word >> r->extent[0] >> r->extent[1] >>
                             r->extent[2] >> r->extent[3]);
}

std::vector<Record> records_of(const std::string& lines, const std::string& key)
{
    std::vector<Record> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string k;
        Record r;
        int rc = 0;
        if (!(w >> k) || k != key || !(w >> r.he_id)) continue;
        if (key == "stroked_label" && !(w >> rc && rc == 0)) continue;
        if (parse_record(w, &r)) out.push_back(r);
    }
    return out;
}

std::map<int, std::vector<double>> boxes_of(const std::string& lines)
{
    std::map<int, std::vector<double>> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string k;
        int tag = 0;
        std::vector<double> b(4);
        if (w >> k >> tag >> b[0] >> b[1] >> b[2] >> b[3] && k == "nx_box") out[tag] = b;
    }
    return out;
}

std::map<int, int> subtypes_of(const std::string& lines)
{
    std::map<int, int> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string k;
        int tag = 0, subtype = 0;
        if (w >> k >> tag >> subtype && k == "nx_aid") out[tag] = subtype;
    }
    return out;
}

} // namespace

TEST_F(HostStrokedPmiChild, DescribesTheStrokedRead)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostStrokedPmi only";
    // The part opened once and read as the displayed part (internal mode), so that NX's tags and
    // text boxes are those of the objects read.
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t status{};
    ASSERT_EQ(UF_PART_open(part_file, &opened, &status), 0);
    UF_PART_free_load_status(&status);
    std::vector<tag_t> labels;
    const std::string nx_aids = describe_nx_aids(opened, &labels);
    draft = DRAFT_ALL;
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    addin_options.run.internal_mode = 1;
    int result = 0;
    std::string log =
        messages([&] { result = read_ug_part(part_file, &block_, path("out").c_str()); });
    // The label read by the stroked reader on its own.
    std::string label_lines;
    log += messages([&] {
        for (tag_t l : labels) label_lines += stroke_label(l);
    });
    std::ofstream(out_file) << "result " << (result > 0 ? "read" : "failed") << "\n"
                            << describe(block_) << nx_aids << label_lines << "--- log\n"
                            << log;
}

TEST(HostStrokedPmi, ANoteIsStrokedIntoItsTextBoxAndALabelKeepsItsLeader)
{
    Scratch s("host_stroked_pmi");
    const std::string model = s.path("stroked.model");
    catia4_write_file(model, stroked_pmi_model());
    const std::string part_file = s.path("stroked.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm", "assoc"},
                               s.path("write.log"), V4TOHOST_PATH);
    EXPECT_EQ(w.code, 0) << w.screen << read_file(s.path("write.log"));
    const std::string seen = child_suite::run_child_suite("HostStrokedPmiChild", child_part,
                                                         part_file, child_out, s.path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child failed";
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    EXPECT_NE(described.find("result read\n"), std::string::npos) << seen;
    const std::map<int, int> subtypes = subtypes_of(described);
    const std::map<int, std::vector<double>> boxes = boxes_of(described);
    ASSERT_EQ(subtypes.size(), 2u) << seen;

    // The model note: one rendered text record (9 / 99, picture 899: a note's kind code is its
    // first line's frame code, -1 without one),
    // its strokes filling NX's text box of the note.
    int note = 0;
    for (const auto& [tag, subtype] : subtypes)
        if (subtype == UF_draft_note_subtype) note = tag;
    ASSERT_NE(note, 0) << seen;
    const std::vector<Record> read = records_of(described, "dim2");
    const Record* stroked = nullptr;
    int rendered = 0;
    for (const Record& r : read)
        if (r.he_id == note && r.sub_type == DIM2_SUB_RENDERED) {
            stroked = &r;
            ++rendered;
        }
    // (The drawing pass reads the note again, semantically, as the member view shows it.)
    EXPECT_EQ(rendered, 1) << seen;
    ASSERT_NE(stroked, nullptr) << seen;
    EXPECT_EQ(stroked->dim_type, DIM2_TEXT) << seen;
    EXPECT_EQ(stroked->sub_type, DIM2_SUB_RENDERED) << seen;
    EXPECT_EQ(stroked->picture, DIM2_TEXT * 100 - 1) << seen;
    EXPECT_GT(stroked->render, 0) << seen;
    EXPECT_EQ(stroked->leader, 0) << "a note without associations has no basic leader\n" << seen;
    // NX lays the box out as it renders the text (from the text origin to the widest line's
    // strokes, from the glyphs' tops to the baseline): the strokes reach its four sides, up to
    // the rounding of the plane transform (coordinates of some 100, so well within 1e-6).
    ASSERT_EQ(boxes.count(note), 1u) << seen;
    const std::vector<double>& box = boxes.at(note);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(stroked->extent[k], box[k], 1e-6) << k << "\n" << seen;

    // The label on the sheet: read by the drawing pass, semantically (9 / -1), once.
    int label = 0;
    for (const auto& [tag, subtype] : subtypes)
        if (subtype == UF_draft_label_subtype) label = tag;
    ASSERT_NE(label, 0) << seen;
    int semantic = 0;
    for (const Record& r : read)
        if (r.he_id == label) {
            ++semantic;
            EXPECT_EQ(r.dim_type, DIM2_TEXT);
            EXPECT_EQ(r.sub_type, -1);
        }
    EXPECT_EQ(semantic, 1) << seen;
    // Stroked on its own: rendered, with its leader drawn.
    const std::vector<Record> labels = records_of(described, "stroked_label");
    ASSERT_EQ(labels.size(), 1u) << seen;
    EXPECT_EQ(labels[0].dim_type, DIM2_TEXT) << seen;
    EXPECT_EQ(labels[0].sub_type, DIM2_SUB_RENDERED) << seen;
    EXPECT_EQ(labels[0].picture, DIM2_TEXT * 100 + 2) << seen;
    EXPECT_GT(labels[0].render, 0) << seen;
    EXPECT_GE(labels[0].leader, 1) << seen;
    ASSERT_EQ(boxes.count(label), 1u) << seen;
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(labels[0].extent[k], boxes.at(label)[k], 1e-6) << k << "\n" << seen;
}

// ---- A stroked dimension end to end: a V4 drawing with a vertical distance between two points
// through v4tohost (`assoc`), which makes it an NX vertical dimension on the points; the written
// part opened in another process and the dimension read by the entity reading driver in the
// linked PMI mode. The semantic record (linear, vertical) comes first, the stroked one after it
// (linear, rendered, picture 1) linked to it, and along its text's baseline (the text runs up the
// dimension) its strokes span NX's text box length.
namespace stroked_dimension_test {

using namespace host_assoc_models;

constexpr const char* child_part = "QUILLON_HOST_STROKED_DIM_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_STROKED_DIM_CHILD_OUT";

// The points and their distance along y.
constexpr double POINT_LOW[2] = {30, 20};
constexpr double RISE = 40;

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
constexpr int FIRST_ID = 1;

int linked_to(GCO_Data* slots, int id)
{
    int row = -1;
    if (find_attribute(slots, id, GCO_ATTR_LINKED_DIM2_CODE, &row) != 0) return -1;
    return slots[id].attributes->rows[row].values[0].i;
}

// "dim2 <id> <dim_type> <sub_type> <picture_number> linked <id or -1> render <n> xspan <extent
// of the render txt strokes along the text's baseline, at angle>" per dimension2 read.
std::string describe(GCO_Data* slots, int end, double angle)
{
    std::ostringstream out;
    out << std::setprecision(12);
    for (int id = FIRST_ID; id < end; ++id) {
        const auto* d = static_cast<const GCO_Dimension2*>(slots[id].entity);
        if (d == nullptr) continue;
        const double c = std::cos(angle), sn = std::sin(angle);
        const auto along = [c, sn](double x, double y) { return x * c + y * sn; };
        double low = 1e300, high = -1e300;
        int render = 0;
        for (int g = 0; g < d->ngraphics; ++g) {
            const GCO_Dim2_Graphics* graphic = d->graphics[g];
            if (graphic->type != DIM2_ROLE_RENDER_TEXT) continue;
            ++render;
            if (graphic->sub_type == DIM2_GEOM_LINE) {
                const Dim2_Line& l = graphic->dim_graphics.dim_line;
                for (const double u : {along(l.start.x, l.start.y), along(l.end.x, l.end.y)}) {
                    low = std::fmin(low, u);
                    high = std::fmax(high, u);
                }
            } else if (graphic->sub_type == DIM2_GEOM_ARC) {
                const Dim2_Arc& a = graphic->dim_graphics.dim_arc;
                const double u = along(a.origin.x, a.origin.y);
                low = std::fmin(low, u - a.radius);
                high = std::fmax(high, u + a.radius);
            }
        }
        out << "dim2 " << id << " " << d->dim_type << " " << d->sub_type << " " << d->picture_number
            << " linked " << linked_to(slots, id) << " render " << render << " xspan "
            << (render > 0 ? high - low : 0) << "\n";
    }
    return out.str();
}

class HostStrokedDimensionChild : public read_driver_test::Read_Driver_Test {};

// ---- the parent's reading

struct Record {
    int id = 0, dim_type = 0, sub_type = 0, picture = 0, linked = 0, render = 0;
    double xspan = 0;
};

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

double value_after(const std::string& lines, const std::string& key)
{
    const size_t at = lines.find(key);
    return at == std::string::npos ? -1 : std::atof(lines.c_str() + at + key.size());
}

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
    double angle = 0;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        double corner[3] = {}, length = 0, height = 0;
        UF_DRF_ask_annotation_text_box(t, corner, &length, &height);
        nx << "nx_dim " << t << " subtype " << subtype << " box_length " << std::setprecision(12)
           << length << "\n";
        // The value text's baseline direction: the box's length runs along it.
        int n = 0;
        UF_DRF_draft_aid_text_info_t* info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(t, &n, &info) == 0 && n > 0) angle = info[0].angle;
        if (info != nullptr) UF_DRF_free_text(n, &info);
        dims.push_back(t);
    }
    addin_options.view.read_pmi = PMI_READ_LINKED;
    nx_reader_state.top_part_path = part_file;
    GCO_Data slots[SLOTS];
    for (GCO_Data& s : slots) s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    int counter = FIRST_ID;
    const std::string log = messages([&] {
        read_ug_gco(SLOTS, slots, &counter, dims.data(), static_cast<int>(dims.size()), part_file);
    });
    std::ofstream(out_file) << nx.str() << describe(slots, counter, angle) << "--- log\n" << log;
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
    const std::string seen = child_suite::run_child_suite("HostStrokedDimensionChild", child_part,
                                                         part_file, child_out, s.path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child failed";
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    // NX's dimension: a vertical one.
    EXPECT_EQ(value_after(described, " subtype "), UF_dim_vertical_subtype) << seen;
    const double box_length = value_after(described, " box_length ");
    ASSERT_GT(box_length, 0) << seen;

    const std::vector<Record> records = records_of(described);
    ASSERT_EQ(records.size(), 2u) << seen;
    const Record& semantic = records[0];
    const Record& stroked = records[1];
    EXPECT_EQ(semantic.dim_type, DIM2_LINEAR) << seen;
    EXPECT_EQ(semantic.sub_type, 1) << seen;
    EXPECT_EQ(semantic.linked, -1) << seen;
    EXPECT_EQ(stroked.dim_type, DIM2_LINEAR) << seen;
    EXPECT_EQ(stroked.sub_type, DIM2_SUB_RENDERED) << seen;
    EXPECT_EQ(stroked.picture, 1) << seen;
    EXPECT_EQ(stroked.linked, semantic.id) << seen;
    // NX lays the box out as it renders the text: along the text's baseline the strokes span
    // its length.
    EXPECT_GT(stroked.render, 0) << seen;
    EXPECT_NEAR(stroked.xspan, box_length, 1e-6) << seen;
}

} // namespace stroked_dimension_test
