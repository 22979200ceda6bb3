// The PMI that NX keeps as curves, end to end, each step its own process: a custom symbol (a
// line, an arc and a note as its components), a PMI centre line, a line weld with a leader and a
// cylindrical, an arbitrary and a rectangular region with boundary and hatch curves, made with
// the stand-in's calls and saved; another process reads the saved part with read_ug_part,
// read_pmi and pmi_pcurves on, once as hosttov4 does (batch) and once as the add-in does (the
// part loaded in the session, internal mode). Every object comes back as a record of its own
// (the symbol's line and arc and the centre line as pcurve graphics, the regions' curves as
// pcurves of their set drawn by their record), none reported unread ("not available" absent, the
// read status 0), and the part as it was: after the read the session holds the same objects,
// no smashed one among them, and the symbol still smashes into its three components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/options/option_sets.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/drafting_aid_reader.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/support/child_suite.h"

namespace {

namespace A = NXOpen::Annotations;

constexpr const char* PART_VARIABLE = "QUILLON_CURVE_PMI_E2E_PART";
constexpr const char* OUT_VARIABLE = "QUILLON_CURVE_PMI_E2E_OUT";
constexpr const char* MODE_VARIABLE = "QUILLON_CURVE_PMI_E2E_MODE";

template <typename T>
T* as(tag_t t)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(t));
}

// The name each PMI object of the opened part goes by in the description.
std::map<int, std::string> pmi_names(tag_t part)
{
    std::map<int, std::string> names;
    auto* p = as<NXOpen::Part>(part);
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        if (as<A::PmiCustomSymbol>(t)) names[static_cast<int>(t)] = "custom symbol";
        if (as<A::PmiCenterline3d>(t)) names[static_cast<int>(t)] = "centre line";
        if (as<A::PmiLineWeld>(t)) names[static_cast<int>(t)] = "line weld";
        if (auto* r = as<A::Region>(t)) {
            A::RegionBuilder* b = p->PmiManager()->PmiRegions()->CreateRegionBuilder(r);
            const int type = b->Type();
            b->Destroy();
            names[static_cast<int>(t)] = type == A::RegionBuilder::TypesCylindrical ? "cylindrical"
                                         : type == A::RegionBuilder::TypesArbitrary ? "arbitrary"
                                                                                    : "rectangular";
        }
    }
    return names;
}

// The curves, drafting objects, sketches and regions of the part the session holds, one line
// each (tag, type, subtype), and what a smash of each custom symbol would commit: what the PMI
// readers must leave as they found it (the read's own layout of views aside).
std::string inventory(tag_t part)
{
    std::ostringstream out;
    const int kept[] = {UF_line_type,           UF_circle_type,          UF_conic_type,
                        UF_spline_type,         UF_drafting_entity_type, UF_sketch_type,
                        UF_drafting_region_type};
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (std::find(std::begin(kept), std::end(kept), type) != std::end(kept))
            out << t << " " << type << "/" << subtype << "\n";
    }
    auto* p = as<NXOpen::Part>(part);
    NXOpen::Session* session = NXOpen::Session::GetSession();
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        auto* symbol = as<A::PmiCustomSymbol>(t);
        if (symbol == nullptr) continue;
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "inventory");
        A::SmashCustomSymbolBuilder* b =
            p->Annotations()->CustomSymbols()->CreateSmashCustomSymbolBuilder();
        b->Symbol()->Add(symbol);
        b->Commit();
        out << "smash of " << t << ": " << b->GetCommittedObjects().size() << "\n";
        b->Destroy();
        session->UndoLastNVisibleMarks(1);
    }
    return out.str();
}

class Curve_Pmi_End_To_End_Child : public read_driver_test::Read_Driver_Test {
protected:
    // "SET=<value>" of the slot's first set name row, "" without one.
    std::string set_name(int id)
    {
        int row = -1;
        if (find_attribute(block_.gco_data, id, ATTR_SET_NAME_CODE, &row) != 0 || row < 0)
            return "";
        char* text = get_text_attribute(block_.gco_data, id, ATTR_SET_NAME_CODE);
        const std::string value = text != nullptr ? text : "";
        gco_free(text);
        return value;
    }

