// Feature control frames as NX GD&T: the tolerance feature over the toleranced faces with its
// FCF, frames, datum references and material modifiers; composite frames; the decimal point;
// the feature already there; the fallbacks to a plain annotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "tests/nx/write/dimensions/gdt/fcf_writer_fixture.h"

using namespace fcf_test;

namespace {

// Fixture for calling the FCF writer on one annotation at a time. A cylinder gives a curved side
// to tolerance and two flat ends, used as datums or as further toleranced faces; each has a block
// slot (side_, top_, bottom_) tied to its NX face tag.
class Fcf_Writer : public Frame_Writer_Test {
protected:
    void SetUp() override
    {
        Frame_Writer_Test::SetUp();
        body_ = cylinder();
        side_tag_ = face_of_type(body_, UF_MODL_CYLINDRICAL_FACE);
        planes_ = faces_of_type(body_, UF_MODL_PLANAR_FACE);
        // Both ends are indexed just below, so anything but two planar faces has to stop here.
        ASSERT_EQ(planes_.size(), 2u);
        side_ = face_slot(side_tag_);
        top_ = face_slot(planes_[0]);
        bottom_ = face_slot(planes_[1]);
    }

    // The one tolerance feature over the NX face and its FCFs.
    Seen_Feature only_feature(tag_t face)
    {
        // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value;
        // the empty feature returned on failure is caught by the callers' own checks.
        const std::vector<tag_t> features = features_of(face);
        EXPECT_EQ(features.size(), 1u);
        return features.empty() ? Seen_Feature{} : seen_feature(features[0]);
    }

    // Asks for the preferences afresh on every call, so values taken before and after a write can
    // be compared. drf_index turns the preference number into its position in the integers array.
    int mpi(int number)
    {
        Drf_Preference_Arrays p;
        EXPECT_EQ(ask_drf_preferences(NULL_TAG, &p), 0);
        return p.integers[drf_index(number)];
    }

    // The annotation went plain: no relations, its faces as face datums, no NX feature.
    void expect_plain(int id, const std::vector<int>& faces)
    {
        EXPECT_EQ(slot(id).relations, nullptr);
        // The count must match before datum[k] is read in the loop. A failing ASSERT leaves only
        // this helper, and the calling test carries on.
        ASSERT_EQ(dim(id)->ndatum, static_cast<int>(faces.size()));
        for (size_t k = 0; k < faces.size(); ++k) {
            EXPECT_EQ(dim(id)->datum[k]->he_id, faces[k]);
            EXPECT_EQ(dim(id)->datum[k]->type, DATUM_FACE);
        }
    }

    tag_t body_ = NULL_TAG, side_tag_ = NULL_TAG;
    std::vector<tag_t> planes_;
    int side_ = -1, top_ = -1, bottom_ = -1;
};

TEST_F(Fcf_Writer, APositionOnAPinWithTwoDatums)
{
    const int a = datum_feature({top_}, "A");
    const int b = datum_feature({bottom_}, "B");
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {DIAMETER, '0', '.', '1', MAXIMUM}, {'A'}, {'B'}});
    add_relation(id, REL_DATUM_REFERENCE, a);
    add_relation(id, REL_DATUM_REFERENCE, b);
    const Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(r.row, 1);
    // Row and line come back as the last ones used; a single frame leaves both at their starting
    // value of 1.
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(run_status.write_status, 0) << r.log;
    EXPECT_NE(slot(id).relations, nullptr); // the annotation is NX GD&T, not plain

    const Seen_Feature f = only_feature(side_tag_);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.name, "#" + std::to_string(slot(side_).he_id));
    EXPECT_EQ(f.description, " ");
    EXPECT_EQ(f.type, UF_GDT_PIN_FEATURE);
    EXPECT_EQ(f.option, 0);
    EXPECT_EQ(f.faces, std::vector<tag_t>{side_tag_});
    ASSERT_EQ(f.face_sets.size(), 1u);
    EXPECT_EQ(f.face_sets[0], std::vector<tag_t>{side_tag_});
    ASSERT_EQ(f.fcfs.size(), 1u);
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    EXPECT_EQ(c.characteristic, 9);
    ASSERT_EQ(c.frames.size(), 1u);
    const Seen_Frame& frame = c.frames[0];
    // The zone comes from the cylindrical face, not from the diameter sign in the text: a
    // perpendicularity on the same face without that sign also gets 1.
    EXPECT_EQ(frame.zone, 1);
    EXPECT_DOUBLE_EQ(frame.value, 0.1);
    EXPECT_EQ(frame.field1, 0);
    EXPECT_EQ(frame.field2, 0);
    EXPECT_EQ(frame.field4, 4);
    // MAXIMUM after the value gives 0; a compartment without any condition would give 4.
    EXPECT_EQ(frame.modifier, 0);
    // The datums were written on demand: their tags are cached and referenced.
    ASSERT_GT(slot(a).tg_id, 0);
    ASSERT_GT(slot(b).tg_id, 0);
    EXPECT_TRUE(frame.present[0] && frame.present[1]);
    EXPECT_FALSE(frame.present[2]);
    EXPECT_EQ(frame.datum[0], static_cast<tag_t>(slot(a).tg_id));
    EXPECT_EQ(frame.datum[1], static_cast<tag_t>(slot(b).tg_id));
    // The condition in the tolerance compartment stays with the frame. The compartments of A and B
    // hold only their letters, so neither reference gets a modifier.
    EXPECT_TRUE(frame.modifiers[0].empty());
    EXPECT_TRUE(frame.modifiers[1].empty());
}

