// A datum with a point target end to end, each step its own process: datum A on the top face of
// a block with a point target and a display instance that draws nothing, and a frame on another
// face naming A whose display instance draws a note holding the frame's text in NX's control
// codes, made with the stand-in's GD&T calls and saved; another process reads the saved part with
// read_ug_part and read_gdt. The datum feature (11) lists its target A1 (5207) whose point lies
// where it was made and has its label as its text; the frame's record refers to the datum and
// carries the frame's cells as sub-texts, each framed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "addin/options/option_sets.h"
#include "gco/attributes/named_attributes.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/tables/drafting_codes.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/support/child_suite.h"

namespace {

constexpr const char* PART_VARIABLE = "QUILLON_GDT_DATUM_E2E_PART";
constexpr const char* OUT_VARIABLE = "QUILLON_GDT_DATUM_E2E_OUT";

std::string name_of(GCO_Block* block, int id)
{
    char* text = dup_tag_attribute(block->gco_data, id);
    std::string name = text != nullptr ? text : "-";
    std::free(text);
    return name;
}

const GCO_Dimension2* dimension2_at(const GCO_Block& b, int id)
{
    if (id < 0 || id >= b.num_ents) return nullptr;
    const GCO_Data& s = b.gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<const GCO_Dimension2*>(s.entity);
}

// A target's points as read: "(x y z)" each.
std::string target_points(const GCO_Block& b, const GCO_Dimension2* d)
{
    std::ostringstream text;
    for (int k = 0; d->datum != nullptr && k < d->ndatum; ++k) {
        const int id = d->datum[k]->he_id;
        const GCO_Data& s = b.gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_POINT) continue;
        const auto* p = static_cast<const GCO_Point*>(s.entity);
        text << " (" << p->x << " " << p->y << " " << p->z << ")";
    }
    return text.str();
}

// Every sub-text's codes as " [c c ...]", with "|f<type>" when it is framed.
std::string texts_of(const GCO_Dimension2* d)
{
    std::ostringstream text;
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        if (d->text[t] == nullptr) continue;
        for (int s = 0; s < d->text[t]->nstxt; ++s) {
            const GCO_Dim2_Subtext* sub = d->text[t]->stxt[s];
            const GCO_Char_String* str = sub->string;
            text << " [";
            for (int c = 0; str != nullptr && c < str->nchars; ++c)
                text << (c ? " " : "") << str->gco_chars[c];
            if (sub->frame != nullptr) text << "|f" << sub->frame->type;
            text << "]";
        }
    }
    return text.str();
}

// Every datum feature, datum target and GD&T record as read, the relations to datums and targets
// by the names of the slots they reach.
std::string describe(GCO_Block* block)
{
    std::ostringstream text;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Dimension2* d = dimension2_at(*block, id);
        if (d == nullptr) continue;
        if (d->dim_type == DIM2_DATUM_TARGET)
            text << "target " << name_of(block, id) << " " << d->sub_type << " points " << d->ndatum
                 << target_points(*block, d) << "\n";
        if (d->dim_type != DIM2_DATUM_FEATURE && d->dim_type != DIM2_GDT) continue;
        if (d->dim_type == DIM2_DATUM_FEATURE) text << "datum " << name_of(block, id);
        if (d->dim_type == DIM2_GDT) text << "gdt" << texts_of(d);
        const GCO_Relations* r = block->gco_data[id].relations;
        for (int k = 0; r != nullptr && k < r->count; ++k)
            if (r->entries[k].code == REL_DATUM_TARGET || r->entries[k].code == REL_DATUM_REFERENCE)
                text << " " << r->entries[k].code << ":" << name_of(block, r->entries[k].value);
        text << "\n";
        if (d->dim_type == DIM2_DATUM_FEATURE)
            text << "datum texts " << name_of(block, id) << texts_of(d) << "\n";
    }
    return text.str();
}

class Gdt_Datum_End_To_End_Child : public read_driver_test::Read_Driver_Test {};

TEST_F(Gdt_Datum_End_To_End_Child, ReadsTheSavedPartsDatumAndTarget)
{
    const char* part = std::getenv(PART_VARIABLE);
    const char* out = std::getenv(OUT_VARIABLE);
    if (part == nullptr || out == nullptr) GTEST_SKIP() << "run by Gdt_Datum_End_To_End only";
    ASSERT_EQ(addin_test::parse(parse_nx_to_gco_options, {"read_gdt"}).result, 0);
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part, &block_, path("out").c_str()); });
    std::ofstream(out) << "result " << (result > 0 ? "read" : "failed") << "\n"
                       << describe(&block_) << "--- log\n"
                       << log;
}

class Gdt_Datum_End_To_End : public read_driver_test::Read_Driver_Test {};

