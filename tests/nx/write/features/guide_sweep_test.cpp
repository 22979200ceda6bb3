// The sweep along a guide: a square profile swept along line guides, free-form when a reference
// plane or axis system says how the profile is held, along the guide otherwise; the profile
// moved onto the guide end the axis system marks, the guides written and named, contour faults
// stopping before NX makes anything, and sheets deleted and retried once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/contours.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/guide_sweep_steps.h"
#include "platform/nx/nx_session.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;
using creators_test::occurrences;

// Each test builds a profile and its guides as model entities, packs them into a sweep primitive
// with add_sweep, and has sweep() run the writer on that slot. What comes back is a status, the
// result tags and the captured messages; the tests compare these with the part's objects, the NX
// call journal and the model's own curves. Units, diagnostics, write status and injected faults
// are state shared with the writer, so a test sets them before the sweep, and TearDown restores
// the first two. Cases looped inside one test share one part, so objects of earlier cases stay in
// it and counts must allow for them.
constexpr Plane_Frame kXY = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// One run of the writer, copied out so that nothing here depends on the array the writer
// allocated: results stays empty when the count is 0, whatever the status says.
struct Swept {
    int status = 0;
    std::vector<tag_t> results;
    std::string log;
};

// The field order matters, because many tests fill this by position: {{sq}, {g1, g2}, -1, axes} is
// one domain, two guides, no reference plane and an axis system. An id of -1 means the reference
// is absent.
struct Sweep_Spec {
    std::vector<std::vector<int>> domains; // one contour solid, its domains' curves
    std::vector<int> guides;
    int ref_plane = -1;
    int axis = -1;
    double offsets[2] = {0, 0};
    std::vector<std::vector<int>> second = {}; // a second contour solid's domains, when not empty
};

class Guide_Sweep_Test : public Creators_Test {
protected:
    // units_factor and feat_diags are globals that outlive the fixture. Left at 25.4 or 1 they
    // would change the tolerance and the log of whichever test runs next.
    void TearDown() override
    {
        units_factor = 1.0;
        nx_write_settings.feat_diags = 0;
        Creators_Test::TearDown();
    }

    // The closed square of side `side` from (x, y) in the plane z = 0, as four lines.
    std::vector<int> square(double x, double y, double side)
    {
        // The fifth point repeats the first, so the fourth line closes the loop. Line i starts at
        // corner i, which the placement test uses to find the corners again.
        const double p[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
        std::vector<int> ids;
        for (int i = 0; i < 4; ++i)
            ids.push_back(add_line(p[i][0], p[i][1], 0, p[i + 1][0], p[i + 1][1], 0));
        return ids;
    }

    // One contour solid of the domains, in the plane z = 0.
    static GCO_Cont_Def* contour_solid(const std::vector<std::vector<int>>& domains)
    {
        // The builder takes flat arrays: the curve count of each domain, then all ids one after
        // another. Two squares give counts {4, 4} and eight ids, the first domain's four in front.
        std::vector<int32_t> counts, ids;
        for (const std::vector<int>& d : domains) {
            counts.push_back(static_cast<int32_t>(d.size()));
            ids.insert(ids.end(), d.begin(), d.end());
        }
        return build_cont_def(static_cast<int>(counts.size()), counts.data(), ids.data(), 1, &kXY);
    }

    int add_sweep(const Sweep_Spec& spec)
    {
        GCO_Cont_Def* contour = contour_solid(spec.domains);
        // Each contour_solid call yields a definition holding one solid, so two solids need a
        // third definition built from the first solid of each. It must be made before the two
        // sources are freed, and it takes over the contour pointer so that the single free further
        // down covers both cases.
        if (!spec.second.empty()) {
            GCO_Cont_Def* second = contour_solid(spec.second);
            const GCO_Cont_Sol* sols[2] = {contour->sols[0], second->sols[0]};
            GCO_Cont_Def* both = create_cont_def(GCO_FEATURE_FULL, 2, sols, &kXY);
            free_cont_def(&second);
            free_cont_def(&contour);
            contour = both;
        }
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        const std::vector<int32_t> guides(spec.guides.begin(), spec.guides.end());
        char texts[2][32];
        // Each offset travels as a number and as its text, and both come from the same value so
        // they cannot disagree: 1 becomes 1.0 and "1". The third value of the record stays at 0
        // for every test.
        for (int k = 0; k < 2; ++k) std::snprintf(texts[k], sizeof texts[k], "%g", spec.offsets[k]);
        GCO_Pswgd* r =
            create_pswgd(GCO_FEATURE_FULL, fi, contour, Feature_Value{spec.offsets[0], texts[0]},
                         Feature_Value{spec.offsets[1], texts[1]}, Feature_Value{0, "0.0"},
                         static_cast<int>(guides.size()), guides.data(), spec.ref_plane, spec.axis);
        // The contour and the feature information are released as soon as the record exists; the
        // record itself is handed on through the primitive and is not freed here.
        free_cont_def(&contour);
        free_feature_info(&fi);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_SWEEP);
        psol->prim.pswgd = r;
        return add(GCO_PSOL, psol);
    }

