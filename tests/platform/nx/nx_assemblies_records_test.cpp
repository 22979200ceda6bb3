// The part-file records of assemblies, views and the reading data of objects and features:
// written back as read, the same text after a second round, an assembly reopened in another
// process with the same occurrences, and a table of damaged records each refused with its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_describe.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// Checks that part-file text survives reading, saving and reading again, in one session and across
// two processes. The tests feed on reading_records, one list of valid records: two load it whole
// and compare the saved text or the answers of the reading calls, and the damage test breaks it
// one line at a time. The reopen tests build or write a part, describe it as text, and let a child
// process describe the saved file. The two descriptions must match exactly, so both sides have to
// use the same describe function.
class NxAssemblyRecords : public Nx_Test {};

// Every new record and optional field, as the writer writes them.
std::vector<std::string> reading_records(const std::string& solid)
{
    // Ids run from 1 to 8, so callers give part_file 9 as the next free id. The promotion names
    // component 2 before that component's own record, so a reference may point forward.
    // DamagedRecordsAreRefusedWithTheirLine picks records by their position here (component 3,
    // layout 10, feature 15); a record inserted or moved shifts those positions, and the table
    // there has to follow.
    return {solid,
            "display of=@1 layer=1 color=1 blank=0 font=1 width=0 translucency=50",
            "promotion of=@1 component=@2 body=1",
            component(2, "b.prt", "MODEL", "B1", "10,0,0", "0,1,0,-1,0,0,0,0,1"),
            "explosion id=3",
            "name of=@3 text=\"EXPLODED\"",
            "modelview id=4 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1,2,5",
            "name of=@4 text=\"TOP\"",
            "modelview id=5 type=1 matrix=0,1,0,-1,0,0,0,0,1 layers=",
            "name of=@5 text=\"FRONT\"",
            "layout id=6 views=4,5 work=@4 current=1",
            "name of=@6 text=\"L1\"",
            "point id=7 at=1,2,3",
            "display of=@7 layer=3 color=4 blank=0 font=1 width=0",
            "view_dependent of=@7 view=@4",
            "feature id=8 kind=\"PROMOTION\" inputs= parameters= objects= body=@1 suppressed=1 "
            "link=\"b:1\" link_broken=1",
            "feature_parent of=@8 parent=@7 text=\"Tool Body\"",
            "feature_parent of=@8 parent=@1 text=\"Target Body\"",
            "name of=@8 text=\"PROMOTION(1)\""};
}

TEST_F(NxAssemblyRecords, EveryRecordIsWrittenBackAsReadAndReadsAgainTheSame)
{
    const std::string solid = block_solid_record(path("shape.prt"));
    const std::vector<std::string> records = reading_records(solid);
    const std::string text = part_file("w", 9, records);
    tag_t part = NULL_TAG;
    std::string message;
    // The text is loaded from memory under the name w.prt; this test writes no file of that name.
    // The message is streamed so that a refused record shows its line in the test output.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
              0)
        << message;
    ASSERT_EQ(UF_PART_save_as(path("once.prt").c_str()), 0);
    const std::string once = quillon_test::read_all(path("once.prt"));
    // The added newline makes the match reach the end of the line, so a record saved with one more
    // field after the last, such as a default translucency, fails here. Order is not checked by
    // this loop.
    for (const std::string& r : records) EXPECT_NE(once.find(r + "\n"), std::string::npos) << r;
    // The occurrences built at open (one component, child not loaded) are never written.
    EXPECT_EQ(once.find(" objects=9\n"), std::string::npos) << once;
    // Eight records carry an id: the solid, component, explosion, two views, layout, point and
    // feature. Display, name, promotion, view_dependent and feature_parent records only refer to
    // an object by "of" and are not counted.
    EXPECT_NE(once.find(" objects=8\n"), std::string::npos) << once;
    // The first part is closed before its saved text is loaded, so the second round starts from
    // the text alone.
    ASSERT_EQ(UF_PART_close_all(), 0);
    ASSERT_EQ(
        nx_load_part_text(once.data(), once.size(), path("again.prt").c_str(), &part, &message), 0)
        << message;
    ASSERT_EQ(UF_PART_save_as(path("twice.prt").c_str()), 0);
    std::string twice = quillon_test::read_all(path("twice.prt"));
    // Only the identity differs (save as gives the copy one of its own).
    const auto without_identity = [](std::string s) {
        // The key with its opening quote is 9 characters, so the search for the closing quote
        // starts at the first character of the value. The erase stops before that closing quote:
        // file_id="w" leaves a lone quote, the same in both texts. The key has to be present,
        // since erase throws when the position is npos.
        const size_t at = s.find("file_id=\"");
        return s.erase(at, s.find('"', at + 9) - at);
    };
    // Equality of the whole text also covers what the search above leaves open: the order of the
    // records, and anything added on the second round.
    EXPECT_EQ(without_identity(twice), without_identity(once));
}

