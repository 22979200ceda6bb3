// The placed feature creators on a 20 mm cube plate (its ZID B-rep in the block beside the
// primitives, the NX body a block over the same corners) and on a rod of radius 10 for grooves:
// the face search's failures and the datum-plane fallback beyond 0.1 mm for every kind, a failed
// datum plane never passed on, through holes (500 pi mm3 for a 10 mm hole through 20 mm; the
// 5000 mm depth when nothing ends them, in millimetres and inches), the counterbore over a
// countersunk hole, the subtypes and their calls, and grooves (72 pi mm3 for a 2 mm ring from
// radius 10 to 8).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/face_searches.h"
#include "nx/write/features/form_features.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/platform/nx/features/nx_face_lookup.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using driver_test::has;
using driver_test::occurrences;

const double kPi = std::acos(-1.0);
constexpr double kPlate = 20;      // the plate's side, mm
constexpr double kRod = 10;        // the rod's radius, mm
constexpr double kVolumeTol = 0.5; // mm3, the stand-in's mass properties

using Creator = int (*)(GCO_Data*, int, int, tag_t, tag_t*);

struct Made {
    int status = -99;
    tag_t feature = NULL_TAG;
    std::string log;
};

// Where a primitive sits: the feature info's location, tool axis (x_dir), length direction
// (y_dir) and parent faces.
struct Frame {
    Vec3 location{10, 10, kPlate};
    Vec3 direction{0, 0, -1};
    Vec3 x_direction{1, 0, 0};
    std::vector<int32_t> faces;
};

// A dimension; without an expression its text is the value, as the CSG reader writes it. The
// texts live as long as the test program (the records copy them).
Feature_Value dim(double value, const char* exp = nullptr)
{
    static std::deque<std::string> texts;
    if (exp == nullptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%.16g", value);
        exp = texts.emplace_back(text).c_str();
    }
    return Feature_Value{value, exp};
}

// The line of the n-th call of the NX function in the journal ("" when there is none).
std::string call_line(const std::string& journal, const std::string& name, int n = 0)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = journal.find(name + "(", i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return "";
    }
    return journal.substr(at, journal.find('\n', at) - at);
}

// The first call of the function fails with a status NX has a text for.
std::string fault(const std::string& function)
{
    return function + "=ifail:" + std::to_string(NX_status_bad_value) + "@1";
}

std::string tag_text(tag_t tag)
{
    return std::to_string(static_cast<int>(tag));
}

