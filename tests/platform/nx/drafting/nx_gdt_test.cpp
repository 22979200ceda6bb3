// GD&T: tolerance features over a solid's faces keep their FCFs, size tolerances, directed
// dimensions, datum identifiers, multiple datums and targets as given and answer them back;
// every refused call makes nothing; smart points answer their scalars' values; display
// instances take the subtype the element shows and the WCS they were made in.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/core/session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Reads the stored record straight from the session's store, so tests can check fields that the UF
// calls don't answer. The pointer is dereferenced at once, so the tag must name a live object. The
// result is a reference into that object, not a copy.
const nx::Gdt_Data& kept(tag_t object)
{
    return nx::alive_object(nx::session()->store, object)->gdt;
}

// Copies a list answered by a UF call, then gives the array back with UF_free. The caller's
// pointer is dangling afterwards, so a list goes through here once. A count of 0 with a null list
// makes an empty vector.
std::vector<tag_t> take(int count, tag_t* list)
{
    std::vector<tag_t> out(list, list + count);
    UF_free(list);
    return out;
}

// Answers the tolerance types in the order the call gives them, since tests compare order as well
// as content. EXPECT is used because GoogleTest's ASSERT macros return without a value and so need
// a void function.
std::vector<int> types_of(tag_t object)
{
    int count = -1;
    int* types = nullptr;
    EXPECT_EQ(UF_GDT_ask_tolerance_types(object, &count, &types), 0);
    std::vector<int> out(types, types + count);
    UF_free(types);
    return out;
}

// The objects of the part of the type (every subtype), counted by cycling.
int count_of_type(int type)
{
    // Cycling starts from NULL_TAG and each call replaces t with the next object until it comes
    // back NULL_TAG. Setting t to another value first would start the walk elsewhere. Only the
    // display part is counted, so the part made in SetUp must still be displayed.
    tag_t part = UF_PART_ask_display_part(), t = NULL_TAG;
    int n = 0;
    while (UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG) ++n;
    return n;
}

class Nx_Gdt : public Nx_Test {
protected:
    // The base SetUp has to run before a part can be made, and the part has to exist before the
    // block. Tests index faces_ from 0 to 5 without a check, so a block without exactly six faces
    // ends the test here.
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("gdt.prt");
        const Nx_Test_Block block = make_test_block();
        ASSERT_EQ(block.faces.size(), 6u);
        faces_ = block.faces;
        body_ = block.body;
    }

    // A feature record over the faces, named, with one face set of them all.
    UF_GDT_feature_s feature_over(std::vector<tag_t>& faces, int type = UF_GDT_PLANE_FEATURE)
    {
        // The record returned owns nothing: it points into the caller's vector and into name_,
        // display_ and set_ of the fixture. The vector must stay alive and keep its size while the
        // record is used. A second call rewrites the shared members, so an earlier record then
        // shows the later one's face set; finish with one record before building the next.
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        f.face_count = static_cast<int>(faces.size());
        f.faces = faces.data();
        name_.name = name_text_;
        name_.description = blank_;
        f.name = &name_;
        f.feature_type = type;
        f.option = UF_GDT_ALL_OVER_OPTION;
        // Written afresh on every call because a test may have changed display_ through the
        // record's pointer, as the "display count" case does. One value, 5, is what reading back
        // then has to show.
        display_.count = 1;
        display_.values = &five_;
        f.display = &display_;
        // The set shares the face array with the record itself, so replacing an entry through
        // f.faces changes the set as well. With an empty vector there is still one set, holding 0
        // faces.
        set_.count = f.face_count;
        set_.faces = faces.data();
        f.face_set_count = 1;
        f.face_sets = &set_;
        return f;
    }

    // Makes a datum identifier over a single face and answers its tag, or NULL_TAG if the call
    // leaves it so. It goes through feature_over, so it overwrites the shared name, display and
    // face set: call it before building the record a test means to use.
    tag_t datum(tag_t face, const char* label)
    {
        std::vector<tag_t> faces = {face};
        UF_GDT_feature_s f = feature_over(faces);
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        // The record takes a pointer to writable characters, so the literal is copied first. This
        // string and the face vector are gone on return; tests that later read the label or faces
        // rely on the object holding its own copies.
        std::string text = label;
        d.label = text.data();
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), 0);
        return t;
    }

    // Builds one scalar for each coordinate and then a point over the three, all with body_ as
    // context. The scalars are objects of their own and the point refers to them in x, y, z order,
    // so (7, 8, 9) reads back 8 from its second scalar.
    tag_t smart_point(double x, double y, double z)
    {
        tag_t s[3];
        const double v[3] = {x, y, z};
        // The 0 and the body are the same for the three scalars; only the value differs. EXPECT
        // lets the helper carry on and answer a tag, so a failure here shows up again at the
        // caller.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(UF_SO_create_scalar_double(body_, 0, v[i], &s[i]), 0);
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_SO_create_point_3_scalars(body_, 3, s, &p), 0);
        return p;
    }

    std::vector<tag_t> faces_;
    tag_t body_ = NULL_TAG;
    // These members are the storage behind the pointers in the records from feature_over. They
    // live in the fixture because locals of that method would be gone before the record reached a
    // UF call.
    UF_GDT_name_s name_;
    char name_text_[8] = "#12";
    // A single space, not an empty string: the tests expect " " back, so trimming a description on
    // the way in would be noticed.
    char blank_[2] = " ";
    int five_ = 5;
    UF_GDT_display_s display_;
    UF_GDT_face_set_s set_;
};

// A frame of the value and modifier over the datums given (NULL_TAG: absent reference).
struct Frame_Parts {
    // The frame points at the tolerance and refs of the same struct, and a ref may point at
    // modifier. Keep the struct in place until the create call returns: a copy of the whole struct
    // would still point into the first one. Copying only the frame member is fine while its owner
    // lives.
    UF_GDT_tolerance_s tolerance;
    UF_GDT_datum_ref_s refs[3];
    UF_GDT_frame_s frame;
    int modifier = 0;
};

// Fills the caller's struct in place so the inner pointers stay valid. A failed ASSERT leaves only
// this helper, not the test that called it. Just the primary and secondary slots can be filled;
// the third reference stays as init left it.
void build_frame(Frame_Parts* p, double value, int material, tag_t a, tag_t b, int ref_modifier)
{
    ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &p->tolerance), 0);
    ASSERT_EQ(UF_GDT_init(UF_GDT_FRAME_KIND, &p->frame), 0);
    p->tolerance.zone_shape = 1;
    p->tolerance.value = value;
    p->tolerance.field4 = 4;
    p->tolerance.material_modifier = material;
    p->frame.tolerance = &p->tolerance;
    p->modifier = ref_modifier;
    const tag_t datums[2] = {a, b};
    UF_GDT_datum_ref_s** slots[2] = {&p->frame.primary, &p->frame.secondary};
    for (int i = 0; i < 2; ++i) {
        // A missing datum leaves its slot as UF_GDT_init made it, and the kept frame then answers
        // that reference as not present. Passing a but not b gives a frame with a primary
        // reference alone.
        if (datums[i] == NULL_TAG) continue;
        p->refs[i].datum = datums[i];
        // Only the primary reference carries a modifier, and it carries one even when ref_modifier
        // is 0. The secondary has a count of 0 with a null list, which must be taken as "no
        // modifiers" and not as a missing argument.
        p->refs[i].modifiers = i == 0 ? &p->modifier : nullptr;
        p->refs[i].modifier_count = i == 0 ? 1 : 0;
        *slots[i] = &p->refs[i];
    }
}