// Consecutive lines with the same symbol are joined into one FCF. The two POSITION lines become
// frames 0 and 1, and FLATNESS ends the run, leaving the third value, 0.01, unused by this call.
TEST_F(Fcf_Writer, ACompositeFrameIsOneFcfOfTwoFrames)
{
    const int a = datum_feature({top_}, "A");
    const int b = datum_feature({bottom_}, "B");
    const int id = fcf({side_}, {0.2, 0.05, 0.01});
    add_line(id, {{POSITION}, {'0', '.', '2'}, {'A'}}, 0);
    add_line(id, {{POSITION}, {'0', '.', '0', '5', LEAST}, {'B', MAXIMUM}}, -7);
    add_line(id, {{FLATNESS}, {'0', '.', '0', '1'}}, -14); // another frame: not this FCF's
    add_relation(id, REL_DATUM_REFERENCE, a);
    // Moves on to the second row's references: A before the separator goes to frame 0, B after it
    // to frame 1. Present[1] is checked below to make sure that B did not also land in frame 0.
    add_relation(id, REL_NEXT_FRAME, 1);
    add_relation(id, REL_DATUM_REFERENCE, b);
    const Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(r.row, 2); // the last frame consumed
    EXPECT_EQ(r.line, 2);
    const Seen_Feature f = only_feature(side_tag_);
    ASSERT_EQ(f.fcfs.size(), 1u);
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    ASSERT_EQ(c.frames.size(), 2u);
    EXPECT_DOUBLE_EQ(c.frames[0].value, 0.2);
    // 4 stands for no condition in the first line's tolerance compartment, while LEAST in the
    // second line gives 1.
    EXPECT_EQ(c.frames[0].modifier, 4);
    EXPECT_EQ(c.frames[0].datum[0], static_cast<tag_t>(slot(a).tg_id));
    EXPECT_FALSE(c.frames[0].present[1]);
    EXPECT_DOUBLE_EQ(c.frames[1].value, 0.05);
    EXPECT_EQ(c.frames[1].modifier, 1);
    EXPECT_EQ(c.frames[1].datum[0], static_cast<tag_t>(slot(b).tg_id));
    EXPECT_EQ(c.frames[1].modifiers[0], std::vector<int>{0}); // B's compartment holds (M)
}

TEST_F(Fcf_Writer, TheSecondLineOfACompositeFrameIsSplitToo)
{
    // Both lines typed as one sub-text each: the second frame's compartments are read only
    // once it is split as the first.
    const int a = datum_feature({top_}, "A");
    const int id = fcf({side_}, {0.2, 0.05});
    add_line(id, {{POSITION, SEPARATOR, '0', '.', '2', SEPARATOR, 'A'}}, 0);
    // This line carries two conditions on purpose: MAXIMUM after the value and LEAST after A. They
    // can be told apart only when the separators have cut the text into compartments.
    add_line(id, {{POSITION, SEPARATOR, '0', '.', '0', '5', MAXIMUM, SEPARATOR, 'A', LEAST}}, -7);
    add_relation(id, REL_DATUM_REFERENCE, a);
    add_relation(id, REL_NEXT_FRAME, 1);
    // References are listed row by row, so the same datum has to be named again after the
    // separator.
    add_relation(id, REL_DATUM_REFERENCE, a);
    const Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, 0) << r.log;
    // Three sub-texts after the split: the symbol, the tolerance with its condition, and the datum
    // with its condition.
    EXPECT_EQ(dim(id)->text[1]->nstxt, 3);
    const Seen_Feature f = only_feature(side_tag_);
    ASSERT_EQ(f.fcfs.size(), 1u);
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    ASSERT_EQ(c.frames.size(), 2u);
    // MAXIMUM from the tolerance compartment is 0 on the frame, and LEAST from the datum
    // compartment is 1 on the reference.
    EXPECT_EQ(c.frames[1].modifier, 0);
    EXPECT_EQ(c.frames[1].modifiers[0], std::vector<int>{1});
}