    // An axis system at the origin with the model's axes (z the third row).
    int add_axes(double x, double y, double z)
    {
        // The identity keeps the axes parallel to the model's wherever (x, y, z) puts the origin,
        // so only the position differs between the tests that use it.
        const double mapping[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return add(GCO_ESPACE,
                   create_espace(GCO_ESPACE_FULL, "AXES", x, y, z, 1.0, 1.0, 1.0, mapping));
    }
    // The plane passes through the origin and is spanned by u and v; the four leading numbers are
    // the same for every call, so the tests vary the plane through u and v alone. Equal vectors
    // give a plane without a normal, which one case uses on purpose.
    int add_ref_plane(const Vec3& u, const Vec3& v)
    {
        const double o[3] = {0, 0, 0}, uu[3] = {u.x, u.y, u.z}, vv[3] = {v.x, v.y, v.z};
        return add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, uu, vv));
    }

    // Runs the writer on one slot and checks the rules for its outputs on every call, failing ones
    // included. Without a record from the caller a fresh local one is used, so no body lists or
    // results carry over from an earlier sweep.
    Swept sweep(int id, Csg_Operation_Record* record = nullptr, int operand = 0)
    {
        Csg_Operation_Record own;
        if (record == nullptr) record = &own;
        Swept w;
        // Both outputs start with values the writer may not leave behind: a count of -1 and a
        // non-null pointer that is no array. A path that returns early without setting them is
        // caught by the checks below.
        int n = -1;
        tag_t* tags = reinterpret_cast<tag_t*>(&n); // must be replaced
        w.log = messages([&] {
            w.status =
                create_sweep_feature_ug(slots(), &block_.num_ents, id, record, operand, &n, &tags);
        });
        EXPECT_GE(n, 0);
        if (n > 0 && tags != nullptr) w.results.assign(tags, tags + n);
        EXPECT_TRUE(n == 0 || tags != nullptr);
        if (n == 0) {
            EXPECT_EQ(tags, nullptr) << "no result array without results";
        }
        // The result array belongs to the caller and is released with free. With a count of 0 null
        // is passed instead, since a writer that left tags alone would have it still pointing at
        // the local n.
        std::free(n == 0 ? nullptr : tags);
        return w;
    }

    // Reads the line as the model holds it, not the line in NX, which is how a test sees that the
    // profile was moved. The cast is unchecked, so the id must name a slot whose entity is a
    // string with at least one section.
    const double* start_of(int line_id)
    {
        return static_cast<GCO_String*>(slot(line_id).entity)->sections[0].points;
    }

    // Whether the stand-in sweeps along guides yet; the tests that need NX's sweeps skip until
    // then.
    static bool sweeps_built()
    {
        // Initialising an empty string list serves as the probe: a non-zero answer means the sweep
        // calls are not there yet. The list is zeroed first, so freeing it is done in both cases.
        UF_STRING_s list{};
        const bool built = UF_MODL_init_string_list(&list) == 0;
        UF_MODL_free_string_list(&list);
        return built;
    }

    static std::string name_of(tag_t object)
    {
        // The buffer starts empty, so an object for which no name is written gives an empty
        // string.
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }

    // The datum axes of the part: their two points.
    std::vector<std::vector<double>> datum_axes()
    {
        std::vector<std::vector<double>> out;
        tag_t t = NULL_TAG;
        // The cycle starts from a null tag and hands back a null tag after the last object, so
        // both the status and the tag end the loop.
        while (UF_OBJ_cycle_objs_in_part(part_, UF_datum_axis_type, &t) == 0 && t != NULL_TAG) {
            double a[3], b[3];
            EXPECT_EQ(nx_datum_axis_points(t, a, b), 0);
            // Six numbers per axis: the first point, then the second point minus the first. Points
            // (0, 0, 0) and (0, 0, 1) give {0, 0, 0, 0, 0, 1}; the difference is not normalised.
            out.push_back({a[0], a[1], a[2], b[0] - a[0], b[1] - a[1], b[2] - a[2]});
        }
        return out;
    }
};

// ---- Before NX: the primitive, the contour and the guide.

