// A GD&T object end to end, each step its own process: a size tolerance and one frame on the top
// face of a block, made with the stand-in's GD&T calls and saved; another process reads the saved
// part with read_ug_part and read_gdt. One GD&T feature record comes of it: the size entry first
// (its value and tolerances, the diameter symbol), then the frame's value, and the applies-to
// relation naming the slot the reopened part's top face was read into.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/option_sets.h"
#include "gco/drafting/gdt_builders.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/windows/process.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/support/child_suite.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* PART_VARIABLE = "QUILLON_GDT_E2E_PART";
constexpr const char* OUT_VARIABLE = "QUILLON_GDT_E2E_OUT";
constexpr double kTop = 10.0; // the block's height: its top face lies there, facing +z

// The child's description of the read, or "" when the child failed.
std::string run_child(const std::string& part, const std::string& out)
{
    return child_suite::run_child_suite("Gdt_End_To_End_Child", PART_VARIABLE, part, OUT_VARIABLE,
                                        out);
}

// True for a solid face whose plane is the block's top.
bool is_top_face(tag_t face)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(face, &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_face_subtype)
        return false;
    int kind = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    if (UF_MODL_ask_face_data(face, &kind, point, dir, box, &radius, &rad_data, &norm_dir) != 0)
        return false;
    const double z = dir[2] * norm_dir;
    return std::fabs(point[2] - kTop) < 1e-9 && std::fabs(z - 1.0) < 1e-9;
}

class Gdt_End_To_End_Child : public read_driver_test::Read_Driver_Test {};

// The reading side, run only in the child: each GD&T feature record as read.
TEST_F(Gdt_End_To_End_Child, ReadsTheSavedPartsGdt)
{
    const char* part = std::getenv(PART_VARIABLE);
    const char* out = std::getenv(OUT_VARIABLE);
    if (part == nullptr || out == nullptr) GTEST_SKIP() << "run by Gdt_End_To_End only";
    ASSERT_EQ(addin_test::parse(parse_nx_to_gco_options, {"read_gdt"}).result, 0);
    ASSERT_EQ(addin_options.view.read_pmi, PMI_READ_SEMANTIC);
    // The top face's tag, known before the read closes the part.
    tag_t opened = NULL_TAG, top = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part, &opened, &status), 0);
    UF_PART_free_load_status(&status);
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(opened, UF_solid_type, &t) == 0 && t;) {
        uf_list_p_t list = nullptr;
        if (UF_MODL_ask_body_faces(t, &list) != 0) continue;
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            if (is_top_face(f)) top = f;
        }
        UF_MODL_delete_list(&list);
    }
    ASSERT_NE(top, NULL_TAG);
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part, &block_, path("out").c_str()); });
    std::ostringstream text;
    text << "result " << (result > 0 ? "read" : "failed") << "\n";
    for (int id = 0; id < block_.num_ents; ++id) {
        const GCO_Data& s = block_.gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) continue;
        const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
        if (d == nullptr || d->dim_type != DIM2_GDT) continue;
        text << "gdt record";
        for (int k = 0; k < d->nvals; ++k) text << " " << d->value[k];
        text << " upper " << d->upper_tol_value[0] << " lower " << d->lower_tol_value[0];
        const bool symbol = d->ntext > 0 && d->text[0]->nstxt > 0;
        text << " symbol " << (symbol ? d->text[0]->stxt[0]->string->gco_chars[0] : -1) << "\n";
        for (int r = 0; s.relations != nullptr && r < s.relations->count; ++r) {
            const GCO_Relation& e = s.relations->entries[r];
            text << "relation " << e.code << " " << e.flag;
            if (e.code == REL_APPLIES_TO)
                // The read resolves it to the gco id of the face's slot.
                text << (e.value >= 0 && e.value < block_.num_ents &&
                                 block_.gco_data[e.value].he_id == static_cast<int>(top) &&
                                 block_.gco_data[e.value].header != nullptr &&
                                 block_.gco_data[e.value].header->entity_type == GCO_FACE
                             ? " top face"
                             : " other");
            else
                text << " " << e.value;
            text << "\n";
        }
    }
    std::ofstream(out) << text.str() << "--- log\n" << log;
}

class Gdt_End_To_End : public read_driver_test::Read_Driver_Test {};

TEST_F(Gdt_End_To_End, SizeToleranceAndOneFrameOnABlockFaceReadBackAsOneRecord)
{
    save_part("gdt_e2e.prt", [&] {
        double corner[3] = {0, 0, 0};
        char a[] = "40", b[] = "20", h[] = "10";
        char* lengths[3] = {a, b, h};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        tag_t top = NULL_TAG;
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            if (is_top_face(f)) top = f;
        }
        UF_MODL_delete_list(&list);
        ASSERT_NE(top, NULL_TAG);

        UF_GDT_feature_s f;
        ASSERT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = 1;
        f.faces = &top;
        f.feature_type = UF_GDT_PLANE_FEATURE;
        UF_GDT_tolerance_s tolerance;
        ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &tolerance), 0);
        tolerance.value = 0.05;
        tolerance.material_modifier = NX_GDT_MODIFIER_NONE;
        UF_GDT_frame_s frame;
        ASSERT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &frame), 0);
        frame.tolerance = &tolerance;
        UF_GDT_fcf_s fcf;
        ASSERT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &fcf), 0);
        fcf.characteristic = 5;
        fcf.frame_count = 1;
        fcf.frames = &frame;
        tag_t gdt = NULL_TAG, fcf_tag = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &gdt, &fcf_tag), 0);
        UF_GDT_size_s size;
        ASSERT_EQ(UF_GDT_init(UF_GDT_SIZE_KIND, &size), 0);
        size.type = 3;
        size.nominal = 12.5;
        size.upper = 0.1;
        size.lower = -0.2;
        ASSERT_EQ(UF_GDT_add_size_tolerance(gdt, &size), 0);
    });
    const std::string seen = run_child(path("gdt_e2e.prt"), path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child read failed";
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    std::ostringstream expected;
    expected << "result read\n"
             << "gdt record 12.5 0.05 upper 0.1 lower -0.2 symbol "
             << gdt_code_to_gco_char(GDT_SIZE_DIAMETER) << "\n"
             << "relation " << REL_APPLIES_TO << " k top face\n"
             << "relation " << REL_NEXT_FRAME << " u 1\n";
    EXPECT_EQ(described, expected.str()) << seen;
}

} // namespace
