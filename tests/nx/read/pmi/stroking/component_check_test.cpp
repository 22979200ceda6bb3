// The annotation's line components against the plane of its first text: lines with an end more
// than 0.1 off the plane kept as pcurve entities at consecutive gco ids with graphics referring
// to them in order, lines in the plane passed over; no text or sub-text: -1 and nothing asked of
// NX; a degenerate normal; the block never grown (full or taken: an error line, nothing made);
// memory that runs out anywhere leaves whole lines or none; NX's exceptions keep what was made.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/pmi/stroking/component_check.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/store_allocations.h"

namespace {

using Line = std::array<double, 6>;
constexpr int kColour = 0x336699;
constexpr int kSlots = 6;
constexpr double kTol = 1e-9;

// The plane: the text's orient turned about x (cos 0.8, sin 0.6), its origin (2, 3, 5) in the
// plane's frame; orient times the origin is (2, -0.6, 5.8) and the normal (0, -0.6, 0.8): the
// plane -0.6 y + 0.8 z = 5. (Its third row, or the origin taken as a model point, is another
// plane.) P0 and P1 lie in it; Off(d) is P1 moved d along the normal.
const std::array<double, 3> kP0 = {0, 0, 6.25}, kP1 = {3, 3, 8.5};
std::array<double, 3> off(double d)
{
    return {kP1[0], kP1[1] - 0.6 * d, kP1[2] + 0.8 * d};
}
Line line(const std::array<double, 3>& s, const std::array<double, 3>& e)
{
    return {s[0], s[1], s[2], e[0], e[1], e[2]};
}

class Component_Check : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("component_check.prt");
        progress_log.debug_on = 1;
        nx_reader_state = Nx_Reader_State{};
        nx_reader_state.initial_capacity = kSlots;
        nx_reader_environment = Nx_Reader_Environment{};
        char text[] = "NOTE";
        char* lines[1] = {text};
        const double at[3] = {0, 0, 0};
        ASSERT_EQ(UF_DRF_create_note(1, lines, at, 0, &note_), 0);
        for (GCO_Data& s : slots_) s = GCO_Data{GCO_ID_NONE, 0, nullptr, nullptr, nullptr, nullptr};
        slots_[0].he_id = 1;
        record_ = new_record(true, true);
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        clear_slots();
        free_dimension2(&record_);
        nx_reader_state = Nx_Reader_State{};
        nx_reader_environment = Nx_Reader_Environment{};
        Nx_Test::TearDown();
    }
    void clear_slots()
    {
        slots_[0].entity = nullptr;
        for (int id = 1; id < kSlots; ++id) {
            GCO_Data& s = slots_[id];
            free_gco_entity(slots_, id);
            if (s.attributes != nullptr) free_attributes(&s.attributes);
            if (s.header != nullptr) free_entity_header(&s.header);
            s = GCO_Data{GCO_ID_NONE, 0, nullptr, nullptr, nullptr, nullptr};
        }
    }
    static GCO_Dimension2* new_record(bool with_text, bool with_subtext)
    {
        GCO_Dimension2* d = create_dimension2(0);
        if (d == nullptr || !with_text) return d;
        Gco_char_block2* text = create_dim2_text(0);
        text->orient.m[0][0] = 1;
        text->orient.m[1][1] = 0.8, text->orient.m[1][2] = -0.6;
        text->orient.m[2][1] = 0.6, text->orient.m[2][2] = 0.8;
        text->origin = Vec3{2, 3, 5};
        if (with_subtext) {
            GCO_Dim2_Subtext* sub = create_dim2_subtext(0);
            sub->params.colour = kColour;
            text->nstxt = 1;
            text->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
            text->stxt[0] = sub;
        }
        d->ntext = 1;
        d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d->text[0] = text;
        return d;
    }
    void give_lines(const std::vector<Line>& lines)
    {
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_NOTE;
        bag.line_components = lines;
        ASSERT_EQ(nx_set_builder_bag(note_, bag), 0);
    }
    int check(std::string* log = nullptr)
    {
        int answer = 0;
        const std::string written = capture_.written(
            [&] { answer = check_annotation_component_data(note_, record_, 0, slots_, &cur_id_); });
        if (log != nullptr) *log = written;
        return answer;
    }
    // Slot id holds the pcurve of the line, as the data model says, and graphic entry refers to it.
    void expect_kept(int id, const Line& l, int entry)
    {
        SCOPED_TRACE("gco id " + std::to_string(id));
        const GCO_Data& s = slots_[id];
        EXPECT_EQ(s.he_id, static_cast<int>(note_));
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_PCURVE);
        EXPECT_EQ(s.header->layer_number, 0);
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->status, 'y');
        EXPECT_EQ(s.header->visible, 'y');
        EXPECT_EQ(s.header->usage, 'g');
        int first = 0, colour = 0;
        ASSERT_EQ(get_colour_attribute(slots_, id, &first, &colour), 0);
        EXPECT_EQ(first, 100);
        EXPECT_EQ(colour, kColour);
        double ends[6] = {};
        ASSERT_EQ(pcurve_end_points(static_cast<GCO_Pcurve*>(s.entity), ends), 0);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(ends[k], l[k], kTol) << k;

        ASSERT_LT(entry, record_->ngraphics);
        const GCO_Dim2_Graphics& g = *record_->graphics[entry];
        EXPECT_EQ(g.type, -1);
        EXPECT_EQ(g.sub_type, 3);
        EXPECT_EQ(g.dim_graphics.dim_pcurve, id);
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.colour, kColour);
        EXPECT_EQ(g.line_font, 1);
        EXPECT_EQ(g.line_density, 1);
        EXPECT_EQ(g.line_width, -1.0);
        EXPECT_EQ(g.nsymbols, 0);
    }
    void expect_free(int id)
    {
        SCOPED_TRACE("gco id " + std::to_string(id));
        EXPECT_EQ(slots_[id].entity, nullptr);
        EXPECT_EQ(slots_[id].header, nullptr);
        EXPECT_EQ(slots_[id].attributes, nullptr);
        EXPECT_EQ(slots_[id].he_id, GCO_ID_NONE);
    }

    quillon_test::Progress_Capture capture_;
    tag_t note_ = NULL_TAG;
    GCO_Data slots_[kSlots];
    GCO_Dimension2* record_ = nullptr;
    int cur_id_ = 0;
};

