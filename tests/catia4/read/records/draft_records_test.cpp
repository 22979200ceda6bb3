// Drafts, views and the misc records.
#include <cmath>
#include <cstdlib>

#include "catia4/read/records/draft_records.h"
#include "catia4/read/records/drafting_state.h"
#include "catia4/read/records/element_values.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// The offsets are those cirvie reads back: cosine and sine at 8 and 12, the translation's second
// value at 28, the scale at 32. Reals are single precision, written in the builder's flavour, so
// the same flavour must be used for the model.
Bytes view_definition(float c, float s, Catia4Flavour flavour)
{
    Bytes d(112, 0);
    d[0] = 1;
    put_model_single(d, 8, c, flavour);
    put_model_single(d, 12, s, flavour);
    put_model_single(d, 24, 5.0f, flavour);
    put_model_single(d, 28, 6.0f, flavour);
    put_model_single(d, 32, 0.5f, flavour);
    put_model_single(d, 40, 1.0f, flavour);
    put_model_single(d, 44, 2.0f, flavour);
    // The last two clip values are stored in the opposite order to the one cirvie returns: 4 at
    // byte 48 comes back as clip[3], 3 at byte 52 as clip[2].
    put_model_single(d, 48, 4.0f, flavour);
    put_model_single(d, 52, 3.0f, flavour);
    return d;
}

// Draft rings laid on the workspace ring: draft, its views, the next draft ...
struct Drafting {
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    uint32_t view_workspace = 0; // the Index pointer of the views' workspace

    // The workspace element must exist before a view is added, since views link to it by its Index
    // pointer, not its element number.
    Drafting()
    {
        catia4_add_element(b, typed(1),
                           {{2, Bytes(24, 0)}}); // CATIA id 1: nothing to do with drafts
        Catia4Entry ws = typed(0, 2);
        view_workspace = catia4_entry_of(b, catia4_add_element(b, ws, {{2, Bytes(8, 0)}}));
    }
    uint32_t draft(int stype = 33)
    {
        return catia4_add_element(b, typed(0, stype), {{2, Bytes(8, 0)}});
    }
    // Views belong to the draft added before them, so the order of calls decides the ownership. A
    // workspace of 0 stands for the fixture's own one; passing 11 puts the view in the master
    // workspace.
    uint32_t view(int plane, float c, float s, uint32_t workspace = 0)
    {
        Catia4Entry v = typed(30);
        v.plane = plane;
        v.links = {catia4_link(80, workspace ? workspace : view_workspace)};
        return catia4_add_element(b, v, {{6, view_definition(c, s, b.flavour)}});
    }
};

} // namespace

TEST_F(Catia4ReadTest, ViewAngleFromItsCosineAndSine)
{
    struct Case {
        float c, s;
        double degrees;
    };
    // The signs of both inputs pick the quadrant: (-0.5, -0.866) must give -120, where the
    // quotient alone would give 60. The pair (-1, 0) fixes the half turn at +180.
    const Case cases[] = {
        {-1, 0, 180}, {0, -1, -90}, {-0.5f, -0.8660254f, -120}, {1, 0, 0}, {0.5f, 0.8660254f, 60}};
    Drafting d;
    d.draft();
    std::vector<uint32_t> views;
    for (const Case& c : cases) views.push_back(d.view(1, c.c, c.s));
    // This second draft ends the run of views, and cirvie reports it as their sheet, not the draft
    // in front of them.
    const uint32_t closing = d.draft(161);
    ASSERT_EQ(load_single(d.b), 0);
    for (size_t i = 0; i < views.size(); ++i) {
        const int jview = static_cast<int>(views[i]);
        int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = -1, isym = -1, ishow = 0, ier = -1;
        double scale = 0, ang = 0, tr[2], clip[4];
        cirvie(&model1, &jview, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip,
               &ishow, &ier);
        ASSERT_EQ(ier, 0) << i;
        // The inputs are single precision, so an angle such as that of 0.8660254f is compared with
        // a tolerance instead of exactly.
        EXPECT_NEAR(ang, cases[i].degrees, 1e-4) << i;
        EXPECT_EQ(jsht, static_cast<int>(closing)); // the next draft entry on the ring
        EXPECT_EQ(ityp, 1);
        EXPECT_EQ(npl, 1);
        EXPECT_DOUBLE_EQ(scale, 0.5);
        EXPECT_DOUBLE_EQ(tr[1], 6.0);
        EXPECT_DOUBLE_EQ(clip[2], 3.0);
        EXPECT_DOUBLE_EQ(clip[3], 4.0);
        EXPECT_EQ(ishow, 1);
    }
}

