// One view-dependent object into a neutral entity naming its view (or, for the sheet's own
// objects, the drawing), read with visible 'n' when blanked, refused by the entity mask or for a
// type without a reader, its colour and line display kept, and nothing past a full block.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/drawings/view_dependent_objects.h"
#include "nx/read/pmi/pmi_readers.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr int ATTR_COLOUR = 1002;
constexpr int ATTR_ENT_VIS = 2;

class View_Dependent_Objects_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        part_units_factor = 0;
        run_status.read_status = 0;
    }

    static View_Dependent_Place view_place(int view)
    {
        View_Dependent_Place p;
        p.view = view;
        p.view_name = view < 0 ? "SHEET1@0" : "FRONT@3";
        p.drawing = 4242;
        p.unit_code = 2;
        return p;
    }

    int read(tag_t object, Model& m, int view = 31)
    {
        int next = m.block.num_ents;
        EXPECT_EQ(read_view_dependent_object_ug(object, &next, &m.block, view_place(view)), 0);
        const int added = next - m.block.num_ents;
        m.block.num_ents = next;
        return added;
    }
};

TEST_F(View_Dependent_Objects_Test, AnObjectOfAViewOrOfTheSheetNamesWhereItStands)
{
    const struct {
        int view;
        char realm;
        int realm_id;
    } cases[] = {{31, 'v', 31}, {-1, 'd', 4242}};
    for (const auto& c : cases) {
        Model m;
        const tag_t l = line(0, 0, 0, 1, 0, 0);
        ASSERT_EQ(read(l, m, c.view), 1);
        const GCO_Data& s = m.slot(0);
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_STRING);
        EXPECT_EQ(s.header->realm, c.realm);
        EXPECT_EQ(s.header->realm_id, c.realm_id);
        EXPECT_EQ(s.header->visible, 'y');
        EXPECT_EQ(s.header->usage, 'n');
        EXPECT_EQ(s.he_id, static_cast<int32_t>(l));
        EXPECT_EQ(s.tg_id, 0);
    }
}

TEST_F(View_Dependent_Objects_Test, ABlankedLineIsReadHidden)
{
    Model m;
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(l, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(read(l, m), 1);
    EXPECT_EQ(m.slot(0).header->visible, 'n');
}

TEST_F(View_Dependent_Objects_Test, TheMaskTypesWithoutReaderAndAFullBlockAddNothing)
{
    Model m(2);
    ASSERT_GE(m.block.max_ents, 2);
    m.block.max_ents = 2; // room for two slots only
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    entity_mask[MASK_LINE] = 0;
    EXPECT_EQ(read(l, m), 0);
    entity_mask[MASK_LINE] = 1;
    // A type no reader takes, noted with the diagnostics on.
    addin_options.run.rddim_diags = 1;
    tag_t csys = NULL_TAG;
    const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix_tag = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(matrix, &matrix_tag), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix_tag, &csys), 0);
    const std::string log = messages([&] { EXPECT_EQ(read(csys, m), 0); });
    EXPECT_TRUE(has(log, "Entity " + std::to_string(csys) + " not processed into ZID data\n"))
        << log;
    EXPECT_TRUE(has(log, "View Dependent in View FRONT@3\n")) << log;
    // Room for two: the third object finds none.
    EXPECT_EQ(read(l, m), 1);
    EXPECT_EQ(read(point(1, 1, 1), m), 1);
    EXPECT_EQ(read(point(2, 2, 2), m), 0);
    EXPECT_EQ(m.block.num_ents, 2);
}

TEST_F(View_Dependent_Objects_Test, ColourAndLineDisplayAreKept)
{
    Model m;
    const tag_t plain = line(0, 0, 0, 1, 0, 0);
    const tag_t dashed = line(0, 0, 0, 0, 1, 0);
    ASSERT_EQ(UF_OBJ_set_font(dashed, 2), 0);
    ASSERT_EQ(read(plain, m), 1);
    ASSERT_EQ(read(dashed, m), 1);
    int row = 0;
    EXPECT_EQ(find_attribute(m.slots(), 0, ATTR_COLOUR, &row), 0) << "its creation colour";
    EXPECT_NE(find_attribute(m.slots(), 0, ATTR_ENT_VIS, &row), 0);
    ASSERT_EQ(find_attribute(m.slots(), 1, ATTR_ENT_VIS, &row), 0);
    const GCO_Attribute& a = m.slot(1).attributes->rows[row];
    // The writers' layout: eight integer cells, the range 0 .. 1 as reals in cells 2 and 4.
    ASSERT_EQ(a.nvalues, 8);
    EXPECT_EQ(a.value_type, 'i');
    EXPECT_EQ(a.values[0].i, 31) << "the view";
    EXPECT_EQ(a.values[2].d, 0.0);
    EXPECT_EQ(a.values[4].d, 1.0);
    EXPECT_EQ(a.values[5].i, 2) << "the font";
    EXPECT_EQ(a.values[6].i, 2) << "the normal width's code";
    EXPECT_EQ(a.values[7].i, -1) << "the colour unchanged";
}

// A drafting aid of the view: read by the semantic drafting aid reader into a text dimension2
// naming the view.
TEST_F(View_Dependent_Objects_Test, ANoteOfTheViewIsReadAsADimension2)
{
    Model m;
    char row[] = "NOTE";
    char* lines[] = {row};
    const double origin[3] = {5, 6, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    ASSERT_EQ(read(note, m), 1);
    const GCO_Data& s = m.slot(0);
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(s.header->realm, 'v');
    EXPECT_EQ(s.he_id, static_cast<int32_t>(note));
    ASSERT_NE(s.entity, nullptr);
    const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
    EXPECT_EQ(d->dim_type, 9);
    EXPECT_EQ(d->sub_type, -1);
    ASSERT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->stxt[0]->string->nchars, 4);
}

// A drafting reader that takes the slots after its record leaves the counter on the last it took:
// the next object goes after that one.
TEST_F(View_Dependent_Objects_Test, SlotsAReaderTakesAfterItsRecordAreKept)
{
    const Nx_Pmi_Readers kept = nx_pmi_readers;
    nx_pmi_readers.drafting_aid2 = [](tag_t, int, GCO_Data* slots, int* counter) {
        slots[*counter].entity = create_dimension2(0);
        *counter += 2; // two member slots taken
        return 0;
    };
    Model m;
    tag_t aid = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 1, &aid), 0);
    EXPECT_EQ(read(aid, m), 3);
    nx_pmi_readers = kept;
}

TEST_F(View_Dependent_Objects_Test, NoCounterOrNoBlockAddsNothing)
{
    Model m;
    int count = 0;
    EXPECT_EQ(read_view_dependent_object_ug(point(0, 0, 0), nullptr, &m.block, view_place(1)), 0);
    EXPECT_EQ(read_view_dependent_object_ug(point(0, 0, 0), &count, nullptr, view_place(1)), 0);
    EXPECT_EQ(count, 0);
}

} // namespace