TEST_F(Guide_Sweep_Test, ContourAndRecordFaultsStopBeforeAnyNxObjectIsMade)
{
    // The square and the guide are valid, so each case below fails for the one thing it changes.
    const std::vector<int> sq = square(0, 0, 10);
    const int guide = add_line(5, 5, 0, 5, 5, 100);
    const int line = add_line(0, 0, 0, 1, 0, 0);
    // A pcurve whose first two control points coincide and whose third lies on them: its
    // string ends cannot be separated.
    const int stuck =
        add(GCO_PCURVE, nurbs(2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 0, 1, 10, 0, 0, 1},
                              {0, 0, 1, 2, 3, 3}));
    // With as_sweep false the spec is ignored and the slot of a plain line is passed, which
    // reaches the check on the record itself.
    struct Case {
        const char* what;
        Sweep_Spec spec;
        bool as_sweep;
        int operand;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a slot that is no sweep", {}, false, 0, "has no sweep along a guide record"},
        {"no contour curves",
         {{{}}, {guide}},
         true,
         0,
         "ERROR : in contour curves for sweep primitive\n"},
        {"a contour curve id outside the block",
         {{{sq[0], 9999}}, {guide}},
         true,
         0,
         "ERROR : in contour curves for sweep primitive\n"},
        {"string ends that cannot be separated",
         {{{stuck, sq[1], sq[2], sq[3]}}, {guide}},
         true,
         0,
         "ERROR : in contour curves for sweep primitive\n"},
        {"no guide curves", {{sq}, {}}, true, 0, "ERROR : no guide curves for sweep primitive\n"},
        {"an operand index beyond the two",
         {{sq}, {guide}},
         true,
         2,
         "is not an operand of an operation\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = c.as_sweep ? add_sweep(c.spec) : line;
        nx_journal_clear();
        run_status.write_status = 0;
        const Swept w = sweep(id, nullptr, c.operand);
        EXPECT_EQ(w.status, -1);
        EXPECT_TRUE(has(w.log, c.message)) << w.log;
        EXPECT_TRUE(w.results.empty());
        // The guide exists as a model entity, but a line appears in the part only once the writer
        // makes it. A count of 0 therefore shows that the fault was found before the guides were
        // written.
        EXPECT_EQ(count_of(UF_line_type), 0) << "no guide written";
        EXPECT_EQ(count_of(UF_datum_axis_type), 0);
    }
}