class Placed_Features : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        ASSERT_EQ(closed_breps::build_cube(kPlate, &plate_), 0);
        ASSERT_EQ(UF_PART_new(path("placed.prt").c_str(), UF_PART_METRIC, &part_), 0);
        body_ = new_plate(0);
        ASSERT_NE(body_, NULL_TAG);
        units_factor = 1;
        run_status.write_status = 0;
        nx_journal_clear();
    }
    void TearDown() override
    {
        if (nx_started()) nx_clear_faults();
        nx_write_settings.feat_diags = 0;
        units_factor = 1;
        run_status.write_status = 0;
        Driver_Test::TearDown();
    }

    int add_slot(closed_breps::Brep_Model& model, int type, void* record)
    {
        GCO_Block& b = model.block;
        if (b.num_ents >= b.max_ents) {
            EXPECT_EQ(expand_gco_block(&b, 16), 0);
        }
        const int id = b.num_ents++;
        GCO_Data& s = b.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', 'g');
        s.entity = record;
        s.he_id = id;
        s.tg_id = GCO_ID_NONE;
        return id;
    }
    int add_psol(int kind, void* prim, closed_breps::Brep_Model* model = nullptr)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = prim;
        return add_slot(model != nullptr ? *model : plate_, GCO_PSOL, psol);
    }

    // A feature info of the frame (the creators copy it).
    struct Info {
        GCO_Feature_Info info{};
        std::vector<int32_t> flags;
        explicit Info(const Frame& f) : flags(f.faces.size(), 0)
        {
            info.location = f.location;
            info.x_dir = f.direction;
            info.y_dir = f.x_direction;
            info.num_faces = static_cast<int32_t>(f.faces.size());
            info.face_ids = f.faces.empty() ? nullptr : const_cast<int32_t*>(f.faces.data());
            info.face_flags = flags.empty() ? nullptr : flags.data();
        }
    };

    struct Hole_Spec {
        int subtype = HOLE_SIMPLE;
        double diameter = 10, depth = 5, tip = 0;
        int through = 0;
        const char* depth_exp = nullptr;
        double cbore_diameter = 16, cbore_depth = 4;
        const char* cbore_depth_exp = nullptr;
    };
    int add_hole(const Frame& f, const Hole_Spec& h)
    {
        Info i(f);
        return add_psol(PSOL_HOLE,
                        create_phole(GCO_FEATURE_FULL, &i.info, h.subtype, dim(h.diameter),
                                     dim(h.depth, h.depth_exp), dim(h.tip), h.through, dim(14),
                                     dim(h.cbore_diameter), dim(h.cbore_depth, h.cbore_depth_exp),
                                     dim(90)));
    }
    int add_slot_primitive(const Frame& f, int subtype, int through = 0)
    {
        Info i(f);
        // Width 4 and depth 3 (the T slot's wide bottom), length 10, its neck 2 wide and 1 deep.
        return add_psol(PSOL_SLOT, create_pslot(GCO_FEATURE_FULL, &i.info, subtype, dim(4), dim(3),
                                                dim(10), through, dim(2), dim(1), dim(1), dim(60)));
    }
    int add_pocket(const Frame& f, int subtype)
    {
        Info i(f);
        return add_psol(PSOL_POCKET, create_ppock(GCO_FEATURE_FULL, &i.info, subtype, dim(6),
                                                  dim(8), dim(6), dim(3), dim(0), dim(0), dim(0)));
    }
    int add_boss(const Frame& f)
    {
        Info i(f);
        return add_psol(PSOL_BOSS, create_pboss(GCO_FEATURE_FULL, &i.info, dim(6), dim(5), dim(0)));
    }
    int add_pad(const Frame& f)
    {
        Info i(f);
        return add_psol(PSOL_PAD, create_ppad(GCO_FEATURE_FULL, &i.info, 1, dim(8), dim(6), dim(3),
                                              dim(0), dim(0)));
    }
    int add_groove(const Frame& f, int subtype, closed_breps::Brep_Model* model = nullptr,
                   double diameter = 16)
    {
        Info i(f);
        return add_psol(
            PSOL_GROOVE,
            create_pgrve(GCO_FEATURE_FULL, &i.info, subtype, dim(diameter), dim(2), dim(0.5)),
            model);
    }

    Made run(Creator creator, int id, tag_t body = NULL_TAG,
             closed_breps::Brep_Model* model = nullptr)
    {
        GCO_Block& b = model != nullptr ? model->block : plate_.block;
        Made m;
        m.log = messages([&] {
            m.status =
                creator(b.gco_data, b.num_ents, id, body != NULL_TAG ? body : body_, &m.feature);
        });
        return m;
    }

    // The ZID face of the plate on the plane z = height.
    int zid_face_at_z(double height)
    {
        for (int id : plate_.face_ids) {
            const auto* face = plate_.rec<GCO_Face>(id);
            const auto* plane = plate_.rec<GCO_Plane>(face->surfid);
            if (std::fabs(std::fabs(plane->c) - 1) < 1e-9 &&
                std::fabs(-plane->d / plane->c - height) < 1e-9)
                return id;
        }
        ADD_FAILURE() << "no ZID face at z " << height;
        return 0;
    }

    static double volume_of(tag_t body)
    {
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[11] = {0.99};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9;
    }
    // A plate of side 20 from (x0, 0, 0), the active part from now on.
    static tag_t new_plate(double x0)
    {
        double corner[3] = {x0, 0, 0};
        char side[] = "20";
        char* sides[3] = {side, side, side};
        tag_t block = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sides, &block), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
        EXPECT_EQ(UF_MODL_active_part(body, 0), 0);
        return body;
    }
    // A new plate for one case, the frame moved onto it.
    tag_t fresh_plate(Frame& f)
    {
        const double x0 = 100.0 * ++plates_;
        f.location.x += x0;
        return new_plate(x0);
    }
    static tag_t first_face(tag_t body)
    {
        uf_list_p_t faces = nullptr;
        tag_t first = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
        EXPECT_EQ(UF_MODL_ask_list_item(faces, 0, &first), 0);
        UF_MODL_delete_list(&faces);
        return first;
    }
    static std::string kind_of(tag_t feature)
    {
        char* type = nullptr;
        if (UF_MODL_ask_feat_type(feature, &type) != 0) return "";
        std::string kind = type != nullptr ? type : "";
        UF_free(type);
        return kind;
    }
    std::vector<tag_t> datum_planes()
    {
        std::vector<tag_t> found;
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_datum_plane_type, &object) == 0 &&
               object != NULL_TAG)
            found.push_back(object);
        return found;
    }

    closed_breps::Brep_Model plate_;
    tag_t part_ = NULL_TAG;
    tag_t body_ = NULL_TAG;
    int plates_ = 0;
};