TEST_F(NxAssemblyRecords, TheReadDataIsWhatTheReadingCallsAnswer)
{
    const std::string text = part_file("w", 9, reading_records(block_solid_record(path("s.prt"))));
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
              0)
        << message;
    // at(0) throws on an empty list, which fails the test instead of reading past the end. Since
    // b.prt is not loaded, the solid found is the part's own body and not an occurrence.
    const tag_t body = objects_of_type(part, UF_solid_type).at(0);
    const tag_t point = objects_of_type(part, UF_point_type).at(0);
    const tag_t feature = objects_of_type(part, UF_feature_type).at(0);
    // The start value -1 lies outside the range of a translucency, so an output left unwritten
    // cannot pass for an answer.
    int translucency = -1;
    ASSERT_EQ(UF_OBJ_ask_translucency(body, &translucency), 0);
    EXPECT_EQ(translucency, 50);
    // The display record of the point has no translucency field; such an object answers 0 with
    // success, not an error.
    ASSERT_EQ(UF_OBJ_ask_translucency(point, &translucency), 0);
    EXPECT_EQ(translucency, 0);
    int dependent = 0;
    char view_name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(uc6409(point, &dependent, view_name), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(view_name, "TOP");
    ASSERT_EQ(uc6448(view_name), 0); // the current layout's work view
    EXPECT_STREQ(view_name, "TOP");
    tag_t front = NULL_TAG;
    int type = -1, subtype = -1;
    // The view is found by the text of its name record (of=@5), not by anything in the modelview
    // record. Its type=1 is the value of NX_VIEW_TYPE_DRAWING_MEMBER.
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT", &front), 0);
    ASSERT_EQ(UF_VIEW_ask_type(front, &type, &subtype), 0);
    EXPECT_EQ(type, NX_VIEW_TYPE_DRAWING_MEMBER);
    int suppressed = 0;
    ASSERT_EQ(UF_MODL_ask_suppress_feature(feature, &suppressed), 0);
    EXPECT_EQ(suppressed, 1);
    tag_t* parents = nullptr;
    char** descriptions = nullptr;
    int count = 0;
    // The parents come in the order of their feature_parent records, not by id: the point (id 7)
    // stands before the body (id 1). Tag and description at one index belong together.
    ASSERT_EQ(UF_MODL_ask_references_of_features(&feature, 1, &parents, &descriptions, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(parents[0], point);
    EXPECT_STREQ(descriptions[0], "Tool Body");
    EXPECT_EQ(parents[1], body);
    EXPECT_STREQ(descriptions[1], "Target Body");
    // The caller owns both arrays. The tags are one block, while the strings need the count so
    // that each of them is freed along with the array.
    UF_free(parents);
    UF_free_string_array(count, descriptions);
    char* name = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_name(feature, &name), 0);
    EXPECT_STREQ(name, "PROMOTION(1)");
    UF_free(name);
    tag_t promotion_feature = NULL_TAG;
    // This goes from the body to its feature, by the body=@1 of the PROMOTION feature record. The
    // body counts as a promotion although the component it is promoted from never loaded.
    ASSERT_EQ(UF_MODL_ask_prom_feat_of_solid(body, &promotion_feature), 0);
    EXPECT_EQ(promotion_feature, feature);
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(body), 1);
}