// Which lines are kept, and where: an end 0.05 off the plane is in it, 0.2 off (either end,
// either side) leaves it; kept lines take consecutive ids after the caller's, in NX's order.
TEST_F(Component_Check, LinesLeavingThePlaneBecomePcurvesInOrder)
{
    const Line in = line(kP0, kP1), in_back = line(kP1, kP0);
    const Line end_near = line(kP0, off(0.05)), end_out = line(kP0, off(0.2));
    const Line start_out = line(off(-0.2), kP0);
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<Line> kept;
        int status;
    } cases[] = {
        {"all in the plane", {in, in_back}, {}, 0},
        {"an end 0.05 off", {end_near}, {}, 0},
        {"an end 0.2 off", {end_out}, {end_out}, 1},
        {"a start 0.2 off the other side", {start_out}, {start_out}, 1},
        {"two kept among others", {in, end_out, end_near, start_out, in}, {end_out, start_out}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_slots();
        free_dimension2(&record_);
        record_ = new_record(true, true);
        cur_id_ = 0;
        give_lines(c.lines);
        EXPECT_EQ(check(), c.status);
        const int kept = static_cast<int>(c.kept.size());
        EXPECT_EQ(cur_id_, kept);
        ASSERT_EQ(record_->ngraphics, kept);
        for (int k = 0; k < kept; ++k) expect_kept(k + 1, c.kept[static_cast<size_t>(k)], k);
        for (int id = kept + 1; id < kSlots; ++id) expect_free(id);
        EXPECT_EQ(slots_[0].entity, kept > 0 ? record_ : nullptr) << "stored only when kept";
    }
}

