// The pcurve form: an NX curve, a sketch's curves and a polyline stored as pcurve entities
// (usage 'g') that pcurve graphics reference; where the entity index is left; a curve that cannot
// become a pcurve leaving nothing; slots in use (datum target points keep a negative he_id) never
// overwritten; a full block reported and nothing stored past it.
#include <array>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/curves/curve_eval.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/settings.h"
#include "tests/nx/read/pmi/curve_pmi/curve_pmi_fixture.h"

namespace {

using namespace curve_pmi_test;
using reader_base_test::has;

// Drives add_curve_pcurves_data_to_dim2, add_polyline_pcurves_to_dim2 and
// add_sketch_pcurves_to_dim2 and checks both places they write to: the slots of the entity block
// and the graphics of record_. The index passed by pointer follows two conventions. The curve
// routine stores in the slot after it and leaves it on the last slot filled, as the sketch routine
// does when started on a slot in use; the polyline routine stores at the index and leaves it one
// past. Lack of room is checked through the log and run_status.read_status, because the polyline
// and sketch routines still return 0 then.
constexpr int kGreen = 186; // RGB 0x00FF00
constexpr int kGreenRgb = 0x00FF00;
constexpr double kPi = std::numbers::pi;

class Pcurve_Graphics : public Curve_Pmi_Test {
protected:
    tag_t spline()
    {
        // Three poles of order 3 need 3 + 3 = 6 knots. With three equal knots at each end the
        // curve is a single parabolic piece from pole to pole.
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        // Each pole is x, y, z and a weight of 1: (0,0,0), (1,2,0), (2,0,0). The middle pole lies
        // off the line between the others, so the curve is really bent.
        const double poles[12] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1};
        tag_t tag = NULL_TAG;
        int kf = 0, pf = 0;
        // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value.
        // If the call fails, the check is recorded and the caller gets whatever is in tag,
        // NULL_TAG unless NX wrote to it.
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &tag, &kf, &pf), 0);
        return tag;
    }
    // A datum target point as the GD&T reader stores it: a header and a negative he_id.
    void datum_target_point(int id)
    {
        GCO_Data& s = slots()[id];
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 1, GCO_REALM_MODEL, 'y', 'y',
                                        DRAFT_USAGE_NORMAL);
        s.entity = create_point(GCO_POINT_XYZ, 7.0, 8.0, 9.0);
        // The negative id is the point of this helper: code that took every negative he_id for a
        // free slot would write over the entity.
        s.he_id = -5;
    }
    void expect_pcurve_graphic(int g, int role, int id, int colour)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_LT(g, record_->ngraphics);
        const GCO_Dim2_Graphics& d = *record_->graphics[g];
        EXPECT_EQ(d.type, role);
        EXPECT_EQ(d.sub_type, DIM2_GEOM_PCURVE);
        EXPECT_EQ(d.dim_graphics.dim_pcurve, id);
        EXPECT_EQ(d.colour, colour);
        EXPECT_EQ(d.visible, 'y');
        EXPECT_EQ(d.line_font, 1);
        EXPECT_EQ(d.line_density, 1);
        EXPECT_EQ(d.line_width, -1.0);
        // The graphic refers to its curve by slot number alone, so the same id that was compared
        // with dim_pcurve is used to look up the entity.
        const GCO_Data& s = slots()[id];
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_PCURVE);
        EXPECT_EQ(s.header->usage, DRAFT_USAGE_SERVING);
    }
};