TEST_F(NxAssemblyRecords, AnOldFeatureRecordWithoutTheNewFieldsStillReads)
{
    // The feature record stops after body, without suppressed, link and link_broken, and the
    // display record stops after width, without translucency. Reading has to accept their absence.
    const std::string text =
        part_file("old", 3,
                  {"point id=1 at=0,0,0",
                   "feature id=2 kind=\"DATUM_AXIS\" inputs=1 parameters=4 objects=1 body=@0",
                   "display of=@1 layer=1 color=1 blank=0 font=1 width=0"});
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("old.prt").c_str(), &part, &message),
              0)
        << message;
    // The part was loaded from memory, so this save is what creates old.prt for the read that
    // follows.
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("old.prt"));
    // The newline in the searched text shows that saving adds none of the absent fields: a part
    // that doesn't use them keeps its records as they were.
    EXPECT_NE(saved.find("feature id=2 kind=\"DATUM_AXIS\" inputs=1 parameters=4 objects=1 "
                         "body=@0\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("display of=@1 layer=1 color=1 blank=0 font=1 width=0\n"),
              std::string::npos)
        << saved;
}

// What the reading calls answer of a part's views, view dependence, translucency and features.
std::string describe_reading_data(tag_t part)
{
    // Return codes are ignored on purpose of comparison: the start values, such as type -1 or an
    // empty name, go into the text and show up as a difference. Objects are written by handle and
    // not by tag, because a tag means nothing outside its own session.
    std::string s;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    uc6448(name);
    s += std::string("work view ") + name + "\n";
    // The names are fixed, so the part described has to use exactly these two, as the session test
    // below does.
    for (const char* view_name : {"TOP", "SIDE"}) {
        tag_t view = NULL_TAG;
        int type = -1, subtype = -1;
        UF_VIEW_ask_tag_of_view_name(view_name, &view);
        UF_VIEW_ask_type(view, &type, &subtype);
        s += std::string(view_name) + " type " + std::to_string(type) + " shows";
        // The cycle starts at NULL_TAG, takes the previous object to give the next, and ends at
        // NULL_TAG or at the first error.
        for (tag_t o = NULL_TAG;
             UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_VISIBLE, &o) == 0 && o != NULL_TAG;)
            s += " " + handle_text(o);
        s += "\n";
    }
    for (tag_t o : objects_of_type(part, UF_point_type)) {
        int dependent = 0, translucency = -1;
        UF_OBJ_ask_translucency(o, &translucency);
        // The name buffer is shared with the work view and with the earlier points. The text
        // expected below for an independent point, "view 0" followed by an empty name, holds only
        // if the call empties the buffer.
        uc6409(o, &dependent, name);
        s += handle_text(o) + " translucency " + std::to_string(translucency) + " view " +
             std::to_string(dependent) + " " + name + "\n";
    }
    for (tag_t f : objects_of_type(part, UF_feature_type)) {
        char* feature_name = nullptr;
        int suppressed = -1, count = 0;
        UF_MODL_ask_feat_name(f, &feature_name);
        UF_MODL_ask_suppress_feature(f, &suppressed);
        s += std::string(feature_name == nullptr ? "?" : feature_name) + " suppressed " +
             std::to_string(suppressed);
        UF_free(feature_name);
        tag_t* parents = nullptr;
        char** descriptions = nullptr;
        // The count starts at 0 and the pointers at null, so the two frees below can run whether
        // the call worked or not. The descriptions are copied into the text before they are freed.
        if (UF_MODL_ask_references_of_features(&f, 1, &parents, &descriptions, &count) == 0)
            for (int i = 0; i < count; ++i)
                s += " " + handle_text(parents[i]) + "=" + descriptions[i];
        UF_free(parents);
        UF_free_string_array(count, descriptions);
        s += "\n";
    }
    return s;
}

