// GD&T end to end: a neutral block of a cylinder with a position tolerance on its side,
// "position, diameter 0.1 at maximum material, datums A and B", and the datum features A and B on
// its two ends, through the NX writer's driver; the written part reopened in another process
// and asked through the stand-in's queries, and its file read here on its own. Both agree: one
// tolerance feature named after the side's gco id, a PIN over the solid's cylindrical face,
// carrying one frame (position, 0.1, maximum material, A then B), and two PLANE features A and
// B; with display instances asked for, one instance of each on an edge of its face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/records.h"
#include "gco/store/relations.h"
#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/driver/nx_write_driver.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_part_lines.h"
#include "tests/programs/v4tohost/host_part_records.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/store/drafting_fixtures.h"

using driver_test::occurrences;
using quillon_test::read_file;

namespace {

constexpr const char* child_part = "QUILLON_HOST_GDT_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_GDT_CHILD_OUT";

// The frame: position at maximum material within 0.1, datums A then B.
constexpr int POSITION_CHAR = 160, DIAMETER_CHAR = 131, MAXIMUM_MATERIAL_CHAR = 167;
constexpr int COMPARTMENT_SEPARATOR = 200;
constexpr double TOLERANCE = 0.1;
// What NX makes of it.
constexpr int NX_POSITION = 9, NX_MAXIMUM_MATERIAL = 0, NX_DIAMETER_ZONE = 1;
constexpr int NX_CYLINDER_FACE = 16, NX_PLANE_FACE = 22;

// ---------------------------------------------------------------- the child's lines

std::string gdt_name(tag_t feature)
{
    Nx_Gdt_Feature_Data data;
    if (nx_ask_gdt_feature(feature, &data) != 0) return "?";
    std::string name = data.name != nullptr ? data.name : "";
    nx_free_gdt_feature(&data);
    return name;
}

// The kind of a face: its NX face type and whether its body is a solid.
std::string face_kind(tag_t face)
{
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir) != 0)
        return "? ?";
    tag_t body = NULL_TAG;
    int body_type = 0;
    if (UF_MODL_ask_face_body(face, &body) != 0 || UF_MODL_ask_body_type(body, &body_type) != 0)
        return std::to_string(type) + " ?";
    return std::to_string(type) + (body_type == NX_BODY_TYPE_SOLID ? " solid" : " sheet");
}

// "feature <name> type <t> faces <n> <face type> <solid|sheet>" per tolerance feature; under it
// "fcf <characteristic> frames <n>", "frame <zone> <value> <modifier> <datum names>" and
// "instance <type>" lines.
void write_gdt(tag_t part, std::ostream& out)
{
    out.precision(12);
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_gdt_type, &t) == 0 && t != NULL_TAG;) {
        Nx_Gdt_Feature_Data f;
        if (nx_ask_gdt_feature(t, &f) != 0) continue;
        out << "feature " << (f.name != nullptr ? f.name : "") << " type " << f.feature_type
            << " faces " << f.face_count << " "
            << (f.face_count > 0 ? face_kind(f.faces[0]) : std::string("- -")) << "\n";
        for (int k = 0; k < f.fcf_count; ++k) {
            Nx_Gdt_Fcf_Data fcf;
            if (nx_ask_gdt_fcf(f.fcfs[k], &fcf) != 0) continue;
            out << "fcf " << fcf.characteristic << " frames " << fcf.frame_count << "\n";
            for (int j = 0; j < fcf.frame_count; ++j) {
                const Nx_Gdt_Frame_Data& fr = fcf.frames[j];
                out << "frame " << fr.zone_shape << " " << fr.value << " " << fr.material_modifier;
                for (tag_t d : fr.datums) out << " " << (d == NULL_TAG ? "-" : gdt_name(d));
                out << "\n";
            }
            nx_free_gdt_fcf(&fcf);
        }
        for (int k = 0; k < f.instance_count; ++k) {
            Nx_Gdt_Instance_Data i;
            if (nx_ask_gdt_instance(f.instances[k], &i) == 0)
                out << "instance " << i.instance_type << "\n";
        }
        nx_free_gdt_feature(&f);
    }
}