tag_t block_face(int which)
{
    double corner[3] = {0, 0, 0};
    char a[] = "40", b[] = "20", h[] = "10";
    char* lengths[3] = {a, b, h};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
    tag_t f = NULL_TAG;
    UF_MODL_ask_list_item(list, which, &f);
    UF_MODL_delete_list(&list);
    return f;
}

TEST_F(Gdt_Datum_End_To_End, DatumWithAPointTargetAndAFrameNamingItReadBack)
{
    save_part("gdt_datum_e2e.prt", [&] {
        tag_t faces[2] = {block_face(0), NULL_TAG};
        tag_t body = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_face_body(faces[0], &body), 0);
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        UF_MODL_ask_list_item(list, 1, &faces[1]);
        UF_MODL_delete_list(&list);
        UF_GDT_feature_s f;
        ASSERT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = 1;
        f.faces = &faces[0];
        f.feature_type = UF_GDT_PLANE_FEATURE;
        UF_GDT_datum_s d;
        ASSERT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        char label[] = "A";
        d.label = label;
        tag_t datum = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_datum_identifier(&f, &d, &datum), 0);
        tag_t scalars[3];
        const double xyz[3] = {5, 6, 10};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(UF_SO_create_scalar_double(body, 0, xyz[i], &scalars[i]), 0);
        UF_GDT_target_point_s p;
        ASSERT_EQ(UF_GDT_init(UF_GDT_TARGET_POINT_KIND, &p), 0);
        ASSERT_EQ(UF_SO_create_point_3_scalars(body, 3, scalars, &p.point), 0);
        p.location[0] = xyz[0];
        p.location[1] = xyz[1];
        p.location[2] = xyz[2];
        p.datum = datum;
        p.number = 1;
        tag_t target = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_target_point(&p, &target), 0);

        f.faces = &faces[1];
        UF_GDT_tolerance_s tolerance;
        ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &tolerance), 0);
        tolerance.value = 0.1;
        tolerance.material_modifier = NX_GDT_MODIFIER_NONE;
        UF_GDT_datum_ref_s ref{};
        ref.datum = datum;
        UF_GDT_frame_s frame;
        ASSERT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &frame), 0);
        frame.tolerance = &tolerance;
        frame.primary = &ref;
        UF_GDT_fcf_s fcf;
        ASSERT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &fcf), 0);
        fcf.characteristic = 5;
        fcf.frame_count = 1;
        fcf.frames = &frame;
        tag_t gdt = NULL_TAG, fcf_tag = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &gdt, &fcf_tag), 0);

        // The frame's display draws its text as a note; the datum's draws nothing.
        const double text_at[3] = {10, -8, 10}, attach_at[3] = {10, 0, 10};
        tag_t shown = NULL_TAG, datum_shown = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, gdt, NULL_TAG, faces[1], text_at,
                                         attach_at, &shown),
                  0);
        ASSERT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, datum, NULL_TAG, faces[0], text_at,
                                         attach_at, &datum_shown),
                  0);
        char frame_text[] = "<&70><+><$s>0.1<+>A<+><&90>";
        char* lines[1] = {frame_text};
        tag_t note = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_note(1, lines, text_at, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
        ASSERT_EQ(nx_set_gdt_drawn_objects(shown, 0, nullptr, 1, &note), 0);
    });
    const std::string seen =
        child_suite::run_child_suite("Gdt_Datum_End_To_End_Child", PART_VARIABLE,
                                     path("gdt_datum_e2e.prt"), OUT_VARIABLE, path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child read failed";
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    std::ostringstream expected;
    expected << "result read\n"
             << "target A1 " << TARGET_POINT << " points 1 (5 6 10)\n"
             << "datum A " << REL_DATUM_TARGET << ":A1\n";
    EXPECT_NE(described.find(expected.str()), std::string::npos) << seen;
    EXPECT_NE(described.find("gdt"), std::string::npos) << seen;
    EXPECT_NE(described.find(" " + std::to_string(REL_DATUM_REFERENCE) + ":A"), std::string::npos)
        << seen;
    // The frame's two cells: the all-around symbol (130) and "0.1", then the datum "A", each in a
    // rectangular frame; the empty cell after the last separator makes none.
    std::ostringstream frame;
    frame << "gdt [130 48 46 49|f" << TEXT_FRAME_RECTANGULAR << "] [65|f" << TEXT_FRAME_RECTANGULAR
          << "] " << REL_DATUM_REFERENCE << ":A\n";
    EXPECT_NE(described.find(frame.str()), std::string::npos) << seen;
    // The datum's display drew no text: its label is its text.
    EXPECT_NE(described.find("datum texts A [65]\n"), std::string::npos) << seen;
}

} // namespace