TEST_F(Fcf_Writer, ZoneShapesFollowTheFaceExceptForCircularCharacteristics)
{
    const tag_t plate = block();
    const int plane = face_slot(faces_of_type(plate, UF_MODL_PLANAR_FACE)[0]);
    const tag_t ball_body = sphere(UF_NULLSIGN, 50, 50, 50);
    const tag_t ball_tag = face_of_type(ball_body, UF_MODL_SPHERICAL_FACE);
    const int ball = face_slot(ball_tag);
    // Zone values in the table: 0 for the plane, 1 for the pin, 2 for the ball. Circularity and
    // circular runout expect 0 although they sit on the same pin that gives perpendicularity a 1.
    const struct {
        const char* what;
        int32_t symbol;
        int face;
        int characteristic, zone, type;
    } cases[] = {
        {"circularity on a pin", CIRCULARITY, side_, 2, 0, UF_GDT_PIN_FEATURE},
        {"circular runout on a pin", CIRCULAR_RUNOUT, side_, 12, 0, UF_GDT_PIN_FEATURE},
        {"perpendicularity on a pin", PERPENDICULARITY, side_, 7, 1, UF_GDT_PIN_FEATURE},
        {"flatness on a plane", FLATNESS, plane, 1, 0, UF_GDT_PLANE_FEATURE},
        {"position of a ball", POSITION, ball, 9, 2, UF_GDT_BALL_FEATURE},
    };
    for (const auto& c : cases) {
        const int id = fcf({c.face}, {0.1});
        add_line(id, {{c.symbol}, {'0', '.', '1'}});
        const Fcf_Result r = write_fcf(id);
        ASSERT_EQ(r.result, 0) << c.what << r.log;
        const std::vector<tag_t> features = features_of(static_cast<tag_t>(slot(c.face).tg_id));
        ASSERT_FALSE(features.empty()) << c.what;
        const Seen_Feature f = seen_feature(features[0]);
        EXPECT_EQ(f.type, c.type) << c.what;
        ASSERT_FALSE(f.fcfs.empty()) << c.what;
        // The three pin cases share one face and so one feature, which collects an FCF from each.
        // The newest is last in the list, hence back().
        const Seen_Fcf fcf_seen = seen_fcf(f.fcfs.back());
        EXPECT_EQ(fcf_seen.characteristic, c.characteristic) << c.what;
        ASSERT_EQ(fcf_seen.frames.size(), 1u) << c.what;
        EXPECT_EQ(fcf_seen.frames[0].zone, c.zone) << c.what;
    }
}

TEST_F(Fcf_Writer, TheToleranceCompartmentGivesTheMaterialModifier)
{
    // Expected codes: 4 without a symbol, 0 for MAXIMUM, 1 for LEAST, 2 for REGARDLESS. In the
    // last case REGARDLESS stands before the value and MAXIMUM after it, and the result is 0.
    const struct {
        Codes compartment;
        int modifier;
    } cases[] = {
        {{'0', '.', '1'}, 4},
        {{'0', '.', '1', MAXIMUM}, 0},
        {{'0', '.', '1', LEAST}, 1},
        {{'0', '.', '1', REGARDLESS}, 2},
        {{REGARDLESS, '0', '.', '1', MAXIMUM}, 0}, // the last one wins
    };
    for (const auto& c : cases) {
        const int id = fcf({side_}, {0.1});
        add_line(id, {{POSITION}, c.compartment});
        ASSERT_EQ(write_fcf(id).result, 0);
        const Seen_Feature f = only_feature(side_tag_);
        ASSERT_FALSE(f.fcfs.empty());
        // Every case writes to the same face, so the feature's list grows by one each time and
        // only its last entry belongs to this case.
        const Seen_Fcf seen = seen_fcf(f.fcfs.back());
        ASSERT_EQ(seen.frames.size(), 1u);
        EXPECT_EQ(seen.frames[0].modifier, c.modifier);
    }
}

TEST_F(Fcf_Writer, ACommaInTheValueChoosesTheDecimalComma)
{
    // The preference outlives each case, so the order counts: comma, period, comma, period. From
    // the second case on, the expected choice differs from the one left behind, and a write that
    // did not set it would fail.
    const struct {
        const char* what;
        std::vector<Codes> line;
        int choice;
    } cases[] = {
        {"comma in the value compartment", {{FLATNESS}, {'0', ',', '0', '5'}}, MPI_DECIMAL_COMMA},
        {"period", {{FLATNESS}, {'0', '.', '0', '5'}}, MPI_DECIMAL_PERIOD},
        {"one sub-text with a comma",
         {{FLATNESS, SEPARATOR, '0', ',', '0', '5'}},
         MPI_DECIMAL_COMMA},
        {"a comma only among the datums",
         {{FLATNESS}, {'0', '.', '1'}, {'A', ',', 'B'}},
         MPI_DECIMAL_PERIOD},
    };
    for (const auto& c : cases) {
        const int id = fcf({top_}, {0.05});
        add_line(id, c.line);
        ASSERT_EQ(write_fcf(id).result, 0) << c.what;
        EXPECT_EQ(mpi(MPI_DECIMAL_POINT), c.choice) << c.what;
    }
}

