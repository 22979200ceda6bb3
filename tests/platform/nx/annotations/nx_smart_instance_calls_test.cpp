// The calls a smart model instance reader makes, answered for one instance (a table of calls and
// their answers; the text box from blank lines' cells), the plane turned about the
// origin, instances without lines or product definition, the objects that are no smart model
// instance refused by every call, the fixture's annotation fields refused, journal lines and
// injected failures.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_sket_reading.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The plane turned a quarter about Z: X along the model's Y, Y against the model's X.
constexpr double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
// Texts of size 3.5, aspect 0.6, gap 0.1, line spacing 1.5. Blanks span their cells: the lines
// "   " and " " lay out 3 x 2.1 + 2 x 0.35 = 7 wide and 3.5 + 3.5 x 1.5 = 8.75 high, the
// glyphs' top one size above the origin.
constexpr double text_size = 3.5;
constexpr double box_length = 7, box_height = 8.75, box_top = 3.5;

// A text box as the annotation answers it. The upper left corner is a point of the model, not of
// the plane, so a turned plane has to be undone with in_plane before the corner can be compared
// along the text's own axes.
struct Box {
    double upper_left[3] = {0, 0, 0};
    double length = 0, height = 0;
};

// Writes straight into the box's fields and hands back the call's status, so a test can check a
// refusal and an answer through the same helper.
int text_box(tag_t annotation, Box* box)
{
    return UF_DRF_ask_annotation_text_box(annotation, box->upper_left, &box->length, &box->height);
}

// The model point p in the plane m (rows X, Y, Z).
std::vector<double> in_plane(const double m[9], const double p[3])
{
    std::vector<double> out(3);
    // One dot product for each axis of the plane. With the quarter turn, (5, 7, 2) gives 7 along
    // X, -5 along Y and 2 along Z, which is where the expected plane coordinates below come from.
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2];
    return out;
}

// Fixes the text preferences before any instance is made, because an instance keeps the
// preferences it was made with. The box numbers in the tests hold only for instances made after
// this setup.
class Nx_Smart_Instance_Calls_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("smart_calls.prt");
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        // The setter takes the whole arrays and both symbol names, so the current ones are read
        // first and just the four text values are replaced. The rest goes back as it was.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        reals[NX_NOTE_SIZE_REAL] = text_size;
        reals[NX_NOTE_ASPECT_REAL] = 0.6;
        reals[NX_NOTE_GAP_REAL] = 0.1;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
        anchor_ = point(1, 2, 3);
    }

    // A balloon of two attributes, two lines at (5, 7, 2) in the quarter-turned plane.
    Nx_Smart_Instance_Spec balloon() const
    {
        // Returned by value: a test may edit its copy to spoil or strip one field and still start
        // from a valid spec the next time.
        Nx_Smart_Instance_Spec s;
        s.subtype = 1;
        s.record.type = 12;
        s.geometry_references = {anchor_};
        Nx_Pd_Attribute_Spec a;
        a.type = 12;
        a.values.resize(1);
        // The same attribute twice, so that lists of children and attributes have more than one
        // entry and their order can be checked.
        s.attributes = {a, a};
        s.origin[0] = 5;
        s.origin[1] = 7;
        s.origin[2] = 2;
        // Row after row: the plane's X, then Y, then Z, the same layout in_plane reads.
        std::copy_n(quarter, 9, s.matrix);
        s.lines = {"   ", " "};
        s.display_instance = true;
        // Given outright and not left to the work layer, which is what 0 would mean.
        s.layer = 12;
        return s;
    }

    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns a tag. After a failed creation the test runs on with whatever tag was
    // left.
    tag_t made(const Nx_Smart_Instance_Spec& spec)
    {
        tag_t instance = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(spec, &instance), 0);
        return instance;
    }

    tag_t part_ = NULL_TAG, anchor_ = NULL_TAG;
};

void expect_near_all(const std::vector<double>& got, const std::vector<double>& want,
                     const std::string& what)
{
    // The sizes must agree before the loop indexes both vectors by want's size. ASSERT leaves just
    // this helper, so the calling test goes on to its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << what << k;
}

} // namespace