TEST_F(Nx_Gdt, InitGivesEachKindItsDefaultsAndRefusesOthers)
{
    UF_GDT_tolerance_s t;
    // The fields are set to other values first, so the defaults checked below can only come from
    // the init call and not from the way the record was constructed.
    t.value = 7;
    t.material_modifier = 0;
    ASSERT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &t), 0);
    EXPECT_EQ(t.value, 0);
    EXPECT_EQ(t.material_modifier, NX_GDT_MODIFIER_NONE);
    UF_GDT_multiple_s m;
    m.count = 9;
    m.datums[2] = 77;
    ASSERT_EQ(UF_GDT_init(UF_GDT_MULTIPLE_KIND, &m), 0);
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.datums[2], NULL_TAG);
    // Every kind the calls take is filled; the kinds between them are none.
    alignas(16) unsigned char buffer[512];
    for (int kind : {0, 1, 3, 4, 5, 6, 7, 8, 11, 12, 15, 16, 17, 18, 19})
        EXPECT_EQ(UF_GDT_init(kind, buffer), 0) << kind;
    // The values just outside the range, -1 and 20, are tried together with the gaps inside it and
    // one far off. A plain range check would wrongly accept 2, 9, 10, 13 and 14.
    for (int kind : {-1, 2, 9, 10, 13, 14, 20, 1000})
        EXPECT_EQ(UF_GDT_init(kind, buffer), NX_status_bad_value) << kind;
    // The kind is a valid one, so the status can only be about the null record.
    EXPECT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Gdt, FcfMakesAFeatureOverTheFacesKeepingEveryFrame)
{
    // Datums are made before feature_over is called for the feature, because datum() reuses the
    // same shared members.
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B");
    std::vector<tag_t> faces = {faces_[2], faces_[3]};
    UF_GDT_feature_s f = feature_over(faces, UF_GDT_PIN_FEATURE);
    Frame_Parts first, second;
    build_frame(&first, 0.1, 0, a, b, 2);
    build_frame(&second, 0.05, NX_GDT_MODIFIER_NONE, a, NULL_TAG, 0);
    // The frames are copied into one array, but their pointers still lead into first and second,
    // so both must outlive the call.
    UF_GDT_frame_s frames[2] = {first.frame, second.frame};
    UF_GDT_fcf_s fcf;
    ASSERT_EQ(UF_GDT_init(UF_GDT_FCF_KIND, &fcf), 0);
    fcf.characteristic = 9;
    fcf.frame_count = 2;
    fcf.frames = frames;
    tag_t feature = NULL_TAG, frame = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 0);

    // This reference and the one below are read before the feature is changed again; after the
    // later add call the record is looked up afresh.
    const nx::Gdt_Data& g = kept(feature);
    EXPECT_EQ(g.name, "#12");
    EXPECT_EQ(g.description, " ");
    EXPECT_EQ(g.feature_type, UF_GDT_PIN_FEATURE);
    EXPECT_EQ(g.option, UF_GDT_ALL_OVER_OPTION);
    EXPECT_EQ(g.display.values, std::vector<int>{5});
    ASSERT_EQ(g.face_sets.size(), 1u);
    EXPECT_EQ(g.face_sets[0], faces);
    // The links go both ways: the feature lists its FCFs, and each FCF names its feature. The two
    // calls that make an FCF have to keep both ends.
    EXPECT_EQ(g.fcfs, std::vector<tag_t>{frame});
    const nx::Gdt_Data& h = kept(frame);
    EXPECT_EQ(h.feature, feature);
    EXPECT_EQ(h.characteristic, 9);
    ASSERT_EQ(h.frames.size(), 2u);
    EXPECT_EQ(h.frames[0].value, 0.1);
    EXPECT_EQ(h.frames[0].zone_shape, 1);
    EXPECT_EQ(h.frames[0].material_modifier, 0);
    EXPECT_EQ(h.frames[0].refs[0].datum, a);
    // The modifier list is compared whole: primary {2} from ref_modifier, secondary empty. A value
    // leaking from one reference to the next would show here.
    EXPECT_EQ(h.frames[0].refs[0].modifiers, std::vector<int>{2});
    EXPECT_EQ(h.frames[0].refs[1].datum, b);
    EXPECT_TRUE(h.frames[0].refs[1].modifiers.empty());
    EXPECT_FALSE(h.frames[0].refs[2].present);
    EXPECT_EQ(h.frames[1].value, 0.05);
    // The second frame was built with NULL_TAG for b, so its secondary is absent even though the
    // first frame has one. References are kept per frame.
    EXPECT_FALSE(h.frames[1].refs[1].present);

    // The faces answer the feature (and only theirs); the feature its faces.
    int n = -1;
    tag_t* list = nullptr;
    ASSERT_EQ(UF_GDT_ask_features_of_face(faces_[2], &n, &list), 0);
    EXPECT_EQ(take(n, list), std::vector<tag_t>{feature});
    // Face 4 carries neither a datum nor the feature. The answer is then success with a count of 0
    // and a null list, so there is nothing to free and a caller must not take null for an error.
    ASSERT_EQ(UF_GDT_ask_features_of_face(faces_[4], &n, &list), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(UF_GDT_ask_faces(feature, &n, &list), 0);
    EXPECT_EQ(take(n, list), faces);

    // A second FCF on the same feature: one more geometric tolerance, in order.
    tag_t frame2 = NULL_TAG;
    // The same record is reused with its count lowered to 1, so the new FCF takes the first frame
    // only, although the array still holds two.
    fcf.frame_count = 1;
    ASSERT_EQ(UF_GDT_add_fcf(feature, &fcf, &frame2), 0);
    EXPECT_EQ(kept(feature).fcfs, (std::vector<tag_t>{frame, frame2}));
    // Types are answered once per tolerance and not once per distinct kind: two FCFs give the
    // geometric type twice.
    EXPECT_EQ(types_of(feature),
              (std::vector<int>{UF_GDT_GEOMETRIC_TOLERANCE_TYPE, UF_GDT_GEOMETRIC_TOLERANCE_TYPE}));
    int type = -1;
    // Asked of an FCF, the feature type is that of the feature it belongs to, here the pin type
    // given when the feature was made.
    ASSERT_EQ(UF_GDT_ask_feature_type(frame2, &type), 0);
    EXPECT_EQ(type, UF_GDT_PIN_FEATURE);
}