    // One line a dimension2 record read from a named object: its kind, how many of its graphics
    // reference pcurves and how many of those are pcurve slots used as graphics, how many carry
    // an arrowhead, and the set of the first pcurve's slot (its name up to the gco id).
    std::string describe_record(int id, const std::string& name)
    {
        const auto* d = static_cast<const GCO_Dimension2*>(block_.gco_data[id].entity);
        std::ostringstream out;
        out << name << ": kind " << d->dim_type;
        if (d->sub_type == DIM2_SUB_RENDERED) out << " rendered";
        int pcurves = 0, used = 0;
        std::string set;
        for (int g = 0; g < d->ngraphics; ++g) {
            const GCO_Dim2_Graphics* graphic = d->graphics[g];
            if (graphic->sub_type != DIM2_GEOM_PCURVE) continue;
            ++pcurves;
            const int p = graphic->dim_graphics.dim_pcurve;
            const GCO_Data* s = p >= 0 && p < block_.num_ents ? &block_.gco_data[p] : nullptr;
            if (s != nullptr && s->header != nullptr && s->header->entity_type == GCO_PCURVE &&
                s->header->usage == 'g')
                ++used;
            if (s != nullptr && set.empty()) set = set_name(p);
        }
        int arrows = 0;
        for (int g = 0; g < d->ngraphics; ++g) arrows += d->graphics[g]->nsymbols > 0 ? 1 : 0;
        out << " pcurve graphics " << pcurves << " used " << used << " arrows " << arrows;
        if (!set.empty()) out << " set " << set.substr(0, set.find_last_of('_') + 1);
        out << "\n";
        return out.str();
    }
};

// The reading side, run only in the child: the records of the PMI objects, sorted by name, what
// the read reported, and (internal mode) whether the session's part stayed as it was.
TEST_F(Curve_Pmi_End_To_End_Child, ReadsTheSavedPartsCurvePmi)
{
    const char* part = std::getenv(PART_VARIABLE);
    const char* out = std::getenv(OUT_VARIABLE);
    const char* mode = std::getenv(MODE_VARIABLE);
    if (part == nullptr || out == nullptr || mode == nullptr)
        GTEST_SKIP() << "run by Curve_Pmi_End_To_End only";
    ASSERT_EQ(addin_test::parse(parse_nx_to_gco_options, {"read_pmi", "pmi_pcurves"}).result, 0);
    ASSERT_EQ(addin_options.view.read_pmi, PMI_READ_RENDERED);
    ASSERT_EQ(addin_options.view.pmi_pcurves, 1);
    const bool internal = std::string(mode) == "internal";
    addin_options.run.internal_mode = internal ? 1 : 0;
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part, &opened, &status), 0);
    UF_PART_free_load_status(&status);
    const std::map<int, std::string> names = pmi_names(opened);
    const std::string before = inventory(opened);
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part, &block_, path("out").c_str()); });
    std::ostringstream text;
    text << "result " << (result > 0 ? "read" : "failed") << " status " << run_status.read_status
         << "\n";
    std::vector<std::string> records;
    for (int id = 0; id < block_.num_ents; ++id) {
        const GCO_Data& s = block_.gco_data[id];
        if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 || s.entity == nullptr)
            continue;
        const auto named = names.find(s.he_id);
        if (named != names.end()) records.push_back(describe_record(id, named->second));
    }
    std::sort(records.begin(), records.end());
    for (const std::string& r : records) text << r;
    text << (log.find("not available") == std::string::npos ? "" : "reported unread\n");
    if (internal) {
        const std::string after = inventory(opened);
        text << (after == before ? "part unchanged\n" : "part changed\n") << before;
        if (after != before) text << "--- after\n" << after;
    }
    std::ofstream(out) << text.str() << "--- log\n" << log;
}