// The instance is made first, then given an associated point, then the part's text size is
// changed, and after that one table asks the calls about it. The last steps change the instance's
// own preferences and views, so they must stay behind the table, whose box numbers need the text
// size 3.5.
TEST_F(Nx_Smart_Instance_Calls_Test, EveryCallOfTheReaderAnswersTheInstance)
{
    const tag_t instance = made(balloon());
    tag_t pd = NULL_TAG;
    ASSERT_EQ(UF_PD_ask_product_definition_from_instance(instance, &pd), 0);
    tag_t* attributes = nullptr;
    int attribute_count = 0;
    ASSERT_EQ(UF_PD_ask_product_attributes(pd, &attribute_count, &attributes), 0);
    ASSERT_EQ(attribute_count, 2);
    // The tags are copied out before the array is freed. As doubles they fit the table's number
    // lists, and a 32-bit tag loses nothing in a double.
    const double a1 = attributes[0], a2 = attributes[1];
    UF_free(attributes);
    UF_DRF_assoc_data_s entry;
    entry.assoc_object_1 = anchor_;
    entry.assoc_point[0] = 1;
    entry.assoc_point[1] = 2;
    entry.assoc_point[2] = 3;
    // One entry, tied to the anchor and carrying its coordinates. The associativity row later
    // expects the count 1 followed by 1, 2, 3.
    ASSERT_EQ(nx_set_associativity_data(instance, 1, &entry), 0);
    // The part's preferences change after the instance was made: it keeps those it was made with.
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
    // A size far from 3.5 shows a call that reads the part in place of the instance: two lines of
    // size 9 would stand 9 + 9 x 1.5 = 22.5 high, not 8.75.
    reals[NX_NOTE_SIZE_REAL] = 9;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);

    // The plane origin (7, -5, 2): the box starts there and reaches the glyphs' top above it.
    const std::vector<double> plane_upper_left = {7, -5 + box_top, 2};
    using Ask = std::function<int(std::vector<double>*)>;
    // One call with its expected answer. The ask function flattens the call's outputs into a list
    // of numbers, so calls with quite different signatures share one comparison.
    struct Row {
        const char* call;
        Ask ask;
        int status;
        std::vector<double> want;
    };
    // The functions capture the instance, the definition and the other locals by reference, so the
    // table may be used only inside this test.
    const std::vector<Row> rows = {
        {"UF_OBJ_ask_type_and_subtype",
         [&](auto* out) {
             int t = 0, s = 0;
             const int r = UF_OBJ_ask_type_and_subtype(instance, &t, &s);
             *out = {double(t), double(s)};
             return r;
         },
         0,
         {UF_smart_object_type, 1}},
        {"UF_OBJ_ask_owning_part",
         [&](auto* out) {
             tag_t p = NULL_TAG;
             const int r = UF_OBJ_ask_owning_part(instance, &p);
             *out = {double(p)};
             return r;
         },
         0,
         {double(part_)}},
        {"UF_OBJ_ask_display_properties (layer)",
         [&](auto* out) {
             UF_OBJ_disp_props_t d;
             const int r = UF_OBJ_ask_display_properties(instance, &d);
             *out = {double(d.layer)};
             return r;
         },
         0,
         {12}},
        {"UF_SO_ask_parents",
         [&](auto* out) {
             // Both outputs start out wrong, a count of -1 and a pointer that is not null. The
             // expected {0, 0} then proves that the call cleared them even though it returns a
             // status other than 0.
             int n = -1;
             tag_t* parents = &pd;
             const int r = UF_SO_ask_parents(instance, UF_SO_ASK_FACES_AND_EDGES, &n, &parents);
             *out = {double(n), parents == nullptr ? 0.0 : 1.0};
             return r;
         },
         NX_status_so_no_parents,
         {0, 0}},
        {"UF_SO_ask_children",
         [&](auto* out) {
             int n = 0;
             tag_t* children = nullptr;
             const int r = UF_SO_ask_children(instance, UF_SO_ASK_CHILDREN_ALL, &n, &children);
             // Appends tag and type for each child, so the row checks the order too: the
             // definition first, then the two attributes in the order the definition lists them.
             for (int k = 0; k < n; ++k) {
                 int t = 0, s = 0;
                 EXPECT_EQ(UF_OBJ_ask_type_and_subtype(children[k], &t, &s), 0);
                 out->insert(out->end(), {double(children[k]), double(t)});
             }
             UF_free(children);
             return r;
         },
         0,
         {double(pd), NX_product_definition_type, a1, NX_product_attribute_type, a2,
          NX_product_attribute_type}},
        {"UF_SO_ask_scale_of_xform",
         [&](auto* out) {
             double scale = 0;
             const int r = UF_SO_ask_scale_of_xform(instance, &scale);
             *out = {scale};
             return r;
         },
         0,
         {1}},
        {"UF_DRF_ask_object_preferences (text size kept from its making)",
         [&](auto* out) {
             int i[NX_DRF_INTEGER_PREFERENCES] = {};
             double d[NX_DRF_REAL_PREFERENCES] = {};
             char rs[NX_DRF_SYMBOL_BUFSIZE] = {}, ds[NX_DRF_SYMBOL_BUFSIZE] = {};
             const int r = UF_DRF_ask_object_preferences(instance, i, d, rs, ds);
             *out = {d[NX_NOTE_SIZE_REAL]};
             return r;
         },
         0,
         {text_size}},
        {"UF_DRF_is_pmi_display_instance",
         [&](auto* out) {
             logical yes = 0;
             const int r = UF_DRF_is_pmi_display_instance(instance, &yes);
             *out = {double(yes)};
             return r;
         },
         0,
         {1}},
        {"UF_CSYS_ask_matrix_of_object, UF_CSYS_ask_matrix_values",
         [&](auto* out) {
             tag_t m = NULL_TAG;
             const int r = UF_CSYS_ask_matrix_of_object(instance, &m);
             // Without a matrix tag there are no values to ask for. The list stays empty, so the
             // size check fails along with the status.
             if (r != 0) return r;
             double v[9] = {};
             EXPECT_EQ(UF_CSYS_ask_matrix_values(m, v), 0);
             out->assign(v, v + 9);
             return r;
         },
         0, std::vector<double>(quarter, quarter + 9)},
        {"UF_DRF_ask_annotation_text_box (upper left in the plane, length, height)",
         [&](auto* out) {
             // The corner comes back at (5 - 3.5, 7, 2) = (1.5, 7, 2) in the model. Turned into
             // the plane it is (7, -1.5, 2), which is the plane origin raised by 3.5 along Y.
             Box b;
             const int r = text_box(instance, &b);
             *out = in_plane(quarter, b.upper_left);
             out->insert(out->end(), {b.length, b.height});
             return r;
         },
         0,
         {plane_upper_left[0], plane_upper_left[1], plane_upper_left[2], box_length, box_height}},
        {"UF_DRF_ask_origin",
         [&](auto* out) {
             double o[3] = {};
             const int r = UF_DRF_ask_origin(instance, o);
             out->assign(o, o + 3);
             return r;
         },
         0,
         {5, 7, 2}},
        {"UF_DRF_ask_associativity_data (first point)",
         [&](auto* out) {
             int n = 0;
             UF_DRF_assoc_data_t* e = nullptr;
             const int r = UF_DRF_ask_associativity_data(instance, &n, &e);
             // The first entry is read only if there is one. With none the list stays empty and
             // fails the size comparison in place of reading through a null pointer.
             if (n > 0)
                 *out = {double(n), e[0].assoc_point[0], e[0].assoc_point[1], e[0].assoc_point[2]};
             UF_free(e);
             return r;
         },
         0,
         {1, 1, 2, 3}},
        {"UF_DRF_ask_ann_data (one text item of two lines, then the end)",
         [&](auto* out) {
             const int mask[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
             // The cycle has to start at 0 and be passed on unchanged to the next call: it holds
             // the place in the walk over the text items.
             int cycle = 0, data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
             double origin[3] = {}, angle = 0;
             int r = UF_DRF_ask_ann_data(&instance, mask, &cycle, data, &type, &form, &segments,
                                         origin, &angle);
             *out = {double(cycle), double(type), double(form), double(segments),
                     origin[0],     origin[1],    origin[2]};
             // The second call writes into the same variables, so the first item's answers are
             // stored above before it runs. It is skipped after a failure, which keeps the first
             // status.
             if (r == 0)
                 r = UF_DRF_ask_ann_data(&instance, mask, &cycle, data, &type, &form, &segments,
                                         origin, &angle);
             // A cycle back at 0 means that no item follows, hence the 0 at the end of the
             // expected list. The item's origin is in plane coordinates, 7, -5, 2, and not the
             // model's 5, 7, 2.
             out->push_back(cycle);
             return r;
         },
         0,
         {1, NX_ANN_TYPE_TEXT, NX_ANN_FORM_NOTE_TEXT, 2, 7, -5, 2, 0}},
    };
    // Each row gets a fresh list, and failures here don't stop the loop, so one run reports every
    // call that answers wrongly.
    for (const Row& row : rows) {
        std::vector<double> got;
        EXPECT_EQ(row.ask(&got), row.status) << row.call;
        expect_near_all(got, row.want, row.call);
    }

    // Its preferences are its own to change.
    int i[NX_DRF_INTEGER_PREFERENCES] = {};
    double d[NX_DRF_REAL_PREFERENCES] = {};
    // Read again from the instance, this time with its own symbol names, so that the set call
    // below changes nothing but the text size.
    ASSERT_EQ(UF_DRF_ask_object_preferences(instance, i, d, radius, diameter), 0);
    d[NX_NOTE_SIZE_REAL] = 2;
    ASSERT_EQ(UF_DRF_set_object_preferences(instance, i, d, radius, diameter), 0);
    Box smaller;
    ASSERT_EQ(text_box(instance, &smaller), 0);
    // Two lines of size 2 at the kept spacing 1.5: 2 + 2 x 1.5 = 5. The part still has size 9, so
    // the new height can come only from the instance.
    EXPECT_NEAR(smaller.height, 2 + 2 * 1.5, 1e-9);

    // Run on the spot so that the view's tag can be const. The check inside is an EXPECT because
    // the lambda returns a value.
    const tag_t view = [] {
        Nx_Model_View_Spec spec;
        spec.name = "FRONT_SMART";
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0);
        return v;
    }();
    EXPECT_EQ(nx_set_annotation_views(instance, {view}), 0);
    // The same view twice is refused as a whole. The views set just before stay in place, as the
    // single view found below confirms.
    EXPECT_EQ(nx_set_annotation_views(instance, {view, view}), NX_status_bad_value);
    // The class interface shows it in the view (what the reader's view check asks).
    auto* annotation =
        dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(instance));
    // The cast gives null if the object's class is no annotation, and the test must stop before it
    // is used.
    ASSERT_NE(annotation, nullptr);
    const std::vector<NXOpen::View*> shown = annotation->GetViews();
    // Must hold before the first element is read.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Tag(), view);
}