TEST_F(Pcurve_Graphics, EachCurveKindBecomesAPcurveAfterTheIndexThatThenNamesIt)
{
    const double c[3] = {1, 1, 0};
    struct Case {
        const char* what;
        tag_t tag;
    } cases[] = {
        {"line", line(0, 0, 0, 3, 4, 0)},
        {"arc", arc(c, 2, 0, kPi)},
        // a spline is read as a pcurve already: it is kept, not lost
        {"spline", spline()},
    };
    // The index, block and record carry over from case to case, so the three curves land in slots
    // 3, 4 and 5 and make graphics 0, 1 and 2.
    int id = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(UF_OBJ_set_color(k.tag, kGreen), 0);
        const int before = id;
        const std::string log = messages(
            [&] { EXPECT_EQ(add_curve_pcurves_data_to_dim2(k.tag, record_, slots(), &id), 0); });
        EXPECT_EQ(id, before + 1);
        expect_pcurve_graphic(record_->ngraphics - 1, DIM2_ROLE_LEADER, id, kGreenRgb);
        // The slot keeps the tag of the NX curve it was read from, which ties the stored entity
        // back to the part.
        EXPECT_EQ(slots()[id].he_id, static_cast<int32_t>(k.tag));
        // The graphic number counts from 0 and igco is the slot: the line gives igra = 0 and igco
        // = 3, the spline igra = 2 and igco = 5.
        EXPECT_TRUE(has(log, "DEEBG : igra = " + std::to_string(record_->ngraphics - 1) +
                                 " igco = " + std::to_string(id) + "\n"))
            << log;
    }
    EXPECT_EQ(record_->ngraphics, 3);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Pcurve_Graphics, ACurveThatIsNoPcurveLeavesNothingAndTheIndexBack)
{
    struct Case {
        const char* what;
        tag_t tag;
        // A tag of something other than a curve gives -2; a null tag and a curve without an exact
        // pcurve both give -1.
        int result;
    } cases[] = {
        {"no exact pcurve", wide_hyperbola(), -1},
        {"not a curve", point(1, 2, 3), -2},
        {"no tag", NULL_TAG, -1},
    };
    // Block and record are not renewed between cases, so anything left behind by one case would
    // also fail the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int id = 2;
        EXPECT_EQ(add_curve_pcurves_data_to_dim2(k.tag, record_, slots(), &id), k.result);
        EXPECT_EQ(id, 2);
        EXPECT_EQ(record_->ngraphics, 0);
        EXPECT_EQ(used_slots(), 0);
        // Slot 3 is the one a success would have filled, index 2 plus one.
        EXPECT_EQ(slots()[3].he_id, GCO_ID_NONE) << "the slot is empty again";
    }
}

TEST_F(Pcurve_Graphics, TheRoutineIsTracedWithItsResult)
{
    nx_reader_environment.routine_tracing = true;
    int id = 0;
    // One capture covers a success and a failure, so the two End lines differ only in the result
    // in brackets.
    const std::string log = messages([&] {
        add_curve_pcurves_data_to_dim2(line(0, 0, 0, 1, 0, 0), record_, slots(), &id);
        add_curve_pcurves_data_to_dim2(NULL_TAG, record_, slots(), &id);
    });
    EXPECT_TRUE(has(log, "DEBG : Begin add_curve_pcurves_data_to_dim2\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_curve_pcurves_data_to_dim2 [0]\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_curve_pcurves_data_to_dim2 [-1]\n")) << log;
}