// A negative plane makes cirvie fail with 1994 and return plane 0; npl starts at 7 so that the 0
// proves it was written.
TEST_F(Catia4ReadTest, ViewWithANegativePlane)
{
    Drafting d;
    d.draft();
    const uint32_t v = d.view(-2, 1, 0);
    d.draft();
    ASSERT_EQ(load_single(d.b), 0);
    const int jview = static_cast<int>(v);
    int jsht, jwsp, ityp, npl = 7, jaxs, isym, ishow, ier = 0;
    double scale, ang, tr[2], clip[4];
    cirvie(&model1, &jview, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow,
           &ier);
    EXPECT_EQ(ier, 1994);
    EXPECT_EQ(npl, 0);
    const int first = 1;
    cirvie(&model1, &first, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow,
           &ier);
    EXPECT_EQ(ier, 1994); // a Data position of 0
}

// The current workspace filters what get_next_draft_v4 returns, while the draft table holds the
// drafts of both workspaces. The test walks the drafts, checks the table's layout, then walks
// views by sheet and plane.
TEST_F(Catia4ReadTest, DraftsAndViewsByWorkspaceAndPlane)
{
    Drafting d;
    const uint32_t d1 = d.draft();
    const uint32_t v1 = d.view(1, 1, 0), v2 = d.view(2, 1, 0), v3 = d.view(1, 1, 0);
    const uint32_t d2 = d.draft(161);
    const uint32_t v4 = d.view(3, 1, 0);
    const uint32_t empty = d.draft();
    ASSERT_EQ(load_single(d.b), 0);
    // the workspace of the views is current
    const int ws = static_cast<int>(d.view_workspace);
    set_workspace_entry_v4(&ws);
    int draft = 0, none = 0, ier = -1;
    int previous = 0;
    std::vector<int> drafts;
    // Feeding the last draft back as previous continues the walk. The bound of 5 exceeds the two
    // drafts expected, so a walk that never reports none still ends, and the comparison below then
    // fails.
    for (int i = 0; i < 5; ++i) {
        get_next_draft_v4(&model1, &previous, &draft, &none, &ier);
        ASSERT_EQ(ier, 0);
        if (none) break;
        drafts.push_back(draft);
        previous = draft;
    }
    EXPECT_EQ(drafts, (std::vector<int>{static_cast<int>(d1), static_cast<int>(d2)}));
    int entries = 0;
    const int* table = get_draft_table_v4(&entries);
    // A draft takes three numbers, its element, workspace and view count, plus two for a view.
    // Three views give 9, one gives 5 and none gives 3, so the table has 17 numbers and the empty
    // draft starts at index 14.
    ASSERT_EQ(entries, (3 + 6) + (3 + 2) + 3);
    EXPECT_EQ(table[0], static_cast<int>(d1));
    EXPECT_EQ(table[1], ws);
    EXPECT_EQ(table[2], 3);
    EXPECT_EQ(table[14], static_cast<int>(empty));
    // A draft takes its workspace from its views; without a view it is recorded under workspace 0.
    EXPECT_EQ(table[15], 0);

    // Sheet 0 and plane 0 act as wildcards here. The view just found goes back in as jadp, and
    // iend, not a zero result, closes the walk.
    auto views_of = [&](int sheet, int plane) {
        std::vector<int> out;
        int jadp = 0, jadf = 0, iend = 0, status = 0;
        for (int i = 0; i < 10; ++i) {
            cisvi1(&model1, &plane, &sheet, &jadp, &jadf, &iend, &status);
            EXPECT_EQ(status, 0);
            if (iend) break;
            out.push_back(jadf);
            jadp = jadf;
        }
        return out;
    };
    EXPECT_EQ(views_of(static_cast<int>(d1), 0),
              (std::vector<int>{static_cast<int>(v1), static_cast<int>(v2), static_cast<int>(v3)}));
    EXPECT_EQ(views_of(static_cast<int>(d1), 1),
              (std::vector<int>{static_cast<int>(v1), static_cast<int>(v3)}));
    EXPECT_EQ(views_of(0, 0), (std::vector<int>{static_cast<int>(v1), static_cast<int>(v2),
                                                static_cast<int>(v3), static_cast<int>(v4)}));
    // The resume position must lie on the sheet asked for: v1 belongs to the first draft, so
    // continuing from it on d2 is refused with 5061.
    const int sheet = static_cast<int>(d2), jadp = static_cast<int>(v1), any = 0;
    int jadf = 0, iend = 0;
    cisvi1(&model1, &any, &sheet, &jadp, &jadf, &iend, &ier);
    EXPECT_EQ(ier, 5061);

    // another workspace sees only the draft without views
    const int master = 11;
    set_workspace_entry_v4(&master);
    previous = 0;
    get_next_draft_v4(&model1, &previous, &draft, &none, &ier);
    EXPECT_EQ(none, 1);
    const int zero_ws = 0;
    // Workspace 0 matches the recorded 0 of the draft without views, which neither the views'
    // workspace nor the master one returned.
    set_workspace_entry_v4(&zero_ws);
    get_next_draft_v4(&model1, &previous, &draft, &none, &ier);
    EXPECT_EQ(draft, static_cast<int>(empty));
}