// The reader turns the plane to face a view: the origin stays, the box turns about it.
TEST_F(Nx_Smart_Instance_Calls_Test, TurningThePlaneKeepsTheOrigin)
{
    const tag_t instance = made(balloon());
    Box before;
    // Has to be asked before the matrix is edited, since the old corner cannot be had afterwards.
    ASSERT_EQ(text_box(instance, &before), 0);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t m = NULL_TAG;
    // The edit takes the tag of a matrix object, not nine numbers, so the matrix is created first.
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(instance, m), 0);
    // Asked anew from the instance and compared by its values, so the test does not depend on the
    // instance answering with the very tag it was given.
    tag_t now = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(instance, &now), 0);
    double values[9] = {};
    ASSERT_EQ(UF_CSYS_ask_matrix_values(now, values), 0);
    expect_near_all(std::vector<double>(values, values + 9),
                    std::vector<double>(identity, identity + 9), "matrix");
    double origin[3] = {};
    ASSERT_EQ(UF_DRF_ask_origin(instance, origin), 0);
    expect_near_all(std::vector<double>(origin, origin + 3), {5, 7, 2}, "origin");
    Box after;
    ASSERT_EQ(text_box(instance, &after), 0);
    // Before, the plane's Y ran against the model's X: the glyphs' top lay toward -X of the
    // origin; now it lies above it along the model's Y.
    expect_near_all(std::vector<double>(before.upper_left, before.upper_left + 3),
                    {5 - box_top, 7, 2}, "upper left before");
    // In numbers, the corner moves from (1.5, 7, 2) to (5, 10.5, 2), staying 3.5 away from the
    // origin.
    expect_near_all(std::vector<double>(after.upper_left, after.upper_left + 3),
                    {5, 7 + box_top, 2}, "upper left after");
    // Length and height are measured along the text, so turning the plane leaves them alone.
    EXPECT_NEAR(after.length, box_length, 1e-9);
    EXPECT_NEAR(after.height, box_height, 1e-9);
}

