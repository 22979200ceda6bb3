// Model views, layouts and the work view: names, types, switching the work view (its
// orientation following), the part's own work view without a layout, and the objects a view
// shows or holds.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_uf.h"

#include <string>
#include <vector>

namespace {

// Three rows of three: the view's x, y and z axes. The identity is also what a view made without a
// matrix turns out to have.
constexpr double top[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// The axes are x = (1,0,0), y = (0,0,1) and z = x cross y = (0,-1,0), so the rows are orthonormal
// and accepted by nx_create_model_view.
constexpr double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};

// Views and points are made in the current work part, while the work view's name and matrix are
// read back through separate calls, so a switch is checked from both sides. The reopen tests build
// on the same helpers.
class Nx_Reading_Views_Test : public Nx_Test {
protected:
    // The layers are taken by value, so the pointer stored in the spec stays good until the call
    // returns. An empty list is passed as a null pointer with count 0. Layers must be given in
    // ascending order.
    tag_t view(const char* name, const double* matrix = nullptr, int type = NX_VIEW_TYPE_MODELING,
               std::vector<int> layers = {})
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.type = type;
        spec.matrix = matrix;
        spec.layers = layers.empty() ? nullptr : layers.data();
        spec.layer_count = static_cast<int>(layers.size());
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &tag), 0) << name;
        return tag;
    }

    std::string work_name()
    {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        EXPECT_EQ(uc6448(name), 0);
        return name;
    }

    // Copies the nine values out of the state so that matrices compare element by element. Exact
    // comparison works because the test matrices hold just 0, 1 and -1.
    std::vector<double> work_matrix(tag_t part)
    {
        Nx_View_State state;
        EXPECT_EQ(nx_work_view_state(part, &state), 0);
        return std::vector<double>(state.matrix, state.matrix + 9);
    }

    // The same carry-the-last-tag protocol as UF_MODL_ask_object, with a bound of 100 calls. A
    // NULL_TAG view means the work view.
    std::vector<tag_t> cycle(tag_t v, int kind)
    {
        std::vector<tag_t> seen;
        tag_t t = NULL_TAG;
        for (int guard = 0; guard < 100; ++guard) {
            EXPECT_EQ(UF_VIEW_cycle_objects(v, kind, &t), 0);
            if (t == NULL_TAG) break;
            seen.push_back(t);
        }
        return seen;
    }
};

TEST_F(Nx_Reading_Views_Test, APartWithoutALayoutHasItsOwnWorkViewOnly)
{
    new_part("plain.prt");
    EXPECT_EQ(work_name(), NX_WORK_VIEW_NAME);
    // Starts as a non-null value, so the check below proves that the failing call wrote NULL_TAG.
    tag_t v = 1;
    EXPECT_EQ(UF_VIEW_ask_work_view(&v), NX_status_not_found);
    EXPECT_EQ(v, NULL_TAG);
    // The name that uc6448 reports here belongs to no view object, so looking it up finds nothing.
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(NX_WORK_VIEW_NAME, &v), NX_status_not_found);
    // A missing view has its own status in uc6449, not the NX_status_not_found of the calls around
    // it.
    EXPECT_EQ(uc6449("Top"), NX_VIEW_STATUS_NO_VIEW);
    tag_t none = NULL_TAG;
    EXPECT_EQ(UF_VIEW_cycle_objects(NULL_TAG, NX_VIEW_CYCLE_VISIBLE, &none), NX_status_not_found);
    int values[NX_VIEW_DISPLAY_VALUE_COUNT];
    EXPECT_EQ(uc6444("", values), 0); // the work view's settings answer as before
    EXPECT_EQ(uc6444(NX_WORK_VIEW_NAME, values), 0);
}

