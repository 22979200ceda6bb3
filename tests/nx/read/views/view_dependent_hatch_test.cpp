// A crosshatch drafting aid (25/6) that a 3D view shows and the entity pass left unread, read by
// the view-dependent PMI check with the process's own stroked reader: its record (a pattern of
// hatch lines, 17 / 99, picture 1799) finished in the next free slot and linked with the view both ways, the
// next entity after it, not over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy_rules.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/view_dependent_pmi.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using quillon_test::Model;

// The first value of each view-visible-PMI row of the slot, in row order; empty when the slot has
// no attributes. It serves both directions of the link: on a PMI slot the values are gco ids of
// views, on a view slot gco ids of PMI.
std::vector<int> links_of(Model& m, int id)
{
    std::vector<int> values;
    const GCO_Attributes* list = m.slot(id).attributes;
    for (int i = 0; list != nullptr && i < list->count; ++i)
        if (list->rows[i].code == GCO_ATTR_VIEW_VISIBLE_PMI_CODE)
            values.push_back(list->rows[i].values[0].i);
    return values;
}

class View_Dependent_Hatch : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        using namespace nx_test;
        // One model view, V1, showing layer 1, and one dimension on that layer and not blanked, so
        // V1 shows it. The layout has V1 as its work view.
        write_text(path("p.prt"),
                   part_file("p", 10,
                             {"modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@1 text=\"V1\"", "layout id=2 views=1 work=@1 current=1",
                              "name of=@2 text=\"L1\"", "pmi_object id=3 type=26 subtype=1",
                              "display of=@3 layer=1 color=1 blank=0 font=1 width=0"}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("p.prt").c_str(), &part_, &status), 0) << nx_last_load_error();
        // The load status can hold lists allocated by NX, which the caller has to free.
        UF_PART_free_load_status(&status);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V1", &v1_), 0);
        dimension_ = nx_test::objects_of_type(part_, UF_dimension_type).at(0);
        // The same 32 slots m_ is made with. The check is handed only a slot pointer and a
        // counter, so the room left for new entities has to be known from here.
        nx_reader_state.initial_capacity = 32;
        // Kept so the test can tell that the check leaves the option as it found it.
        pmi_pcurves_ = addin_options.view.pmi_pcurves;
    }

    // A square of side 40 in the x-y plane hatched in the view.
    tag_t hatch()
    {
        // The first corner is repeated at the end, so side k runs from c[k] to c[k + 1] and the
        // fourth side closes the square.
        const double c[5][2] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
        tag_t lines[4];
        for (int k = 0; k < 4; ++k) {
            UF_CURVE_line_s l;
            l.start_point[0] = c[k][0], l.start_point[1] = c[k][1], l.start_point[2] = 0;
            l.end_point[0] = c[k + 1][0], l.end_point[1] = c[k + 1][1], l.end_point[2] = 0;
            EXPECT_EQ(UF_CURVE_create_line(&l, &lines[k]), 0);
        }
        // General hatching at 0 degrees, 8 apart.
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        // The current preferences are read first because the set call below writes the whole
        // arrays back; only the crosshatch entries are changed in between.
        EXPECT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL] = 1;
        mpi[NX_DRF_MPI_CROSSHATCH_COLOR] = 1;
        mpi[NX_DRF_MPI_CROSSHATCH_DENSITY] = NX_CROSSHATCH_DENSITY_MIN;
        mpr[NX_DRF_MPR_CROSSHATCH_ANGLE] = 0;
        // A spacing of 8 on a side of 40 leaves room for several lines inside the square, which
        // the check on ngraphics relies on.
        mpr[NX_DRF_MPR_CROSSHATCH_DISTANCE] = 8;
        mpr[NX_DRF_MPR_CROSSHATCH_TOLERANCE] = 0.01;
        EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
        // One boundary made of four curves; the count has to match the lines passed.
        const int counts[1] = {4};
        tag_t h = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_crosshatch(1, counts, lines, v1_, &h), 0);
        return h;
    }

    Model m_{32};
    tag_t part_ = NULL_TAG, v1_ = NULL_TAG, dimension_ = NULL_TAG;
    int pmi_pcurves_ = 0;
};

TEST_F(View_Dependent_Hatch, TheStrokedReaderReadsTheHatchIntoTheNextSlotFinishedAndLinked)
{
    const tag_t h = hatch();
    ASSERT_NE(h, NULL_TAG);
    // Takes slot 0, so neither the view nor the dimension has gco id 0.
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    // The last argument is the NX tag, by which the check finds the slot of a view or an entity.
    // The hatch gets no slot here, and that is why the check reads it.
    const int view = m_.add(GCO_VIEW_3D, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(v1_));
    // Needed even though the hatch is the subject: with no dimension in the model the check
    // returns before it walks a view, and the hatch would not be reached.
    const int dim =
        m_.add(GCO_DIMENSION2, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(dimension_));
    const int before = m_.block.num_ents;
    std::string log = messages(
        [&] { EXPECT_EQ(check_view_dependent_pmi(part_, m_.slots(), 0, &m_.block.num_ents), 0); });
    // Stops the test here if nothing was stored, since the lines below look into that slot.
    ASSERT_EQ(m_.block.num_ents, before + 1) << log;
    const GCO_Data& s = m_.slot(before);
    ASSERT_NE(s.header, nullptr) << log;
    EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(s.he_id, static_cast<int>(h));
    const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dim_type, DIM2_KIND_PATTERN);
    EXPECT_EQ(d->sub_type, DIM2_SUB_RENDERED);
    EXPECT_EQ(d->picture_number, DIM2_KIND_PATTERN * 100 + 99) << "no text: kind code 99";
    EXPECT_GT(d->ngraphics, 0) << "its hatch lines";
    EXPECT_EQ(links_of(m_, before), std::vector<int>{view});
    // V1 shows the dimension too, so its link comes first and the hatch read during the walk
    // follows.
    EXPECT_EQ(links_of(m_, view), (std::vector<int>{dim, before}));
    // A second check finds it read and adds nothing.
    log = messages(
        [&] { EXPECT_EQ(check_view_dependent_pmi(part_, m_.slots(), 0, &m_.block.num_ents), 0); });
    EXPECT_EQ(m_.block.num_ents, before + 1) << log;
    EXPECT_EQ(addin_options.view.pmi_pcurves, pmi_pcurves_);
}

} // namespace