// Takes the optional parts of the spec away together and checks which calls then refuse and which
// succeed with an empty answer. A reader has to tell these two apart.
TEST_F(Nx_Smart_Instance_Calls_Test, WithoutLinesOrDefinition)
{
    Nx_Smart_Instance_Spec spec = balloon();
    spec.lines.clear();
    spec.display_instance = false;
    spec.has_product_definition = false;
    const tag_t instance = made(spec);
    Box b;
    // No lines means no box, and that is a refusal. The text item call below treats the same
    // instance as a success with nothing to list.
    EXPECT_EQ(text_box(instance, &b), NX_status_bad_value);
    const int mask[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
    int cycle = 0, data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
    double at[3] = {}, angle = 0;
    EXPECT_EQ(
        UF_DRF_ask_ann_data(&instance, mask, &cycle, data, &type, &form, &segments, at, &angle), 0);
    EXPECT_EQ(cycle, 0); // no item
    // Starts at 1 so that the 0 expected below must have been written by the call.
    logical yes = 1;
    EXPECT_EQ(UF_DRF_is_pmi_display_instance(instance, &yes), 0);
    EXPECT_EQ(yes, 0);
    int n = -1;
    tag_t* children = nullptr;
    // Without a definition the list of children is empty, yet the status is 0. Count and pointer
    // are both written: -1 becomes 0, and the pointer is null.
    EXPECT_EQ(UF_SO_ask_children(instance, UF_SO_ASK_CHILDREN_ALL, &n, &children), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(children, nullptr);
    double origin[3] = {};
    EXPECT_EQ(UF_DRF_ask_origin(instance, origin), 0);
    EXPECT_EQ(origin[0], 5);
    // Layer 0: the work layer.
    ASSERT_EQ(UF_LAYER_set_status(40, NX_LAYER_STATUS_WORK), 0);
    // The work layer was moved to 40 first, because it is looked up when the instance is made. The
    // instance then answers 40 and not the 0 of its spec.
    spec.layer = 0;
    const tag_t on_work = made(spec);
    UF_OBJ_disp_props_t d;
    ASSERT_EQ(UF_OBJ_ask_display_properties(on_work, &d), 0);
    EXPECT_EQ(d.layer, 40);
}

// A bare PMI object of the type, a smart point's kind of object (a point), a deleted instance:
// every call refuses, its outputs empty.
TEST_F(Nx_Smart_Instance_Calls_Test, CallsRefuseWhatIsNoSmartModelInstance)
{
    // It shares type and subtype 1 with a real balloon, so a call that looks at those two numbers
    // alone would accept it by mistake.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_smart_object_type, 1, &bare), 0);
    // The tag is kept after the deletion on purpose: it once named a valid instance and must now
    // be refused as a bad tag, not as a wrong type.
    const tag_t gone = made(balloon());
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    const tag_t instance = made(balloon());
    struct Object_Case {
        const char* what;
        tag_t tag;
        int status;
    };
    const Object_Case objects[] = {{"bare", bare, NX_status_wrong_type},
                                   {"deleted", gone, NX_status_bad_tag}};
    using Call = std::function<int(tag_t)>;
    // Each function passes valid outputs and correct selectors, so the tag is the only reason left
    // for a refusal.
    const std::vector<std::pair<const char*, Call>> calls = {
        {"UF_SO_ask_children",
         [](tag_t t) {
             // A count of 5 going in must come out as 0: a caller that ignores the status then
             // loops over nothing.
             int n = 5;
             tag_t* c = nullptr;
             const int r = UF_SO_ask_children(t, UF_SO_ASK_CHILDREN_ALL, &n, &c);
             EXPECT_EQ(n, 0);
             EXPECT_EQ(c, nullptr);
             return r;
         }},
        {"UF_SO_ask_parents",
         [](tag_t t) {
             int n = 5;
             tag_t* c = nullptr;
             return UF_SO_ask_parents(t, UF_SO_ASK_FACES_AND_EDGES, &n, &c);
         }},
        {"UF_SO_ask_scale_of_xform",
         [](tag_t t) {
             // Reset to 0 on refusal, which cannot be mistaken for the scale 1 that a real
             // instance answers.
             double s = 7;
             const int r = UF_SO_ask_scale_of_xform(t, &s);
             EXPECT_EQ(s, 0);
             return r;
         }},
        {"UF_DRF_ask_origin",
         [](tag_t t) {
             double o[3];
             return UF_DRF_ask_origin(t, o);
         }},
        {"UF_DRF_ask_annotation_text_box",
         [](tag_t t) {
             Box b;
             return text_box(t, &b);
         }},
        {"UF_DRF_is_pmi_display_instance",
         [](tag_t t) {
             logical y = 1;
             return UF_DRF_is_pmi_display_instance(t, &y);
         }},
        {"UF_DRF_ask_object_preferences",
         [](tag_t t) {
             int i[NX_DRF_INTEGER_PREFERENCES];
             double d[NX_DRF_REAL_PREFERENCES];
             char r[NX_DRF_SYMBOL_BUFSIZE], s[NX_DRF_SYMBOL_BUFSIZE];
             return UF_DRF_ask_object_preferences(t, i, d, r, s);
         }},
        {"UF_CSYS_ask_matrix_of_object",
         [](tag_t t) {
             tag_t m = 1;
             return UF_CSYS_ask_matrix_of_object(t, &m);
         }},
        {"UF_DRF_ask_ann_data",
         [](tag_t t) {
             const int mask[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
             int cycle = 0, data[NX_ANN_DATA_SIZE], type, form, segments;
             double o[3], a;
             return UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, o, &a);
         }},
        {"nx_set_annotation_views", [](tag_t t) { return nx_set_annotation_views(t, {}); }},
    };
    // Ten calls against two objects, twenty checks. The view setter is given an empty list, so it
    // must look at the tag even when there is nothing to set.
    for (const auto& [name, call] : calls)
        for (const Object_Case& o : objects)
            EXPECT_EQ(call(o.tag), o.status) << name << " " << o.what;
    // A point is no smart model instance for the children and scale; its parents are its own.
    int n = 0;
    tag_t* c = nullptr;
    // The anchor's tag is valid and the object exists, so the status is the wrong type and not a
    // bad tag.
    EXPECT_EQ(UF_SO_ask_children(anchor_, UF_SO_ASK_CHILDREN_ALL, &n, &c), NX_status_wrong_type);
    double scale = 0;
    EXPECT_EQ(UF_SO_ask_scale_of_xform(anchor_, &scale), NX_status_wrong_type);
    EXPECT_EQ(UF_SO_ask_parents(anchor_, UF_SO_ASK_FACES_AND_EDGES, &n, &c), 0);
    // Other selectors, missing outputs.
    EXPECT_EQ(UF_SO_ask_children(instance, UF_SO_ASK_FACES_AND_EDGES, &n, &c), NX_status_bad_value);
    // Each of the two calls takes its own selector: the one that works for children is a bad value
    // for parents, and the other way round.
    EXPECT_EQ(UF_SO_ask_parents(instance, UF_SO_ASK_CHILDREN_ALL, &n, &c), NX_status_bad_value);
    // Count and list are left out one at a time, so each pointer's own check is exercised.
    EXPECT_EQ(UF_SO_ask_children(instance, UF_SO_ASK_CHILDREN_ALL, nullptr, &c),
              NX_status_null_argument);
    EXPECT_EQ(UF_SO_ask_children(instance, UF_SO_ASK_CHILDREN_ALL, &n, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_SO_ask_scale_of_xform(instance, nullptr), NX_status_null_argument);
}

// Every case spoils one field of an otherwise valid balloon, so the refusal can be put down to
// that field. A refused creation must clear the output tag and leave no object in the part.
TEST_F(Nx_Smart_Instance_Calls_Test, FixtureRefusesABadAnnotation)
{
    // One character past the longest line the fixture takes.
    const std::string too_long(static_cast<std::size_t>(NX_PD_TEXT_MAX) + 1, 'x');
    using Edit = std::function<void(Nx_Smart_Instance_Spec&)>;
    // The matrix cases break different rules. A 2 in the first place makes the X row (2, 1, 0), no
    // longer of length 1. A -1 in the last place keeps the rows perpendicular and of length 1, but
    // X cross Y is (0, 0, 1), so Z points the wrong way.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"origin not finite",
         [](auto& s) { s.origin[2] = std::numeric_limits<double>::infinity(); }},
        {"matrix scaled", [](auto& s) { s.matrix[0] = 2; }},
        {"matrix left-handed", [](auto& s) { s.matrix[8] = -1; }},
        {"matrix not finite",
         [](auto& s) { s.matrix[4] = std::numeric_limits<double>::quiet_NaN(); }},
        {"layer above", [](auto& s) { s.layer = 257; }},
        {"layer below", [](auto& s) { s.layer = -1; }},
        {"line too long", [&](auto& s) { s.lines[1] = too_long; }},
        {"too many lines",
         [](auto& s) { s.lines.resize(static_cast<std::size_t>(NX_PD_LIST_MAX) + 1); }},
    };
    for (const auto& [name, edit] : cases) {
        Nx_Smart_Instance_Spec s = balloon();
        edit(s);
        // Any value but NULL_TAG would do: it shows that the refusal resets the output.
        tag_t instance = 7;
        EXPECT_EQ(nx_create_smart_model_instance(s, &instance), NX_status_bad_value) << name;
        EXPECT_EQ(instance, NULL_TAG) << name;
    }
    // Cycling from NULL_TAG gives the first object of the type, and NULL_TAG again if there is
    // none. This must run before the valid instance below is made.
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_smart_object_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG);
    // The bounds themselves are taken.
    Nx_Smart_Instance_Spec edge = balloon();
    // The last layer taken, one below the 257 refused above.
    edge.layer = 256;
    // The longest list and the longest lines together, so that neither limit is off by one.
    edge.lines.assign(static_cast<std::size_t>(NX_PD_LIST_MAX), std::string(NX_PD_TEXT_MAX, 'y'));
    EXPECT_NE(made(edge), NULL_TAG);
}