TEST_F(Fcf_Writer, FacesAlreadyFeaturedGetTheFcfAddedAndNothingElse)
{
    // Two annotations with different symbols on the same face. The first write finds no feature
    // and creates one; the second finds that feature and takes the path that only adds an FCF.
    const int first = fcf({side_}, {0.1});
    add_line(first, {{POSITION}, {'0', '.', '1'}});
    const int second = fcf({side_}, {0.02});
    add_line(second, {{CIRCULARITY}, {'0', '.', '0', '2'}});
    // The colours differ so that the final check can tell whose was applied. Only the first
    // annotation's colour may show on the NX object.
    dim(first)->text[0]->stxt[0]->params.colour = 0x00FF00;
    dim(second)->text[0]->stxt[0]->params.colour = 0xFF0000;
    const Fcf_Result one = write_fcf(first);
    const Fcf_Result two = write_fcf(second);
    EXPECT_EQ(one.result, 0) << one.log;
    EXPECT_EQ(two.result, 0) << two.log;
    EXPECT_TRUE(has(one.log, "Set tol feature colour to ")) << one.log;
    // The message is logged even when no instance is made, with 0 as its tag. This test does not
    // set KW_CREATE_DISPLAY_INSTANCE.
    EXPECT_TRUE(
        has(one.log, "Display instance 0 created for gco " + std::to_string(first) + " FCF\n"))
        << one.log;
    // No colour, appended text or display instance for the added FCF.
    EXPECT_FALSE(has(two.log, "Set tol feature colour")) << two.log;
    EXPECT_FALSE(has(two.log, "Display instance")) << two.log;
    const Seen_Feature f = only_feature(side_tag_);
    // The added FCF follows the existing one: index 0 is the position, index 1 the circularity
    // with characteristic 2.
    ASSERT_EQ(f.fcfs.size(), 2u);
    EXPECT_EQ(seen_fcf(f.fcfs[1]).characteristic, 2);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(f.fcfs[0], &props), 0);
    int expected = 0;
    // The stored colour is RGB while NX reports a colour number, so it goes through the same kind
    // of mapping before the two are compared.
    map_catia_colour(NX_COLOUR_KIND_RGB, dim(first)->text[0]->stxt[0]->params.colour, &expected);
    EXPECT_EQ(props.color, expected);
    EXPECT_TRUE(has(one.log, "Set tol feature colour to " + std::to_string(expected) + "\n"));
}

TEST_F(Fcf_Writer, ADisplayInstanceHangsOnTheAnnotationsEdge)
{
    // Turns on the making of real display instances. It must be set before the write.
    set_env("KW_CREATE_DISPLAY_INSTANCE", "1");
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body_, &edges), 0);
    tag_t edge_tag = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(edges, 0, &edge_tag), 0);
    UF_MODL_delete_list(&edges);
    const int32_t no_faces[2] = {-1, -1}, no_vertices[2] = {0, 0};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, -1, 0, no_faces, no_vertices));
    // The tag links the block's edge record to the NX edge, so that a datum naming this slot can
    // lead the writer to something it can attach to.
    slot(edge).tg_id = static_cast<int32_t>(edge_tag);
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}});
    GCO_Dimension2* d = dim(id);
    // The datum member is an array of pointers, so the array and the record it points to are
    // allocated separately. ndatum is set to 1 only when both are in place.
    d->datum = static_cast<GCO_Dim2_Datum**>(std::calloc(1, sizeof(GCO_Dim2_Datum*)));
    d->datum[0] = static_cast<GCO_Dim2_Datum*>(std::calloc(1, sizeof(GCO_Dim2_Datum)));
    *d->datum[0] = GCO_Dim2_Datum{edge, 0, DATUM_EDGE, 0};
    d->ndatum = 1;
    const Fcf_Result r = write_fcf(id);
    ASSERT_EQ(r.result, 0) << r.log;
    const Seen_Feature f = only_feature(side_tag_);
    ASSERT_EQ(f.instances.size(), 1u) << r.log;
    EXPECT_TRUE(has(r.log, "Display instance " + std::to_string(f.instances[0]) +
                               " created for gco " + std::to_string(id) + " FCF\n"))
        << r.log;
    Nx_Gdt_Instance_Data instance;
    ASSERT_EQ(nx_ask_gdt_instance(f.instances[0], &instance), 0);
    EXPECT_EQ(instance.instance_type, UF_GDT_FCF_INSTANCE);
    EXPECT_EQ(instance.attach, edge_tag);
    ASSERT_EQ(features_of(side_tag_).size(), 1u);
    // The instance refers to the tolerance feature as its object, not to the FCF's own tag.
    EXPECT_EQ(instance.object, features_of(side_tag_)[0]);
}