TEST_F(Guide_Sweep_Test, TheAxisSystemMovesTheProfileOntoTheNearestGuideEndBeyondATolerance)
{
    struct Case {
        const char* what;
        double offset; // of the axis system from the guide's far end, along x (model units)
        double units;
        bool moved;
    };
    const std::vector<Case> cases = {
        {"0.0005 mm off in a millimetre model", 0.0005, 1.0, false},
        {"2 mm off", 2.0, 1.0, true},
        // 0.0005 in is 0.0127 mm: beyond the 0.001 mm tolerance.
        {"0.0005 in off in an inch model", 0.0005, 25.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The factor scales model units to millimetres for the comparison only; the translation
        // itself stays in model units, which is why the expected shift is c.offset and not
        // c.offset times the factor.
        units_factor = c.units;
        const std::vector<int> sq = square(0, 0, 10);
        // Two guides; the axis system lies nearest the second guide's end (5, 5, 100).
        const int g1 = add_line(5, 5, -50, 5, 5, 0);
        const int g2 = add_line(5, 5, 0, 5, 5, 100);
        // Of the four guide ends, (5, 5, 100) is the nearest at a distance of c.offset; the next
        // ones lie 100 away in z. For 2 mm the axis origin is (3, 5, 100), so the shift is (2, 0,
        // 0).
        const int axes = add_axes(5 - c.offset, 5, 100);
        const int id = add_sweep({{sq}, {g1, g2}, -1, axes});
        // The outcome of the sweep is not looked at: the placement shows in the model's own lines
        // whether or not NX goes on to make a solid.
        sweep(id);
        // T = guide end - axis origin = (offset, 0, 0).
        const double t[3] = {c.moved ? c.offset : 0.0, 0.0, 0.0};
        const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        // Line k starts at corner k, so four starts cover the square. In the 2 mm case corner (10,
        // 10) is expected at (12, 10, 0). The 1e-12 limit is tight enough to tell a shift of
        // 0.0005 from none.
        for (int k = 0; k < 4; ++k) {
            const double* p = start_of(sq[k]);
            EXPECT_NEAR(p[0], corners[k][0] + t[0], 1e-12);
            EXPECT_NEAR(p[1], corners[k][1] + t[1], 1e-12);
            EXPECT_NEAR(p[2], t[2], 1e-12);
        }
    }
}

// The trace is checked value by value because it shows which end was chosen: both candidates are
// the same point, and only the index and the gradient tell the guides apart.
TEST_F(Guide_Sweep_Test, PlacementTracesTheNearestEndUnderFeatDiagsAndMarksTheAxisSystem)
{
    nx_write_settings.feat_diags = 1;
    const std::vector<int> sq = square(0, 0, 10);
    // Both guide ends (0, 0, 0) tie at distance 1 from the axis system: the first found wins,
    // the end of the first guide, whose tangent is along -z there.
    const int g1 = add_line(0, 0, -20, 0, 0, 0);
    const int g2 = add_line(0, 0, 0, 30, 0, 0);
    const int axes = add_axes(0, 1, 0);
    const int id = add_sweep({{sq}, {g1, g2}, -1, axes});
    const int systems = count_of(UF_coordinate_system_type);
    const Swept w = sweep(id);
    EXPECT_TRUE(has(w.log, "<FEAT> : Guide Curve[0] Point : 0.000000 : 0.000000 : 0.000000\n"))
        << w.log;
    // The gradient is the guide's end minus its start, (0, 0, 20), printed at full length. The dot
    // product with the axis z is 1 and not 20, so the directions are compared as unit vectors.
    EXPECT_TRUE(has(w.log, "<FEAT> : Guide Curve[0] Grad. : 0.000000 : 0.000000 : 20.000000\n"))
        << w.log;
    EXPECT_TRUE(has(w.log, "<FEAT> : Reference Axis Point : 0.000000 : 1.000000 : 0.000000\n"));
    EXPECT_TRUE(has(w.log, "<FEAT> : Reference Axis Z-vec : 0.000000 : 0.000000 : 1.000000\n"));
    EXPECT_TRUE(has(w.log, "<FEAT> : Translation vector   : 0.000000 : -1.000000 : 0.000000\n"));
    EXPECT_TRUE(has(w.log, "<FEAT> : Dot Product          : 1.000000 \n")) << w.log;
    // With diagnostics on, the axis system is also drawn in the part, hence one coordinate system
    // more than before the sweep.
    EXPECT_EQ(count_of(UF_coordinate_system_type), systems + 1);
    // The shift is guide end minus axis origin, (0, 0, 0) - (0, 1, 0) = (0, -1, 0), so the
    // square's first corner moves from y = 0 to y = -1.
    EXPECT_NEAR(start_of(sq[0])[1], -1.0, 1e-12);
}

TEST_F(Guide_Sweep_Test, GuidesAreWrittenOnceAndNamedByTheirTagAttributeOrTheirTag)
{
    // The four guides are 50 long and join end to end from z = 0 to z = 200. Each stands for one
    // naming case: a usable attribute, no attribute, an attribute of blanks only, and a curve
    // already in NX.
    const std::vector<int> sq = square(0, 0, 10);
    const int named = add_line(5, 5, 0, 5, 5, 50);
    ASSERT_EQ(add_tag_attribute(slots(), named, "first guide"), 0);
    const int plain = add_line(5, 5, 50, 5, 5, 100);
    const int blank = add_line(5, 5, 100, 5, 5, 150);
    ASSERT_EQ(add_tag_attribute(slots(), blank, "  "), 0);
    const int written = add_line(5, 5, 150, 5, 5, 200);
    tag_t existing = NULL_TAG;
    const double a[3] = {5, 5, 150}, b[3] = {5, 5, 200};
    UF_CURVE_line_t l{};
    for (int i = 0; i < 3; ++i) {
        l.start_point[i] = a[i];
        l.end_point[i] = b[i];
    }
    ASSERT_EQ(UF_CURVE_create_line(&l, &existing), 0);
    // A tag stored in the slot marks the curve as already written, so the writer must use that
    // line instead of making a second one.
    slot(written).tg_id = static_cast<int>(existing);
    nx_write_settings.feat_diags = 1;
    const int id = add_sweep({{sq}, {named, plain, blank, written}});
    const Swept w = sweep(id);
    ASSERT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.results.size(), 1u);
    // The profile is 10 by 10 and the four guides add up to 200, so the full 20000 shows that the
    // sweep ran over all of them and not just the first.
    EXPECT_NEAR(mass_of(w.results[0]).volume, 10.0 * 10.0 * 200.0, 1e-3);
    // The guides are the lines through (5, 5): three written here, the fourth NX's own.
    std::vector<std::string> names;
    int guides = 0;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part_, UF_line_type, &t) == 0 && t != NULL_TAG) {
        UF_CURVE_line_t data{};
        ASSERT_EQ(UF_CURVE_ask_line_data(t, &data), 0);
        // The square's lines are in the part too. Their starts have x and y of 0 or 10, so a start
        // at (5, 5) picks out the guides.
        if (data.start_point[0] != 5 || data.start_point[1] != 5) continue;
        ++guides;
        if (t != existing) names.push_back(name_of(t));
    }
    // Four and not five: the line made above was reused.
    EXPECT_EQ(guides, 4);
    ASSERT_EQ(names.size(), 3u);
    // The blank in the attribute becomes an underscore. The names are compared by position, so the
    // test counts on the cycle returning the lines in the order they were written.
    EXPECT_EQ(names[0], "first_guide");
    // rfind with position 0 tests for a prefix. An attribute of blanks counts as no name, so the
    // third guide falls back to its tag just as the second does.
    EXPECT_EQ(names[1].rfind("ENT", 0), 0u) << names[1];
    EXPECT_EQ(names[2].rfind("ENT", 0), 0u) << names[2];
    EXPECT_TRUE(has(w.log, "<FEAT> : Guide curve 3 - tag id " +
                               std::to_string(static_cast<int>(existing)) + "\n"))
        << w.log;
}

