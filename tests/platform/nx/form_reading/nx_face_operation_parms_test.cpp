// The face operations' parameters as a history reader asks them: a made taper's, offset's,
// hollow's and thickened sheet's texts as their expressions read now, the faces a hollow removed
// as its pierced faces with the boundary and offset faces its fixture gave, a subdivided face's
// data; the reference parent texts the creators give; kinds and arguments refused; the data
// through a reopen, and damaged records refusing the file.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_sweeps.h"
#include "tests/support/scratch_dir.h"

namespace {

using nx_form_test::cube_face;
using nx_form_test::list_of;

char* text(const char* s)
{
    return const_cast<char*>(s);
}

class NxFaceOperationParms : public nx_form_test::Form_Reading_Test {
protected:
    // The angle may be a bare formula such as "5" or a named one such as "a=5", which makes an
    // expression a that a test can edit later. If creation fails the test is marked failed but
    // goes on with NULL_TAG.
    tag_t taper(const char* angle, const std::vector<tag_t>& faces)
    {
        double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        uf_list_p_t list = list_of(faces);
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_face_taper(origin, direction, text(angle), list, &f), 0);
        UF_MODL_delete_list(&list);
        return f;
    }
    // Both creators take the text, the face list and the out tag in the same order, so one helper
    // serves both and hollow picks the call.
    tag_t face_feature(bool hollow, const char* value, const std::vector<tag_t>& faces)
    {
        uf_list_p_t list = list_of(faces);
        tag_t f = NULL_TAG;
        EXPECT_EQ(hollow ? UF_MODL_create_hollow(text(value), list, &f)
                         : UF_MODL_create_face_offset(text(value), list, &f),
                  0);
        UF_MODL_delete_list(&list);
        return f;
    }
    // A sheet: the line x 0..10 at y = 200 swept 10 along z.
    tag_t sheet_body()
    {
        UF_CURVE_line_s l{{0, 200, 0}, {10, 200, 0}};
        tag_t line = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
        // With these limits along up the sheet spans z 0 to 10, which makes it 10 by 10.
        const double limits[2] = {0, 10}, up[3] = {0, 0, 1};
        // Stays null if the sweep makes nothing; the caller checks for that, as no status is
        // looked at here.
        tag_t body = NULL_TAG;
        uf5340(&line, limits, up, &body);
        return body;
    }
};

// The taper, offset and hollow queries share one signature, so the query itself is a parameter. A
// null text is answered as "(none)", which lets a test check in one comparison that a refusal
// handed nothing out; status is filled only when asked for.
std::string one_text(int (*ask)(tag_t, int, char**), tag_t f, int edit = NX_PARMS_EDIT,
                     int* status = nullptr)
{
    char* t = nullptr;
    const int s = ask(f, edit, &t);
    if (status != nullptr) *status = s;
    std::string out = t == nullptr ? "(none)" : t;
    UF_free(t);
    return out;
}

// The hollow's data as lists and texts.
struct Hollow {
    // The members are copies, so the arrays NX allocated can be freed before the tests look at
    // anything.
    int status = -1;
    double tolerance = 0;
    std::string thickness;
    std::vector<tag_t> pierced, boundary, offset;
    std::vector<std::string> texts;
};

// Copies everything, then frees it. The status is not looked at first, so a refusing query must
// leave its counts at 0 and its pointers null or allocated; the refusal test calls this on a taper
// and depends on that.
Hollow hollow_data(tag_t f)
{
    UF_MODL_hollow_data_s d;
    Hollow h;
    h.status = UF_MODL_ask_hollow_data(f, &d);
    h.tolerance = d.tolerance;
    h.thickness = d.thickness == nullptr ? "(none)" : d.thickness;
    h.pierced.assign(d.pierced_faces, d.pierced_faces + d.pierced_count);
    h.boundary.assign(d.boundary_faces, d.boundary_faces + d.boundary_count);
    h.offset.assign(d.offset_faces, d.offset_faces + d.offset_count);
    // offset_count measures two parallel arrays: the text at k belongs to the offset face at k.
    for (int k = 0; k < d.offset_count; ++k) h.texts.emplace_back(d.offset_thicknesses[k]);
    UF_free(d.thickness);
    UF_free(d.pierced_faces);
    UF_free(d.boundary_faces);
    UF_free(d.offset_faces);
    // A string array is freed with its count, as each string is an allocation of its own beside
    // the array.
    UF_free_string_array(d.offset_count, d.offset_thicknesses);
    return h;
}