TEST_F(Nx_Gdt, RefusedCallsMakeNothing)
{
    const tag_t a = datum(faces_[0], "A");
    tag_t line = NULL_TAG;
    // A live object of the wrong kind. It separates "not a face, datum or feature" from "no such
    // object", which the cases below try with a tag that names nothing.
    UF_CURVE_line_s l = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    // Taken after the datum is made, so the datum is part of the base count. The type covers
    // features as well as FCFs, which lets one number catch either being left behind by a refused
    // call.
    const int before = count_of_type(UF_gdt_type);
    // Each case starts from a record that is otherwise valid and spoils one thing. The spoiler is
    // a plain function pointer, so its lambda can't capture anything; that is why the line and the
    // datum are handed in as arguments.
    struct Case {
        const char* what;
        void (*spoil)(UF_GDT_feature_s&, UF_GDT_fcf_s&, Frame_Parts&, tag_t line, tag_t a);
        int status;
    };
    const Case cases[] = {
        {"no faces",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) {
             // Both counts go to 0, so the record names no face in either place. With the set left
             // alone, its two faces would still be given.
             f.face_count = 0;
             f.face_set_count = 0;
         },
         NX_status_bad_value},
        {"negative count",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) { f.face_count = -1; },
         NX_status_bad_value},
        {"count without list",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) { f.faces = nullptr; },
         NX_status_bad_value},
        {"a line for a face",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t line, tag_t) {
             // Writes through to the vector made for this round, which the face set shares. The
             // vector is rebuilt for the next case, so the line doesn't stay.
             f.faces[1] = line;
         },
         NX_status_bad_tag},
        {"a dead tag for a face",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) {
             f.faces[0] = 999999;
         },
         NX_status_bad_tag},
        {"a face twice",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) {
             // Both tags are live faces; it is the repetition that is refused, hence a bad value
             // and not a bad tag.
             f.faces[1] = f.faces[0];
         },
         NX_status_bad_value},
        {"feature type",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) {
             f.feature_type = UF_GDT_FEATURE_TYPE_MAX + 1;
         },
         NX_status_bad_value},
        {"option",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) { f.option = 2; },
         NX_status_bad_value},
        {"display count",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) {
             // Only one value stands behind the display pointer, so the count has to be refused
             // before the list is read. The same holds for the frame and datum modifier counts
             // further down.
             f.display->count = NX_GDT_DISPLAY_VALUES_MAX + 1;
         },
         NX_status_bad_value},
        {"a datum in a face set",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t a) {
             // The face set keeps a pointer to this variable after the lambda returns, so it has
             // to be static. It is assigned on its own line because a static's initialiser runs
             // only once.
             static tag_t held = NULL_TAG;
             held = a;
             f.face_sets[0].count = 1;
             f.face_sets[0].faces = &held;
         },
         NX_status_bad_tag},
        {"a face set count below 0",
         [](UF_GDT_feature_s& f, UF_GDT_fcf_s&, Frame_Parts&, tag_t, tag_t) {
             f.face_sets[0].count = -1;
         },
         NX_status_bad_value},
        {"characteristic",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s& c, Frame_Parts&, tag_t, tag_t) {
             c.characteristic = NX_GDT_CHARACTERISTIC_MAX + 1;
         },
         NX_status_bad_value},
        {"no frames",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s& c, Frame_Parts&, tag_t, tag_t) { c.frame_count = 0; },
         NX_status_bad_value},
        {"too many frames",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s& c, Frame_Parts&, tag_t, tag_t) {
             c.frame_count = NX_GDT_FRAMES_MAX + 1;
         },
         NX_status_bad_value},
        {"frame without tolerance",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s& c, Frame_Parts&, tag_t, tag_t) {
             // The frames pointer leads to the frame in Frame_Parts, so this clears the tolerance
             // of the frame that will be passed. A missing tolerance answers as a null argument,
             // unlike an out-of-range count.
             c.frames[0].tolerance = nullptr;
         },
         NX_status_null_argument},
        {"value not finite",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s&, Frame_Parts& p, tag_t, tag_t) {
             // The frame points at this tolerance, so changing it here changes what the call
             // reads. NaN compares false with everything, so a check written only as "less than a
             // limit" would let it through.
             p.tolerance.value = std::numeric_limits<double>::quiet_NaN();
         },
         NX_status_bad_value},
        {"material modifier",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s&, Frame_Parts& p, tag_t, tag_t) {
             p.tolerance.material_modifier = 5;
         },
         NX_status_bad_value},
        {"zone shape",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s&, Frame_Parts& p, tag_t, tag_t) {
             p.tolerance.zone_shape = -1;
         },
         NX_status_bad_value},
        {"a line for a datum",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s&, Frame_Parts& p, tag_t line, tag_t) {
             p.refs[0].datum = line;
         },
         NX_status_bad_tag},
        {"datum modifiers",
         [](UF_GDT_feature_s&, UF_GDT_fcf_s&, Frame_Parts& p, tag_t, tag_t) {
             p.refs[0].modifier_count = NX_GDT_DATUM_MODIFIERS_MAX + 1;
         },
         NX_status_bad_value},
    };
    // Everything is rebuilt for each case, including the shared fixture members, so one case's
    // damage can't cause the next one's status.
    for (const Case& k : cases) {
        std::vector<tag_t> faces = {faces_[2], faces_[3]};
        UF_GDT_feature_s f = feature_over(faces);
        Frame_Parts p;
        build_frame(&p, 0.1, 0, a, NULL_TAG, 1);
        UF_GDT_fcf_s fcf;
        UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
        fcf.characteristic = 1;
        fcf.frame_count = 1;
        fcf.frames = &p.frame;
        k.spoil(f, fcf, p, line, a);
        // The outputs start at 1, so finding NULL_TAG afterwards proves that the refused call
        // cleared them. Callers may then test the tags even when they dropped the status.
        tag_t feature = 1, frame = 1;
        EXPECT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), k.status) << k.what;
        EXPECT_EQ(feature, NULL_TAG) << k.what;
        EXPECT_EQ(frame, NULL_TAG) << k.what;
    }
    // One count after the whole table is enough: an object left by any of the cases would raise
    // it.
    EXPECT_EQ(count_of_type(UF_gdt_type), before);
    // The add calls refuse what is no tolerance feature.
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    tag_t frame = NULL_TAG;
    // The record holds only its defaults here, yet the answer is about the tag: the line is no
    // tolerance feature. The next call turns it round, with a feature that would do and a null
    // record.
    EXPECT_EQ(UF_GDT_add_fcf(line, &fcf, &frame), NX_status_bad_tag);
    EXPECT_EQ(UF_GDT_add_fcf(a, nullptr, &frame), NX_status_null_argument);
    int n = 0;
    tag_t* list = nullptr;
    EXPECT_EQ(UF_GDT_ask_faces(line, &n, &list), NX_status_bad_tag);
    EXPECT_EQ(UF_GDT_ask_features_of_face(line, &n, &list), NX_status_bad_tag);
    EXPECT_EQ(count_of_type(UF_gdt_type), before);
}

TEST_F(Nx_Gdt, AppendedTextIsKeptPerLocationLineAfterLine)
{
    const tag_t a = datum(faces_[0], "A");
    std::vector<tag_t> faces = {faces_[2]};
    UF_GDT_feature_s f = feature_over(faces);
    Frame_Parts p;
    build_frame(&p, 0.1, 0, a, NULL_TAG, 0);
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    fcf.frame_count = 1;
    fcf.frames = &p.frame;
    tag_t feature = NULL_TAG, frame = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 0);
    // Arrays and not literals, because the call takes a list of pointers to writable characters.
    char first[] = "2X", second[] = "UNLESS NOTED", above[] = "TOP";
    char* one[1] = {first};
    char* two[1] = {second};
    char* top[1] = {above};
    ASSERT_EQ(UF_GDT_set_appended_text(frame, NX_GDT_APPENDED_BELOW, 1, one), 0);
    // The second call on the same location adds a line and doesn't replace the first. "2X" then
    // "UNLESS NOTED" is the order read back, while the line for the other location stays apart.
    ASSERT_EQ(UF_GDT_set_appended_text(frame, NX_GDT_APPENDED_BELOW, 1, two), 0);
    ASSERT_EQ(UF_GDT_set_appended_text(frame, NX_GDT_APPENDED_ABOVE, 1, top), 0);
    EXPECT_EQ(kept(frame).appended[NX_GDT_APPENDED_BELOW],
              (std::vector<std::string>{"2X", "UNLESS NOTED"}));
    EXPECT_EQ(kept(frame).appended[NX_GDT_APPENDED_ABOVE], std::vector<std::string>{"TOP"});
    // A list whose one entry is null and a null list with a count of 1 are refused alike, both as
    // null arguments.
    char* none[1] = {nullptr};
    EXPECT_EQ(UF_GDT_set_appended_text(frame, 2, 1, one), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_set_appended_text(frame, 0, -1, one), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_set_appended_text(frame, 0, 1, none), NX_status_null_argument);
    EXPECT_EQ(UF_GDT_set_appended_text(frame, 0, 1, nullptr), NX_status_null_argument);
    // The text belongs to an FCF, so the feature's own tag won't do, even though the feature has
    // that FCF.
    EXPECT_EQ(UF_GDT_set_appended_text(feature, 0, 1, one), NX_status_bad_tag);
    // Each location holds NX_GDT_APPENDED_LINES_MAX lines at most: the next call is refused
    // whole.
    for (int i = 2; i < NX_GDT_APPENDED_LINES_MAX; ++i)
        ASSERT_EQ(UF_GDT_set_appended_text(frame, NX_GDT_APPENDED_BELOW, 1, one), 0);
    // The loop began at 2 because two lines were already there, so the location is now exactly
    // full. One more line is refused, and the size checked next shows that nothing was added.
    EXPECT_EQ(UF_GDT_set_appended_text(frame, NX_GDT_APPENDED_BELOW, 1, one), NX_status_bad_value);
    EXPECT_EQ(kept(frame).appended[NX_GDT_APPENDED_BELOW].size(),
              static_cast<size_t>(NX_GDT_APPENDED_LINES_MAX));
    // One character over the limit, the shortest text that must be refused. The line added earlier
    // is still the only one at its location afterwards.
    std::string long_line(NX_GDT_TEXT_MAX + 1, 'x');
    char* long_one[1] = {long_line.data()};
    EXPECT_EQ(UF_GDT_set_appended_text(frame, 0, 1, long_one), NX_status_name_too_long);
    EXPECT_EQ(kept(frame).appended[NX_GDT_APPENDED_ABOVE].size(), 1u);
}