struct Written_Feature {
    std::string name;
    int type = -1, faces = 0, face_type = -1;
    bool solid = false;
    std::vector<std::string> fcfs, frames;
    std::vector<int> instances;
};

std::map<std::string, Written_Feature> features_of(const std::string& lines)
{
    std::map<std::string, Written_Feature> out;
    Written_Feature* last = nullptr;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "feature") {
            Written_Feature f;
            std::string word, body;
            words >> f.name >> word >> f.type >> word >> f.faces >> f.face_type >> body;
            f.solid = body == "solid";
            last = &(out[f.name] = f);
        } else if (last != nullptr && key == "fcf") {
            last->fcfs.push_back(line.substr(4));
        } else if (last != nullptr && key == "frame") {
            last->frames.push_back(line.substr(6));
        } else if (last != nullptr && key == "instance") {
            int type = -1;
            words >> type;
            last->instances.push_back(type);
        }
    }
    return out;
}

// ---------------------------------------------------------------- the part file's records

using host_part_records::field;
using host_part_records::Record;

// An object id of a field: "@12" or "12"; -1 for none.
int id_of(const std::string& text)
{
    const std::string digits = !text.empty() && text[0] == '@' ? text.substr(1) : text;
    return digits.empty() ? -1 : std::stoi(digits);
}

std::vector<int> ids_of(const std::string& text)
{
    std::vector<int> out;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(id_of(item));
    return out;
}

const Record* record_with_id(const std::vector<Record>& all, int id)
{
    for (const Record& r : all)
        if (field(r, "id") == std::to_string(id)) return &r;
    return nullptr;
}

// What the file itself says of the same objects, in the child's words: "feature" lines with the
// kind of the first face's body ("solid" for a solid record), "fcf", "frame" and "instance"
// lines. Faces are only labels in the file: their geometry is the child's to tell.
std::map<std::string, Written_Feature> features_of_file(const std::string& text)
{
    const std::vector<Record> all = host_part_records::records_of(text);
    std::map<std::string, Written_Feature> out;
    std::map<int, std::string> names; // feature id -> name
    for (const Record& r : all) {
        if (r.kind != "gdt_feature") continue;
        Written_Feature f;
        f.name = field(r, "name");
        f.type = std::stoi(field(r, "type"));
        const std::vector<int> faces = ids_of(field(r, "faces"));
        f.faces = static_cast<int>(faces.size());
        const Record* face = faces.empty() ? nullptr : record_with_id(all, faces[0]);
        const Record* body =
            face == nullptr ? nullptr : record_with_id(all, id_of(field(*face, "body")));
        f.solid =
            face != nullptr && face->kind == "face" && body != nullptr && body->kind == "solid";
        names[id_of(field(r, "id"))] = f.name;
        out[f.name] = f;
    }
    std::map<int, std::string> fcf_owner; // fcf id -> feature name
    for (const Record& r : all) {
        if (r.kind == "gdt_fcf") {
            const std::string owner = names[id_of(field(r, "feature"))];
            fcf_owner[id_of(field(r, "id"))] = owner;
            out[owner].fcfs.push_back(field(r, "characteristic"));
        } else if (r.kind == "gdt_frame") {
            const std::string owner = fcf_owner[id_of(field(r, "of"))];
            const std::vector<double> tolerance = host_part_records::numbers(field(r, "tolerance"));
            std::ostringstream line;
            line.precision(12);
            line << tolerance.front() << " " << std::stod(field(r, "value")) << " "
                 << tolerance.back();
            for (int d : ids_of(field(r, "datums"))) line << " " << (d > 0 ? names[d] : "-");
            out[owner].frames.push_back(line.str());
        } else if (r.kind == "gdt_instance") {
            out[names[id_of(field(r, "object"))]].instances.push_back(std::stoi(field(r, "type")));
        }
    }
    return out;
}

// ---------------------------------------------------------------- the model