TEST_F(Fcf_Writer, WithoutAnEdgeDatumTheInstanceHangsOnAnEdgeOfTheFace)
{
    set_env("KW_CREATE_DISPLAY_INSTANCE", "1");
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body_, &edges), 0);
    tag_t edge_tag = NULL_TAG;
    // The annotation gets no datum here, so the edge can only be found through the toleranced
    // face's record.
    ASSERT_EQ(UF_MODL_ask_list_item(edges, 1, &edge_tag), 0);
    UF_MODL_delete_list(&edges);
    const int32_t no_faces[2] = {-1, -1}, no_vertices[2] = {0, 0};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, -1, 0, no_faces, no_vertices));
    slot(edge).tg_id = static_cast<int32_t>(edge_tag);
    // A second slot for the same NX face, used instead of side_ because its edge list is filled in
    // by hand. It names a single edge, which leaves no doubt about the expected attachment.
    const int face = add(GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, 1, 1, 1));
    slot(face).tg_id = static_cast<int32_t>(side_tag_);
    auto* f = static_cast<GCO_Face*>(slot(face).entity);
    f->nedges[0] = 1;
    f->edgeptr[0] = edge;
    f->direction[0] = 1;
    const int id = fcf({face}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}});
    const Fcf_Result r = write_fcf(id);
    ASSERT_EQ(r.result, 0) << r.log;
    const Seen_Feature seen = only_feature(side_tag_);
    ASSERT_EQ(seen.instances.size(), 1u) << r.log;
    Nx_Gdt_Instance_Data instance;
    ASSERT_EQ(nx_ask_gdt_instance(seen.instances[0], &instance), 0);
    EXPECT_EQ(instance.attach, edge_tag);
}

TEST_F(Fcf_Writer, AnAllOverFrameMarksItsFeature)
{
    // The last argument makes this an all-over annotation; the feature's option below depends on
    // it.
    const int id = fcf({side_, top_, bottom_}, {0.3}, true);
    add_line(id, {{FLATNESS}, {'0', '.', '3'}});
    ASSERT_EQ(write_fcf(id).result, 0);
    const Seen_Feature f = only_feature(side_tag_);
    EXPECT_EQ(f.option, UF_GDT_ALL_OVER_OPTION);
    EXPECT_EQ(f.display_last, std::vector<int>{0});
    // The faces keep the order of the annotation's relations, and all three form one face set
    // instead of one set each.
    EXPECT_EQ(f.faces, (std::vector<tag_t>{side_tag_, planes_[0], planes_[1]}));
    ASSERT_EQ(f.face_sets.size(), 1u);
    EXPECT_EQ(f.face_sets[0], f.faces);
    EXPECT_EQ(f.name, "#" + std::to_string(slot(side_).he_id)); // the first face names it
}

TEST_F(Fcf_Writer, AnnotationsNxCannotTakeFallBackToPlainOnes)
{
    // Two slots that cannot carry a tolerance: one that is no face at all, and a face that has no
    // NX tag. They fail at different steps, which is why their messages differ.
    const int point = add(GCO_POINT, nullptr);
    const int unwritten = face_slot(NULL_TAG);
    // Each case gives the one error expected in the log and the slots that must remain as face
    // datums. Its log text has to contain %d, since the annotation's id is known only once fcf()
    // has made it.
    const struct {
        const char* what;
        std::vector<int> related;
        std::vector<Codes> line;
        std::string log; // with %d for the annotation
        std::vector<int> datums;
    } cases[] = {
        {"no face",
         {point},
         {{FLATNESS}, {'1'}},
         "Error : Failure to identify tolerance feature for gco id %d\n",
         {point}}, // every applies-to relation becomes a face datum
        {"a face not written",
         {unwritten},
         {{FLATNESS}, {'1'}},
         "Error - Invalid ug tag -1, for gco face id " + std::to_string(unwritten) +
             "\nError : Failure to identify tolerance feature type for gco id %d\n",
         {unwritten}},
        {"no characteristic",
         {top_},
         {{'X'}, {'1'}},
         "Error : Failure to identify tolerance type for gco id %d\n",
         {top_}},
        {"a size symbol",
         {top_},
         {{DIAMETER}, {'1'}},
         "Error : Failure to identify tolerance type for gco id %d\n",
         {top_}},
        {"no text",
         {top_},
         {},
         "Error : Failure to identify tolerance type for gco id %d\n",
         {top_}},
    };
    for (const auto& c : cases) {
        const int id = fcf(c.related, {1.0});
        // An empty line list means that no text line is added at all, which is not the same as
        // adding an empty one.
        if (!c.line.empty()) add_line(id, c.line);
        const Fcf_Result r = write_fcf(id);
        EXPECT_EQ(r.result, -1) << c.what;
        std::string expected = c.log;
        expected.replace(expected.find("%d"), 2, std::to_string(id));
        // (the frame line's split dumps the annotation around the error lines)
        EXPECT_TRUE(has(r.log, expected)) << c.what << r.log;
        // Comparing the number of errors makes sure that nothing is reported beyond the expected
        // message: two for the unwritten face, one for the others.
        EXPECT_EQ(occurrences(r.log, "Error"), occurrences(expected, "Error")) << c.what;
        expect_plain(id, c.datums);
        // These fallbacks are an accepted outcome, so the run still counts as complete. That
        // differs from NX refusing a frame, which sets RUN_STATUS_FAILED.
        EXPECT_EQ(run_status.write_status, 0) << c.what;
    }
    EXPECT_TRUE(features_of(planes_[0]).empty());
}

