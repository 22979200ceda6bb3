// Reference sets: membership, the sets holding an object, a set's data, refused sets changing
// nothing, and the sets kept (members, origin, matrix, name) after save and reopen. What the work
// view shows, listed at once: shown layers only, blanked objects left out, other parts' objects
// never listed; and the part an object is in.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test builds a new part through the Nx_Test fixture, makes objects in it and reads them back
// by UF calls. Two fixtures carry the work: one makes reference sets and copies what the set
// queries return into vectors, the other makes a view with its layout and lists what that view
// shows. The helpers check their own status with EXPECT, so a failed call is reported but the test
// runs on with whatever the helper returns. Refusal tests start their outputs at values a refusal
// has to overwrite, and so prove that the output was written and not merely left alone.
constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// The rows are the axes X = (0, 1, 0), Y = (-1, 0, 0) and Z = (0, 0, 1), a quarter turn about z.
// Unlike the identity this matrix is not symmetric, so rows and columns swapped on the way in or
// out would show.
constexpr double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

class Nx_Refsets_Test : public Nx_Test {
protected:
    // The origin is fixed at (1, 2, 3), and the tests that read a set back compare against those
    // numbers. If the call fails, t may still be NULL_TAG when it is returned.
    tag_t refset(const char* name, std::vector<tag_t> members, const double* matrix = identity)
    {
        const double origin[3] = {1, 2, 3};
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_ref_set(name, origin, matrix, members.data(),
                                    static_cast<int>(members.size()), &t),
                  0)
            << name;
        return t;
    }
    std::vector<tag_t> sets_of(tag_t object)
    {
        // The count starts at -1, and a count that is not positive is turned into 0 below, so a
        // failed query gives an empty vector and not a range that ends before it begins.
        int n = -1;
        tag_t* sets = nullptr;
        EXPECT_EQ(UF_ASSEM_ask_ref_sets(object, &n, &sets), 0);
        std::vector<tag_t> out(sets, sets + (n > 0 ? n : 0));
        UF_free(sets);
        return out;
    }
    bool member(tag_t object)
    {
        // Starting at 7 makes an unwritten answer read as true, so the test that expects false is
        // the one that catches it.
        logical m = 7;
        EXPECT_EQ(UF_ASSEM_is_ref_set_member(object, &m), 0);
        return m != 0;
    }
    struct Data {
        std::string name;
        std::vector<double> origin, matrix;
        std::vector<tag_t> members;
    };
    Data data(tag_t set)
    {
        char name[NX_REFSET_NAME_MAX + 1] = {};
        double o[3] = {}, m[9] = {};
        int n = -1;
        tag_t* members = nullptr;
        EXPECT_EQ(UF_ASSEM_ask_ref_set_data(set, name, o, m, &n, &members), 0);
        // The name, origin, matrix and members are copied into d before the member array is freed,
        // so the result owns its data.
        Data d{name, {o, o + 3}, {m, m + 9}, {members, members + (n > 0 ? n : 0)}};
        UF_free(members);
        return d;
    }
};