TEST_F(Nx_Gdt, SizeToleranceAndItsDirectedDimension)
{
    std::vector<tag_t> faces = {faces_[0], faces_[1]};
    UF_GDT_feature_s f = feature_over(faces);
    UF_GDT_size_s s;
    ASSERT_EQ(UF_GDT_init(UF_GDT_SIZE_KIND, &s), 0);
    s.type = 1;
    s.nominal = 20;
    s.upper = 0.1;
    // Deviations are signed and kept as given: with a nominal of 20 this stands for 19.9 to 20.1.
    // The sign must survive the trip, so -0.1 is read back below.
    s.lower = -0.1;
    s.field4 = 4;
    s.field8 = 6;
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
    EXPECT_TRUE(kept(t).has_size);
    EXPECT_EQ(kept(t).size.nominal, 20);
    EXPECT_EQ(kept(t).size.lower, -0.1);
    EXPECT_EQ(kept(t).size.field8, 6);
    // A second size on the feature is refused; the first stays.
    s.nominal = 99;
    // The feature holds one size at most. The offered nominal is 99, so reading 20 next shows that
    // the refusal didn't overwrite the kept one.
    EXPECT_EQ(UF_GDT_add_size_tolerance(t, &s), NX_status_bad_value);
    EXPECT_EQ(kept(t).size.nominal, 20);

    UF_GDT_directed_s d;
    ASSERT_EQ(UF_GDT_init(UF_GDT_DIRECTED_KIND, &d), 0);
    d.kind = 0;
    // Copies the size while its nominal is 99. The directed dimension has a size of its own, so 99
    // is expected there later while the feature's own size keeps 20.
    d.size = s;
    tag_t origins[2] = {faces_[4], faces_[5]};
    d.origins = origins;
    d.origin_count = 2;
    // The record points at this array, so changing an entry here is enough; the pointer needn't be
    // set again. The first origin stays valid, so the second must be checked as well.
    origins[1] = 424242;
    EXPECT_EQ(UF_GDT_set_directed_dimension(t, &d), NX_status_bad_tag);
    origins[1] = faces_[5];
    d.kind = 2;
    EXPECT_EQ(UF_GDT_set_directed_dimension(t, &d), NX_status_bad_value);
    d.kind = 0;
    // Checked after both refusals: neither the dead origin nor the kind of 2 may leave a half-made
    // directed dimension on the feature.
    EXPECT_FALSE(kept(t).has_directed);
    ASSERT_EQ(UF_GDT_set_directed_dimension(t, &d), 0);
    EXPECT_EQ(kept(t).directed.origins, (std::vector<tag_t>{faces_[4], faces_[5]}));
    EXPECT_EQ(kept(t).directed.size.nominal, 99);
    // A directed dimension can be set once. The same valid record that was just taken is now
    // refused.
    EXPECT_EQ(UF_GDT_set_directed_dimension(t, &d), NX_status_bad_value);
    EXPECT_EQ(types_of(t),
              (std::vector<int>{UF_GDT_SIZE_TOLERANCE_TYPE, UF_GDT_DIRECTED_DIMENSION_TYPE}));

    // A size added to a feature made by an FCF comes after its geometric tolerance; a directed
    // dimension needs a size to direct.
    const tag_t a = datum(faces_[2], "A");
    std::vector<tag_t> other = {faces_[3]};
    UF_GDT_feature_s g = feature_over(other);
    Frame_Parts p;
    build_frame(&p, 0.1, 0, a, NULL_TAG, 0);
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    fcf.frame_count = 1;
    fcf.frames = &p.frame;
    tag_t feature = NULL_TAG, frame = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&g, &fcf, &feature, &frame), 0);
    // This feature has an FCF but no size yet, so the record that worked above is refused here.
    // After the size is added, the types come in the order in which they were put on.
    EXPECT_EQ(UF_GDT_set_directed_dimension(feature, &d), NX_status_bad_value);
    ASSERT_EQ(UF_GDT_add_size_tolerance(feature, &s), 0);
    EXPECT_EQ(types_of(feature),
              (std::vector<int>{UF_GDT_GEOMETRIC_TOLERANCE_TYPE, UF_GDT_SIZE_TOLERANCE_TYPE}));
    s.upper = std::numeric_limits<double>::infinity();
    // Until here t holds the tag of the live size feature, so NULL_TAG afterwards shows that a
    // refused create clears the output and doesn't leave the old tag standing.
    EXPECT_EQ(UF_GDT_create_size_tolerance(&g, &s, &t), NX_status_bad_value);
    EXPECT_EQ(t, NULL_TAG);
}