TEST_F(Fcf_Writer, AFrameNxRefusesMakesTheAnnotationPlainAndTheWriteIncomplete)
{
    // Before: reported only, 0 returned and the GD&T lost while the run said it was complete.
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}});
    // The number after @ picks the call that fails, here the first UF_GDT_create_fcf.
    ASSERT_EQ(nx_inject_faults("UF_GDT_create_fcf=ifail:947004@1"), 0);
    Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "ERROR : calling UF_GDT_create/add_fcf - ")) << r.log;
    EXPECT_TRUE(has(r.log, "Error : Failure to create the FCF of gco id " + std::to_string(id)))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    expect_plain(id, {side_});
    EXPECT_TRUE(features_of(side_tag_).empty());

    // The same for an FCF added to the feature already there.
    nx_clear_faults();
    // Cleared so that the failure expected below can come only from the second half.
    run_status = Run_Status{0, 0};
    const int first = fcf({top_}, {0.1});
    add_line(first, {{FLATNESS}, {'0', '.', '1'}});
    // This write has to succeed: without the feature it makes, the next annotation would go
    // through creation and never reach UF_GDT_add_fcf.
    ASSERT_EQ(write_fcf(first).result, 0);
    const int second = fcf({top_}, {0.2});
    add_line(second, {{FLATNESS}, {'0', '.', '2'}});
    ASSERT_EQ(nx_inject_faults("UF_GDT_add_fcf=ifail:947004@1"), 0);
    r = write_fcf(second);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error : Failure to add the FCF of gco id " + std::to_string(second)))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    expect_plain(second, {top_});
    // The refused addition leaves the existing feature with the one FCF it had.
    EXPECT_EQ(only_feature(planes_[0]).fcfs.size(), 1u);
}

TEST_F(Fcf_Writer, RecordsNxCannotInitialiseOrAFrameLineThatCannotBeSplitFallBack)
{
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}});
    // The very first record initialisation fails, so the FCF cannot even be built. The message
    // says "build", where a failure on the feature's own records further down says "create".
    ASSERT_EQ(nx_inject_faults("UF_GDT_init=ifail:947004@1"), 0);
    Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "ERROR : UF_GDT_init - ")) << r.log;
    EXPECT_TRUE(has(r.log, "Error : Failure to build the FCF of gco id " + std::to_string(id)))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    expect_plain(id, {side_});
    EXPECT_TRUE(features_of(side_tag_).empty());

    // The feature's records (after the tolerance, display, frame and FCF records).
    nx_clear_faults();
    run_status = Run_Status{0, 0};
    const int unfeatured = fcf({side_}, {0.1});
    add_line(unfeatured, {{POSITION}, {'0', '.', '1'}});
    ASSERT_EQ(nx_inject_faults("UF_GDT_init=ifail:947004@5"), 0);
    r = write_fcf(unfeatured);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(
        has(r.log, "Error : Failure to create the FCF of gco id " + std::to_string(unfeatured)))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    expect_plain(unfeatured, {side_});
    EXPECT_TRUE(features_of(side_tag_).empty());

    // No memory to split the frame line: nothing is made, and the write is not complete.
    nx_clear_faults();
    run_status = Run_Status{0, 0};
    const int unsplit = fcf({side_}, {0.1});
    // The separator inside a single sub-text is what forces a split, and with it the allocation
    // that is made to fail.
    add_line(unsplit, {{POSITION, SEPARATOR, '0', '.', '1'}});
    // From here the next store allocation fails. The annotation is built beforehand and -1 lifts
    // the limit right after the call, so only the writer meets the shortage.
    gco_fail_allocations_after(0);
    r = write_fcf(unsplit);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error - Memory Allocation error in create_fcf_ug for gco id " +
                               std::to_string(unsplit) + "\n"))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_TRUE(features_of(side_tag_).empty());

    // Nor to split the second line of a composite frame.
    run_status = Run_Status{0, 0};
    const int composite = fcf({side_}, {0.1, 0.05});
    // The first line already has its compartments as separate sub-texts and needs no split. The
    // failure therefore falls on the second line, while the FCF is being built, and gives a
    // different message from the case above.
    add_line(composite, {{POSITION}, {'0', '.', '1'}}, 0);
    add_line(composite, {{POSITION, SEPARATOR, '0', '.', '0', '5'}}, -7);
    gco_fail_allocations_after(0);
    r = write_fcf(composite);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(
        has(r.log, "Error : Failure to build the FCF of gco id " + std::to_string(composite)))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_TRUE(features_of(side_tag_).empty());
}