// The trim bodies of operand k come from list 1 - k. Only list 1 is created here, so operand 0
// finds a list to read and operand 1 finds none and must not ask for a count.
TEST_F(Guide_Sweep_Test, TrimBodiesAreReadFromTheOtherOperandsBodyList)
{
    struct Case {
        const char* what;
        int operand;
        const char* fault;   // null: none
        const char* message; // null: no failure line
        int count_asks;      // of the body list's count
    };
    const std::vector<Case> cases = {
        {"operand 0 reads list 1", 0, nullptr, nullptr, 1},
        {"operand 1 reads list 0, which is absent", 1, nullptr, nullptr, 0},
        {"a count NX refuses", 0, "UF_MODL_ask_list_count=ifail:947004@1",
         "ERROR : Failure to ask body count for trim sweep", 1},
        {"an item NX refuses", 0, "UF_MODL_ask_list_item=ifail:947004@1",
         "ERROR : Failure to ask sweep body list item", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Csg_Operation_Record record;
        ASSERT_EQ(UF_MODL_create_list(&record.body_lists[1]), 0);
        tag_t line = NULL_TAG;
        UF_CURVE_line_t l{{0, 0, 0}, {1, 0, 0}};
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        // A line is enough as the entry: the cases are about reading the count and the item, and
        // one entry makes both reads happen.
        ASSERT_EQ(UF_MODL_put_list_item(record.body_lists[1], line), 0);
        const int id = add_sweep({{square(0, 0, 10)}, {add_line(5, 5, 0, 5, 5, 100)}});
        // Clearing comes after the setup on purpose. The line made above is journalled as
        // UF_CURVE_create_line too, and the cut below would stop at it and find no count call at
        // all.
        nx_journal_clear();
        if (c.fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        const Swept w = sweep(id, &record, c.operand);
        nx_clear_faults();
        // The trim bodies are read before the guide is written.
        const std::string journal = nx_journal_text();
        // Everything up to the first line written is kept. If no line is written, find gives npos
        // and the whole journal is searched.
        const std::string before_guide = journal.substr(0, journal.find("UF_CURVE_create_line"));
        EXPECT_EQ(occurrences(before_guide, "UF_MODL_ask_list_count"), c.count_asks) << journal;
        if (c.message != nullptr) {
            EXPECT_TRUE(has(w.log, c.message)) << w.log;
        } else {
            EXPECT_FALSE(has(w.log, "trim sweep")) << w.log;
        }
        // The record lives for one case only, and the list put into it is deleted here before the
        // next case makes its own.
        UF_MODL_delete_list(&record.body_lists[1]);
    }
}

// The choice each contour solid's attempt makes before any sweep call: without a reference
// the two debug lines and the guide path; with one, two domains the warning.
TEST_F(Guide_Sweep_Test, EachContourSolidChoosesItsPathBeforeAnySweepCall)
{
    struct Case {
        const char* what;
        bool plane, axis;
        int domains;
        const char* channel_text;
    };
    const std::vector<Case> cases = {
        {"no reference", false, false, 1,
         "<FEAT> : NOT Creating Sweep as Swept Free-Form Feature\n"
         "<FEAT> : no reference or axis information available\n"},
        {"no reference, two domains", false, false, 2,
         "<FEAT> : NOT Creating Sweep as Swept Free-Form Feature\n"
         "<FEAT> : no reference or axis information available\n"},
        {"a plane and two domains", true, false, 2,
         "WARNING : Multiple Domains are not allowed in Free-Form Swept Feature\n"},
        {"an axis system and two domains", false, true, 2,
         "WARNING : Multiple Domains are not allowed in Free-Form Swept Feature\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is filled by hand and the free-form step called directly, without a primitive
        // or any curves. That works because the choice depends only on the two reference flags and
        // the number of domains.
        Guide_Sweep s;
        s.has_plane = c.plane;
        s.has_axis = c.axis;
        Guide_Sweep_Solid solid;
        solid.curves = solid.sections = 4;
        solid.domains = c.domains;
        s.solids.push_back(solid);
        nx_journal_clear();
        int status = 0;
        const std::string out = messages([&] { status = attempt_free_form(s, 0); });
        // -1 tells the caller that no free-form feature came out and the guide path is next; here
        // it means a choice, not an NX failure.
        EXPECT_EQ(status, -1);
        // A position of 0 requires the text to be the first thing written, so no other message may
        // come before it.
        EXPECT_EQ(out.find(c.channel_text), 0u) << out;
        // The line that announces an attempt has "Creating" directly after the prefix, so the "NOT
        // Creating" line does not match it.
        EXPECT_FALSE(has(out, "<FEAT> : Creating Sweep as Swept")) << out;
        EXPECT_EQ(nx_journal_text(), "") << "no NX call";
        EXPECT_TRUE(s.kept.empty());
        release_guide_sweep(s);
    }
}

// ---- Through NX's sweeps (skipped until the stand-in sweeps along guides).

TEST_F(Guide_Sweep_Test, WithoutReferenceEverySolidGoesStraightToTheGuidePath)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    struct Case {
        const char* what;
        std::vector<std::vector<double>> path; // guide polyline through the square's centre
        // Both paths are 100 long: one piece of 100, or 50 up and 50 across. With a mitred corner
        // the centre line's length times the area of 100 gives 10000 for both.
        double volume;                         // 10 x 10 x the path length: mitred corners
    };
    const std::vector<Case> cases = {
        {"a straight guide", {{5, 5, 0}, {5, 5, 100}}, 10000.0},
        {"an L-shaped guide", {{5, 5, 0}, {5, 5, 50}, {55, 5, 50}}, 10000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> guides;
        // Each neighbouring pair of path points becomes one guide line, so n points give n - 1
        // guides that share their end points.
        for (size_t k = 0; k + 1 < c.path.size(); ++k) {
            const std::vector<double>&a = c.path[k], &b = c.path[k + 1];
            guides.push_back(add_line(a[0], a[1], a[2], b[0], b[1], b[2]));
        }
        const int id = add_sweep({{square(0, 0, 10)}, guides});
        nx_journal_clear();
        const Swept w = sweep(id);
        ASSERT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.results.size(), 1u);
        // The guide path hands back the feature, while the free-form path hands back the body; the
        // type of the result therefore tells which path made it.
        EXPECT_EQ(type_of(w.results[0]), UF_feature_type);
        EXPECT_NEAR(mass_of(w.results[0]).volume, c.volume, 1e-6 * c.volume);
        const size_t not_free =
            w.log.find("<FEAT> : NOT Creating Sweep as Swept Free-Form Feature\n"
                       "<FEAT> : no reference or axis information available\n");
        EXPECT_NE(not_free, std::string::npos) << w.log;
        EXPECT_GT(w.log.find("<FEAT> : Retry as Sweep Along Guide Feature\n"), not_free);
        EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_sweep"));
    }
}

// The record's offsets reach NX: 0 and 1 round the square of 10 along 100 give the wall
// between it and the square of 12.
TEST_F(Guide_Sweep_Test, TheRecordsOffsetsGiveAThinWallAlongTheGuide)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    Sweep_Spec spec{{square(0, 0, 10)}, {add_line(5, 5, 0, 5, 5, 100)}};
    // An outer offset of 1 adds 1 on each side, so the outer square is 12 wide: (144 - 100) * 100
    // = 4400. The allowed error is a thousandth of that, 4.4.
    spec.offsets[1] = 1;
    const Swept w = sweep(add_sweep(spec));
    ASSERT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.results.size(), 1u);
    EXPECT_NEAR(mass_of(w.results[0]).volume, (144 - 100) * 100, 4400 * 1e-3);
}