TEST_F(Nx_Gdt, DatumsMultipleDatumsAndTargets)
{
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B");
    EXPECT_EQ(kept(a).label, "A");
    EXPECT_EQ(types_of(a), std::vector<int>{UF_GDT_DATUM_IDENTIFIER_TYPE});
    // A second label on a datum is refused; one on a feature made by an FCF is taken.
    UF_GDT_datum_s d;
    UF_GDT_init(UF_GDT_DATUM_KIND, &d);
    char c_label[] = "C", empty[] = "";
    d.label = c_label;
    // The label itself would do; it is refused because the feature already has one. Adding must
    // not rename a datum.
    EXPECT_EQ(UF_GDT_add_datum_identifier(a, &d), NX_status_bad_value);
    d.label = empty;
    std::vector<tag_t> faces = {faces_[2]};
    UF_GDT_feature_s f = feature_over(faces);
    tag_t t = NULL_TAG;
    // An empty label, a null one and one that is too long are three different refusals: bad value,
    // null argument and name too long.
    EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), NX_status_bad_value);
    d.label = nullptr;
    EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), NX_status_null_argument);
    std::string long_label(NX_GDT_TEXT_MAX + 1, 'L');
    d.label = long_label.data();
    EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), NX_status_name_too_long);
    // A feature made by an FCF takes a label after its geometric tolerance.
    Frame_Parts p;
    build_frame(&p, 0.1, 0, a, NULL_TAG, 0);
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    fcf.frame_count = 1;
    fcf.frames = &p.frame;
    tag_t featured = NULL_TAG, frame = NULL_TAG;
    // The same record that went through the three refused calls is used again, now for an FCF.
    ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &featured, &frame), 0);
    d.label = c_label;
    ASSERT_EQ(UF_GDT_add_datum_identifier(featured, &d), 0);
    EXPECT_EQ(kept(featured).label, "C");
    EXPECT_EQ(types_of(featured),
              (std::vector<int>{UF_GDT_GEOMETRIC_TOLERANCE_TYPE, UF_GDT_DATUM_IDENTIFIER_TYPE}));
    // A label goes on the feature. The FCF's tag is refused, although it leads to the same
    // feature.
    EXPECT_EQ(UF_GDT_add_datum_identifier(frame, &d), NX_status_bad_tag);

    // Multiple: live identifiers, at most three, each once.
    std::vector<tag_t> none;
    // A multiple datum is made over no faces at all: it takes its meaning from the identifiers it
    // lists. This is the one create call here given a feature record without faces, and its kept
    // face list is empty.
    UF_GDT_feature_s mf = feature_over(none);
    UF_GDT_multiple_s m;
    UF_GDT_init(UF_GDT_MULTIPLE_KIND, &m);
    m.count = 2;
    m.datums[0] = a;
    m.datums[1] = b;
    tag_t multiple = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_datum_multiple(&mf, &m, &multiple), 0);
    EXPECT_EQ(kept(multiple).members, (std::vector<tag_t>{a, b}));
    // A multiple datum doesn't take a label of its own.
    EXPECT_EQ(UF_GDT_add_datum_identifier(multiple, &d), NX_status_bad_value);
    EXPECT_TRUE(kept(multiple).faces.empty());
    EXPECT_EQ(types_of(multiple), std::vector<int>{UF_GDT_DATUM_MULTIPLE_TYPE});
    struct Bad {
        int count;
        tag_t second;
        int status;
    };
    // The first entry of the list stays a throughout; each row changes the count or the second
    // entry. {2, a} repeats a datum, {2, multiple} offers a multiple datum as a member, and {2,
    // body_} offers a live object that is no datum.
    for (const Bad& bad : {Bad{UF_GDT_MULTIPLE_MAX + 1, b, NX_status_bad_value},
                           Bad{0, b, NX_status_bad_value}, Bad{2, a, NX_status_bad_value},
                           Bad{2, multiple, NX_status_bad_tag}, Bad{2, body_, NX_status_bad_tag}}) {
        m.count = bad.count;
        m.datums[1] = bad.second;
        tag_t out = 1;
        EXPECT_EQ(UF_GDT_create_datum_multiple(&mf, &m, &out), bad.status) << bad.count;
        EXPECT_EQ(out, NULL_TAG);
    }

    // Targets on a datum identifier with smart points.
    const tag_t p1 = smart_point(1, 2, 3), p2 = smart_point(4, 5, 6);
    double at[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_ask_point_data(p2, at), 0);
    EXPECT_EQ(at[0], 4);
    EXPECT_EQ(at[2], 6);
    UF_GDT_target_point_s tp;
    UF_GDT_init(UF_GDT_TARGET_POINT_KIND, &tp);
    tp.point = p1;
    // The location is given beside the point, not taken from it. Here the two agree at (1, 2, 3).
    tp.location[0] = 1;
    tp.location[1] = 2;
    tp.location[2] = 3;
    tp.datum = a;
    tp.number = 12;
    tag_t target = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_target_point(&tp, &target), 0);
    EXPECT_EQ(kept(target).target.number, 12);
    EXPECT_EQ(kept(target).target.location[1], 2);
    EXPECT_EQ(types_of(target), std::vector<int>{UF_GDT_DATUM_TARGET_POINT_TYPE});
    UF_GDT_target_line_s tl;
    UF_GDT_init(UF_GDT_TARGET_LINE_KIND, &tl);
    tl.point1 = p1;
    tl.point2 = p2;
    tl.datum = a;
    tl.number = 2;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_target_line(&tl, &line), 0);
    UF_GDT_target_dia_s td;
    UF_GDT_init(UF_GDT_TARGET_DIA_KIND, &td);
    td.datum = b;
    td.number = 1;
    td.point = p1;
    // The diameter comes back as the first of the target's sizes. The rectangle below uses the
    // same two places, with the width first and the height second.
    td.diameter = 5;
    td.field4 = 2;
    td.second = 0;
    td.field6 = 2;
    td.flag = 1;
    tag_t dia = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_target_dia_area(&td, &dia), 0);
    EXPECT_EQ(kept(dia).target.sizes[0], 5);
    EXPECT_EQ(kept(dia).target.flag, 1);
    UF_GDT_target_rect_s tr;
    UF_GDT_init(UF_GDT_TARGET_RECT_KIND, &tr);
    tr.datum = b;
    tr.number = 3;
    tr.point = p2;
    tr.width = 4;
    tr.height = 2;
    tag_t rect = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_target_rect_area(&tr, &rect), 0);
    EXPECT_EQ(kept(rect).target.sizes[1], 2);
    // Each datum lists its own targets in the order they were made, whatever their kind: the point
    // and line under a, the round and rectangular areas under b.
    EXPECT_EQ(kept(a).targets, (std::vector<tag_t>{target, line}));
    EXPECT_EQ(kept(b).targets, (std::vector<tag_t>{dia, rect}));
    EXPECT_EQ(types_of(rect), std::vector<int>{UF_GDT_DATUM_TARGET_RECT_TYPE});

    // Refused: a multiple datum for the datum, a scalar for a point, a line of one point, a
    // negative number or size.
    tp.datum = multiple;
    EXPECT_EQ(UF_GDT_create_target_point(&tp, &target), NX_status_bad_tag);
    EXPECT_EQ(target, NULL_TAG);
    // The valid datum goes back in before the point is spoilt, so each refusal has a single cause.
    // The same is done with the point before the infinite location is tried.
    tp.datum = a;
    tp.point = kept(p1).context; // the body, no smart point
    EXPECT_EQ(UF_GDT_create_target_point(&tp, &target), NX_status_bad_tag);
    // Both ends are now the same live smart point. The tags are good, so this is a bad value: one
    // point gives no line.
    tl.point2 = p1;
    EXPECT_EQ(UF_GDT_create_target_line(&tl, &line), NX_status_bad_value);
    tr.number = -1;
    EXPECT_EQ(UF_GDT_create_target_rect_area(&tr, &rect), NX_status_bad_value);
    td.diameter = -5;
    EXPECT_EQ(UF_GDT_create_target_dia_area(&td, &dia), NX_status_bad_value);
    tp.point = p1;
    tp.location[1] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(UF_GDT_create_target_point(&tp, &target), NX_status_bad_value);
    int feature_type = -1;
    // A target is a live object of this module but no feature, so the status is wrong type. The
    // tag comes from the datum's list because the refused calls above have overwritten the local
    // variables.
    EXPECT_EQ(UF_GDT_ask_feature_type(kept(b).targets[0], &feature_type), NX_status_wrong_type);
    // Still two on each datum: a refused target isn't added to the list of the datum it named.
    EXPECT_EQ(kept(a).targets.size(), 2u);
    EXPECT_EQ(kept(b).targets.size(), 2u);
}