// The graphics are appended after those the record has; the caller's id may be past slot 0.
TEST_F(Component_Check, GraphicsAreAppendedAfterTheRecordsOwn)
{
    Dim2_Graphic_Style style;
    ASSERT_NE(append_dim2_graphic(record_, DIM2_ROLE_LEADER, DIM2_GEOM_LINE, style), nullptr);
    slots_[1].he_id = 7; // the caller's last id: taken
    cur_id_ = 1;
    const Line out = line(kP0, off(0.2));
    give_lines({out});
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(cur_id_, 2);
    ASSERT_EQ(record_->ngraphics, 2);
    EXPECT_EQ(record_->graphics[0]->type, DIM2_ROLE_LEADER);
    expect_kept(2, out, 1);
    slots_[1].he_id = GCO_ID_NONE;
}

// The log on the debug channel: each component, why a line is kept, the traces with tracing.
TEST_F(Component_Check, TheLogNamesEachComponentAndWhyItIsKept)
{
    nx_reader_environment.routine_tracing = true;
    give_lines({{0, 0, 6.25, 3, 3, 8.5}, {3, 2.88, 8.66, 0, 0, 6.25}, {0, 0, 6.25, 3, 2.88, 8.66}});
    std::string log;
    EXPECT_EQ(check(&log), 1);
    EXPECT_EQ(log, "DEBG : Begin check_annotation_component_data\n"
                   "INFO : LineComp 0 start (0.000000 0.000000 6.250000) End (3.000000 3.000000 "
                   "8.500000)\n"
                   "INFO : LineComp 1 start (3.000000 2.880000 8.660000) End (0.000000 0.000000 "
                   "6.250000)\n"
                   "INFO : LineComp Start point is not in plane of PMI\n"
                   "INFO : LineComp 2 start (0.000000 0.000000 6.250000) End (3.000000 2.880000 "
                   "8.660000)\n"
                   "INFO : LineComp End point is not in plane of PMI\n"
                   "DEBG : End check_annotation_component_data [1]\n");
}

// No text, or a first text without sub-text: -1, nothing asked of NX, nothing made, no trace.
TEST_F(Component_Check, ARecordWithoutTextIsRefusedWithoutAskingNx)
{
    nx_reader_environment.routine_tracing = true;
    give_lines({line(kP0, off(1))});
    const struct {
        const char* name;
        bool text, subtext;
    } cases[] = {{"no text", false, false}, {"no sub-text", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&record_);
        record_ = new_record(c.text, c.subtext);
        nx_journal_clear();
        std::string log;
        EXPECT_EQ(check(&log), -1);
        EXPECT_EQ(log, "");
        EXPECT_EQ(nx_journal_text().find("NXOpen"), std::string::npos) << nx_journal_text();
        EXPECT_EQ(cur_id_, 0);
        EXPECT_EQ(record_->ngraphics, 0);
        expect_free(1);
    }
    EXPECT_EQ(check_annotation_component_data(note_, nullptr, 0, slots_, &cur_id_), -1);
}

// An object that is not an annotation has no components: nothing made, status 0.
TEST_F(Component_Check, AnObjectThatIsNoAnnotationGivesNothing)
{
    UF_CURVE_line_s l;
    l.start_point[0] = l.start_point[1] = l.start_point[2] = 0;
    l.end_point[0] = 1, l.end_point[1] = l.end_point[2] = 0;
    tag_t curve = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &curve), 0);
    give_lines({line(kP0, off(1))});
    note_ = curve;
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(cur_id_, 0);
    EXPECT_EQ(record_->ngraphics, 0);
    expect_free(1);
}

// A normal too short to project along: each component passed over with -1.
TEST_F(Component_Check, ADegenerateNormalPassesEveryComponentOver)
{
    Mat3& o = record_->text[0]->orient;
    o.m[0][2] = o.m[1][2] = 0;
    o.m[2][2] = 5e-5;
    give_lines({line(kP0, off(1)), line(off(2), kP0)});
    EXPECT_EQ(check(), -1);
    EXPECT_EQ(cur_id_, 0);
    EXPECT_EQ(record_->ngraphics, 0);
    expect_free(1);
    EXPECT_EQ(slots_[0].entity, nullptr);
}