// A reference that cannot be used is reported but does not stop the sweep: the free-form attempt
// goes on with direction +z. Only a missing reference sends the solid straight to the guide path.
TEST_F(Guide_Sweep_Test, TheReferenceDecidesTheFreeFormAttemptAndTheSweepDirection)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    struct Case {
        const char* what;
        // 0 a plane in xy, 1 a plane in xz, 2 a line, 3 an axis system alone, 4 a degenerate
        // plane, 5 an axis id naming a line
        int reference;
        const char* message; // null: none
        bool free_form;      // the result is the free-form body
        double direction[3]; // of the datum axis at the profile's start
        double volume;
    };
    const std::vector<Case> cases = {
        {"a reference plane", 0, nullptr, true, {0, 0, 1}, 10000},
        {"a plane whose normal is -y", 1, nullptr, true, {0, -1, 0}, 10000},
        {"a reference that names a line",
         2,
         "ERROR : Unrecognised reference type for Sweep Feature\n",
         true,
         {0, 0, 1},
         10000},
        {"an axis system alone", 3, nullptr, true, {0, 0, 1}, 10000},
        {"a plane whose two directions coincide",
         4,
         "ERROR : Degenerate reference plane for Sweep Feature\n",
         true,
         {0, 0, 1},
         10000},
        {"an axis id that names a line",
         5,
         "ERROR : Unrecognised axis system type for Sweep Feature\n",
         true,
         {0, 0, 1},
         10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sweep_Spec spec;
        spec.domains = {square(0, 0, 10)};
        spec.guides = {add_line(5, 5, 0, 5, 5, 100)};
        if (c.reference == 0) spec.ref_plane = add_ref_plane({1, 0, 0}, {0, 1, 0});
        // The normal is u cross v: (1, 0, 0) x (0, 0, 1) = (0, -1, 0), the direction expected for
        // this case. The volume stays 10000, as the profile still follows the guide and not the
        // datum axis.
        if (c.reference == 1) spec.ref_plane = add_ref_plane({1, 0, 0}, {0, 0, 1});
        if (c.reference == 2) spec.ref_plane = add_line(0, 0, 0, 1, 0, 0);
        if (c.reference == 3) spec.axis = add_axes(5, 5, 0);
        if (c.reference == 4) spec.ref_plane = add_ref_plane({1, 0, 0}, {1, 0, 0});
        if (c.reference == 5) spec.axis = add_line(0, 0, 0, 1, 0, 0);
        // Datum axes of earlier cases remain in the part, so the new one is recognised by the
        // count going up by one and is taken from the end of the list.
        const size_t axes = datum_axes().size();
        const Swept w = sweep(add_sweep(spec));
        ASSERT_EQ(w.status, 0) << w.log;
        if (c.message != nullptr) {
            EXPECT_TRUE(has(w.log, c.message)) << w.log;
        }
        ASSERT_EQ(w.results.size(), 1u);
        EXPECT_EQ(type_of(w.results[0]) != UF_feature_type, c.free_form) << w.log;
        EXPECT_EQ(has(w.log, "<FEAT> : Retry as Sweep Along Guide Feature\n"), !c.free_form);
        EXPECT_NEAR(mass_of(w.results[0]).volume, c.volume, 1e-6 * c.volume);
        const std::vector<std::vector<double>> all = datum_axes();
        ASSERT_EQ(all.size(), axes + 1) << "the datum axis stays";
        const std::vector<double>& axis = all.back();
        // The axis starts at the first corner of the square, (0, 0, 0), and the last three numbers
        // are its direction.
        const double expected[6] = {0, 0, 0, c.direction[0], c.direction[1], c.direction[2]};
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(axis[k], expected[k], 1e-12) << k;
    }
}