TEST_F(Fcf_Writer, ADecimalPointNxCannotSetLeavesTheFrameWritten)
{
    const int id = fcf({top_}, {0.05});
    // The comma asks for a change of the decimal point, so the call that is made to fail is really
    // reached.
    add_line(id, {{FLATNESS}, {'0', ',', '0', '5'}});
    const int before = mpi(MPI_DECIMAL_POINT);
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_preferences=ifail:947004@1"), 0);
    const Fcf_Result r = write_fcf(id);
    // The decimal point is only a matter of display: NX refusing it is logged, the preference
    // keeps its old value and the frame is written all the same.
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.log, "ERROR : UF_DRF_set_preferences - ")) << r.log;
    EXPECT_EQ(mpi(MPI_DECIMAL_POINT), before);
    EXPECT_EQ(only_feature(planes_[0]).fcfs.size(), 1u);
}

TEST_F(Fcf_Writer, AFrameRowWithoutAValueIsNotWrittenWithAMadeUpOne)
{
    // The annotation has no stored values although its text says 0.1. The writer takes the
    // tolerance from the values and does not fall back on reading it out of the text.
    const int id = fcf({top_}, {});
    add_line(id, {{FLATNESS}, {'0', '.', '1'}});
    const Fcf_Result r = write_fcf(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error : No tolerance value for frame row 1 of gco id " +
                               std::to_string(id) + "\n"))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    expect_plain(id, {top_});
    EXPECT_TRUE(features_of(planes_[0]).empty());
    // Row and line stay where they were, as nothing was consumed.
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.line, 1);
}

TEST_F(Fcf_Writer, ADatumThatCannotBeWrittenIsLeftOutAndSaysSo)
{
    // A datum feature without faces has nothing in NX to sit on, so writing it on demand fails.
    const int nowhere = datum_feature({}, "C");
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}, {'C'}});
    add_relation(id, REL_DATUM_REFERENCE, nowhere);
    const Fcf_Result r = write_fcf(id);
    // The frame itself succeeds and the call returns 0; the lost datum shows in the log and in the
    // run status, so a caller that looks only at the result would miss it.
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_TRUE(has(r.log, "Error : Datum " + std::to_string(nowhere) +
                               " left out of frame row 1 of gco id " + std::to_string(id) + "\n"))
        << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    const Seen_Feature f = only_feature(side_tag_);
    ASSERT_EQ(f.fcfs.size(), 1u);
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_FALSE(c.frames[0].present[0]);
}

TEST_F(Fcf_Writer, BadCallsAreRefused)
{
    // A valid slot that holds something other than an annotation.
    const int point = add(GCO_POINT, nullptr);
    int ids[1] = {point}, row = 1, line = 1;
    std::string out = messages(
        [&] { EXPECT_EQ(create_fcf_ug(slots(), block_.num_ents, ids, 0, &row, &line), -1); });
    EXPECT_EQ(out, "Error : No feature control frame at gco id " + std::to_string(point) + "\n");
    const int id = fcf({top_}, {0.1});
    ids[0] = id;
    // Rows count from 1, so 0 is out of range.
    row = 0;
    out = messages(
        [&] { EXPECT_EQ(create_fcf_ug(slots(), block_.num_ents, ids, 0, &row, &line), -1); });
    // A refused call must leave the annotation as it was: its relations are still there, so it was
    // not turned into a plain one.
    EXPECT_NE(slot(id).relations, nullptr);
    EXPECT_EQ(create_fcf_ug(slots(), block_.num_ents, nullptr, 0, &row, &line), -1);
    EXPECT_EQ(create_fcf_ug(slots(), block_.num_ents, ids, 0, nullptr, &line), -1);
}

TEST_F(Fcf_Writer, AFrameReferencesAMultipleDatumByItsTag)
{
    const int a = datum_feature({top_}, "A");
    const int b = datum_feature({bottom_}, "B");
    // The multiple datum is a group slot whose members are the two datum features. The annotation
    // refers to this slot alone, not to A and B separately.
    const int common =
        add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 2, std::vector<int>{a, b}.data()));
    const int id = fcf({side_}, {0.1});
    // A, the dash and B share one compartment, so MAXIMUM applies to the common reference as a
    // whole and appears once, as 0, on reference 0.
    add_line(id, {{POSITION}, {'0', '.', '1'}, {'A', '-', 'B', MAXIMUM}});
    add_relation(id, REL_DATUM_REFERENCE, common);
    const Fcf_Result r = write_fcf(id);
    ASSERT_EQ(r.result, 0) << r.log;
    // Writing the frame also wrote the group, which now has a tag of its own for the frame to
    // refer to.
    ASSERT_GT(slot(common).tg_id, 0) << r.log;
    const Seen_Feature f = only_feature(side_tag_);
    ASSERT_EQ(f.fcfs.size(), 1u);
    const Seen_Fcf c = seen_fcf(f.fcfs[0]);
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0].datum[0], static_cast<tag_t>(slot(common).tg_id));
    EXPECT_EQ(c.frames[0].modifiers[0], std::vector<int>{0});
    EXPECT_EQ(run_status.write_status, 0) << r.log;
}

// Adds nothing to the fixture; the separate name groups the tests of the face lookup.
class Features_Of_Faces : public Fcf_Writer {};