TEST_F(Nx_Reading_Views_Test, NamedViewsAnswerTheirTagsAndTypes)
{
    new_part("named.prt");
    const tag_t t = view("Top", top);
    const tag_t d = view("SHEET_VIEW", nullptr, NX_VIEW_TYPE_DRAWING_MEMBER);
    struct Case {
        const char* name;
        tag_t tag;
        int type;
    };
    // Goes round in a full circle: name to tag, tag to type, and tag back to name, for an ordinary
    // view and a drawing member.
    for (const Case& c : {Case{"Top", t, NX_VIEW_TYPE_MODELING},
                          Case{"SHEET_VIEW", d, NX_VIEW_TYPE_DRAWING_MEMBER}}) {
        tag_t found = NULL_TAG;
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name(c.name, &found), 0) << c.name;
        EXPECT_EQ(found, c.tag);
        int type = -1, subtype = -1;
        ASSERT_EQ(UF_VIEW_ask_type(found, &type, &subtype), 0);
        EXPECT_EQ(type, c.type) << c.name;
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        ASSERT_EQ(UF_OBJ_ask_name(found, name), 0);
        EXPECT_STREQ(name, c.name);
    }
    // Cycled as objects of the part's view type, in creation order.
    std::vector<tag_t> views;
    tag_t at = NULL_TAG;
    // Either a failing status or NULL_TAG ends the loop; at carries the position from call to
    // call.
    while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_view_type, &at) == 0 &&
           at != NULL_TAG)
        views.push_back(at);
    EXPECT_EQ(views, (std::vector<tag_t>{t, d}));

    // One spec is reused for three refusals. Before each call the earlier cause is removed, so
    // that one fault at a time is tested.
    Nx_Model_View_Spec bad;
    tag_t made = NULL_TAG;
    bad.name = "Top"; // taken
    EXPECT_EQ(nx_create_model_view(&bad, &made), NX_status_bad_value);
    // The layers go down from 3 to 2; lists such as 1, 5 are accepted elsewhere.
    const int layers[] = {3, 2};
    bad.name = "Other";
    bad.layers = layers;
    bad.layer_count = 2;
    EXPECT_EQ(nx_create_model_view(&bad, &made), NX_status_bad_value);
    const double skew[9] = {1, 1, 0, 0, 1, 0, 0, 0, 1};
    // A count of 0 takes the bad layer list out of play, leaving the matrix as the cause of the
    // next refusal.
    bad.layer_count = 0;
    // The first row (1,1,0) is not of unit length, and its dot product with the second row (0,1,0)
    // is 1, so the axes are not at right angles.
    bad.matrix = skew;
    EXPECT_EQ(nx_create_model_view(&bad, &made), NX_status_bad_value);
    int type = 0, subtype = 0;
    const tag_t l = point(0, 0, 0);
    EXPECT_EQ(UF_VIEW_ask_type(l, &type, &subtype), NX_status_wrong_type);
    EXPECT_EQ(UF_VIEW_ask_type(NULL_TAG, &type, &subtype), NX_status_bad_tag);
}

TEST_F(Nx_Reading_Views_Test, SwitchingTheWorkViewTakesItsOrientationAndKeepsTheOldOnes)
{
    const tag_t part = new_part("switch.prt");
    const tag_t t = view("Top", top), f = view("Front", front), iso = view("Iso");
    tag_t layout = NULL_TAG;
    const tag_t shown[] = {t, f};
    // The fourth argument is the view that becomes the work view, and it must be one of those
    // listed.
    ASSERT_EQ(nx_create_layout("L1", shown, 2, t, &layout), 0);
    EXPECT_EQ(work_name(), "Top");
    tag_t work = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_work_view(&work), 0);
    EXPECT_EQ(work, t);

    ASSERT_EQ(uc6449("Front"), 0); // in the layout already: only the work view moves
    EXPECT_EQ(work_name(), "Front");
    EXPECT_EQ(work_matrix(part), std::vector<double>(front, front + 9));

    // Turning the work view through the work view's settings turns the view object too.
    const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
    const double axes[6] = {x[0], x[1], x[2], y[0], y[1], y[2]};
    // The given axes are x = (0,1,0) and y = (-1,0,0); the third follows as x cross y = (0,0,1).
    // Those nine numbers are the matrix expected when Front comes back.
    ASSERT_EQ(uc6434("Front", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, axes), 0);
    ASSERT_EQ(uc6449("Iso"), 0); // not in the layout: it takes the work view's place
    // Iso was made without a matrix, so the work view now has the identity and nothing of the
    // turned Front remains in it.
    EXPECT_EQ(work_matrix(part), std::vector<double>(top, top + 9));
    // Coming back must read the orientation from the view object. The matrix Front was created
    // with would be the wrong answer, since it was turned while it was the work view.
    ASSERT_EQ(uc6449("Front"), 0);
    const std::vector<double> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    EXPECT_EQ(work_matrix(part), turned);
    ASSERT_EQ(UF_VIEW_ask_work_view(&work), 0);
    EXPECT_EQ(work, f);
    (void)iso;

    EXPECT_EQ(uc6449("Nowhere"), NX_VIEW_STATUS_NO_VIEW);
    EXPECT_EQ(uc6449(nullptr), NX_status_null_argument);
    EXPECT_EQ(work_name(), "Front"); // unchanged by the refusals
}