TEST_F(Nx_Gdt, SmartPointsAnswerTheirScalars)
{
    tag_t s[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(UF_SO_create_scalar_double(body_, 0, 10.0 * (i + 1), &s[i]), 0);
    tag_t p = NULL_TAG;
    // The point's context is a face here, while its scalars hang on the body; the two needn't
    // match.
    ASSERT_EQ(UF_SO_create_point_3_scalars(faces_[0], 3, s, &p), 0);
    double at[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(p, at), 0);
    EXPECT_EQ(at[0], 10);
    EXPECT_EQ(at[1], 20);
    EXPECT_EQ(at[2], 30);
    EXPECT_EQ(kept(p).update_option, 3);
    // The middle entry is a smart point instead of a scalar. The entries around it are valid, so
    // each of the three must be checked for its kind.
    tag_t bad[3] = {s[0], p, s[2]};
    tag_t q = 1;
    EXPECT_EQ(UF_SO_create_point_3_scalars(body_, 3, bad, &q), NX_status_bad_tag);
    EXPECT_EQ(q, NULL_TAG);
    EXPECT_EQ(UF_SO_create_scalar_double(999999, 0, 1, &q), NX_status_bad_tag);
    EXPECT_EQ(UF_SO_create_scalar_double(body_, 0, std::nan(""), &q), NX_status_bad_value);
    EXPECT_EQ(UF_SO_create_point_3_scalars(body_, 3, nullptr, &q), NX_status_null_argument);
}

TEST_F(Nx_Gdt, InstancesTakeTheSubtypeOfWhatTheyShowInTheWcs)
{
    const tag_t a = datum(faces_[0], "A");
    std::vector<tag_t> faces = {faces_[2]};
    UF_GDT_feature_s f = feature_over(faces);
    Frame_Parts p;
    build_frame(&p, 0.1, 0, a, NULL_TAG, 0);
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    fcf.frame_count = 1;
    fcf.frames = &p.frame;
    tag_t feature = NULL_TAG, frame = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 0);

    int value = -1;
    ASSERT_EQ(UF_GDT_ask_instance_display_information(&value), 0);
    // The setting starts at 0, takes 1 and refuses 7. It is read again after being set, because
    // the set call's status alone wouldn't show that it was kept.
    EXPECT_EQ(value, 0);
    ASSERT_EQ(UF_GDT_set_instance_display_information(1), 0);
    ASSERT_EQ(UF_GDT_ask_instance_display_information(&value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(UF_GDT_set_instance_display_information(7), NX_status_bad_value);

    const double origin[3] = {5, 6, 7}, attach_point[3] = {1, 2, 3};
    tag_t instance = NULL_TAG;
    // An FCF instance is given the feature to show, not the FCF's own tag; one of the refused rows
    // below passes the FCF and gets a bad tag. NULL_TAG for the view is allowed.
    ASSERT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, feature, NULL_TAG, faces_[2], origin,
                                     attach_point, &instance),
              0);
    int type = -1, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(instance, &type, &subtype), 0);
    EXPECT_EQ(type, UF_gdt_instance_type);
    EXPECT_EQ(subtype, NX_GDT_INSTANCE_FCF_SUBTYPE);
    const nx::Gdt_Instance& i = kept(instance).instance;
    EXPECT_EQ(i.object, feature);
    EXPECT_EQ(i.attach, faces_[2]);
    EXPECT_EQ(i.origin[2], 7);
    EXPECT_EQ(i.attach_point[0], 1);
    // The test never moves the WCS, so the matrix kept with the instance is expected to have 1 on
    // its diagonal; entries 0 and 4 are the first two of those.
    EXPECT_EQ(i.wcs_matrix[0], 1);
    EXPECT_EQ(i.wcs_matrix[4], 1);
    // The feature lists the instances that show it, as the instance names the feature.
    EXPECT_EQ(kept(feature).instances, std::vector<tag_t>{instance});
    tag_t datum_instance = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, a, NULL_TAG, faces_[0], origin,
                                     attach_point, &datum_instance),
              0);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(datum_instance, &type, &subtype), 0);
    EXPECT_EQ(subtype, NX_GDT_INSTANCE_DATUM_SUBTYPE);

    // A datum instance of an FCF's feature, an FCF instance of a datum, an unknown type, a
    // line to attach to, an unfinite origin: refused.
    tag_t line = NULL_TAG;
    UF_CURVE_line_s l = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    const double nan_origin[3] = {std::nan(""), 0, 0};
    struct Bad {
        int type;
        tag_t object, attach;
        const double* origin;
        int status;
    };
    // Every row differs from a call that would succeed in one respect. A wrong pairing of instance
    // type and object is a bad value; a tag of the wrong kind is a bad tag.
    for (const Bad& bad :
         {Bad{UF_GDT_DATUM_INSTANCE, feature, faces_[2], origin, NX_status_bad_value},
          Bad{UF_GDT_FCF_INSTANCE, a, faces_[0], origin, NX_status_bad_value},
          Bad{4, feature, faces_[2], origin, NX_status_bad_value},
          Bad{UF_GDT_FCF_INSTANCE, feature, line, origin, NX_status_bad_tag},
          Bad{UF_GDT_FCF_INSTANCE, frame, faces_[2], origin, NX_status_bad_tag},
          Bad{UF_GDT_FCF_INSTANCE, feature, faces_[2], nan_origin, NX_status_bad_value}}) {
        tag_t out = 1;
        EXPECT_EQ(UF_GDT_create_instance(bad.type, bad.object, NULL_TAG, bad.attach, bad.origin,
                                         attach_point, &out),
                  bad.status);
        EXPECT_EQ(out, NULL_TAG);
    }
    // The two instances made above and none from the refused rows. The count rises to 3 further
    // down, when the one in the view is added.
    EXPECT_EQ(count_of_type(UF_gdt_instance_type), 2);
    // A model view of the part is taken; a dead one or a line for a view is not.
    Nx_Model_View_Spec spec;
    spec.name = "FRONT";
    tag_t view = NULL_TAG, in_view = NULL_TAG, out = 1;
    ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
    ASSERT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, feature, view, faces_[2], origin,
                                     attach_point, &in_view),
              0);
    EXPECT_EQ(kept(in_view).instance.view, view);
    EXPECT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, feature, line, faces_[2], origin,
                                     attach_point, &out),
              NX_status_bad_tag);
    // A dead tag and a live line get the same answer for the view, so a caller can't tell the two
    // cases apart by the status.
    EXPECT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, feature, 999999, faces_[2], origin,
                                     attach_point, &out),
              NX_status_bad_tag);
    EXPECT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, feature, NULL_TAG, faces_[2], nullptr,
                                     attach_point, &out),
              NX_status_null_argument);
    EXPECT_EQ(count_of_type(UF_gdt_instance_type), 3);

    // What the objects are: features, FCFs and targets answer; anything else is the wrong type.
    int n = 0;
    int* types = nullptr;
    // The type query does tell them apart: a live object of another kind is the wrong type, a tag
    // that names nothing is a bad tag.
    EXPECT_EQ(UF_GDT_ask_tolerance_types(line, &n, &types), NX_status_wrong_type);
    EXPECT_EQ(UF_GDT_ask_tolerance_types(999999, &n, &types), NX_status_bad_tag);
    EXPECT_EQ(types_of(frame), std::vector<int>{UF_GDT_GEOMETRIC_TOLERANCE_TYPE});
    int feature_type = -1;
    ASSERT_EQ(UF_GDT_ask_feature_type(a, &feature_type), 0);
    EXPECT_EQ(feature_type, UF_GDT_PLANE_FEATURE);
    EXPECT_EQ(UF_GDT_ask_feature_type(line, &feature_type), NX_status_wrong_type);
}

TEST_F(Nx_Gdt, JournalledAndInjectedFailuresMakeNothing)
{
    const tag_t a = datum(faces_[0], "A");
    std::vector<tag_t> faces = {faces_[2], faces_[3]};
    UF_GDT_feature_s f = feature_over(faces);
    Frame_Parts p;
    build_frame(&p, 0.1, 0, a, NULL_TAG, 0);
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    fcf.characteristic = 9;
    fcf.frame_count = 1;
    fcf.frames = &p.frame;
    // Clears what SetUp and the datum have written, so the text searched below starts with the
    // calls made from here on.
    nx_journal_clear();
    tag_t feature = NULL_TAG, frame = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 0);
    const std::string journal = nx_journal_text();
    // The entry must show the inputs as given, with both face tags in order, and then go on to the
    // results. The numbers 8 and 3 are the plane type and the all-over option from feature_over;
    // changing that helper's defaults means changing this text too.
    EXPECT_NE(journal.find("UF_GDT_create_fcf(face_count=2, faces=[" + std::to_string(faces_[2]) +
                           ", " + std::to_string(faces_[3]) +
                           "], name=\"#12\", feature_type=8, "
                           "option=3, characteristic=9, frame_count=1) -> feature="),
              std::string::npos)
        << journal;
    const int before = count_of_type(UF_gdt_type);
    // Faults for two calls are set at once, with statuses chosen here so they can't be mistaken
    // for ordinary ones. No UF_GDT_init may be slipped in before the one below, or it would meet
    // the fault instead.
    ASSERT_EQ(nx_inject_faults("UF_GDT_create_fcf=ifail:947004@1;UF_GDT_init=ifail:947003@1"), 0);
    EXPECT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 947004);
    EXPECT_EQ(count_of_type(UF_gdt_type), before);
    UF_GDT_tolerance_s t;
    t.value = 3;
    EXPECT_EQ(UF_GDT_init(UF_GDT_TOLERANCE_KIND, &t), 947003);
    EXPECT_EQ(t.value, 3); // untouched
    nx_clear_faults();
    // With the faults cleared, the very same record works: the failed call neither used it up nor
    // changed it. The count rises by 2, one for the feature and one for its FCF.
    EXPECT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 0);
    EXPECT_EQ(count_of_type(UF_gdt_type), before + 2);
}