// Answers one text for each reference parent of the feature. &f serves as an array of one feature.
// The parent tags are not used but are allocated with the texts, so they are freed as well.
std::vector<std::string> reference_texts(tag_t f)
{
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int n = 0;
    EXPECT_EQ(UF_MODL_ask_references_of_features(&f, 1, &parents, &texts, &n), 0);
    std::vector<std::string> out(texts, texts + n);
    UF_free(parents);
    UF_free_string_array(n, texts);
    return out;
}

} // namespace

// Each made feature answers its one text as its expression reads now (an edit shows), a plain
// formula as given; the creators' reference texts name the role (a hollow's removed faces are
// pierced faces).
TEST_F(NxFaceOperationParms, MadeFeaturesAnswerTheirTextsAndRoles)
{
    const tag_t top = cube_face(block_, 2, 100), end = cube_face(block_, 0, 0);
    // The named form makes an expression that can be edited below; the offset's plain "2" covers a
    // text without a name.
    const tag_t turned = taper("a=5", {end});
    const tag_t moved = face_feature(false, "2", {top});
    EXPECT_EQ(one_text(UF_MODL_ask_taper_parms, turned), "a=5");
    EXPECT_EQ(one_text(UF_MODL_ask_offset_parms, moved), "2");
    ASSERT_EQ(UF_MODL_edit_exp("a=7"), 0);
    // The edit is followed by an update before the text is read again, so "a=7" is what the
    // feature answers once the model is up to date.
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_EQ(one_text(UF_MODL_ask_taper_parms, turned), "a=7");
    // Compared whole: the leading space and the two spaces before "for" are part of the text.
    EXPECT_EQ(reference_texts(turned), (std::vector<std::string>{" Face  for BLOCK(1)"}));
    EXPECT_EQ(reference_texts(moved), (std::vector<std::string>{" Face  for BLOCK(1)"}));
    const tag_t shelled = face_feature(true, "t=4", {cube_face(block_, 1, 0)});
    EXPECT_EQ(one_text(UF_MODL_ask_hollow_parms, shelled), "t=4");
    const std::vector<std::string> roles = reference_texts(shelled);
    ASSERT_EQ(roles.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a starts-with test; what
    // follows the role is left open.
    EXPECT_EQ(roles[0].rfind(" pierced_face  for ", 0), 0u) << roles[0];
}

// Another kind, a dead tag, an edit flag other than 1, a missing out: refused, nothing out.
TEST_F(NxFaceOperationParms, QueriesRefuseOtherKindsAndArguments)
{
    const tag_t turned = taper("5", {cube_face(block_, 0, 0)});
    int status = 0;
    // The feature is live and does have a text, but as a taper, so an offset query has to refuse
    // it.
    EXPECT_EQ(one_text(UF_MODL_ask_offset_parms, turned, NX_PARMS_EDIT, &status), "(none)");
    EXPECT_EQ(status, NX_status_wrong_type);
    EXPECT_EQ(one_text(UF_MODL_ask_hollow_parms, block_feature_, NX_PARMS_EDIT, &status), "(none)");
    EXPECT_EQ(status, NX_status_wrong_type);
    // The kind is right here, so the bad value can come only from the edit flag of 0.
    EXPECT_EQ(one_text(UF_MODL_ask_taper_parms, turned, 0, &status), "(none)");
    EXPECT_EQ(status, NX_status_bad_value);
    EXPECT_EQ(one_text(UF_MODL_ask_taper_parms, 999999, NX_PARMS_EDIT, &status), "(none)");
    // For a tag that names nothing the test asks for some failure, not for one particular status.
    EXPECT_NE(status, 0);
    EXPECT_EQ(UF_MODL_ask_taper_parms(turned, NX_PARMS_EDIT, nullptr), NX_status_null_argument);
    EXPECT_EQ(hollow_data(turned).status, NX_status_wrong_type);
    // Starts as a non-null value, so finding NULL_TAG afterwards proves that the refusing call
    // cleared it.
    tag_t sheet = 1;
    char *o1 = nullptr, *o2 = nullptr;
    EXPECT_EQ(UF_MODL_ask_thicken_sheet_parms(turned, &sheet, &o1, &o2), NX_status_wrong_type);
    EXPECT_EQ(sheet, NULL_TAG);
    EXPECT_EQ(o1, nullptr);
    tag_t face = 1, *curves = nullptr;
    int n = 1, type = 1;
    double v[3];
    EXPECT_EQ(UF_MODL_ask_subdiv_face_parms(turned, &face, &curves, &n, &type, v),
              NX_status_wrong_type);
    // This feature is of the right kind but has been given no data, which is answered as not found
    // and not as a wrong type.
    const tag_t subdiv = data_feature(NX_FEATURE_SUBDIVIDE_FACE, {}, {});
    EXPECT_EQ(UF_MODL_ask_subdiv_face_parms(subdiv, &face, &curves, &n, &type, v),
              NX_status_not_found)
        << "no data given yet";
    // No query above may leave an allocation behind, refused or not.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// A thickened sheet answers the sheet as given and both texts.
TEST_F(NxFaceOperationParms, AThickenedSheetAnswersItsSheetAndOffsets)
{
    const tag_t body = sheet_body();
    ASSERT_NE(body, NULL_TAG);
    tag_t f = NULL_TAG;
    // UF_NULLSIGN asks for no boolean with another body. One offset is named and one plain, so a
    // swap of the two texts would show.
    ASSERT_EQ(UF_MODL_create_thicken_sheet(body, text("w=1"), text("0.5"), UF_NULLSIGN, &f), 0);
    tag_t sheet = NULL_TAG;
    char *o1 = nullptr, *o2 = nullptr;
    ASSERT_EQ(UF_MODL_ask_thicken_sheet_parms(f, &sheet, &o1, &o2), 0);
    EXPECT_EQ(sheet, body);
    EXPECT_STREQ(o1, "w=1");
    EXPECT_STREQ(o2, "0.5");
    UF_free(o1);
    UF_free(o2);
    // Its reference parents are the sheet's faces.
    const std::vector<std::string> roles = reference_texts(f);
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(roles.empty());
    for (const std::string& r : roles) EXPECT_EQ(r.rfind(" Face  for ", 0), 0u) << r;
}

// A hollow's pierced faces are the faces it removed; the fixture's tolerance, boundary and
// offset faces with their texts come back as given, and after a reopen; so does a subdivided
// face's data.
TEST_F(NxFaceOperationParms, HollowAndSubdivisionDataGoThroughAReopen)
{
    const tag_t top = cube_face(block_, 2, 100), side = cube_face(block_, 0, 0),
                other = cube_face(block_, 0, 100), low = cube_face(block_, 2, 0);
    // The hollow removes top, so top is the face expected as pierced; side, other and low are used
    // as its boundary and offset faces.
    const tag_t shelled = face_feature(true, "2", {top});
    // Paired by index with offsets: other gets "1.5" and low gets "w2=2.5".
    const char* texts[2] = {"1.5", "w2=2.5"};
    const tag_t offsets[2] = {other, low};
    ASSERT_EQ(nx_set_hollow_data(shelled, 0.01, &side, 1, offsets, texts, 2), 0);
    // The line runs across the height of the top face, at y = 50 and z = 100.
    UF_CURVE_line_s l{{0, 50, 100}, {100, 50, 100}};
    tag_t curve = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &curve), 0);
    const tag_t subdiv = data_feature(NX_FEATURE_SUBDIVIDE_FACE, {side}, {" Face  from SUBDIV"});
    const double up[3] = {0, 0, 1};
    ASSERT_EQ(nx_set_subdiv_face_data(subdiv, side, &curve, 1, 2, up), 0);
    // Handles are taken before the reopen because they still name the same objects afterwards,
    // while the tags may change. Their order matches t below.
    const std::string handles[] = {nx_form_test::handle_of(top), nx_form_test::handle_of(side),
                                   nx_form_test::handle_of(other), nx_form_test::handle_of(low),
                                   nx_form_test::handle_of(curve)};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "made" : "reopened");
        // The first pass uses the tags as made, the second looks everything up again, so the same
        // checks run on both.
        tag_t h = shelled, s = subdiv;
        tag_t t[5] = {top, side, other, low, curve};
        if (pass == 1) {
            const std::vector<tag_t> features = reopen();
            // One feature comes before the two made here, so the hollow is at index 1 and the
            // subdivision at 2. The size is asserted before either is read.
            ASSERT_EQ(features.size(), 3u);
            h = features[1];
            s = features[2];
            for (int k = 0; k < 5; ++k) t[k] = UF_TAG_ask_tag_of_handle(handles[k].c_str());
        }
        const Hollow d = hollow_data(h);
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(d.tolerance, 0.01);
        EXPECT_EQ(d.thickness, "2");
        // The removed face is consumed: a reopen gives it again, as a face, under a new tag.
        ASSERT_EQ(d.pierced.size(), 1u);
        if (pass == 0) {
            EXPECT_EQ(d.pierced[0], t[0]);
        }
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(d.pierced[0], &type, &subtype), 0);
        EXPECT_EQ(subtype, UF_solid_face_subtype);
        EXPECT_EQ(d.boundary, (std::vector<tag_t>{t[1]}));
        EXPECT_EQ(d.offset, (std::vector<tag_t>{t[2], t[3]}));
        EXPECT_EQ(d.texts, (std::vector<std::string>{"1.5", "w2=2.5"}));
        tag_t face = NULL_TAG, *curves = nullptr;
        int n = 0, projection = 0;
        double v[3] = {0, 0, 0};
        ASSERT_EQ(UF_MODL_ask_subdiv_face_parms(s, &face, &curves, &n, &projection, v), 0);
        EXPECT_EQ(face, t[1]);
        // Guards the read of curves[0] on the next line.
        ASSERT_EQ(n, 1);
        EXPECT_EQ(curves[0], t[4]);
        // The 2 is the projection type given to nx_set_subdiv_face_data above, not a count.
        EXPECT_EQ(projection, 2);
        EXPECT_EQ(v[2], 1.0);
        UF_free(curves);
    }
    // Covers both passes: what the queries allocated before and after the reopen has been given
    // back.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// The fixtures refuse what is outside their bounds, keeping nothing.