TEST_F(Guide_Sweep_Test, SheetsAreDeletedAndRetriedOnceThenTheSweepFails)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    for (bool plane : {false, true}) {
        SCOPED_TRACE(plane ? "free-form first" : "the guide path alone");
        // Three sides of a square: an open profile, which sweeps into a sheet.
        std::vector<int> open = square(0, 0, 10);
        // Dropping the last line removes the side x = 0 and leaves the profile open.
        open.pop_back();
        Sweep_Spec spec{{open}, {add_line(5, 5, 0, 5, 5, 100)}};
        if (plane) spec.ref_plane = add_ref_plane({1, 0, 0}, {0, 1, 0});
        // The first round ends with the status set to failed; without the reset the second round's
        // check would pass on the old value.
        run_status.write_status = 0;
        const Swept w = sweep(add_sweep(spec));
        EXPECT_NE(w.status, 0);
        EXPECT_TRUE(w.results.empty());
        // There are two passes, one from the sketch and one from bare curves. With a plane, each
        // pass makes a free-form sheet, deletes it and then tries the guide, giving two messages
        // of each kind; without one, only the guide's two appear.
        EXPECT_EQ(occurrences(w.log, "ERROR : Sheet body created as Swept Feature\n"),
                  plane ? 2 : 0)
            << w.log;
        EXPECT_EQ(occurrences(w.log, "ERROR : Sheet body created as Sweep Feature\n"), 2) << w.log;
        const size_t retry = w.log.find("INFO : Removing sketch and retrying\n");
        ASSERT_NE(retry, std::string::npos) << w.log;
        EXPECT_GT(w.log.find("ERROR : Failed to create Sweep Feature\n"), retry);
        EXPECT_EQ(occurrences(w.log, "<FEAT> : Retry as Sweep Along Guide Feature\n"), 2);
        EXPECT_EQ(count_of(UF_solid_type), 0) << "no sheet left in the part";
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
}

// The second square is 4 by 4, so its solid is 16 * 100 = 1600. It lies away from the guide and is
// swept parallel to it. The results must come in the order of the contour solids.
TEST_F(Guide_Sweep_Test, TwoContourSolidsGiveTwoSolids)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    for (bool plane : {false, true}) {
        SCOPED_TRACE(plane ? "free-form" : "along the guide");
        Sweep_Spec spec{{square(0, 0, 10)}, {add_line(5, 5, 0, 5, 5, 100)}};
        spec.second = {square(20, 0, 4)};
        if (plane) spec.ref_plane = add_ref_plane({1, 0, 0}, {0, 1, 0});
        const Swept w = sweep(add_sweep(spec));
        ASSERT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.results.size(), 2u);
        EXPECT_NEAR(mass_of(w.results[0]).volume, 10000.0, 1e-2);
        EXPECT_NEAR(mass_of(w.results[1]).volume, 1600.0, 1e-2);
        EXPECT_TRUE(has(w.log, "INFO : more than 1 Sweep along a Guide solid created\n"));
        EXPECT_FALSE(has(w.log, "WARNING : more solids than expected")) << w.log;
    }
}

TEST_F(Guide_Sweep_Test, TwoDomainsWithAReferencePlaneWarnAndTakeTheGuidePath)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    Sweep_Spec spec;
    // The second square spans 3 to 7 and lies inside the first, so the two are domains of one
    // contour solid and not two solids.
    spec.domains = {square(0, 0, 10), square(3, 3, 4)};
    spec.guides = {add_line(5, 5, 0, 5, 5, 100)};
    spec.ref_plane = add_ref_plane({1, 0, 0}, {0, 1, 0});
    nx_journal_clear();
    const Swept w = sweep(add_sweep(spec));
    const size_t warning =
        w.log.find("WARNING : Multiple Domains are not allowed in Free-Form Swept Feature\n");
    ASSERT_NE(warning, std::string::npos) << w.log;
    // The retry line must start exactly where the warning ends. Any message between them would
    // mean that something was tried before the guide path.
    EXPECT_EQ(w.log.find("<FEAT> : Retry as Sweep Along Guide Feature\n"),
              warning + std::strlen("WARNING : Multiple Domains are not allowed in Free-Form Swept "
                                    "Feature\n"))
        << w.log;
    EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_sweep")) << "no free-form attempt";
    EXPECT_TRUE(has(nx_journal_text(), "UF_MODL_create_extrusion_path1"));
}

