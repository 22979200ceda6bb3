// The fixture of the section body tests: a session with a metric part holding the 100 mm cube
// (0 .. 100 on each axis) read by RD_ps_solid_UG into the block, a model view's view_3d slot put
// after it (not yet counted, as the view reader leaves it), and what the part and the block hold
// before and after a cut.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/analysis/entity_extents.h"
#include "nx/read/model_views/section_bodies.h"
#include "nx/read/model_views/section_cut_faces.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/bodies/ps_bodies_test_support.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace section_bodies_test {

using ps_bodies_test::Ps_Bodies_Test;
using writer_test::has;
using writer_test::occurrences;

constexpr tag_t VIEW_TAG = 4321; // the tag the view rows record
constexpr const char* VIEW_NAME = "SECT";
constexpr int TAG_CODE = 1001;
constexpr int CAP_COLOUR = 186; // an NX colour other than the cube's

class Section_Bodies_Test : public Ps_Bodies_Test {
protected:
    void SetUp() override
    {
        Ps_Bodies_Test::SetUp();
        addin_options.view = Addin_View_Options{};
        nx_reader_state.initial_capacity = block_.max_ents;
        cube_tag_ = cube(0, 0, 0, 100, 100, 100);
        ASSERT_EQ(read(cube_tag_), 0);
        const std::vector<int> breps = ids_of(GCO_BREP);
        ASSERT_EQ(breps.size(), 1u);
        cube_ = breps[0];
        put_view();
    }
    void TearDown() override
    {
        nx_clear_faults();
        // A view slot no cut counted is still the fixture's to free.
        if (view_slot_ >= 0 && block_.num_ents == view_slot_ && block_.gco_data != nullptr)
            ++block_.num_ents;
        view_slot_ = -1;
        addin_options.view = Addin_View_Options{};
        Ps_Bodies_Test::TearDown();
    }

    // The view_3d record in the slot at the count, left uncounted.
    void put_view()
    {
        view_slot_ = block_.num_ents;
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        GCO_Data& s = block_.gco_data[view_slot_];
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_VIEW_3D, 0, GCO_REALM_MODEL, 'y', 'y',
                                        writer_test::TEST_USAGE_NORMAL);
        s.entity = create_view_3d(GCO_VIEW3D_FRAME, VIEW_NAME, o, x, y);
        s.he_id = static_cast<int>(VIEW_TAG);
    }

    Section_View view() { return Section_View{VIEW_TAG, view_slot_, slots(), &block_.num_ents}; }
    Section_Targets targets(bool show_cap = true)
    {
        Section_Targets t;
        t.gco_ids = &cube_;
        t.tags = &cube_tag_;
        t.count = 1;
        t.layer = 7;
        t.cap_colour = CAP_COLOUR;
        t.show_cap = show_cap;
        return t;
    }

    // Every alive object of the part (the fixture's own by default) by type: what a cut must
    // leave as it found.
    std::map<int, std::vector<tag_t>> part_objects(tag_t part = NULL_TAG)
    {
        if (part == NULL_TAG) part = part_;
        std::map<int, std::vector<tag_t>> out;
        for (int type = 1; type <= 300; ++type) {
            tag_t object = NULL_TAG;
            while (UF_OBJ_cycle_objs_in_part(part, type, &object) == 0 && object != NULL_TAG)
                out[type].push_back(object);
        }
        return out;
    }

    // The B-rep entities appended after the view's slot.
    std::vector<int> new_breps() const { return ids_of(GCO_BREP, view_slot_ + 1); }
    Box3 extents_of(int id)
    {
        Box3 box{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
        brep_extents(&block_, id, &box);
        return box;
    }
    // The volume of a box-shaped B-rep from its extents.
    double box_volume(int id)
    {
        const Box3 b = extents_of(id);
        return (b.max[0] - b.min[0]) * (b.max[1] - b.min[1]) * (b.max[2] - b.min[2]);
    }
    int vis_state(int id) { return get_3d_view_vis_state(slots(), id, view_slot_); }

    // The face slots of the brep (its shells' faces).
    std::vector<int> faces_of(int brep_id)
    {
        const auto* brep = static_cast<const GCO_Brep*>(slot(brep_id).entity);
        std::vector<int> out;
        int at = 0;
        for (int s = 0; s < brep->nshells; ++s)
            for (int f = 0; f < brep->nfaces[s]; ++f) out.push_back(brep->faceid[at++]);
        return out;
    }
    // The faces of the brep named "FACE_<their NX tag>" (others must carry no such name).
    int named_cut_faces(int brep_id)
    {
        int n = 0;
        for (const int f : faces_of(brep_id)) {
            const std::string name = text_of(f, TAG_CODE);
            if (name.rfind("FACE_", 0) != 0) continue;
            EXPECT_EQ(name, "FACE_" + std::to_string(slot(f).he_id));
            ++n;
        }
        return n;
    }
    bool has_row(int id, int code, const char* name)
    {
        const GCO_Attributes* rows = slot(id).attributes;
        for (int r = 0; rows != nullptr && r < rows->count; ++r)
            if (rows->rows[r].code == code && std::string(rows->rows[r].name) == name) return true;
        return false;
    }

    // a.prt (the work part from here on) holds b.prt's 10 mm block turned a quarter about z and
    // moved to (100, 20, 0): x 90 .. 100, y 20 .. 30, z 0 .. 10 in a's coordinates. The block's
    // prototype read into a slot after the fixture's view (now counted), a new view's slot after
    // it; *occurrence the tag the view reports the block by. The prototype's B-rep gco id.
    int component_target(tag_t* assembly, tag_t* occurrence)
    {
        const std::string solid = nx_test::block_solid_record(path("shape.prt"));
        EXPECT_FALSE(solid.empty());
        nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
        nx_test::write_text(path("a.prt"),
                            nx_test::part_file("a", 2,
                                               {nx_test::component(1, "b.prt", "", "B", "100,20,0",
                                                                   "0,1,0,-1,0,0,0,0,1")}));
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), assembly, &status), 0);
        *occurrence = NULL_TAG;
        for (const tag_t t : nx_test::objects_of_type(*assembly, UF_solid_type))
            if (UF_ASSEM_is_occurrence(t)) *occurrence = t;
        const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(*occurrence);
        ++block_.num_ents; // the fixture's view counted: its slot is just another slot now
        const int first = block_.num_ents;
        EXPECT_EQ(read(prototype), 0);
        const std::vector<int> breps = ids_of(GCO_BREP, first);
        EXPECT_EQ(breps.size(), 1u);
        put_view();
        return breps.empty() ? -1 : breps[0];
    }

    tag_t cube_tag_ = NULL_TAG;
    int cube_ = -1;
    int view_slot_ = -1;
};

inline void expect_box(const Box3& b, std::vector<double> lo, std::vector<double> hi)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], lo[k], 1e-6) << "min " << k;
        EXPECT_NEAR(b.max[k], hi[k], 1e-6) << "max " << k;
    }
}

} // namespace section_bodies_test