// Each creator with its kind's primitive and the texts its face failure prints.
struct Kind_Case {
    const char* word;
    Creator creator;
    int psol_kind;
    const char* face_error; // %d the gco id
    const char* creation_call;
};
const Kind_Case kKinds[] = {
    {"hole", create_hole_feature_ug, PSOL_HOLE, "ERROR : Face for hole feature %d not obtained\n",
     "UF_MODL_create_simple_hole"},
    {"slot", create_slot_feature_ug, PSOL_SLOT, "ERROR : Face for slot feature %d not obtained\n",
     "UF_MODL_create_rect_slot"},
    {"pocket", create_pocket_feature_ug, PSOL_POCKET,
     "ERROR : Face for pocket feature %d not obtained\n", "UF_MODL_create_rect_pocket"},
    {"boss", create_boss_feature_ug, PSOL_BOSS, "ERROR : Face for boss feature %d not obtained\n",
     "UF_MODL_create_boss"},
    {"pad", create_pad_feature_ug, PSOL_PAD, "ERROR : Face for pad feature %d not obtained\n",
     "UF_MODL_create_rect_pad"},
    {"groove", create_groove_feature_ug, PSOL_GROOVE,
     "Error - face for groove feature %d not obtained\n", "UF_MODL_create_rect_groove"},
};

std::string with_id(const char* format, int id)
{
    char text[160];
    std::snprintf(text, sizeof text, format, id);
    return text;
}

} // namespace

class Placed_Kinds : public Placed_Features {
protected:
    // The kind's primitive at the frame (a boss or pad pointing out of the plate).
    int add_of(const Kind_Case& k, Frame f)
    {
        switch (k.psol_kind) {
        case PSOL_HOLE: return add_hole(f, {});
        case PSOL_SLOT: return add_slot_primitive(f, SLOT_RECTANGULAR);
        case PSOL_POCKET: return add_pocket(f, POCKET_RECTANGULAR);
        case PSOL_BOSS: f.direction = {0, 0, 1}; return add_boss(f);
        case PSOL_PAD: f.direction = {0, 0, 1}; return add_pad(f);
        default: return add_groove(f, GROOVE_RECTANGULAR);
        }
    }
};

TEST_F(Placed_Kinds, AnIdThatIsNoPrimitiveOfTheKindIsRefusedBeforeAnySearch)
{
    const int other_hole = add_hole({}, {});
    const int other_boss = add_boss({});
    // A hole psol without its record, and a boss record that lost its feature info.
    const int no_record = add_slot(plate_, GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_HOLE));
    const int no_info = add_boss({});
    free_feature_info(
        &static_cast<GCO_Psol*>(plate_.block.gco_data[no_info].entity)->prim.pboss->feature_info);
    for (const Kind_Case& k : kKinds) {
        SCOPED_TRACE(k.word);
        const int wrong = k.psol_kind == PSOL_HOLE ? other_boss : other_hole;
        for (const int id :
             {wrong, 0, plate_.block.num_ents, plate_.solid_id, no_record, no_info}) {
            nx_journal_clear();
            const Made m = run(k.creator, id);
            EXPECT_EQ(m.status, -1) << id;
            EXPECT_EQ(m.feature, NULL_TAG);
            EXPECT_TRUE(has(m.log, with_id("ERROR : gco id %d is no primitive of kind ", id)))
                << m.log;
            EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_ask_body_faces")) << id;
        }
        EXPECT_EQ(k.creator(plate_.block.gco_data, plate_.block.num_ents,
                            k.psol_kind == PSOL_HOLE ? other_hole : other_boss, body_, nullptr),
                  -1)
            << "no address for the feature";
    }
}