TEST_F(Nx_Reading_Views_Test, AViewMadeWorkViewInAPartWithoutLayoutGetsOne)
{
    const tag_t part = new_part("first.prt");
    view("Front", front);
    view("SHEET", nullptr, NX_VIEW_TYPE_DRAWING_MEMBER);
    // A drawing member view cannot become the work view, and the refusal leaves the part with its
    // own work view.
    EXPECT_EQ(uc6449("SHEET"), NX_status_wrong_type);
    EXPECT_EQ(work_name(), NX_WORK_VIEW_NAME);
    // No layout was made beforehand; the switch itself has to supply one for Front to be the work
    // view.
    ASSERT_EQ(uc6449("Front"), 0);
    EXPECT_EQ(work_name(), "Front");
    EXPECT_EQ(work_matrix(part), std::vector<double>(front, front + 9));
    // The work view is in use: it is not deleted.
    tag_t work = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_work_view(&work), 0);
    // Deletion is refused while the view is in use, unlike a view outside any layout, which can be
    // deleted even when objects depend on it.
    EXPECT_EQ(UF_OBJ_delete_object(work), NX_status_in_use);
}

TEST_F(Nx_Reading_Views_Test, AViewShowsItsLayersAndItsOwnDependentObjects)
{
    new_part("shows.prt");
    const tag_t a = view("A", nullptr, NX_VIEW_TYPE_MODELING, {1, 5});
    const tag_t b = view("B", nullptr, NX_VIEW_TYPE_MODELING, {1});
    // New points lie on layer 1 unless moved, so on1 needs no layer call.
    const tag_t on1 = point(0, 0, 0), on5 = point(1, 0, 0), on7 = point(2, 0, 0);
    const tag_t blanked = point(3, 0, 0), gone = point(4, 0, 0), only_b = point(5, 0, 0);
    ASSERT_EQ(UF_OBJ_set_layer(on5, 5), 0);
    ASSERT_EQ(UF_OBJ_set_layer(on7, 7), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    ASSERT_EQ(nx_set_view_dependent(only_b, b), 0);
    // Four points are missing for four reasons: on7 is on a layer A does not show, one is blanked,
    // one is deleted, and only_b belongs to view B.
    EXPECT_EQ(cycle(a, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{on1, on5}));
    // B shows layer 1 alone, so on5 drops out, while only_b appears because B is the view it
    // depends on.
    EXPECT_EQ(cycle(b, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{on1, only_b}));
    EXPECT_EQ(cycle(a, NX_VIEW_CYCLE_DEPENDENT), std::vector<tag_t>{});
    EXPECT_EQ(cycle(b, NX_VIEW_CYCLE_DEPENDENT), (std::vector<tag_t>{only_b}));
    // The work view is view NULL_TAG.
    tag_t layout = NULL_TAG;
    // The address of b serves as a list of one view, which is also the work view.
    ASSERT_EQ(nx_create_layout("L1", &b, 1, b, &layout), 0);
    EXPECT_EQ(cycle(NULL_TAG, NX_VIEW_CYCLE_DEPENDENT), (std::vector<tag_t>{only_b}));
    // An object of a view that is gone depends on none: every view showing its layer shows it.
    const tag_t c = view("C");
    const tag_t only_c = point(6, 0, 0);
    ASSERT_EQ(nx_set_view_dependent(only_c, c), 0);
    // The point only_c is on layer 1, which A shows, yet stays hidden from A as long as view C
    // exists.
    EXPECT_EQ(cycle(a, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{on1, on5}));
    ASSERT_EQ(UF_OBJ_delete_object(c), 0);
    // Deleting C releases the point, and it appears last because it was made last.
    EXPECT_EQ(cycle(a, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{on1, on5, only_c}));

    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_VIEW_cycle_objects(a, 3, &t), NX_status_bad_value);
    EXPECT_EQ(UF_VIEW_cycle_objects(on1, NX_VIEW_CYCLE_VISIBLE, &t), NX_status_wrong_type);
    EXPECT_EQ(UF_VIEW_cycle_objects(a, NX_VIEW_CYCLE_VISIBLE, nullptr), NX_status_null_argument);
    // A position that is no object's tag is refused, as distinct from NULL_TAG, which starts the
    // cycle.
    t = 99999;
    EXPECT_EQ(UF_VIEW_cycle_objects(a, NX_VIEW_CYCLE_VISIBLE, &t), NX_status_bad_tag);
}

TEST_F(Nx_Reading_Views_Test, LayoutsAreChecked)
{
    new_part("layouts.prt");
    const tag_t a = view("A"), b = view("B");
    const tag_t p = point(0, 0, 0);
    tag_t layout = NULL_TAG;
    // The first two lists are faulty in themselves: one view twice, and a point among the views.
    // The third is good and is spoiled below by the other arguments.
    const tag_t twice[] = {a, a}, with_point[] = {a, p}, pair[] = {a, b};
    EXPECT_EQ(nx_create_layout("L", twice, 2, a, &layout), NX_status_bad_value);
    EXPECT_EQ(nx_create_layout("L", with_point, 2, a, &layout), NX_status_bad_value);
    // The list is good here, but the proposed work view is a point and not in the list.
    EXPECT_EQ(nx_create_layout("L", pair, 2, p, &layout), NX_status_bad_value);
    EXPECT_EQ(nx_create_layout("L", pair, 0, a, &layout), NX_status_bad_value);
    EXPECT_EQ(nx_create_layout(nullptr, pair, 2, a, &layout), NX_status_null_argument);
    // Five refusals in a row must not have left a layout behind, or the work view would have
    // another name.
    EXPECT_EQ(work_name(), NX_WORK_VIEW_NAME);
    ASSERT_EQ(nx_create_layout("L", pair, 2, b, &layout), 0);
    EXPECT_EQ(work_name(), "B");
}

} // namespace