// Appends a relation of the code to the slot.
void relate(GCO_Data& slot, int code, int value)
{
    GCO_Relations* one = create_relations(GCO_RELATIONS_TRIPLES, 1, code, ATTR_KNOWN, value);
    ASSERT_NE(one, nullptr);
    if (slot.relations == nullptr) {
        slot.relations = one;
        return;
    }
    EXPECT_NE(modify_relations(&slot.relations, GCO_RELATIONS_APPEND_LIST, &one), nullptr);
    free_relations(&one);
}

// The text of an annotation in the world's XY plane, at height z.
void place_text(Gco_char_block2* b, double x, double y, double z)
{
    mat3_identity(&b->orient);
    b->origin = {x, y, z};
}

class HostGdt : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        // The converter's double turns the B-rep into a body; its faces keep their gco ids.
        setenv("KWC_LOAD_LIB", QUILLON_BINARY_DIR "/tools/doubles", 1);
        setenv("P_SCHEMA", dir_.c_str(), 1);
        setenv("KWC_TEMP_DIR", dir_.c_str(), 1);
        read_converter_environment();
    }
    void TearDown() override
    {
        for (const char* v :
             {"KWC_LOAD_LIB", "P_SCHEMA", "KWC_TEMP_DIR", "KW_CREATE_DISPLAY_INSTANCE"})
            unsetenv(v);
        read_converter_environment();
        Driver_Test::TearDown();
    }

    // The cylinder of radius 5 from z 0 to 10 in the block's first slots: its side and its two
    // ends.
    void add_cylinder()
    {
        closed_breps::Brep_Model m;
        ASSERT_EQ(closed_breps::build_round_solid(closed_breps::Round_Solid::cylinder, &m), 0);
        m.rec<GCO_Brep>(m.solid_id)->complet = 0; // closed
        free_gco_block(&block_);
        block_ = m.block;
        m.block = GCO_Block{};
        for (int face : m.face_ids) {
            const auto* f = static_cast<GCO_Face*>(slot(face).entity);
            const GCO_Data& surface = slot(f->surfid);
            if (surface.header->entity_type != GCO_PLANE) {
                side_ = face;
                continue;
            }
            const auto* plane = static_cast<GCO_Plane*>(surface.entity);
            (plane->org.z < 5 ? bottom_ : top_) = face;
        }
        ASSERT_GE(side_, 0);
        ASSERT_GE(bottom_, 0);
        ASSERT_GE(top_, 0);
    }

    int add_datum(int face, const char* label, double z)
    {
        int next = block_.num_ents;
        const int id = create_datum_feature_dim2(&block_, &next, &face, 1, label, 0, nullptr);
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        place_text(static_cast<GCO_Dimension2*>(slot(id).entity)->text[0], 8, 0, z);
        return id;
    }

    // Position, diameter 0.1 at maximum material, A then B, on the side.
    int add_position(int a, int b)
    {
        int next = block_.num_ents;
        const int id = create_gdt_dim2(&block_, &next, &side_, 1, 1, 0);
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        auto* d = static_cast<GCO_Dimension2*>(slot(id).entity);
        d->ntext = 0;
        Gco_char_block2* text = quillon_test::add_block(d, 0, 0, 0);
        place_text(text, 12, 0, 5);
        quillon_test::add_subtext(text, {POSITION_CHAR, COMPARTMENT_SEPARATOR, DIAMETER_CHAR, '0',
                                         '.', '1', MAXIMUM_MATERIAL_CHAR, COMPARTMENT_SEPARATOR,
                                         'A', COMPARTMENT_SEPARATOR, 'B'});
        d->nvals = 1;
        d->value[0] = TOLERANCE;
        relate(slot(id), REL_DATUM_REFERENCE, a);
        relate(slot(id), REL_DATUM_REFERENCE, b);
        return id;
    }

    int side_ = -1, bottom_ = -1, top_ = -1;
};

} // namespace

TEST(HostGdtChild, DescribesThePartsGdt)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostGdt only";
    host_part_lines::describe_part_with(part_file, out_file, write_gdt);
}