TEST_F(Features_Of_Faces, OnlyTheExactSetOfFacesMatches)
{
    const int id = fcf({side_, top_}, {0.1});
    add_line(id, {{FLATNESS}, {'0', '.', '1'}});
    ASSERT_EQ(write_fcf(id).result, 0);
    const std::vector<tag_t> features = features_of(side_tag_);
    ASSERT_EQ(features.size(), 1u);
    const int point = add(GCO_POINT, nullptr);
    const int unwritten = face_slot(NULL_TAG);
    // The lookup compares sets: order is ignored, but a subset, a superset or a swapped face finds
    // nothing. The face given twice has the right count of 2 and only known faces, yet must not
    // match, so checking count and membership alone is not enough.
    const struct {
        const char* what;
        std::vector<int> faces;
        tag_t expected;
    } cases[] = {
        {"the same faces", {side_, top_}, features[0]},
        {"in another order", {top_, side_}, features[0]},
        {"one of them", {side_}, NULL_TAG},
        {"one more", {side_, top_, bottom_}, NULL_TAG},
        {"another face instead", {side_, bottom_}, NULL_TAG},
        {"a face twice", {side_, side_}, NULL_TAG},
        {"none", {}, NULL_TAG},
        {"first not a face", {point, side_}, NULL_TAG},
        {"first not written", {unwritten, side_}, NULL_TAG},
        {"beyond the block", {block_.num_ents + 5}, NULL_TAG},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_tolerance_feature_of_faces_ug(
                      slots(), block_.num_ents, static_cast<int>(c.faces.size()), c.faces.data()),
                  c.expected)
            << c.what;
    // When NX cannot list a face's features the answer is NULL_TAG, the same as for no match, even
    // for the two faces that matched in the table.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_features_of_face=ifail:947004@1"), 0);
    const int both[2] = {side_, top_};
    EXPECT_EQ(find_tolerance_feature_of_faces_ug(slots(), block_.num_ents, 2, both), NULL_TAG);
}

// Also only a name, for the tests that build a single datum reference without writing a frame.
class Datum_References : public Fcf_Writer {};

TEST_F(Datum_References, TheCompartmentConditionBecomesTheReferencesOneModifier)
{
    const int a = datum_feature({top_}, "A");
    const int b = datum_feature({bottom_}, "B");
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}, {'A', REGARDLESS}, {'B'}});
    // Left unset on purpose: the function has to fill in every member checked below.
    UF_GDT_datum_ref_s ref;
    ASSERT_EQ(make_datum_reference_ug(slots(), block_.num_ents, a, GDT_PRIMARY_DATUM, 1, id, &ref),
              0);
    EXPECT_EQ(ref.datum, static_cast<tag_t>(slot(a).tg_id));
    ASSERT_EQ(ref.modifier_count, 1);
    // 2 is the code for REGARDLESS, read from the compartment of A.
    EXPECT_EQ(ref.modifiers[0], 2);
    // The modifier array belongs to the caller and comes from the C heap. It is released before
    // ref is used again, since the next call overwrites the pointer.
    std::free(ref.modifiers);
    ASSERT_EQ(
        make_datum_reference_ug(slots(), block_.num_ents, b, GDT_SECONDARY_DATUM, 1, id, &ref), 0);
    EXPECT_EQ(ref.modifier_count, 0);
    // Without a condition there is no array, so the caller has nothing to release.
    EXPECT_EQ(ref.modifiers, nullptr);
    // No tertiary compartment: no condition.
    const tag_t b_tag = static_cast<tag_t>(slot(b).tg_id);
    ASSERT_EQ(make_datum_reference_ug(slots(), block_.num_ents, b, GDT_TERTIARY_DATUM, 1, id, &ref),
              0);
    EXPECT_EQ(ref.datum, b_tag); // written once
    EXPECT_EQ(ref.modifier_count, 0);
}

TEST_F(Datum_References, ADatumThatCannotBeWrittenGivesNoReference)
{
    const int nowhere = datum_feature({}, "C");
    const int id = fcf({side_}, {0.1});
    add_line(id, {{POSITION}, {'0', '.', '1'}, {'C', MAXIMUM}});
    UF_GDT_datum_ref_s ref;
    // Besides the datum without faces, three ids outside the block: below 0, exactly one past the
    // last slot, and well beyond it.
    for (int datum : {nowhere, -1, block_.num_ents, block_.num_ents + 10}) {
        // A stale tag is planted so that the check below proves the reference is cleared on
        // failure and does not merely keep what it held.
        ref.datum = 99;
        messages([&] {
            EXPECT_EQ(make_datum_reference_ug(slots(), block_.num_ents, datum, GDT_PRIMARY_DATUM, 1,
                                              id, &ref),
                      -1)
                << datum;
        });
        EXPECT_EQ(ref.datum, NULL_TAG);
        EXPECT_EQ(ref.modifiers, nullptr);
        // A count of 0 with a null pointer means that a caller may drop a failed reference without
        // releasing anything, even though the compartment held MAXIMUM.
        EXPECT_EQ(ref.modifier_count, 0);
    }
}

} // namespace