// NX's refusals and surprises along the way, each reported and each with its own outcome.
struct Nx_Fault_Case {
    const char* what;
    bool plane; // a reference plane (a free-form attempt first)
    const char* fault;
    std::vector<const char*> messages;
    int status;  // 1: an NX status (non-zero, not -1)
    int results; // each of the 10 x 10 x 100 volume
    bool write_failed;
    bool retried = false; // the first pass's result taken for a sheet and deleted
};
// The position after the @ decides how far a fault reaches. A single first call leaves a later
// attempt free to succeed, so those sweeps can still end with a solid, while the guide sweep
// refused with "@1+" gets no second chance and ends with none.
const std::vector<Nx_Fault_Case> kNxFaultCases = {
    {"the datum axis refused",
     true,
     "UF_MODL_create_fixed_daxis=ifail:947004@1",
     {"ERROR : Failure creating Datum axis for Free Form Swept feature"},
     0,
     1,
     true},
    {"the free-form sweep refused",
     true,
     "UF_MODL_create_sweep=ifail:947004@1",
     {"ERROR : Failure creating Free Form Swept feature",
      "<FEAT> : Retry as Sweep Along Guide Feature\n"},
     0,
     1,
     false},
    {"the guide sweep refused",
     false,
     "UF_MODL_create_extrusion_path1=ifail:947004@1+",
     {"ERROR : Creating Sweep along a Guide Solid"},
     1,
     0,
     true},
    {"the contour curves refused",
     false,
     "UF_CSYS_set_wcs=ifail:947004@1",
     {"ERROR : creating contour for Sweep Solid\n"},
     -1,
     0,
     true},
    {"the profile sketch refused",
     false,
     "UF_SKET_initialize_sketch=ifail:947004@1",
     {"Error creating sketch from curves - using curves\n"},
     0,
     1,
     false},
    {"two features for one contour solid",
     false,
     "UF_MODL_create_extrusion_path1=answer:2@1",
     {"WARNING : more solids than expected from sweep feature\n",
      "INFO : more than 1 Sweep along a Guide solid created\n"},
     0,
     1,
     false},
    {"the body type of the free-form body refused",
     true,
     "UF_MODL_ask_body_type=ifail:947004@1",
     {"ERROR : Failure to ask swept feature body type",
      "<FEAT> : Retry as Sweep Along Guide Feature\n"},
     0,
     1,
     true},
    {"the body type of the guide sweep refused",
     false,
     "UF_MODL_ask_body_type=ifail:947004@1",
     {"ERROR : Failure to ask feature body type", "ERROR : Sheet body created as Sweep Feature\n"},
     0,
     1,
     true,
     true},
};

TEST_F(Guide_Sweep_Test, NxFailuresAreReportedAndDecideTheOutcome)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    for (const Nx_Fault_Case& c : kNxFaultCases) {
        SCOPED_TRACE(c.what);
        Sweep_Spec spec;
        spec.domains = {square(0, 0, 10)};
        spec.guides = {add_line(5, 5, 0, 5, 5, 100)};
        if (c.plane) spec.ref_plane = add_ref_plane({1, 0, 0}, {0, 1, 0});
        // The primitive is built before the fault is set, so that the refused call is one made by
        // the writer.
        const int id = add_sweep(spec);
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Swept w = sweep(id);
        // Faults are cleared before the results are measured, as the volume queries go to NX as
        // well.
        nx_clear_faults();
        for (const char* m : c.messages) EXPECT_TRUE(has(w.log, m)) << m << "\n" << w.log;
        // Status 1 in the table is not a literal value: it stands for whatever code NX returned,
        // so the test asks only that it is neither success nor the writer's own -1.
        if (c.status == 1) {
            EXPECT_NE(w.status, 0);
            EXPECT_NE(w.status, -1);
        } else {
            EXPECT_EQ(w.status, c.status) << w.log;
        }
        ASSERT_EQ(static_cast<int>(w.results.size()), c.results) << w.log;
        for (tag_t r : w.results) EXPECT_NEAR(mass_of(r).volume, 10000.0, 1e-2);
        EXPECT_EQ(has(w.log, "INFO : Removing sketch and retrying\n"), c.retried) << w.log;
        EXPECT_EQ(run_status.write_status != 0, c.write_failed) << w.log;
    }
    // Six of the eight cases expect one result, and the part is shared by all of them. A higher
    // count would mean that a deleted feature had left its body behind.
    EXPECT_EQ(count_of(UF_solid_type), 6) << "a solid per case with a result, nothing else";
}

// A guide that cannot be written is no failure of its own: its tag is 0 and the sweep calls
// say what NX makes of the rest.
TEST_F(Guide_Sweep_Test, AGuideThatCannotBeWrittenLeavesTheSweepToNx)
{
    if (!sweeps_built()) GTEST_SKIP() << "the stand-in does not sweep along guides yet";
    const int point = add_point(5, 5, 50);
    // Two ways to have no curve: an entity that is a point, and an id outside the block. Both must
    // end with tag 0 and no crash on the way to the sweep call.
    const std::vector<int> guides[] = {{point}, {9999}};
    for (const std::vector<int>& g : guides) {
        SCOPED_TRACE(g[0]);
        // The line that shows the guide's tag is a diagnostic, so it has to be switched on for the
        // check on tag 0.
        nx_write_settings.feat_diags = 1;
        const Swept w = sweep(add_sweep({{square(0, 0, 10)}, g}));
        EXPECT_TRUE(has(w.log, "<FEAT> : Guide curve 0 - tag id 0\n")) << w.log;
        EXPECT_NE(w.status, 0);
        EXPECT_TRUE(w.results.empty());
        EXPECT_TRUE(has(w.log, "ERROR : Creating Sweep along a Guide Solid")) << w.log;
        EXPECT_EQ(count_of(UF_solid_type), 0);
    }
}

} // namespace