// A draft has room for one workspace in the table, so views in two make the build fail with -4,
// and the draft query that relies on the table answers 1994.
TEST_F(Catia4ReadTest, ViewsOfOneDraftInTwoWorkspaces)
{
    Drafting d;
    d.draft();
    d.view(1, 1, 0);
    d.view(1, 1, 0, 11);
    d.draft();
    ASSERT_EQ(load_single(d.b), 0);
    EXPECT_EQ(build_draft_table_v4(), -4);
    int draft, none, ier;
    const int previous = 0;
    get_next_draft_v4(&model1, &previous, &draft, &none, &ier);
    EXPECT_EQ(ier, 1994);
}

TEST_F(Catia4ReadTest, MiscRecordsAndTheirSubRecords)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // IRA list 0: head -> misc (code -54, secondary 1) -> head
    const uint32_t head = catia4_new_entry(b, 5);
    const uint32_t misc_entry = catia4_new_entry(b, 5);
    const uint32_t record = b.next_data;
    Bytes defaults(168, 0);
    // A marker at byte 42 shows later that the copy holds the sub-record's own data and starts at
    // its first byte.
    defaults[42] = 1;
    b.next_data += put_data_record(b.data, record, misc_entry, {{2, defaults}});
    Catia4Entry h = typed(0);
    h.link7 = misc_entry;
    put_index_entry(b.index, head, h);
    // The type code is stored as an unsigned byte, so -54 is written as 202.
    Catia4Entry m = typed(256 - 54, 1);
    m.word5 = record;
    m.link7 = head;
    put_index_entry(b.index, misc_entry, m);
    // The list is circular and the header holds its head, so the entries must close back on head
    // for the search to meet its end.
    b.header.ira[0] = head;
    ASSERT_EQ(load_single(b), 0);
    int position = -1;
    EXPECT_EQ(find_misc1_v4(1, &position), 0);
    // The result is a byte offset into Data, 0-based, whereas record is a 1-based pointer in units
    // of 8 bytes.
    EXPECT_EQ(position, static_cast<int>((record - 1) * 8));
    EXPECT_EQ(find_misc1_v4(0, &position), -3);
    int length = 0, ier = -1;
    // The copy comes from the C heap and belongs to the caller, who releases it with std::free. A
    // failed call returns null, with -3 when the record is not found and -5 when the record lacks
    // the sub-record.
    unsigned char* copy = get_misc1_subrecord_v4(1, 2, 1, &length, &ier);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(length, 168);
    EXPECT_EQ(copy[42], 1);
    std::free(copy);
    EXPECT_EQ(get_misc1_subrecord_v4(1, 17, 1, &length, &ier), nullptr);
    EXPECT_EQ(ier, -5);
    EXPECT_EQ(get_misc1_subrecord_v4(0, 2, 1, &length, &ier), nullptr);
    EXPECT_EQ(ier, -3);
}

TEST_F(Catia4ReadTest, DraftStateReportsTheReaderState)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    b.header.current_layer = 12;
    ASSERT_EQ(load_single(b), 0);
    const int plane = 4, search = 40;
    set_background_plane_v4(&plane);
    set_last_search_entry_v4(&search);
    int ws = 0, f1 = 0, se = 0, bp = 0, f2 = 0, layer = 0, status = -1;
    get_draft_settings_v4(&model1, &ws, &f1, &se, &bp, &f2, &layer, &status);
    // No workspace was set after the load, so the state reports the master workspace, 11.
    EXPECT_EQ(ws, 11);
    EXPECT_EQ(se, 40);
    EXPECT_EQ(bp, 4);
    EXPECT_EQ(layer, 12);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(draft_current_layer_v4(&model1), 12);
}

TEST_F(Catia4ReadTest, AnotherModelDoesNotAnswerFromTheFirstModelsDrafts)
{
    // Model 1 holds a draft with a view in the master workspace; model 2 none.
    Drafting first;
    const uint32_t draft = first.draft();
    // The view goes into workspace 11 because that one is current after a load, which lets the
    // loop query without setting it.
    const uint32_t view = first.view(1, 1, 0, 11);
    first.draft(161);
    Catia4Builder second = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(second, typed(1), {{2, Bytes(24, 0)}});
    open_file(catia4_file_bytes({catia4_structure(first.b), catia4_structure(second)}));
    // Returning to model 1 after model 2 checks both directions: drafts kept from the first must
    // not show in the second, nor the second's empty result in the first.
    for (int model : {1, 2, 1}) {
        SCOPED_TRACE(model);
        int ier = -1;
        load_model_v4(&model, path.c_str(), nullptr, nullptr, nullptr, &ier);
        ASSERT_EQ(ier, 0);
        const int zero = 0;
        int found = -1, none = -1, jadf = -1, iend = -1;
        get_next_draft_v4(&model, &zero, &found, &none, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(found, model == 1 ? static_cast<int>(draft) : 0);
        EXPECT_EQ(none, model == 1 ? 0 : 1);
        cisvi1(&model, &zero, &zero, &zero, &jadf, &iend, &ier);
        EXPECT_EQ(jadf, model == 1 ? static_cast<int>(view) : 0);
        EXPECT_EQ(iend, model == 1 ? 0 : 1);
    }
}