TEST_F(Placed_Kinds, AFaceSearchThatFailsEndsTheCreatorWithItsStatusAndNoFeature)
{
    // A point is neither a feature nor a solid: the search refuses it.
    const double at[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    for (const Kind_Case& k : kKinds) {
        SCOPED_TRACE(k.word);
        const int id = add_of(k, {});
        nx_journal_clear();
        const Made m = run(k.creator, id, point);
        EXPECT_EQ(m.status, -1);
        EXPECT_EQ(m.feature, NULL_TAG);
        EXPECT_EQ(occurrences(m.log, with_id(k.face_error, id)), 1) << m.log;
        EXPECT_FALSE(has(m.log, "Creating datum plane instead")) << m.log;
        const std::string journal = nx_journal_text();
        EXPECT_FALSE(has(journal, k.creation_call)) << journal;
        EXPECT_FALSE(has(journal, "UF_MODL_create_fixed_dplane")) << journal;
    }
    EXPECT_TRUE(datum_planes().empty());
}

// Off every planar face by more than 0.1 mm: both warning lines, a datum plane through the
// location along the axis, the feature on it. Within 0.1 mm: the face, no plane. Cutters stand
// above the plate, bosses and pads inside it, so that every tool meets the plate; the boss 2 mm
// down stands on its plane at z 18 and adds its 3 mm above the top, 27 pi mm3.
TEST_F(Placed_Kinds, BeyondATenthOfAMillimetreTheFeatureSitsOnADatumPlane)
{
    for (const Kind_Case& k : kKinds) {
        if (k.psol_kind == PSOL_GROOVE) continue;
        const bool adds = k.psol_kind == PSOL_BOSS || k.psol_kind == PSOL_PAD;
        for (const double off : {0.0, 0.05, 2.0}) {
            SCOPED_TRACE(std::string(k.word) + " " + std::to_string(off));
            Frame f;
            const tag_t plate = fresh_plate(f);
            const tag_t top = nx_test::face_at_z(plate, kPlate);
            f.location.z = kPlate + (adds ? -off : off);
            const int id = add_of(k, f);
            const size_t planes = datum_planes().size();
            nx_journal_clear();
            nx_write_settings.feat_diags = 1;
            progress_log.debug_on = 1;
            const Made m = run(k.creator, id, plate);
            nx_write_settings.feat_diags = 0;
            ASSERT_EQ(m.status, 0) << m.log;
            EXPECT_NE(m.feature, NULL_TAG);
            const std::string warning = "WARNING : Face for " + std::string(k.word) + " feature " +
                                        std::to_string(id) +
                                        " not obtained - Creating datum plane instead\n";
            const std::string journal = nx_journal_text();
            const std::string call = call_line(journal, k.creation_call);
            ASSERT_FALSE(call.empty()) << journal;
            if (off <= 0.1) {
                EXPECT_FALSE(has(m.log, "Creating datum plane")) << m.log;
                EXPECT_EQ(datum_planes().size(), planes);
                EXPECT_TRUE(has(call, "placement=" + tag_text(top))) << call;
                EXPECT_TRUE(has(m.log, (k.psol_kind == PSOL_HOLE
                                            ? "<FEAT> : Placement face tag = "
                                            : "<FEAT> : Placement face/datum plane tag = ") +
                                           tag_text(top) + "\n"))
                    << m.log;
                continue;
            }
            EXPECT_EQ(occurrences(m.log, warning), 1) << m.log;
            ASSERT_EQ(datum_planes().size(), planes + 1);
            const tag_t plane = datum_planes().back();
            const std::string dplane = std::string("point=[") +
                                       std::to_string(static_cast<int>(f.location.x)) + ", 10, " +
                                       (adds ? "18], normal=[0, 0, 1]" : "22], normal=[0, 0, -1]");
            EXPECT_TRUE(has(call_line(journal, "UF_MODL_create_fixed_dplane"), dplane)) << journal;
            EXPECT_TRUE(has(call, "placement=" + tag_text(plane))) << call;
            EXPECT_TRUE(has(m.log, (k.psol_kind == PSOL_HOLE
                                        ? "<FEAT> : Placement datum plane tag = "
                                        : "<FEAT> : Placement face/datum plane tag = ") +
                                       tag_text(plane) + "\n"))
                << m.log;
            if (k.psol_kind == PSOL_BOSS) {
                EXPECT_NEAR(volume_of(plate) - kPlate * kPlate * kPlate, 27 * kPi, kVolumeTol);
            }
        }
    }
}

// The plane that fails is never the placement: the hole keeps the face the search gave (no face
// within reach: the first planar face in body order), the others pass 0 and their creation's
// refusal is the result.
TEST_F(Placed_Kinds, AFailedDatumPlaneIsNeverPassedOn)
{
    for (const Kind_Case& k : kKinds) {
        if (k.psol_kind == PSOL_GROOVE) continue;
        SCOPED_TRACE(k.word);
        Frame f;
        const tag_t plate = fresh_plate(f);
        const tag_t first = first_face(plate);
        f.location.z = kPlate + 2;
        const int id = add_of(k, f);
        ASSERT_EQ(nx_inject_faults(fault("UF_MODL_create_fixed_dplane").c_str()), 0);
        nx_journal_clear();
        const Made m = run(k.creator, id, plate);
        nx_clear_faults();
        EXPECT_TRUE(has(m.log, "Failure to create " + std::string(k.word) + " datum plane"))
            << m.log;
        const std::string call = call_line(nx_journal_text(), k.creation_call);
        ASSERT_FALSE(call.empty());
        if (k.psol_kind == PSOL_HOLE) {
            EXPECT_EQ(m.status, 0) << m.log;
            EXPECT_TRUE(has(call, "placement=" + tag_text(first))) << call;
            continue;
        }
        EXPECT_TRUE(has(call, "placement=0")) << call;
        EXPECT_EQ(m.status, NX_status_bad_value);
        EXPECT_EQ(m.feature, NULL_TAG);
        EXPECT_TRUE(has(m.log, "Failure to add " + std::string(k.word) + " to body")) << m.log;
    }
    EXPECT_TRUE(datum_planes().empty());
}

// A 10 mm hole from the top face through the 20 mm plate: it ends on the bottom face, the ZID
// face other than the one it sits on, and takes 500 pi mm3.
TEST_F(Placed_Features, AThroughHoleEndsOnTheFaceBelowAndTakesItsCylinder)
{
    nx_write_settings.feat_diags = 1;
    progress_log.debug_on = 1;
    Frame f;
    f.faces = {zid_face_at_z(kPlate), zid_face_at_z(0)};
    Hole_Spec h;
    h.through = PLACED_THROUGH;
    h.depth = 2; // the through face ends it, not the depth
    const int id = add_hole(f, h);
    const double before = volume_of(body_);
    const Made m = run(create_hole_feature_ug, id);
    ASSERT_EQ(m.status, 0) << m.log;
    const tag_t bottom = nx_test::face_at_z(body_, 0);
    const std::string call = call_line(nx_journal_text(), "UF_MODL_create_simple_hole");
    EXPECT_TRUE(has(m.log, "<FEAT> : Through face found tag = ")) << m.log;
    EXPECT_NEAR(before - volume_of(body_), 500 * kPi, kVolumeTol);
    EXPECT_TRUE(has(call, "face=" + tag_text(bottom))) << call;
    EXPECT_FALSE(has(call, "\"5000.000000\"")) << call; // the depth text, not a tag
}

// Each kind on the top face, its tool inside the plate: the volume it takes or adds.
TEST_F(Placed_Features, EachKindTakesOrAddsItsToolsVolume)
{
    struct Case {
        const char* what;
        Creator creator;
        double change;                  // mm3, + added
        std::function<int(Frame&)> add; // the tool's primitive at the frame
    } const cases[] = {
        {"blind slot 4 x 3 x 10", create_slot_feature_ug, -4 * 3 * 10,
         [this](Frame& f) { return add_slot_primitive(f, SLOT_RECTANGULAR); }},
        {"through slot 4 x 3 across the plate", create_slot_feature_ug, -4 * 3 * kPlate,
         [this](Frame& f) { return add_slot_primitive(f, SLOT_RECTANGULAR, PLACED_THROUGH); }},
        {"rectangular pocket 8 x 6 x 3", create_pocket_feature_ug, -8 * 6 * 3,
         [this](Frame& f) { return add_pocket(f, POCKET_RECTANGULAR); }},
        {"cylindrical pocket 6 x 3", create_pocket_feature_ug, -kPi * 9 * 3,
         [this](Frame& f) { return add_pocket(f, POCKET_CYLINDRICAL); }},
        {"boss 6 x 5", create_boss_feature_ug, kPi * 9 * 5,
         [this](Frame& f) {
             f.direction = {0, 0, 1};
             return add_boss(f);
         }},
        {"pad 8 x 6 x 3", create_pad_feature_ug, 8 * 6 * 3,
         [this](Frame& f) {
             f.direction = {0, 0, 1};
             return add_pad(f);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A plate of its own for each tool.
        const double x0 = 100.0 * ++n;
        const tag_t plate = new_plate(x0);
        Frame f;
        f.location = {x0 + 10, 10, kPlate};
        const int id = c.add(f);
        const Made m = run(c.creator, id, plate);
        ASSERT_EQ(m.status, 0) << m.log;
        EXPECT_NE(m.feature, NULL_TAG);
        EXPECT_NEAR(volume_of(plate) - kPlate * kPlate * kPlate, c.change, kVolumeTol);
    }
}

// A through slot whose end faces cannot be found is still made, to its own length 10.
TEST_F(Placed_Features, AThroughSlotWithoutItsEndFacesKeepsItsLength)
{
    Frame f;
    const tag_t plate = fresh_plate(f);
    const int id = add_slot_primitive(f, SLOT_RECTANGULAR, PLACED_THROUGH);
    ASSERT_EQ(nx_inject_faults(fault("UF_CURVE_create_line").c_str()), 0);
    const Made m = run(create_slot_feature_ug, id, plate);
    nx_clear_faults();
    ASSERT_EQ(m.status, 0) << m.log;
    EXPECT_TRUE(has(m.log, "Failure to create construction line")) << m.log;
    EXPECT_NEAR(volume_of(plate) - kPlate * kPlate * kPlate, -4 * 3 * 10, kVolumeTol);
}

// The through face's list: a count or an item that NX refuses ends the hole with its status and
// no hole; a selection that fails leaves the hole without a through face, 5000 mm deep.
TEST_F(Placed_Features, TheThroughFaceListsFailuresEndTheHoleButAFailedSelectionDoesNot)
{
    const auto through_hole = [&](tag_t* plate) {
        Frame f;
        *plate = fresh_plate(f);
        f.faces = {zid_face_at_z(kPlate), zid_face_at_z(0)};
        Hole_Spec h;
        h.through = PLACED_THROUGH;
        return add_hole(f, h);
    };
    // The list calls of a hole that succeeds, up to its creation: the creator's own come last.
    tag_t plate = NULL_TAG;
    int id = through_hole(&plate);
    nx_journal_clear();
    ASSERT_EQ(run(create_hole_feature_ug, id, plate).status, 0);
    std::string journal = nx_journal_text();
    journal = journal.substr(0, journal.find("UF_MODL_create_simple_hole("));
    struct Case {
        const char* function;
        const char* context;
    } const cases[] = {{"UF_MODL_ask_list_count", "Failure to ask body face count"},
                       {"UF_MODL_ask_list_item", "Failure to ask body face list item"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        const int last = occurrences(journal, std::string(c.function) + "(");
        id = through_hole(&plate);
        const std::string fault_text = std::string(c.function) +
                                       "=ifail:" + std::to_string(NX_status_bad_value) + "@" +
                                       std::to_string(last);
        ASSERT_EQ(nx_inject_faults(fault_text.c_str()), 0);
        nx_journal_clear();
        const Made m = run(create_hole_feature_ug, id, plate);
        nx_clear_faults();
        EXPECT_EQ(m.status, NX_status_bad_value) << m.log;
        EXPECT_EQ(m.feature, NULL_TAG);
        EXPECT_TRUE(has(m.log, c.context)) << m.log;
        EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_simple_hole(")) << nx_journal_text();
    }
    id = through_hole(&plate);
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_ask_bounding_box").c_str()), 0);
    nx_journal_clear();
    const Made m = run(create_hole_feature_ug, id, plate);
    nx_clear_faults();
    EXPECT_EQ(m.status, 0) << m.log;
    EXPECT_TRUE(has(m.log, "Failure to ask body face bounding box")) << m.log;
    EXPECT_TRUE(has(call_line(nx_journal_text(), "UF_MODL_create_simple_hole"), "\"5000.000000\""))
        << nx_journal_text();
}

// Nothing but the placement face selected: 5000 mm in model units, printed with six decimals.
TEST_F(Placed_Features, AThroughHoleWithNothingToEndOnRuns5000Millimetres)
{
    struct Case {
        double units;
        const char* depth;
        double at; // x and y of the hole
    } const cases[] = {{1.0, "\"5000.000000\"", 5}, {25.4, "\"196.850394\"", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        units_factor = c.units;
        Frame f;
        f.location = {c.at, c.at, kPlate};
        f.faces = {zid_face_at_z(kPlate)};
        Hole_Spec h;
        h.diameter = 4;
        h.through = PLACED_THROUGH;
        const int id = add_hole(f, h);
        nx_journal_clear();
        const Made m = run(create_hole_feature_ug, id);
        const std::string call = call_line(nx_journal_text(), "UF_MODL_create_simple_hole");
        ASSERT_FALSE(call.empty()) << nx_journal_text();
        EXPECT_TRUE(has(call, c.depth)) << call;
        EXPECT_EQ(m.status, 0) << m.log;
    }
}

// Depth 30 with a counterbore 10 deep: the counterbored hole, a datum plane 10 along the axis,
// and a countersunk hole of depth "(depth)-(counterbore depth)" = 20 on it.
TEST_F(Placed_Features, ACounterboreOverACountersunkHoleMakesTwoHolesAndAPlaneBetween)
{
    Hole_Spec h;
    h.subtype = HOLE_COUNTERBORED_OVER_COUNTERSUNK;
    h.depth = 30;
    h.depth_exp = "hole_depth=30";
    h.cbore_depth = 10;
    h.cbore_depth_exp = "bore_depth=10";
    h.diameter = 6;
    const int id = add_hole({}, h);
    nx_write_settings.feat_diags = 1;
    progress_log.debug_on = 1;
    const Made m = run(create_hole_feature_ug, id);
    ASSERT_EQ(m.status, 0) << m.log;
    const std::string journal = nx_journal_text();
    ASSERT_EQ(datum_planes().size(), 1u);
    EXPECT_TRUE(has(m.log, "<FEAT> : Counter_bore_sink placement datum plane tag = " +
                               tag_text(datum_planes()[0]) + "\n"))
        << m.log;
    const size_t bore = journal.find("UF_MODL_create_c_bore_hole("),
                 plane = journal.find("UF_MODL_create_fixed_dplane("),
                 sunk = journal.find("UF_MODL_create_c_sunk_hole(");
    ASSERT_NE(bore, std::string::npos) << journal;
    ASSERT_NE(plane, std::string::npos) << journal;
    ASSERT_NE(sunk, std::string::npos) << journal;
    EXPECT_LT(bore, plane);
    EXPECT_LT(plane, sunk);
    ASSERT_EQ(datum_planes().size(), 1u);
    const std::string sunk_call = call_line(journal, "UF_MODL_create_c_sunk_hole");
    EXPECT_TRUE(has(sunk_call, "\"(hole_depth)-(bore_depth)\"")) << sunk_call;
    EXPECT_TRUE(has(sunk_call, "placement=" + tag_text(datum_planes()[0]))) << sunk_call;
    EXPECT_TRUE(has(sunk_call, "location=[10, 10, 10]")) << sunk_call;
    EXPECT_TRUE(has(call_line(journal, "UF_MODL_create_fixed_dplane"),
                    "point=[10, 10, 10], normal=[0, 0, -1]"))
        << journal;
    EXPECT_EQ(kind_of(m.feature), NX_FEATURE_CSUNK_HOLE);
    // The names are the part's expressions that the counterbored hole made: 30 - 10.
    tag_t check = NULL_TAG;
    double remaining = 0;
    ASSERT_EQ(UF_MODL_create_exp_tag("remaining=(hole_depth)-(bore_depth)", &check), 0);
    ASSERT_EQ(UF_MODL_ask_exp_tag_value(check, &remaining), 0);
    EXPECT_DOUBLE_EQ(remaining, 20);
}

// Either hole of the pair failing is the result; the tag is the countersunk hole's when it was
// made, else the counterbore's.
TEST_F(Placed_Features, EitherFailedHoleOfTheCounterborePairIsTheResult)
{
    struct Case {
        const char* fault;
        bool sunk_made;
    } const cases[] = {{"UF_MODL_create_c_bore_hole", true}, {"UF_MODL_create_c_sunk_hole", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Hole_Spec h;
        h.subtype = HOLE_COUNTERBORED_OVER_COUNTERSUNK;
        h.depth = 15;
        h.cbore_depth = 5;
        Frame f;
        const tag_t plate = fresh_plate(f);
        const int id = add_hole(f, h);
        ASSERT_EQ(nx_inject_faults(fault(c.fault).c_str()), 0);
        nx_journal_clear();
        const Made m = run(create_hole_feature_ug, id, plate);
        nx_clear_faults();
        EXPECT_EQ(m.status, NX_status_bad_value) << m.log;
        EXPECT_TRUE(has(m.log, "Failure to add hole to body")) << m.log;
        ASSERT_NE(m.feature, NULL_TAG) << "the other hole was made";
        EXPECT_EQ(kind_of(m.feature), c.sunk_made ? NX_FEATURE_CSUNK_HOLE : NX_FEATURE_CBORE_HOLE);
    }
}

// Each subtype's call; values outside the table are the first kind.
TEST_F(Placed_Features, SubtypesPickTheirCallAndUnknownOnesTheFirst)
{
    struct Case {
        int psol_kind;
        int subtype;
        const char* call;
    } const cases[] = {
        {PSOL_HOLE, HOLE_SIMPLE, "UF_MODL_create_simple_hole"},
        {PSOL_HOLE, HOLE_COUNTERSUNK, "UF_MODL_create_c_sunk_hole"},
        {PSOL_HOLE, HOLE_COUNTERBORED, "UF_MODL_create_c_bore_hole"},
        {PSOL_HOLE, 7, "UF_MODL_create_simple_hole"},
        {PSOL_SLOT, SLOT_RECTANGULAR, "UF_MODL_create_rect_slot"},
        {PSOL_SLOT, SLOT_BALL, "UF_MODL_create_ball_slot"},
        {PSOL_SLOT, SLOT_U, "UF_MODL_create_u_slot"},
        {PSOL_SLOT, SLOT_T, "UF_MODL_create_t_slot"},
        {PSOL_SLOT, SLOT_DOVE_TAIL, "UF_MODL_create_dove_tail_slot"},
        {PSOL_SLOT, 9, "UF_MODL_create_rect_slot"},
        {PSOL_SLOT, 0, "UF_MODL_create_rect_slot"},
        {PSOL_POCKET, POCKET_RECTANGULAR, "UF_MODL_create_rect_pocket"},
        {PSOL_POCKET, POCKET_CYLINDRICAL, "UF_MODL_create_cyl_pocket"},
        {PSOL_POCKET, 5, "UF_MODL_create_rect_pocket"},
    };
    const char* all[] = {"UF_MODL_create_simple_hole", "UF_MODL_create_c_sunk_hole",
                         "UF_MODL_create_c_bore_hole", "UF_MODL_create_rect_slot",
                         "UF_MODL_create_ball_slot",   "UF_MODL_create_u_slot",
                         "UF_MODL_create_t_slot",      "UF_MODL_create_dove_tail_slot",
                         "UF_MODL_create_rect_pocket", "UF_MODL_create_cyl_pocket"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.subtype));
        Frame f;
        f.location.x -= 4; // room for each tool inside the plate
        const tag_t plate = fresh_plate(f);
        Hole_Spec h;
        h.subtype = c.subtype;
        const int id = c.psol_kind == PSOL_HOLE   ? add_hole(f, h)
                       : c.psol_kind == PSOL_SLOT ? add_slot_primitive(f, c.subtype)
                                                  : add_pocket(f, c.subtype);
        const Creator creator = c.psol_kind == PSOL_HOLE   ? create_hole_feature_ug
                                : c.psol_kind == PSOL_SLOT ? create_slot_feature_ug
                                                           : create_pocket_feature_ug;
        nx_journal_clear();
        const Made m = run(creator, id, plate);
        const std::string journal = nx_journal_text();
        for (const char* call : all)
            EXPECT_EQ(occurrences(journal, std::string(call) + "("),
                      std::string(call) == c.call ? 1 : 0)
                << call;
        EXPECT_EQ(m.status, 0) << m.log;
    }
}

TEST_F(Placed_Features, AGrooveOnABodyWithoutCylindricalOrConicalFacesIsNotMade)
{
    Frame f;
    f.direction = {0, 0, 1};
    f.faces = {zid_face_at_z(kPlate)};
    const int id = add_groove(f, GROOVE_RECTANGULAR);
    const Made m = run(create_groove_feature_ug, id);
    EXPECT_NE(m.status, 0);
    EXPECT_EQ(m.feature, NULL_TAG);
    EXPECT_EQ(occurrences(m.log, with_id("Error - face for groove feature %d not obtained\n", id)),
              1)
        << m.log;
    EXPECT_FALSE(has(nx_journal_text(), "_groove(")) << nx_journal_text();
}

// A rod of radius 10 along z from 0 to 20, its ZID B-rep beside the groove.
class Placed_Grooves : public Placed_Features {
protected:
    void SetUp() override
    {
        Placed_Features::SetUp();
        ASSERT_EQ(closed_breps::build_capped_cylinder(kRod, kPlate, &rod_), 0);
        double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        char height[] = "20", diameter[] = "20";
        tag_t cylinder = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &cylinder), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(cylinder, &rod_body_), 0);
        ASSERT_EQ(UF_MODL_active_part(rod_body_, 0), 0);
        for (int id : rod_.face_ids)
            if (rod_.block.gco_data[rod_.rec<GCO_Face>(id)->surfid].header->entity_type ==
                GCO_CYLINDER)
                side_ = id;
        ASSERT_GT(side_, 0);
    }
    // Each groove 4 mm above the last, clear of it.
    int groove(int subtype)
    {
        Frame f;
        f.location = {0, 0, 3.0 + 4 * grooves_++};
        f.direction = {0, 0, 1};
        f.faces = {side_};
        return add_groove(f, subtype, &rod_);
    }
    closed_breps::Brep_Model rod_;
    tag_t rod_body_ = NULL_TAG;
    int side_ = 0;
    int grooves_ = 0;
};

// A rectangular groove 2 wide down to diameter 16 in the rod of radius 10: pi (10^2 - 8^2) 2.
TEST_F(Placed_Grooves, ARectangularGrooveCutsItsRing)
{
    const int id = groove(GROOVE_RECTANGULAR);
    const double before = volume_of(rod_body_);
    const Made m = run(create_groove_feature_ug, id, rod_body_, &rod_);
    ASSERT_EQ(m.status, 0) << m.log;
    EXPECT_EQ(kind_of(m.feature), NX_FEATURE_RECT_GROOVE);
    EXPECT_NEAR(before - volume_of(rod_body_), 72 * kPi, kVolumeTol);
}

TEST_F(Placed_Grooves, SubtypesPickTheirCallAndUnknownOnesTheFirst)
{
    struct Case {
        int subtype;
        const char* kind;
    } const cases[] = {{GROOVE_RECTANGULAR, NX_FEATURE_RECT_GROOVE},
                       {GROOVE_BALL, NX_FEATURE_BALL_GROOVE},
                       {GROOVE_U, NX_FEATURE_U_GROOVE},
                       {7, NX_FEATURE_RECT_GROOVE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Made m = run(create_groove_feature_ug, groove(c.subtype), rod_body_, &rod_);
        ASSERT_EQ(m.status, 0) << m.log;
        EXPECT_EQ(kind_of(m.feature), c.kind);
    }
}

// The groove's creation failing is the result, reported under its own context.
TEST_F(Placed_Grooves, AFailedGrooveIsTheResult)
{
    const int id = groove(GROOVE_U);
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_create_u_groove").c_str()), 0);
    const Made m = run(create_groove_feature_ug, id, rod_body_, &rod_);
    EXPECT_EQ(m.status, NX_status_bad_value);
    EXPECT_EQ(m.feature, NULL_TAG);
    EXPECT_TRUE(has(m.log, "Failure to add groove to body")) << m.log;
}