// The block is never grown: the next id at or past the initial capacity, or a slot that already
// holds something, gets an error line and nothing; what was made before stays.
TEST_F(Component_Check, ABlockWithoutRoomGetsAnErrorLineAndNothingMade)
{
    const Line a = line(kP0, off(0.2)), b = line(off(0.3), kP0);
    struct Case {
        const char* name;
        int capacity;
        bool second_taken;
    } cases[] = {
        {"room for one", 2, false},
        {"the second slot taken", kSlots, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_slots();
        free_dimension2(&record_);
        record_ = new_record(true, true);
        cur_id_ = 0;
        nx_reader_state.initial_capacity = c.capacity;
        GCO_Header* taken = nullptr;
        if (c.second_taken) {
            taken = create_entity_header(600, 3, 0, 'm', 'y', 'y', 'n');
            slots_[2].header = taken;
        }
        give_lines({a, b, b});
        std::string log;
        EXPECT_EQ(check(&log), -1);
        EXPECT_NE(log.find("ERROR : no free gco id after 1 for lineComp 1 - block full\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("lineComp 2"), std::string::npos) << "nothing more tried: " << log;
        EXPECT_EQ(cur_id_, 1);
        ASSERT_EQ(record_->ngraphics, 1);
        expect_kept(1, a, 0);
        EXPECT_EQ(slots_[2].header, taken);
        EXPECT_EQ(slots_[2].entity, nullptr);
        EXPECT_EQ(slots_[0].entity, record_);
        if (taken != nullptr) free_entity_header(&slots_[2].header);
    }
    // No room at all: the caller's id is the last.
    clear_slots();
    free_dimension2(&record_);
    record_ = new_record(true, true);
    cur_id_ = 0;
    nx_reader_state.initial_capacity = 1;
    give_lines({a});
    EXPECT_EQ(check(), -1);
    EXPECT_EQ(cur_id_, 0);
    expect_free(1);
    EXPECT_EQ(slots_[0].entity, nullptr);
}

// Memory refused at any store allocation: the line is whole (pcurve, colour, graphic) or not
// there at all (error line, id given back, no graphic); never a graphic without its entity.
TEST_F(Component_Check, MemoryThatRunsOutLeavesWholeLinesOrNone)
{
    const Line out = line(kP0, off(0.2));
    give_lines({out});
    const long used = quillon_test::store_allocations_made([&] { check(); });
    ASSERT_GT(used, 0);
    for (long allowed = 0; allowed < used; ++allowed) {
        SCOPED_TRACE(allowed);
        clear_slots();
        free_dimension2(&record_);
        record_ = new_record(true, true);
        cur_id_ = 0;
        std::string log;
        gco_fail_allocations_after(allowed);
        const int status = check(&log);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(status, -1);
        EXPECT_NE(log.find("Error creating line for dim2 lineComp 0\n"), std::string::npos) << log;
        EXPECT_EQ(cur_id_, 0);
        EXPECT_EQ(record_->ngraphics, 0);
        expect_free(1);
        EXPECT_EQ(slots_[0].entity, nullptr);
    }
}

// An exception from NX: its line on the standard output; the lines made before it stay, the
// record stored for them.
TEST_F(Component_Check, AnNxExceptionKeepsWhatWasMade)
{
    const Line a = line(kP0, off(0.2));
    give_lines({a, a});
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LineComponent::EndPoint=ifail:947004@2"), 0);
    testing::internal::CaptureStdout();
    check();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR : Exception thown in 'check_annotation_component_data' for tag " +
                       std::to_string(note_) + " Message : "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" Code : 947004\n"), std::string::npos) << out;
    EXPECT_EQ(cur_id_, 1);
    ASSERT_EQ(record_->ngraphics, 1);
    expect_kept(1, a, 0);
    EXPECT_EQ(slots_[0].entity, record_);
}

} // namespace