// The child half of the views test below. reopened_in_child finds it by its suite name given as a
// string, so a new name here needs the same change there.
TEST(NxAssemblyViewsChild, DescribesTheReadingDataItIsGiven)
{
    nx_test::describe_in_child("NxAssemblyRecords", describe_reading_data);
}

TEST_F(NxAssemblyRecords, ViewsFeaturesAndTranslucencyMadeInTheSessionReopenInAnotherProcess)
{
    const tag_t part = new_part("views.prt");
    const tag_t low = point(0, 0, 0), high = point(1, 1, 1);
    // Layer 7 is outside the layers 1 and 2 that TOP shows, which keeps this point out of that
    // view.
    ASSERT_EQ(UF_OBJ_set_layer(high, 7), 0);
    ASSERT_EQ(UF_OBJ_set_translucency(high, 30), 0);
    const int layers[] = {1, 2};
    const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    Nx_Model_View_Spec top;
    top.name = "TOP";
    top.layers = layers;
    top.layer_count = 2;
    // No layers are set for this view, which means every layer, and the matrix turns it a quarter
    // about Z. TOP above leaves type and matrix at their defaults and is expected as type 0.
    Nx_Model_View_Spec side;
    side.name = "SIDE";
    side.type = NX_VIEW_TYPE_DRAWING_MEMBER;
    side.matrix = turn;
    tag_t views[2] = {NULL_TAG, NULL_TAG}, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&top, &views[0]), 0);
    ASSERT_EQ(nx_create_model_view(&side, &views[1]), 0);
    // The work view is the second of the two, so an answer that merely took the first view of the
    // layout would fail the "work view SIDE" check.
    ASSERT_EQ(nx_create_layout("L1", views, 2, views[1], &layout), 0);
    ASSERT_EQ(nx_set_view_dependent(low, views[0]), 0);
    Nx_Feature_Spec spec;
    spec.kind = "EXTRACT_BODY";
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    // The point made last is given first, so parents sorted by age or by id on the way to the file
    // and back would be noticed.
    const tag_t parents[] = {high, low};
    const char* texts[] = {"Tool Body", "Target"};
    Nx_Feature_Data data;
    data.name = "EXTRACT(3)";
    data.suppressed = 1;
    data.parents = parents;
    data.descriptions = texts;
    data.parent_count = 2;
    ASSERT_EQ(nx_set_feature_data(feature, &data), 0);
    const std::string here = describe_reading_data(part);
    EXPECT_NE(here.find("work view SIDE\n"), std::string::npos) << here;
    EXPECT_NE(here.find("EXTRACT(3) suppressed 1 "), std::string::npos) << here;
    EXPECT_NE(here.find(handle_text(high) + " translucency 30 view 0 \n"), std::string::npos)
        << here;
    EXPECT_NE(here.find(handle_text(low) + " translucency 0 view 1 TOP\n"), std::string::npos)
        << here;
    // TOP shows layers 1 and 2 (the low point, which depends on it), SIDE every layer but what
    // depends on another view; the parents in order.
    EXPECT_NE(here.find("TOP type 0 shows " + handle_text(low) + "\n"), std::string::npos) << here;
    EXPECT_NE(here.find("SIDE type 1 shows " + handle_text(high) + "\n"), std::string::npos)
        << here;
    EXPECT_NE(here.find(handle_text(high) + "=Tool Body " + handle_text(low) + "=Target\n"),
              std::string::npos)
        << here;
    // The child process sees only the file, so the save has to come before it starts. The
    // description was taken before the save and must still match word for word.
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(reopened_in_child("NxAssemblyViewsChild", path("views.prt"), path("child.txt")),
              here);
}