class Curve_Pmi_End_To_End : public read_driver_test::Read_Driver_Test {
protected:
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l{{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    tag_t arc(double x, double y, double radius)
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(m, &a.matrix_tag), 0);
        a.end_angle = 3;
        a.arc_center[0] = x;
        a.arc_center[1] = y;
        a.radius = radius;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    // A region of the kind on a square of side 10 at x0 (three sides its boundary, the fourth its
    // hatch), in the XY plane.
    void region(int kind, double x0)
    {
        Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, kind);
        spec.boundary = {line(x0, 0, x0 + 10, 0), line(x0 + 10, 0, x0 + 10, 10),
                         line(x0 + 10, 10, x0, 10)};
        spec.hatch = {line(x0, 10, x0, 0)};
        spec.has_plane = true;
        spec.plane_origin = {x0, 0, 0};
        tag_t t = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_region(spec, &t), 0);
    }

    // Texts 3.5 high, aspect 0.6, gap 0.1, spacing 1.5 for the notes and labels made next.
    void text_preferences()
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        mpr[NX_NOTE_SIZE_REAL] = 3.5;
        mpr[NX_NOTE_ASPECT_REAL] = 0.6;
        mpr[NX_NOTE_GAP_REAL] = 0.1;
        mpr[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    }

    void custom_symbol()
    {
        tag_t symbol = NULL_TAG;
        ASSERT_EQ(
            nx_create_pmi_object(UF_drafting_entity_type, UF_draft_user_defined_subtype, &symbol),
            0);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_CUSTOM_SYMBOL;
        bag.text_colour[1] = 1;
        bag.text_size = 3.5;
        ASSERT_EQ(nx_set_builder_bag(symbol, bag), 0);
        char text[] = "CS";
        char* lines[] = {text};
        const double at[3] = {100, 0, 0};
        tag_t note = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
        ASSERT_EQ(
            nx_set_custom_symbol_components(symbol, {line(100, 0, 110, 0), arc(105, 5, 5), note}),
            0);
    }

    void centre_line()
    {
        tag_t centre = NULL_TAG;
        ASSERT_EQ(
            nx_create_pmi_object(UF_drafting_entity_type, NX_DRAFT_CYLINDRICAL_CENTERLINE, &centre),
            0);
        ASSERT_EQ(nx_set_instance_class(centre, Nx_Class::pmi_centerline_3d), 0);
        ASSERT_EQ(nx_set_centerline_3d(centre, {0, 50, 0}, {0, 50, 40}, {1, 0, 0}), 0);
    }

    void line_weld()
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {"WELD"};
        const double origin[3] = {0, 80, 0}, end[3] = {20, 60, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        tag_t weld = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &on, end, &weld),
                  0);
        ASSERT_EQ(nx_set_weld_symbol(weld, 1), 0);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_NOTE;
        bag.text_size = 2.5;
        Nx_Leader_Bag leader;
        leader.arrow[0] = 20;
        leader.arrow[1] = 60;
        leader.stub_size = 2;
        leader.arrowhead = A::LeaderData::ArrowheadTypeFilledArrow;
        leader.jogs = {{10, 70, 0}};
        bag.leaders = {leader};
        ASSERT_EQ(nx_set_builder_bag(weld, bag), 0);
    }

    std::string read_in_child(const char* mode)
    {
        setenv(MODE_VARIABLE, mode, 1);
        const std::string seen = child_suite::run_child_suite(
            "Curve_Pmi_End_To_End_Child", PART_VARIABLE, path("curve_pmi.prt"), OUT_VARIABLE,
            path(std::string(mode) + ".txt"));
        unsetenv(MODE_VARIABLE);
        return seen;
    }
};

TEST_F(Curve_Pmi_End_To_End, EveryObjectComesBackAsARecordAndThePartStaysAsItWas)
{
    save_part("curve_pmi.prt", [&] {
        text_preferences();
        custom_symbol();
        centre_line();
        line_weld();
        region(A::RegionBuilder::TypesCylindrical, 0);
        region(A::RegionBuilder::TypesArbitrary, 20);
        region(A::RegionBuilder::TypesRectangular, 40);
    });
    // The symbol's line and arc as pcurves (its note's texts besides), the centre line's one
    // line, the weld's one leader with its arrowhead (a label's own leader is not drawn for a
    // weld: the weld reader draws its leaders), each region's four curves.
    const std::string records =
        "centre line: kind 18 rendered pcurve graphics 1 used 1 arrows 0\n"
        "custom symbol: kind 9 rendered pcurve graphics 2 used 2 arrows 0\n"
        "cylindrical: kind 17 rendered pcurve graphics 4 used 4 arrows 0 set CYLINDRICAL_REGION_\n"
        "line weld: kind 15 pcurve graphics 0 used 0 arrows 1\n"
        "arbitrary: kind 17 rendered pcurve graphics 4 used 4 arrows 0 set ARBITRARY_REGION_\n"
        "rectangular: kind 17 rendered pcurve graphics 4 used 4 arrows 0 set RECTANGULAR_REGION_\n";
    for (const char* mode : {"batch", "internal"}) {
        SCOPED_TRACE(mode);
        const std::string seen = read_in_child(mode);
        ASSERT_FALSE(seen.empty()) << "the child read failed";
        const std::string described = seen.substr(0, seen.find("--- log\n"));
        std::istringstream lines(described);
        std::string first;
        std::getline(lines, first);
        EXPECT_EQ(first, "result read status 0") << seen;
        std::vector<std::string> got;
        for (std::string l; std::getline(lines, l) && l.find(": kind ") != std::string::npos;)
            got.push_back(l + "\n");
        std::vector<std::string> want;
        std::istringstream w(records);
        for (std::string l; std::getline(w, l);) want.push_back(l + "\n");
        std::sort(want.begin(), want.end());
        std::string got_text, want_text;
        for (const std::string& l : got) got_text += l;
        for (const std::string& l : want) want_text += l;
        EXPECT_EQ(got_text, want_text) << seen;
        EXPECT_EQ(described.find("reported unread"), std::string::npos) << seen;
        if (std::string(mode) == "internal") {
            EXPECT_NE(described.find("part unchanged\n"), std::string::npos) << seen;
            EXPECT_NE(described.find(": 3\n"), std::string::npos) << "the symbol smashes whole";
        }
    }
}

} // namespace