TEST_F(Nx_Refsets_Test, AnObjectBelongsToTheSetsThatHoldIt)
{
    new_part("sets.prt");
    const tag_t a = point(0, 0, 0), b = point(1, 0, 0), none = point(2, 0, 0);
    const tag_t model = refset("MODEL", {a, b}), light = refset("LIGHT", {b}, turned);
    EXPECT_EQ(sets_of(a), std::vector<tag_t>{model});
    // The comparison depends on order: MODEL was made before LIGHT, and b's sets are expected in
    // that order.
    EXPECT_EQ(sets_of(b), (std::vector<tag_t>{model, light}));
    EXPECT_EQ(sets_of(none), std::vector<tag_t>{});
    EXPECT_TRUE(member(a));
    EXPECT_FALSE(member(none));
    const Data d = data(light);
    EXPECT_EQ(d.name, "LIGHT");
    EXPECT_EQ(d.origin, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(d.matrix, std::vector<double>(turned, turned + 9));
    EXPECT_EQ(d.members, std::vector<tag_t>{b});
    // A member deleted is no longer listed.
    ASSERT_EQ(UF_OBJ_delete_object(b), 0);
    EXPECT_EQ(data(model).members, std::vector<tag_t>{a});
}

TEST_F(Nx_Refsets_Test, RefusedSetsAndQueriesChangeNothing)
{
    new_part("refused.prt");
    const tag_t a = point(0, 0, 0);
    refset("MODEL", {a});
    const double origin[3] = {0, 0, 0};
    // One character over the limit. The string must outlive the table below, which keeps only its
    // c_str() pointer.
    const std::string too_long(NX_REFSET_NAME_MAX + 1, 'N');
    struct Case {
        const char* what;
        const char* name;
        std::vector<tag_t> members;
        int status;
    } cases[] = {
        {"a name taken", "MODEL", {a}, NX_status_bad_value},
        {"an empty name", "", {a}, NX_status_bad_value},
        {"a name too long", too_long.c_str(), {a}, NX_status_bad_value},
        {"a member twice", "TWICE", {a, a}, NX_status_bad_value},
        {"no such member", "GONE", {static_cast<tag_t>(999999)}, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        // A non-null start, so that the NULL_TAG expected after a refusal has to come from the
        // call.
        tag_t made = 5;
        EXPECT_EQ(nx_create_ref_set(c.name, origin, identity, c.members.data(),
                                    static_cast<int>(c.members.size()), &made),
                  c.status)
            << c.what;
        EXPECT_EQ(made, NULL_TAG) << c.what;
    }
    // MODEL is still the one set holding a. Four of the five refused sets named a as a member, so
    // one of those left behind would raise this count.
    EXPECT_EQ(sets_of(a).size(), 1u);
    char name[NX_REFSET_NAME_MAX + 1];
    double o[3], m[9];
    int n = 3;
    tag_t* members = nullptr;
    EXPECT_EQ(UF_ASSEM_ask_ref_set_data(a, name, o, m, &n, &members), NX_status_wrong_type);
    EXPECT_EQ(n, 0);
    logical is = 1;
    EXPECT_EQ(UF_ASSEM_is_ref_set_member(static_cast<tag_t>(999999), &is), NX_status_bad_tag);
    EXPECT_EQ(is, 0);
}

TEST_F(Nx_Refsets_Test, SetsAreKeptAfterSaveAndReopen)
{
    new_part("kept.prt");
    point(5, 0, 0);
    // b is made before a, while the set lists a first. Its member order therefore differs from
    // creation order, and a reader that sorted members by creation would fail the last check.
    const tag_t b = point(1, 0, 0), a = point(0, 0, 0);
    refset("MODEL", {a, b}, turned);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("kept.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    std::vector<tag_t> sets, points;
    tag_t t = NULL_TAG;
    // The cycle starts from NULL_TAG and ends by giving NULL_TAG back, which is why the next loop
    // can use the same t without resetting it.
    while (UF_OBJ_cycle_objs_in_part(part, UF_reference_set_type, &t) == 0 && t != NULL_TAG)
        sets.push_back(t);
    while (UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG)
        points.push_back(t);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(points.size(), 3u);
    const Data d = data(sets[0]);
    EXPECT_EQ(d.name, "MODEL");
    EXPECT_EQ(d.origin, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(d.matrix, std::vector<double>(turned, turned + 9));
    // The points come back as made: (5, 0, 0), then b, then a. The set {a, b} is thus points[2],
    // points[1]. Members are matched by position because the part was closed and opened again
    // since the old tags were taken.
    EXPECT_EQ(d.members, (std::vector<tag_t>{points[2], points[1]})) << "in the set's order";
}

} // namespace

namespace {

class Nx_Visible_Objects_Test : public Nx_Test {
protected:
    // An empty list is passed as a null pointer with count 0. The spec points into the by-value
    // vector, which lives until the function returns. The view comes first because the layout
    // takes its tag, and it is this layout that lets a NULL_TAG query find a work view.
    tag_t work_view(std::vector<int> layers)
    {
        Nx_Model_View_Spec spec;
        spec.name = "SHOWN";
        spec.layers = layers.empty() ? nullptr : layers.data();
        spec.layer_count = static_cast<int>(layers.size());
        tag_t view = NULL_TAG, layout = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        EXPECT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);
        return view;
    }
    // NULL_TAG as the view asks for the work view. The clipped objects are returned only as a
    // count, but their array has to be freed as well.
    std::vector<tag_t> visible(tag_t view, int* clipped_count = nullptr)
    {
        int n = -1, nc = -1;
        tag_t *v = nullptr, *c = nullptr;
        EXPECT_EQ(UF_VIEW_ask_visible_objects(view, &n, &v, &nc, &c), 0);
        std::vector<tag_t> out(v, v + std::max(n, 0));
        if (clipped_count != nullptr) *clipped_count = nc;
        UF_free(v);
        UF_free(c);
        return out;
    }
};

TEST_F(Nx_Visible_Objects_Test, TheWorkViewListsShownLayersLessBlankedObjects)
{
    new_part("views.prt");
    const tag_t on_one = point(0, 0, 0), on_two = point(1, 0, 0), blanked = point(2, 0, 0);
    // on_two drops out by its layer and blanked by its status while still on layer 1, so the two
    // filters are tested apart.
    ASSERT_EQ(UF_OBJ_set_layer(on_two, 2), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    const tag_t view = work_view({1});
    int clipped = -1;
    EXPECT_EQ(visible(NULL_TAG, &clipped), std::vector<tag_t>{on_one});
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(visible(view), std::vector<tag_t>{on_one});
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_NOT_BLANKED), 0);
    // Unblanking alone brings the point back; the view is not made again.
    EXPECT_EQ(visible(view), (std::vector<tag_t>{on_one, blanked}));
}

TEST_F(Nx_Visible_Objects_Test, NoWorkViewObjectOrAViewThatIsNoneIsRefused)
{
    new_part("views.prt");
    const tag_t p = point(0, 0, 0);
    int n = 5, nc = 5;
    tag_t *v = nullptr, *c = nullptr;
    // With no view made, NULL_TAG gives "not found", while a tag that is a point gives "bad tag"
    // below.
    EXPECT_EQ(UF_VIEW_ask_visible_objects(NULL_TAG, &n, &v, &nc, &c), NX_status_not_found);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(UF_VIEW_ask_visible_objects(p, &n, &v, &nc, &c), NX_status_bad_tag);
    EXPECT_EQ(UF_VIEW_ask_visible_objects(NULL_TAG, nullptr, &v, &nc, &c), NX_status_null_argument);
}

TEST_F(Nx_Visible_Objects_Test, TheOwningPartIsThePartTheObjectWasMadeIn)
{
    const tag_t first_part = new_part("first.prt");
    const tag_t p = point(0, 0, 0);
    const tag_t second = new_part("second.prt");
    // Both points lie at the same place, so only the tags can tell them apart.
    const tag_t q = point(0, 0, 0);
    tag_t owner = NULL_TAG;
    EXPECT_EQ(UF_OBJ_ask_owning_part(p, &owner), 0);
    EXPECT_EQ(owner, first_part);
    EXPECT_EQ(UF_OBJ_ask_owning_part(q, &owner), 0);
    EXPECT_EQ(owner, second);
    EXPECT_EQ(UF_OBJ_ask_owning_part(static_cast<tag_t>(999999), &owner), NX_status_bad_tag);
    // owner still held the second part from the query before, so the null shows that a refused
    // query clears it.
    EXPECT_EQ(owner, NULL_TAG);
    // The second part's work view lists nothing of the first.
    const tag_t view = work_view({});
    EXPECT_EQ(visible(view), std::vector<tag_t>{q});
    (void)view;
}

} // namespace