TEST_F(Nx_Smart_Instance_Calls_Test, CallsAreJournalledAndInjectable)
{
    const tag_t instance = made(balloon());
    tag_t pd = NULL_TAG;
    ASSERT_EQ(UF_PD_ask_product_definition_from_instance(instance, &pd), 0);
    // Cleared after the setup calls, so the entries searched for below come from this test's own
    // three calls.
    nx_journal_clear();
    int n = 0;
    tag_t* children = nullptr;
    ASSERT_EQ(UF_SO_ask_children(instance, UF_SO_ASK_CHILDREN_ALL, &n, &children), 0);
    UF_free(children);
    double scale = 0;
    ASSERT_EQ(UF_SO_ask_scale_of_xform(instance, &scale), 0);
    EXPECT_EQ(UF_SO_ask_parents(instance, UF_SO_ASK_FACES_AND_EDGES, &n, &children),
              NX_status_so_no_parents);
    const std::string journal = nx_journal_text();
    const std::string is = std::to_string(instance);
    // Found as substrings, in any order. The children entry is matched only up to the first tag
    // and its comma: count=3 stands for the definition and two attributes. Selectors and statuses
    // appear in the journal as plain numbers, so a changed constant breaks these texts.
    for (const std::string& line :
         {"UF_SO_ask_children(object=" + is + ", selector=11) -> count=3, children=[" +
              std::to_string(pd) + ",",
          "UF_SO_ask_scale_of_xform(object=" + is + ") -> scale=1",
          "UF_SO_ask_parents(object=" + is + ", selector=26) -> status=1105043"})
        EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;

    // One fault per call, separated by semicolons. The count starts at the injection: children and
    // scale were already asked once above, and still their next call is the one that fails.
    ASSERT_EQ(nx_inject_faults("UF_SO_ask_children=ifail:947004@1;"
                               "UF_SO_ask_scale_of_xform=ifail:947004@1;"
                               "UF_DRF_is_pmi_display_instance=ifail:947004@1"),
              0);
    n = 9;
    EXPECT_EQ(UF_SO_ask_children(instance, UF_SO_ASK_CHILDREN_ALL, &n, &children),
              NX_status_bad_value);
    // The injected number comes back as the status itself, here the one named NX_status_bad_value,
    // for an instance that answered correctly a moment ago.
    EXPECT_EQ(UF_SO_ask_scale_of_xform(instance, &scale), NX_status_bad_value);
    logical yes = 0;
    EXPECT_EQ(UF_DRF_is_pmi_display_instance(instance, &yes), NX_status_bad_value);
    // Once each: then they answer again.
    EXPECT_EQ(UF_SO_ask_scale_of_xform(instance, &scale), 0);
    // The real answer is back, so the fault was used up by one call and did not change the
    // instance.
    EXPECT_EQ(scale, 1);
}