// The child half of the assembly test below, found by its suite name in the same way. It has to
// call describe_assembly, as the parent process does.
TEST(NxAssemblyRecordsChild, DescribesTheAssemblyItIsGiven)
{
    nx_test::describe_in_child("NxAssemblyRecords",
                               [](tag_t part) { return nx_test::describe_assembly(part); });
}

TEST_F(NxAssemblyRecords, AnAssemblyReopensInAnotherProcessWithTheSameOccurrences)
{
    const std::string solid = block_solid_record(path("shape.prt"));
    write_text(path("c.prt"), part_file("c", 2, {solid}));
    write_text(path("b.prt"), part_file("b", 3,
                                        {solid, component(2, "c.prt", "FACET", "C1", "0,5,0"),
                                         "promotion of=@1 component=@2 body=1"}));
    std::string a_solid = solid;
    // In a.prt the ids 1 to 3 belong to the two components and the explosion, so the block takes
    // 4. Both prefixes have the same length, and the record must begin with the one replaced.
    a_solid.replace(0, std::strlen("solid id=1"), "solid id=4");
    write_text(path("a.prt"),
               part_file("a", 5,
                         {component(1, "b.prt", "MODEL", "B1", "10,0,0", "0,1,0,-1,0,0,0,0,1"),
                          component(2, "c.prt", "", "C2", "0,0,7"), "explosion id=3", a_solid,
                          "promotion of=@4 component=@1 body=1"}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0);
    // An empty listing means that b.prt and both uses of c.prt loaded; a child that failed would
    // make the two descriptions agree on an incomplete tree.
    EXPECT_EQ(listed(&status), "");
    const std::string here = describe_assembly(a);
    const double rows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The first line is the root: the part itself with an empty reference set, an empty instance
    // name and the upper three rows of the identity.
    EXPECT_EQ(here.substr(0, here.find('\n')),
              "a.prt []  " + exact(rows[0], 4) + ";" + exact(rows[1], 4) + ";" + exact(rows[2], 4));
    // Each level is indented by two more spaces, so the four before the next c.prt show that it
    // hangs under b.prt.
    EXPECT_NE(here.find("  b.prt [MODEL] B1 "), std::string::npos) << here;
    EXPECT_NE(here.find("    c.prt [FACET] C1 "), std::string::npos) << here;
    // The promotion in a takes body 1 of b, which is itself a promotion of body 1 of c, so the
    // chain ends at c:1.
    EXPECT_NE(here.find("promotes c:1"), std::string::npos) << here;
    EXPECT_NE(here.find("explosions 1"), std::string::npos) << here;
    EXPECT_EQ(reopened_in_child("NxAssemblyRecordsChild", path("a.prt"), path("child.txt")), here);
}

TEST_F(NxAssemblyRecords, DamagedRecordsAreRefusedWithTheirLine)
{
    const std::string solid = block_solid_record(path("shape.prt"));
    const std::vector<std::string> good = reading_records(solid);
    {
        // The untouched list has to load first; only then does a refusal below come from the one
        // line that was replaced.
        const std::string text = part_file("w", 9, good);
        tag_t part = NULL_TAG;
        std::string message;
        ASSERT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message), 0)
            << message;
        // Each case below expects no displayed part after the refusal, so this one must be gone
        // before the loop.
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    // A name that fills the whole buffer leaves no room for the terminating zero, so it is one
    // character too long.
    const std::string long_refset(NX_REFSET_NAME_BUFSIZE, 'R');
    struct Case {
        size_t index;      // the record of good replaced (its line is index + 3)
        std::string line;  // the damaged record
        std::string error; // what the message says
    } cases[] = {
        {3, component(2, "", "MODEL", "B1"), "bad component part file name"},
        {3, component(2, "b.prt", long_refset, "B1"), "bad component reference set name"},
        {3, component(2, "b.prt", "", std::string(NX_OBJ_NAME_MAX + 1, 'I')),
         "bad component instance name"},
        {3, component(2, "b.prt", "", "B1", "0,0,0", "1,0,0,0,2,0,0,0,1"),
         "the component matrix is not orthonormal"},
        {3,
         component(2, "b.prt", "", "B1")
             .replace(component(2, "b.prt", "", "B1").find("color=6"), 7, "color=999"),
         "a component display value out of its range"},
        {3, "component id=2 file=\"b.prt\"", "missing field \"refset\""},
        {2, "promotion of=@7 component=@2 body=1", "@7 names no body"},
        {2, "promotion of=@1 component=@4 body=1", "@4 names no component"},
        {2, "promotion of=@1 component=@2 body=0", "bad promoted body id"},
        {6, "modelview id=4 type=2 matrix=1,0,0,0,1,0,0,0,1 layers=1", "bad view type"},
        {6, "modelview id=4 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=2,1",
         "the view's layers must be ascending layer numbers"},
        {6, "modelview id=4 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=257",
         "the view's layers must be ascending layer numbers"},
        {9, "name of=@5 text=\"TOP\"", "a second view named \"TOP\""},
        {10, "layout id=6 views=4,7 work=@4 current=1", "@7 names no model view"},
        {10, "layout id=6 views=4,4 work=@4 current=1", "a view twice in the layout"},
        {10, "layout id=6 views=5 work=@4 current=1",
         "the layout's work view is not one of its views"},
        {10, "layout id=6 views=4 work=@4 current=2", "bad current flag"},
        {1, "display of=@1 layer=1 color=1 blank=0 font=1 width=0 translucency=101",
         "bad translucency"},
        {14, "view_dependent of=@7 view=@3", "@3 names no model view or drawing"},
        {14, "view_dependent of=@4 view=@5", "a view cannot depend on a view"},
        {15, "feature id=8 kind=\"PROMOTION\" inputs= parameters= objects= body=@1 suppressed=2",
         "bad feature flag"},
        {15, "feature id=8 kind=\"PROMOTION\" inputs= parameters= objects= body=@1 link=\"w7\"",
         "bad WAVE link source"},
        {16, "feature_parent of=@7 parent=@1 text=\"Tool Body\"", "@7 names no feature"},
        {16, "feature_parent of=@8 parent=@8 text=\"Tool Body\"",
         "a feature cannot be its own parent"},
        {16, "feature_parent of=@8 parent=@99 text=\"Tool Body\"", "@99 names no object"},
        {16, "feature_parent of=@8 parent=@7 text=\"\"", "bad feature parent description"},
        {4, "explosion id=9", "object id out of range"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the damage of one never reaches the next.
        std::vector<std::string> records = good;
        records[c.index] = c.line;
        const std::string text = part_file("w", 9, records);
        // A non-null start value shows that the refusal itself sets the tag to NULL_TAG.
        tag_t part = 1;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.line;
        EXPECT_EQ(part, NULL_TAG);
        // The message is compared whole: file, line and reason. A fault found in the right record
        // but reported at another line fails too.
        const std::string expected =
            path("w.prt") + ": line " + std::to_string(c.index + 3) + ": " + c.error;
        EXPECT_EQ(message, expected) << c.line;
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
    }
    // Records given twice.
    struct Twice {
        // These records are valid by themselves and wrong only after the good ones, so they are
        // appended and not put in place of another. The refused line is therefore the last: 19
        // good records and two header lines make it 22.
        std::string line;
        std::string error;
    } twice[] = {{"promotion of=@1 component=@2 body=1", "a second promotion of the body"},
                 {"view_dependent of=@7 view=@5", "a second view dependence of the object"},
                 {"layout id=9 views=5 work=@5 current=1", "a second current layout"}};
    for (const Twice& t : twice) {
        std::vector<std::string> records = good;
        records.push_back(t.line);
        // The next free id is 10 here, because the extra layout has id 9; with 9 it would be
        // refused as out of range before its current flag counted.
        const std::string text = part_file("w", 10, records);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << t.line;
        EXPECT_EQ(message,
                  path("w.prt") + ": line " + std::to_string(good.size() + 3) + ": " + t.error)
            << t.line;
    }
}

} // namespace