namespace {

// The reader's data saved with the part and found again by handle after a reopen.
class Nx_Reading_Reopen_Test : public Nx_Reading_Views_Test {
protected:
    // Tags are not relied on across a close and reopen, so objects are remembered by handle. The
    // text is copied because the caller must release the buffer with UF_free.
    std::string handle(tag_t t)
    {
        char* h = UF_TAG_ask_handle_of_tag(t);
        std::string out = h == nullptr ? "" : h;
        UF_free(h);
        return out;
    }
    // Finds the object's new tag after the reopen; the part holding it must be loaded by then.
    tag_t again(const std::string& h) { return UF_TAG_ask_tag_of_handle(h.c_str()); }
};

TEST_F(Nx_Reading_Reopen_Test, ViewsLayoutTranslucencyAndFeatureDataSurviveSaveAndReopen)
{
    const tag_t part = new_part("kept.prt");
    const tag_t t = view("Top", top), f = view("Front", front, NX_VIEW_TYPE_MODELING, {1, 3});
    const tag_t shown[] = {t, f};
    tag_t layout = NULL_TAG;
    ASSERT_EQ(nx_create_layout("L4", shown, 2, f, &layout), 0);
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_OBJ_set_translucency(p, 40), 0);
    ASSERT_EQ(nx_set_view_dependent(p, t), 0);
    const tag_t tool = point(1, 0, 0);
    Nx_Feature_Spec spec;
    spec.kind = "LINKED_BODY";
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    // The data points at tool and text as lists of one entry each, so both must outlive the
    // nx_set_feature_data call.
    Nx_Feature_Data data;
    const char* text = "Tool Body";
    data.suppressed = 1;
    data.parents = &tool;
    data.descriptions = &text;
    data.parent_count = 1;
    data.link_broken = 1;
    ASSERT_EQ(nx_set_feature_data(feature, &data), 0);
    // Taken while the part is still open, since the tags are needed to ask for the handles.
    const std::string hp = handle(p), ht = handle(t), hf = handle(f), hfeat = handle(feature),
                      htool = handle(tool);
    // The save must come before the close: closing a modified part is allowed below, and anything
    // unsaved would be lost.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);

    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("kept.prt").c_str(), &reopened, &status), 0);
    UF_PART_free_load_status(&status);
    EXPECT_EQ(work_name(), "Front");
    EXPECT_EQ(work_matrix(reopened), std::vector<double>(front, front + 9));
    tag_t found = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &found), 0);
    EXPECT_EQ(found, again(ht));
    int translucency = 0, dependent = 0;
    ASSERT_EQ(UF_OBJ_ask_translucency(again(hp), &translucency), 0);
    EXPECT_EQ(translucency, 40);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(uc6409(again(hp), &dependent, name), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(name, "Top");
    // Front shows layers 1 and 3 only: the point on layer 1 depends on Top, so Front shows none.
    tag_t next = NULL_TAG;
    ASSERT_EQ(UF_VIEW_cycle_objects(again(hf), NX_VIEW_CYCLE_VISIBLE, &next), 0);
    // Both points are on layer 1 and p was made first, so getting tool as the first answer shows
    // that p was passed over.
    EXPECT_EQ(next, again(htool));
    int suppressed = 0;
    ASSERT_EQ(UF_MODL_ask_suppress_feature(again(hfeat), &suppressed), 0);
    EXPECT_EQ(suppressed, 1);
    logical broken = 0;
    ASSERT_EQ(UF_WAVE_is_link_broken(again(hfeat), &broken), 0);
    EXPECT_EQ(broken, 1);
    const tag_t feat = again(hfeat);
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_ask_references_of_features(&feat, 1, &parents, &texts, &count), 0);
    // Stops the test before the arrays are indexed if the count is not the expected one.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(parents[0], again(htool));
    EXPECT_STREQ(texts[0], "Tool Body");
    // The caller owns both results and they are released differently: the tags as one block, the
    // strings together with their array, which needs the count.
    UF_free(parents);
    UF_free_string_array(count, texts);
}

} // namespace