// What the writers ask of a face to type it: its kind, parameter box and the normal at the box's
// middle, which points out of the material (away from the axis of a pin, towards it in a hole).
class Nx_Gdt_Faces : public Nx_Test {
protected:
    struct Seen {
        int type = 0;
        // The point and normal are those at the middle of the parameter box; the axis point, axis
        // and radius come from the face data.
        double point[3], normal[3], axis_point[3], axis[3], radius = 0;
    };

    // Joins three queries on one face: face data for the type, axis and radius, then the parameter
    // box, then the properties at the box's middle. The normal checked by the tests is the one
    // from the last query; norm_dir is asked for but not used.
    static Seen seen(tag_t face)
    {
        Seen s;
        double box[6], rad_data = 0, uv[4];
        int norm_dir = 0;
        EXPECT_EQ(UF_MODL_ask_face_data(face, &s.type, s.axis_point, s.axis, box, &s.radius,
                                        &rad_data, &norm_dir),
                  0);
        EXPECT_EQ(UF_MODL_ask_face_uv_minmax(face, uv), 0);
        // The box comes as a low and high pair for each parameter. An empty pair would put the
        // middle on an edge of the face, where the normal says less about it.
        EXPECT_LT(uv[0], uv[1]);
        EXPECT_LT(uv[2], uv[3]);
        const double mid[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2};
        double u1[3], v1[3], u2[3], v2[3], radii[2];
        EXPECT_EQ(UF_MODL_ask_face_props(face, mid, s.point, u1, v1, u2, v2, s.normal, radii), 0);
        return s;
    }

    // The distance from the axis of the point moved by the radius along the normal.
    static double moved_distance(const Seen& s)
    {
        double q[3], d[3];
        // q runs from a point on the axis to the moved point. Taking away its part along the axis
        // leaves the part square to it, whose length is the distance; this needs an axis of unit
        // length. For a radius of 5 an outward normal gives 5 + 5 = 10, an inward one 5 - 5 = 0.
        for (int i = 0; i < 3; ++i) q[i] = s.point[i] + s.radius * s.normal[i] - s.axis_point[i];
        const double along = q[0] * s.axis[0] + q[1] * s.axis[1] + q[2] * s.axis[2];
        for (int i = 0; i < 3; ++i) d[i] = q[i] - along * s.axis[i];
        return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }

    // Goes from the feature to its body and lists the faces of the whole body, so faces made by
    // later features on that body are included. The tags are copied out before the list is
    // deleted.
    static std::vector<tag_t> faces_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        std::vector<tag_t> out;
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            out.push_back(f);
        }
        UF_MODL_delete_list(&list);
        return out;
    }
};

TEST_F(Nx_Gdt_Faces, PinsHolesAndCapsFaceOutOfTheMaterial)
{
    new_part("faces.prt");
    // A pin of diameter 10 and height 20 on Z; its top cap's middle is its centre.
    double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // Sizes are handed over as text in writable arrays, as the modelling calls take them.
    char height[] = "20", diameter[] = "10";
    tag_t pin = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, z, &pin), 0);
    int cylinders = 0, planes = 0;
    for (tag_t f : faces_of(pin)) {
        const Seen s = seen(f);
        if (s.type == UF_MODL_CYLINDRICAL_FACE) {
            ++cylinders;
            EXPECT_NEAR(s.radius, 5, 1e-9);
            // The pin stands on the Z axis through the origin, so the distance from the axis is
            // simply that of x and y. This checks that the point lies on the surface before the
            // normal is used.
            EXPECT_NEAR(std::hypot(s.point[0], s.point[1]), 5, 1e-6);
            EXPECT_NEAR(moved_distance(s), 10, 1e-6); // convex: out to 2r
        } else if (s.type == UF_MODL_PLANAR_FACE) {
            ++planes;
            EXPECT_NEAR(std::hypot(s.point[0], s.point[1]), 0, 1e-6);
            // The cap at z 20 faces up, the one at 0 down.
            EXPECT_NEAR(s.normal[2], s.point[2] > 10 ? 1 : -1, 1e-9);
        }
    }
    // The checks in the loop run only for faces of a known type. Without these counts, a pin whose
    // faces answered another type would pass with nothing checked.
    EXPECT_EQ(cylinders, 1);
    EXPECT_EQ(planes, 2);

    // A hole of diameter 4 through a block: its face looks towards its axis.
    new_part("hole.prt");
    // The block spans -10 to 10 in x and y and 0 to 10 in z. The cylinder starts at z -1 and is 12
    // long, so it ends at 11 and sticks out by 1 at both ends; the hole goes right through, with
    // no end faces meeting the block's.
    double corner[3] = {-10, -10, 0}, centre[3] = {0, 0, -1};
    char a[] = "20", h[] = "10", through[] = "12", d4[] = "4";
    char* lengths[3] = {a, a, h};
    tag_t block = NULL_TAG, hole = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    // The negative sign cuts the cylinder out of the block. The new face is therefore found below
    // among the faces of the block's body.
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, centre, through, d4, z, &hole), 0);
    int holes = 0;
    for (tag_t f : faces_of(block)) {
        const Seen s = seen(f);
        if (s.type != UF_MODL_CYLINDRICAL_FACE) continue;
        ++holes;
        EXPECT_NEAR(s.radius, 2, 1e-9);
        EXPECT_NEAR(moved_distance(s), 0, 1e-6); // concave: onto the axis
    }
    EXPECT_EQ(holes, 1);
    double uv[4];
    EXPECT_EQ(UF_MODL_ask_face_uv_minmax(999999, uv), NX_status_bad_tag);
    // The null output is reported although the tag isn't a face either; the next line shows what
    // that tag gives when the output is there.
    EXPECT_EQ(UF_MODL_ask_face_uv_minmax(block, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_face_uv_minmax(block, uv), NX_status_wrong_type);
}