TEST_F(HostGdt, APositionToleranceOnACylinderAndItsTwoDatumsReopenAsNxGdt)
{
    add_cylinder();
    add_design();
    const int a = add_datum(bottom_, "A", 0);
    const int b = add_datum(top_, "B", 10);
    const int frame = add_position(a, b);
    nx_write_settings.non_assoc = NX_ASSOC; // the faces keep their gco ids
    setenv("KW_CREATE_DISPLAY_INSTANCE", "1", 1);

    int result = -1;
    const std::string text =
        messages([&] { result = put_UG_gco_block(path("gdt").c_str(), &block_); });
    EXPECT_EQ(result, 0) << text;
    EXPECT_GT(slot(side_).tg_id, 0) << text;
    EXPECT_EQ(occurrences(text, "Error : Failure to identify"), 0) << text;
    EXPECT_EQ(occurrences(text, "ERROR : calling UF_GDT_"), 0) << text;
    // Datum A is made for the frame and found made by the pass; B the same.
    EXPECT_EQ(occurrences(text, "DEBUG - Adding to New Feature\n"), 2) << text;
    EXPECT_NE(slot(frame).relations, nullptr) << "no fallback to face datums";

    const std::string lines = child_suite::run_child_suite(
        "HostGdtChild", child_part, path("gdt.prt"), child_out, path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    const std::map<std::string, Written_Feature> all = features_of(lines);
    ASSERT_EQ(all.size(), 3u) << lines;

    const std::string name = "#" + std::to_string(slot(side_).he_id);
    ASSERT_EQ(all.count(name), 1u) << lines;
    const Written_Feature& pin = all.at(name);
    EXPECT_EQ(pin.type, UF_GDT_PIN_FEATURE);
    EXPECT_EQ(pin.faces, 1);
    EXPECT_EQ(pin.face_type, NX_CYLINDER_FACE);
    EXPECT_TRUE(pin.solid);
    ASSERT_EQ(pin.fcfs.size(), 1u) << lines;
    EXPECT_EQ(pin.fcfs[0], std::to_string(NX_POSITION) + " frames 1");
    ASSERT_EQ(pin.frames.size(), 1u) << lines;
    std::ostringstream frame_line;
    frame_line << NX_DIAMETER_ZONE << " " << TOLERANCE << " " << NX_MAXIMUM_MATERIAL << " A B -";
    EXPECT_EQ(pin.frames[0], frame_line.str());
    EXPECT_EQ(pin.instances, std::vector<int>{UF_GDT_FCF_INSTANCE});

    for (const char* label : {"A", "B"}) {
        SCOPED_TRACE(label);
        ASSERT_EQ(all.count(label), 1u) << lines;
        const Written_Feature& datum = all.at(label);
        EXPECT_EQ(datum.type, UF_GDT_PLANE_FEATURE);
        EXPECT_EQ(datum.faces, 1);
        EXPECT_EQ(datum.face_type, NX_PLANE_FACE);
        EXPECT_TRUE(datum.fcfs.empty());
        EXPECT_EQ(datum.instances, std::vector<int>{UF_GDT_DATUM_INSTANCE});
    }

    // The file on its own says the same.
    const std::map<std::string, Written_Feature> filed =
        features_of_file(read_file(path("gdt.prt")));
    ASSERT_EQ(filed.size(), all.size());
    for (const auto& [label, child] : all) {
        SCOPED_TRACE(label);
        ASSERT_EQ(filed.count(label), 1u);
        const Written_Feature& f = filed.at(label);
        EXPECT_EQ(f.type, child.type);
        EXPECT_EQ(f.faces, child.faces);
        EXPECT_EQ(f.solid, child.solid);
        EXPECT_EQ(f.frames, child.frames);
        EXPECT_EQ(f.instances, child.instances);
        ASSERT_EQ(f.fcfs.size(), child.fcfs.size());
        for (size_t k = 0; k < f.fcfs.size(); ++k)
            EXPECT_EQ(f.fcfs[k] + " frames " + std::to_string(f.frames.size()), child.fcfs[k]);
    }
}