TEST_F(Pcurve_Graphics, NoSlotPastTheBlockOrInUseIsWritten)
{
    // Taken from the fixture's block before the loop calls make_block(12); the ids and the
    // expected message hold only while both blocks have the same capacity.
    const int last = capacity() - 1;
    struct Case {
        const char* what;
        int id;
        bool taken; // the slot after the index is in use
        std::string line;
    } cases[] = {
        {"full block", last, false,
         "ERROR : No room in the entity block for add_curve_pcurves_data_to_dim2 (gco id " +
             std::to_string(last + 1) + ")\n"},
        {"next slot taken", 4, true,
         "ERROR : gco id 5 is in use - add_curve_pcurves_data_to_dim2 stores nothing there\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        make_block(12);
        use_record(new_record(identity_axes()));
        // The status is global and would still be RUN_STATUS_FAILED from the first case, which
        // would make the check at the end of the second one meaningless.
        run_status.read_status = 0;
        if (k.taken) datum_target_point(k.id + 1);
        int id = k.id;
        const std::string log = messages([&] {
            // Just the sign of the result is held to; the exact reason is checked through the
            // logged line.
            EXPECT_LT(add_curve_pcurves_data_to_dim2(line(0, 0, 0, 1, 0, 0), record_, slots(), &id),
                      0);
        });
        EXPECT_TRUE(has(log, k.line)) << log;
        EXPECT_EQ(id, k.id);
        EXPECT_EQ(record_->ngraphics, 0);
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
        // The one used slot is the datum target point put there by the case itself.
        EXPECT_EQ(used_slots(), k.taken ? 1 : 0);
        if (k.taken) {
            EXPECT_EQ(slots()[k.id + 1].he_id, -5);
        }
    }
}

TEST_F(Pcurve_Graphics, APolylineGivesOneUnknownGraphicPerSegmentInTheRecordsColour)
{
    // Three x, y, z triples: (0,0,0), (10,0,0) and (10,5,0), hence two segments, the second
    // running along y.
    const double points[9] = {0, 0, 0, 10, 0, 0, 10, 5, 0};
    struct Case {
        const char* what;
        int graphic_colour; // -1: the record has no graphic
        int text_colour;    // -1: its first text has no sub-text
        // The first graphic's colour wins over the first sub-text's when both exist, and 0 is used
        // when neither does.
        int expected;
    } cases[] = {
        {"the first graphic's", 0x123456, 0x654321, 0x123456},
        {"the first sub-text's", -1, 0x654321, 0x654321},
        {"none", -1, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        make_block(12);
        use_record(new_record(identity_axes()));
        if (k.text_colour >= 0) {
            Gco_char_block2* t = record_->text[0];
            // The count must agree with the array allocated next, which holds a single pointer.
            t->nstxt = 1;
            t->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
            t->stxt[0] = create_dim2_subtext(0);
            t->stxt[0]->params.colour = k.text_colour;
        }
        const int before = k.graphic_colour >= 0 ? 1 : 0;
        // Appended before the call, this graphic is number 0 and moves the pcurve graphics to 1
        // and 2; without it they are 0 and 1.
        if (before) {
            Dim2_Graphic_Style style;
            style.colour = k.graphic_colour;
            ASSERT_NE(append_dim2_graphic(record_, DIM2_ROLE_SYMBOL, DIM2_GEOM_LINE, style),
                      nullptr);
        }
        int id = 3;
        EXPECT_EQ(add_polyline_pcurves_to_dim2(slots(), &id, record_, points, 3), 0);
        EXPECT_EQ(id, 5) << "one past the last slot stored";
        ASSERT_EQ(record_->ngraphics, before + 2);
        expect_pcurve_graphic(before, DIM2_ROLE_UNKNOWN, 3, k.expected);
        expect_pcurve_graphic(before + 1, DIM2_ROLE_UNKNOWN, 4, k.expected);
        // The NX lines made to read the segments are gone again.
        int type = 0, subtype = 0;
        // The slot's he_id still holds the tag of the deleted line, so asking NX for its type must
        // fail.
        EXPECT_NE(
            UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(slots()[3].he_id), &type, &subtype), 0);
        double ends[6];
        // Evaluates slot 4, the second segment, at parameters 0 and 1. The points fill ends in
        // turn: ends[0] is the start's x, 10, and ends[4] the end's y, 5. The temporary array
        // lives until the whole statement is done, so its pointer is valid during the call.
        ASSERT_EQ(eval_curve_pts(slots(), 4, 2, std::array<double, 2>{0, 1}.data(), 1, ends), 0);
        EXPECT_NEAR(ends[0], 10, 1e-9);
        EXPECT_NEAR(ends[4], 5, 1e-9);
    }
}

TEST_F(Pcurve_Graphics, APolylineOfFewPointsOrAFullBlockAddsOnlyWhatWasStored)
{
    const double points[9] = {0, 0, 0, 10, 0, 0, 10, 5, 0};
    const int end = capacity();
    struct Case {
        const char* what;
        // With the index at end - 1 the first segment takes the last slot and the index moves to
        // end; the second finds no room, which leaves one graphic and an error.
        int count, id, graphics, end_id;
        bool error;
    } cases[] = {
        {"one point", 1, 3, 0, 3, false},
        {"two points", 2, 3, 1, 4, false},
        {"room for one segment", 3, end - 1, 1, end, true},
        {"no room", 3, end, 0, end, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        make_block(12);
        use_record(new_record(identity_axes()));
        run_status.read_status = 0;
        int id = k.id;
        const std::string log = messages([&] {
            // The result is 0 even when the block is full, so a caller learns of the shortage from
            // the read status or the index, not from here.
            EXPECT_EQ(add_polyline_pcurves_to_dim2(slots(), &id, record_, points, k.count), 0);
        });
        EXPECT_EQ(record_->ngraphics, k.graphics);
        EXPECT_EQ(id, k.end_id);
        // Each stored entity has exactly one graphic, so no slot may be left filled without one.
        EXPECT_EQ(used_slots(), k.graphics);
        EXPECT_EQ(has(log, "ERROR : No room in the entity block for add_polyline_pcurves_to_dim2"),
                  k.error)
            << log;
        EXPECT_EQ(run_status.read_status, k.error ? RUN_STATUS_FAILED : 0);
    }
}

TEST_F(Pcurve_Graphics, ASegmentNxWillNotMakeALineOfIsPassedOver)
{
    // The second point repeats the first: no NX line, no slot, no graphic for that segment.
    const double points[9] = {1, 1, 0, 1, 1, 0, 4, 5, 0};
    int id = 3;
    EXPECT_EQ(add_polyline_pcurves_to_dim2(slots(), &id, record_, points, 3), 0);
    // The index moves only for a stored segment: the second segment takes slot 3 itself, leaving
    // no gap for the first.
    EXPECT_EQ(id, 4);
    ASSERT_EQ(record_->ngraphics, 1);
    expect_pcurve_graphic(0, DIM2_ROLE_UNKNOWN, 3, 0);
    EXPECT_EQ(used_slots(), 1);
}

TEST_F(Pcurve_Graphics, ASketchsCurvesAreCopiedAfterTheIndexPastADatumTargetPoint)
{
    const double c[3] = {5, 5, 0};
    const tag_t l = line(0, 0, 0, 10, 0, 0), circle = arc(c, 2, 0, 2 * kPi);
    ASSERT_EQ(UF_OBJ_set_color(circle, kGreen), 0);
    const tag_t s = sketch("S1", {l, point(1, 1, 0), circle});
    // The index names a datum target point: a header, he_id -5. It is in use.
    datum_target_point(3);
    // Slot 3 is taken, so the line goes to 4 and the circle to 5; the sketch's point between them
    // uses no slot.
    int id = 3;
    EXPECT_EQ(add_sketch_pcurves_to_dim2(s, record_, slots(), &id), 0);
    ASSERT_NE(slots()[3].header, nullptr);
    EXPECT_EQ(slots()[3].header->entity_type, GCO_POINT) << "the datum target point is kept";
    EXPECT_EQ(slots()[3].he_id, -5);
    EXPECT_EQ(id, 5);
    ASSERT_EQ(record_->ngraphics, 2) << "the point adds nothing";
    expect_pcurve_graphic(0, DIM2_ROLE_LEADER, 4, 0xFFFFFF); // NX colour 1, white
    expect_pcurve_graphic(1, DIM2_ROLE_LEADER, 5, kGreenRgb);
    EXPECT_EQ(slots()[4].he_id, static_cast<int32_t>(l));
    EXPECT_EQ(slots()[5].he_id, static_cast<int32_t>(circle));
}

TEST_F(Pcurve_Graphics, ASketchIntoAFullBlockStoresNothingPastIt)
{
    const tag_t s = sketch("S1", {line(0, 0, 0, 10, 0, 0)});
    const int last = capacity() - 1;
    // The index must name a slot in use here, so that the next one wanted is already past the end
    // of the block.
    datum_target_point(last);
    int id = last;
    const std::string log =
        messages([&] { EXPECT_EQ(add_sketch_pcurves_to_dim2(s, record_, slots(), &id), 0); });
    EXPECT_TRUE(has(log, "ERROR : No room in the entity block for add_sketch_pcurves_to_dim2 "
                         "(gco id " +
                             std::to_string(last + 1) + ")\n"))
        << log;
    EXPECT_EQ(id, last);
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // A record made without a first text is refused with -1, unlike the full block above, which
    // gives 0.
    use_record(new_record(identity_axes(), false));
    const std::string none =
        messages([&] { EXPECT_EQ(add_sketch_pcurves_to_dim2(s, record_, slots(), &id), -1); });
    EXPECT_TRUE(has(none, "ERROR: Can't add sketch to dim2 - no text (orient)\n")) << none;
}

} // namespace