TEST_F(Nx_Gdt, ReadBackQueriesAnswerWhatIsKeptAndGiveEveryBlockBack)
{
    // Taken before the first query and compared on the last line. Each answer that holds lists
    // must be given back with its own free call in between, or the counts differ.
    const std::size_t held = nx_allocated_count();
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B");
    std::vector<tag_t> faces = {faces_[2], faces_[3]};
    UF_GDT_feature_s f = feature_over(faces, UF_GDT_HOLE_FEATURE);
    Frame_Parts first, second;
    build_frame(&first, 0.1, 0, a, b, 2);
    build_frame(&second, 0.2, 1, b, NULL_TAG, 0);
    UF_GDT_frame_s frames[2] = {first.frame, second.frame};
    UF_GDT_fcf_s fcf;
    UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
    fcf.characteristic = 7;
    fcf.frame_count = 2;
    fcf.frames = frames;
    tag_t feature = NULL_TAG, frame = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &feature, &frame), 0);
    char below[] = "BELOW";
    char* lines[1] = {below};
    ASSERT_EQ(UF_GDT_set_appended_text(frame, NX_GDT_APPENDED_BELOW, 1, lines), 0);
    UF_GDT_size_s s;
    UF_GDT_init(UF_GDT_SIZE_KIND, &s);
    s.type = 3;
    s.nominal = 8;
    // This field comes back as the last of the six in the answer's fields array, where 4 is looked
    // for at index 5.
    s.field10 = 4;
    ASSERT_EQ(UF_GDT_add_size_tolerance(feature, &s), 0);

    Nx_Gdt_Feature_Data d;
    ASSERT_EQ(nx_ask_gdt_feature(feature, &d), 0);
    EXPECT_STREQ(d.name, "#12");
    EXPECT_STREQ(d.description, " ");
    EXPECT_EQ(d.feature_type, UF_GDT_HOLE_FEATURE);
    EXPECT_EQ(d.option, UF_GDT_ALL_OVER_OPTION);
    ASSERT_EQ(d.face_count, 2);
    EXPECT_EQ(d.faces[1], faces_[3]);
    ASSERT_EQ(d.face_set_count, 1);
    // Face sets come back flat: one count for each set and a single run of faces. With one set of
    // two, the run starts with the feature's first face.
    EXPECT_EQ(d.face_set_counts[0], 2);
    EXPECT_EQ(d.face_set_faces[0], faces_[2]);
    ASSERT_EQ(d.type_count, 2);
    EXPECT_EQ(d.types[1], UF_GDT_SIZE_TOLERANCE_TYPE);
    ASSERT_EQ(d.fcf_count, 1);
    EXPECT_EQ(d.fcfs[0], frame);
    EXPECT_EQ(d.has_size, 1);
    EXPECT_EQ(d.size.type, 3);
    EXPECT_EQ(d.size.nominal, 8);
    EXPECT_EQ(d.size.fields[5], 4);
    EXPECT_EQ(d.has_label, 0);
    // Without a label the text is an empty string and not null, so it can be read as a string;
    // has_label tells whether there is one.
    EXPECT_STREQ(d.label, "");
    nx_free_gdt_feature(&d);
    // Freeing also clears the pointers in the record. The same record is filled again further down
    // for the datum.
    EXPECT_EQ(d.faces, nullptr);

    Nx_Gdt_Fcf_Data c;
    ASSERT_EQ(nx_ask_gdt_fcf(frame, &c), 0);
    EXPECT_EQ(c.feature, feature);
    EXPECT_EQ(c.characteristic, 7);
    ASSERT_EQ(c.frame_count, 2);
    EXPECT_EQ(c.frames[0].value, 0.1);
    EXPECT_EQ(c.frames[0].datums[1], b);
    ASSERT_EQ(c.frames[0].modifier_counts[0], 1);
    // The first index is the reference and the second the modifier within it, so this is the 2
    // given to the first frame's primary datum.
    EXPECT_EQ(c.frames[0].modifiers[0][0], 2);
    EXPECT_EQ(c.frames[1].material_modifier, 1);
    EXPECT_EQ(c.frames[1].present[1], 0);
    EXPECT_EQ(c.appended_counts[NX_GDT_APPENDED_ABOVE], 0);
    ASSERT_EQ(c.appended_counts[NX_GDT_APPENDED_BELOW], 1);
    EXPECT_STREQ(c.appended[NX_GDT_APPENDED_BELOW][0], "BELOW");
    nx_free_gdt_fcf(&c);

    // A target on smart points, a scalar and a point, an instance.
    const tag_t p = smart_point(7, 8, 9);
    // Filled by position, so the order of the record's members matters. The 1 after the point
    // comes back as the flag, and 6 and 2.5 as the two sizes.
    UF_GDT_target_rect_s tr{a, 4, p, 1, 0, 6, 2, 2.5, 2};
    tag_t target = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_target_rect_area(&tr, &target), 0);
    Nx_Gdt_Target_Data t;
    ASSERT_EQ(nx_ask_gdt_target(target, &t), 0);
    EXPECT_EQ(t.kind, UF_GDT_DATUM_TARGET_RECT_TYPE);
    EXPECT_EQ(t.datum, a);
    EXPECT_EQ(t.number, 4);
    EXPECT_EQ(t.points[0], p);
    EXPECT_EQ(t.sizes[0], 6);
    EXPECT_EQ(t.sizes[1], 2.5);
    EXPECT_EQ(t.size_fields[1], 2);
    EXPECT_EQ(t.flag, 1);
    Nx_Smart_Data sp;
    ASSERT_EQ(nx_ask_smart_object(p, &sp), 0);
    EXPECT_EQ(sp.subtype, NX_smart_point_subtype);
    EXPECT_EQ(sp.context, body_);
    EXPECT_EQ(sp.update_option, 3);
    EXPECT_EQ(sp.values[2], 9);
    Nx_Smart_Data scalar;
    // Follows the point to its second scalar, the y of (7, 8, 9). A scalar answers its one value
    // in the first place of the same array that holds all three for a point.
    ASSERT_EQ(nx_ask_smart_object(sp.scalars[1], &scalar), 0);
    EXPECT_EQ(scalar.subtype, NX_smart_scalar_subtype);
    EXPECT_EQ(scalar.values[0], 8);
    ASSERT_EQ(nx_ask_gdt_feature(a, &d), 0);
    EXPECT_EQ(d.has_label, 1);
    EXPECT_STREQ(d.label, "A");
    ASSERT_EQ(d.target_count, 1);
    EXPECT_EQ(d.targets[0], target);
    nx_free_gdt_feature(&d);

    const double origin[3] = {1, 2, 3}, at[3] = {4, 5, 6};
    tag_t instance = NULL_TAG;
    ASSERT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, a, NULL_TAG, faces_[0], origin, at,
                                     &instance),
              0);
    Nx_Gdt_Instance_Data i;
    ASSERT_EQ(nx_ask_gdt_instance(instance, &i), 0);
    EXPECT_EQ(i.instance_type, UF_GDT_DATUM_INSTANCE);
    EXPECT_EQ(i.object, a);
    EXPECT_EQ(i.attach, faces_[0]);
    EXPECT_EQ(i.attach_point[2], 6);

    // Each query refuses what is not its kind.
    EXPECT_EQ(nx_ask_gdt_feature(frame, &d), NX_status_bad_tag);
    // The tags here are all live objects of neighbouring kinds, so each query has to check the
    // kind and not just that the object exists.
    EXPECT_EQ(nx_ask_gdt_fcf(feature, &c), NX_status_bad_tag);
    EXPECT_EQ(nx_ask_gdt_target(feature, &t), NX_status_bad_tag);
    EXPECT_EQ(nx_ask_gdt_instance(feature, &i), NX_status_bad_tag);
    EXPECT_EQ(nx_ask_smart_object(feature, &sp), NX_status_bad_tag);
    EXPECT_EQ(nx_ask_gdt_feature(feature, nullptr), NX_status_null_argument);
    // No free call follows the target, smart object and instance queries, nor the refused ones, so
    // an equal count also shows that those leave no block held.
    EXPECT_EQ(nx_allocated_count(), held);
}

TEST_F(Nx_Gdt, MatrixTimesVectorIsByRows)
{
    // Rows (0 1 0), (-1 0 0), (0 0 2): (1, 2, 3) -> (2, -1, 6); onto itself the same.
    const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 2};
    double v[3] = {1, 2, 3}, out[3];
    // Each result is a row times the vector: 1 * 2 = 2, -1 * 1 = -1 and 2 * 3 = 6. Multiplying by
    // columns would give (-2, 1, 6), so this matrix tells the two apart.
    ASSERT_EQ(UF_MTX3_vec_multiply(v, m, out), 0);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[2], 6);
    // Input and output are the same array. Writing each result as soon as it was found would put 2
    // in v[0] and make the second -2 instead of -1, so the inputs must be read before the first
    // write.
    ASSERT_EQ(UF_MTX3_vec_multiply(v, m, v), 0);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2], 6);
    EXPECT_EQ(UF_MTX3_vec_multiply(nullptr, m, out), NX_status_null_argument);
}

} // namespace