TEST_F(NxFaceOperationParms, FixturesRefuseOtherKindsFacesAndTexts)
{
    const tag_t top = cube_face(block_, 2, 100), side = cube_face(block_, 0, 0);
    const tag_t shelled = face_feature(true, "2", {top});
    const tag_t subdiv = data_feature(NX_FEATURE_SUBDIVIDE_FACE, {}, {});
    // A text of NX_EXPRESSION_TEXT_SIZE characters is already too long, so the longest accepted
    // one is shorter than that.
    const std::string over(NX_EXPRESSION_TEXT_SIZE, 'x');
    // The call takes an array of texts; the address of this pointer serves as an array of one, as
    // does that of fine.
    const char* long_text = over.c_str();
    const char* fine = "1";
    const tag_t twice[2] = {side, side};
    const double up[3] = {0, 0, 1}, bad[3] = {0, std::nan(""), 1};
    const tag_t edge = nx_form_test::x_edge(block_, 0, 0);
    // The arguments are otherwise empty, so the refusal comes from the feature being no hollow.
    EXPECT_EQ(nx_set_hollow_data(subdiv, 0, nullptr, 0, nullptr, nullptr, 0), NX_status_wrong_type);
    EXPECT_EQ(nx_set_hollow_data(shelled, std::nan(""), nullptr, 0, nullptr, nullptr, 0),
              NX_status_bad_value);
    EXPECT_EQ(nx_set_hollow_data(shelled, 0, twice, 2, nullptr, nullptr, 0), NX_status_bad_value);
    // An edge is a live object of the right body but no face, hence a wrong type and not a bad
    // value.
    EXPECT_EQ(nx_set_hollow_data(shelled, 0, &edge, 1, nullptr, nullptr, 0), NX_status_wrong_type);
    EXPECT_EQ(nx_set_hollow_data(shelled, 0, nullptr, 0, &side, &long_text, 1),
              NX_status_bad_value);
    // A negative count is refused even with a null array.
    EXPECT_EQ(nx_set_hollow_data(shelled, 0, nullptr, -1, nullptr, nullptr, 0),
              NX_status_bad_value);
    EXPECT_EQ(hollow_data(shelled).offset.size(), 0u) << "a refusal keeps nothing";
    // The same call as the one refused for its text, now with a short one: it passes, so the
    // length alone was at fault.
    EXPECT_EQ(nx_set_hollow_data(shelled, 0, nullptr, 0, &side, &fine, 1), 0);
    EXPECT_EQ(nx_set_subdiv_face_data(shelled, side, nullptr, 0, 0, up), NX_status_wrong_type);
    EXPECT_EQ(nx_set_subdiv_face_data(subdiv, edge, nullptr, 0, 0, up), NX_status_wrong_type);
    EXPECT_EQ(nx_set_subdiv_face_data(subdiv, side, nullptr, 0, -1, up), NX_status_bad_value);
    EXPECT_EQ(nx_set_subdiv_face_data(subdiv, side, nullptr, 0, 0, bad), NX_status_bad_value);
    // The face is valid as the face to subdivide, so the refusal is about its second use.
    EXPECT_EQ(nx_set_subdiv_face_data(subdiv, side, &side, 1, 0, up), NX_status_wrong_type)
        << "a face as a curve";
    // A missing vector has a status of its own, unlike the vector holding a NaN above.
    EXPECT_EQ(nx_set_subdiv_face_data(subdiv, side, nullptr, 0, 0, nullptr),
              NX_status_null_argument);
}

// --- The part file.

// The seed of the part fuzzer loads; each damage to a face operation record refuses the file,
// naming the fault.
TEST_F(NxFaceOperationParms, DamagedFaceOperationRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "face_operations.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The untouched text has to load first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    // The good part is closed before its damaged variants are loaded.
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    struct Case {
        const char* what;
        // The first place where from stands in the seed is replaced by to; reason is a piece of
        // the message expected.
        std::string from, to;
        std::string reason;
    };
    const std::string over(NX_EXPRESSION_TEXT_SIZE, 'x');
    const size_t hollow = good.find("hollow_data of=@"), subdiv = good.find("subdiv_data of=@");
    ASSERT_NE(hollow, std::string::npos);
    ASSERT_NE(subdiv, std::string::npos);
    // "hollow_data " and "subdiv_data " are both 12 characters long, so this cuts out the word
    // after the record's name, up to the next space: "hollow_data of=@7 ..." would give "of=@7".
    // The first two cases exchange these owners.
    const std::string hollow_of =
        good.substr(hollow + 12, good.find(' ', hollow + 12) - hollow - 12);
    const std::string subdiv_of =
        good.substr(subdiv + 12, good.find(' ', subdiv + 12) - subdiv - 12);
    // Each damage keeps the rest of the record readable, so the loader gets as far as the rule
    // being tested. "boundary=1," for one puts handle 1 at the front of the list, and the message
    // then names @1.
    const Case cases[] = {
        {"hollow data of the subdivided face", "hollow_data " + hollow_of,
         "hollow_data " + subdiv_of, "a hollow_data of a feature that is no made HOLLOW"},
        {"subdiv data of the hollow", "subdiv_data " + subdiv_of, "subdiv_data " + hollow_of,
         "a subdiv_data of a feature that is no SUBDIVIDE_FACE as data"},
        {"a boundary that is no face", "boundary=", "boundary=1,", "@1 names no face"},
        {"a projection type below 0", "projection_type=2", "projection_type=-1",
         "bad subdiv_data projection type"},
        {"an offset text too long", "thickness=\"1.5\"", "thickness=\"" + over + "\"",
         "a hollow_offset text too long"},
    };
    for (const Case& c : cases) {
        const size_t at = good.find(c.from);
        // If the seed no longer holds the text, the case stops here; replacing at npos would
        // throw.
        ASSERT_NE(at, std::string::npos) << c.what;
        std::string bad = good;
        bad.replace(at, c.from.size(), c.to);
        // Starts non-null, so NULL_TAG afterwards shows that the failed load cleared it.
        tag_t refused = 7;
        EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &refused, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(refused, NULL_TAG) << c.what;
        // Looked for anywhere in the message, so the loader may add words around the reason.
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    }
    // An offset face before its hollow_data.
    const size_t data_end = good.find('\n', hollow) + 1;
    const size_t offset = good.find("hollow_offset of=@");
    ASSERT_NE(offset, std::string::npos);
    // One past the line break, so the record is moved together with its line end.
    const size_t offset_end = good.find('\n', offset) + 1;
    // Holds only if the hollow_data line comes before the offset's line, which the cutting below
    // depends on.
    ASSERT_LT(data_end, offset_end);
    // Moves the first offset record in front of its hollow_data and keeps all else in order: lines
    // A, H, O1, O2, B become A, O1, H, O2, B. Nothing is lost or doubled, so the order alone is
    // what the loader can refuse.
    const std::string swapped = good.substr(0, hollow) + good.substr(offset, offset_end - offset) +
                                good.substr(hollow, offset - hollow) + good.substr(offset_end);
    tag_t bad = 7;
    EXPECT_EQ(nx_load_part_text(swapped.data(), swapped.size(), "bad.prt", &bad, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a hollow_offset before its hollow_data"), std::string::npos) << message;
    // The damaged seed is that file.
    const std::string damaged = quillon_test::read_all(seeds + "face_operations_offset_first.prt");
    // The stored seed must be refused for the same reason as the text built above, so the fuzzer's
    // copy and this test stay in step.
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "seed.prt", &bad, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a hollow_offset before its hollow_data"), std::string::npos) << message;
}
