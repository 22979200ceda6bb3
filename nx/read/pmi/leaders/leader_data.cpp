// An NX Open leader of a PMI annotation into leader graphics of its dimension2: the attach point
// on the text box, the stub side, NX's leader and arrowhead types as leader kind and termination
// symbol, and the jogs, handed to build_pmi_leader_graphics.
#include "nx/read/pmi/leaders/leader_data.h"

#include <cmath>
#include <iostream>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/leaders/leader_graphics.h"
#include "nx/read/pmi/leaders/text_box_graphics.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;
using Leader = NXA::LeaderData;

// A flag leader snaps to a box edge its arrow lies this close to.
constexpr double FLAG_SNAP = 0.01;
// The termination symbol takes its length from the leader's own preference only when it has one.
constexpr double NO_SYMBOL_LENGTH = -1.0;
constexpr int STUB_RIGHT = NXA::LeaderSideRight;

// The routine being run: the datum target variant differs in the steps named here.
struct Leader_Variant {
    // Opens the begin and end traces and the error line of read_leader.
    const char* name;
    const char* nx_error;      // an NXException's line, the leader's address follows
    const char* unknown_error; // any other exception's
    bool datum_target;         // get_pmi_leader_data3
    // This flag and the size below are used only when datum_target is set; the plain variant
    // passes false and 0.
    bool draw_x;
    double id_symbol_size;
};

// The slot's text box in plane coordinates, from its bottom-left and top-right corners.
struct Text_Box {
    // While this is false the corners are just zeros, so each step that uses them asks for it
    // first.
    bool known = false;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double middle_y() const { return (ymin + ymax) / 2; }
};

// What one leader read gathers before it is drawn.
struct Leader_Reading {
    GCO_Dimension2* record = nullptr;
    Text_Box box;
    // In plane coordinates like the box, with the text origin's z. It is set in up to three steps,
    // each overriding the one before: initial_attach, settle_stub_side, snap_to_box.
    double attach[3] = {};
    Vec3 arrow{}; // model coordinates
    Vec2 a{};     // the arrow in plane coordinates
    // The size NX gives, lengthened for a datum target in set_leader_kind.
    double stub = 0;
    int side = NXA::LeaderSideLeft;
    int kind = PMI_LEADER_PLAIN;
    int symbol_type = TERM_ARROW;
    int symbol_sub_type = TERM_OPEN;
    double symbol_length = NO_SYMBOL_LENGTH;
    // Set once the preferences were read without error. Without it mpr holds zeros that must not
    // be taken for sizes.
    bool preferences_read = false;
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    std::vector<double> jogs; // 3 per jog, model coordinates
};

struct Leader_Kind_Row {
    int terminator;
    const char* name;
    int kind;
};
// Searched by terminator value, not by position, so the order of the rows is free. The row for a
// leader without stub says plain, which holds for every record but a datum target.
constexpr Leader_Kind_Row LEADER_KINDS[] = {
    {Leader::LeaderTypePlain, "Plain", PMI_LEADER_PLAIN},
    {Leader::LeaderTypeAllAround, "AllAround", PMI_LEADER_ALL_AROUND},
    {Leader::LeaderTypePlainWithoutStub, "Plain", PMI_LEADER_PLAIN},
    {Leader::LeaderTypeFlag, "FlagType", PMI_LEADER_FLAG},
    {Leader::LeaderTypeDatum, "DatumType", PMI_LEADER_DATUM},
};
// A leader without stub is one only on a datum target.
constexpr Leader_Kind_Row DATUM_TARGET_NO_STUB = {Leader::LeaderTypePlainWithoutStub, "PlainNoStub",
                                                  PMI_LEADER_NO_STUB};
// Stands for a terminator that is not in the table, and for the datum type on the datum target
// variant; drawn as a plain leader.
constexpr Leader_Kind_Row UNKNOWN_KIND = {-1, "?", PMI_LEADER_PLAIN};

struct Arrowhead_Row {
    int arrowhead;
    const char* name;
    int type;
    int sub_type;
};
// Several NX types share one symbol: a closed arrow and a closed solid arrow both come out as
// TERM_ARROW with TERM_CLOSED, so the NX type cannot be told back from the symbol.
constexpr Arrowhead_Row ARROWHEADS[] = {
    {Leader::ArrowheadTypeClosedArrow, "ClosedArrow", TERM_ARROW, TERM_CLOSED},
    {Leader::ArrowheadTypeClosedSolidArrow, "ClosedSolidArrow", TERM_ARROW, TERM_CLOSED},
    {Leader::ArrowheadTypeOpenArrow, "OpenArrow", TERM_ARROW, TERM_OPEN},
    {Leader::ArrowheadTypeFilledArrow, "FilledArrow", TERM_ARROW, TERM_FILLED},
    {Leader::ArrowheadTypeClosedDoubleArrow, "ClosedDoubleArrow", TERM_DOUBLE_ARROW, TERM_CLOSED},
    {Leader::ArrowheadTypeClosedDoubleSolidArrow, "ClosedDoubleSolidArrow", TERM_DOUBLE_ARROW,
     TERM_CLOSED},
    {Leader::ArrowheadTypeOpenDoubleArrow, "OpenDoubleArrow", TERM_DOUBLE_ARROW, TERM_OPEN},
    {Leader::ArrowheadTypeFilledDoubleArrow, "FilledDoubleArrow", TERM_DOUBLE_ARROW, TERM_FILLED},
    {Leader::ArrowheadTypeNoArrow, "NoArrow", TERM_NONE, TERM_VARIANT_NONE},
    {Leader::ArrowheadTypeOriginSymbolArrow, "OriginSymbolArrow", TERM_ARROW, TERM_OPEN},
    {Leader::ArrowheadTypeCrossArrow, "CrossArrow", TERM_CROSS, TERM_VARIANT_NONE},
    {Leader::ArrowheadTypeIntegralArrow, "IntegralArrow", TERM_INTEGRAL, TERM_OPEN},
    // NX's dot arrowhead has always come across as an open arrow.
    {Leader::ArrowheadTypeDotArrow, "DotArrow", TERM_ARROW, TERM_OPEN},
    {Leader::ArrowheadTypeFilledDot, "FilledDot", TERM_DOT, TERM_FILLED},
    {Leader::ArrowheadTypeSquare, "Square", TERM_SQUARE, TERM_OPEN},
    {Leader::ArrowheadTypeFilledSquare, "FilledSquare", TERM_SQUARE, TERM_FILLED},
    {Leader::ArrowheadTypeUnfilledDatumArrow, "UnfilledDatumArrow", TERM_TRIANGLE, TERM_OPEN},
    {Leader::ArrowheadTypeFilledDatumArrow, "FilledDatumArrow", TERM_TRIANGLE, TERM_FILLED},
    {Leader::ArrowheadTypeTopOpenArrow, "TopOpenArrow", TERM_UPPER_HALF_ARROW, TERM_OPEN},
    {Leader::ArrowheadTypeBottomOpenArrow, "BottomOpenArrow", TERM_LOWER_HALF_ARROW, TERM_OPEN},
    {Leader::ArrowheadTypeTopFilledArrow, "TopFilledArrow", TERM_UPPER_HALF_ARROW, TERM_FILLED},
    {Leader::ArrowheadTypeBottomFilledArrow, "BottomFilledArrow", TERM_LOWER_HALF_ARROW,
     TERM_FILLED},
};
// An arrowhead value without a row is drawn as an open arrow instead of failing the leader.
constexpr Pmi_Arrowhead UNKNOWN_ARROWHEAD = {"?", TERM_ARROW, TERM_OPEN};
// A datum target's no-arrow drawn as a cross (draw_x).
constexpr Pmi_Arrowhead X_ARROW = {"X-Arrow", TERM_CROSS, TERM_VARIANT_NONE};

// Stricter than a check for a record alone: it also asks for a first text, because the origin and
// orient that place the leader come from there. The steps below rely on this check and do not
// repeat it.
GCO_Dimension2* slot_record(GCO_Data* gco_data, int gco_id)
{
    if (gco_data == nullptr || gco_id < 0) return nullptr;
    auto* record = static_cast<GCO_Dimension2*>(gco_data[gco_id].entity);
    if (record == nullptr || record->ntext <= 0 || record->text == nullptr ||
        record->text[0] == nullptr)
        return nullptr;
    return record;
}

// Valid only for a record that slot_record has accepted.
const Gco_char_block2& first_text(const GCO_Dimension2& record)
{
    return *record.text[0];
}

// q_k = sum over i of orient[i][k] p_i: the orient's transpose, no translation.
Vec2 plane_point(const Mat3& orient, const Vec3& p)
{
    // The columns of the orient are the plane's axes in model space. With rows (0 1 0), (0 0 1),
    // (1 0 0) the plane's x is model z and its y is model x, so the point (5, 6, 7) becomes (7,
    // 5). The depth along the normal is dropped.
    return {orient.m[0][0] * p.x + orient.m[1][0] * p.y + orient.m[2][0] * p.z,
            orient.m[0][1] * p.x + orient.m[1][1] * p.y + orient.m[2][1] * p.z};
}

// The symbol length the leader's own arrow size gives (the real preferences kept for the cross
// of a datum target).
void read_symbol_length(const GCO_Data& slot, Leader_Reading* r)
{
    // A slot without an NX object has no preferences to ask, and the length stays at
    // NO_SYMBOL_LENGTH.
    if (slot.he_id <= 0) return;
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    const int status = UF_DRF_ask_object_preferences(static_cast<tag_t>(slot.he_id), mpi, r->mpr,
                                                     radius, diameter);
    // On failure preferences_read stays false, so set_symbol does not take a size from the array
    // either.
    if (report_uf_failure("UF_DRF_ask_object_preferences", status) != 0) return;
    r->preferences_read = true;
    r->symbol_length = r->mpr[DRF_R_ARROW_SIZE];
}

Text_Box attribute_box(const GCO_Data& slot)
{
    double v[GCO_DIM_EXTENTS_VALUES];
    Text_Box box;
    // Without the attribute the box is returned as not known, and the attach point falls back to
    // the text origin.
    if (get_dim_extents_attribute(slot.attributes, v) != 1) return box;
    // Only two opposite corners are taken from the values: 0 and 1 are the lower left x and y, 6
    // and 7 the upper right.
    box = {true, v[0], v[1], v[6], v[7]};
    return box;
}

// A datum target's or balloon's symbol circle: the last render-text arc wider than the text.
Text_Box circle_box(const GCO_Dimension2& record)
{
    Text_Box box;
    const Gco_char_block2& t = first_text(record);
    // The first sub-text's height is the measure an arc has to beat, so without one no arc can be
    // judged.
    if (t.nstxt <= 0 || t.stxt == nullptr || t.stxt[0] == nullptr || record.graphics == nullptr)
        return box;
    const double h = t.stxt[0]->params.height;
    // Runs from the end, so that the last fitting arc wins. The negated comparison also passes
    // over a radius that is not a number.
    for (int k = record.ngraphics - 1; k >= 0; --k) {
        const GCO_Dim2_Graphics* g = record.graphics[k];
        if (g == nullptr || g->type != DIM2_ROLE_RENDER_TEXT || g->sub_type != DIM2_GEOM_ARC ||
            !(g->dim_graphics.dim_arc.radius > h))
            continue;
        const Dim2_Arc& c = g->dim_graphics.dim_arc;
        // The square around the circle: centre (10, 5) and radius 4 give 6..14 by 1..9, so a
        // leader attached to the middle of a side edge touches the circle itself.
        return {true, c.origin.x - c.radius, c.origin.y - c.radius, c.origin.x + c.radius,
                c.origin.y + c.radius};
    }
    return box;
}

// Finds the box by variant. The plain one uses the extents attribute; the datum target one prefers
// the symbol's circle and takes the attribute only when no arc fits or the record is neither a
// datum target nor a balloon.
Text_Box read_box(GCO_Data* gco_data, int gco_id, const Leader_Variant& v)
{
    const GCO_Data& slot = gco_data[gco_id];
    const GCO_Dimension2& record = *static_cast<GCO_Dimension2*>(slot.entity);
    const bool calc = addin_options.view.calc_dim_extents != 0;
    if (!v.datum_target) {
        // Comes before the attribute is read, so that extents it works out anew are the ones used.
        if (calc) calc_dim_extents_from_graphics(gco_data, gco_id);
        return attribute_box(slot);
    }
    if (record.dim_type == DIM2_DATUM_TARGET || record.dim_type == DIM2_KIND_BALLOON) {
        const Text_Box circle = circle_box(record);
        // Returned before any recalculation: with a circle found, the extents attribute is neither
        // read nor renewed.
        if (circle.known) return circle;
    }
    Text_Box box = attribute_box(slot);
    if (!calc) return box;
    calc_dim_extents_from_graphics(gco_data, gco_id);
    return attribute_box(slot);
}

// The box's left edge's middle, or the text origin for a roughness record or without a box.
void initial_attach(Leader_Reading* r)
{
    const Gco_char_block2& t = first_text(*r->record);
    // A roughness record keeps its text origin even when its box is known; settle_stub_side makes
    // the same exception. For other records a box of 0..20 by 0..10 gives (0, 5).
    const bool on_box = r->box.known && r->record->dim_type != DIM2_KIND_ROUGHNESS;
    r->attach[0] = on_box ? r->box.xmin : t.origin.x;
    r->attach[1] = on_box ? r->box.middle_y() : t.origin.y;
    r->attach[2] = t.origin.z;
}

// The arrow point, stub and NX's types (NX calls: may throw).
void read_leader_values(Leader* leader, Leader_Reading* r)
{
    NXOpen::TaggedObject* object = nullptr;
    NXOpen::View* view = nullptr;
    NXOpen::Point3d p;
    // Without a selection the point keeps its default coordinates, and reading goes on with those.
    if (NXA::SelectTaggedObject* selected = leader->Leader(); selected != nullptr)
        selected->GetValue(&object, &view, &p);
    r->arrow = {p.X, p.Y, p.Z};
    print_debug_message("INFO : Arrow location %f %f %f\n", p.X, p.Y, p.Z);
    r->stub = leader->StubSize();
    // The box lies in the text's plane while NX gives the arrow in model space, so the side and
    // edge tests below need this converted point.
    r->a = plane_point(first_text(*r->record).orient, r->arrow);
}

// The side the arrow lies on, of the box's centre (or, for a datum target, of its left edge).
void check_stub_side(double edge, Leader_Reading* r)
{
    // The arrow's place overrules the side NX reports; an arrow exactly on the edge counts as
    // left. For a box of 0..20, an arrow at x = 4 is left of the centre (10) and gives LEFT, but
    // it is right of the left edge (0) and gives RIGHT for a datum target.
    if (r->a.x > edge) {
        if (r->side == NXA::LeaderSideLeft)
            print_debug_message("INFO : StubSide is LEFT but arrow pt to the right of origin - "
                                "switch to RIGHT\n");
        r->side = NXA::LeaderSideRight;
    } else {
        if (r->side == NXA::LeaderSideRight)
            print_debug_message("INFO : StubSide is RIGHT but arrow pt to the left of origin - "
                                "switch to LEFT\n");
        r->side = NXA::LeaderSideLeft;
    }
}

const char* side_text(int side)
{
    if (side == NXA::LeaderSideLeft) return " from LEFT";
    if (side == NXA::LeaderSideRight) return " from RIGHT";
    return "";
}

// The stub side NX gives, checked against the box; a stub on the right meets the right edge.
void settle_stub_side(Leader_Reading* r, const Leader_Variant& v)
{
    // Only the plain variant asks the check_stub setting; for a datum target the side is checked
    // whenever the box is known.
    if (!v.datum_target) {
        if (r->box.known && addin_options.view.check_stub != 0)
            check_stub_side((r->box.xmin + r->box.xmax) / 2, r);
        print_debug_message("INFO : Stub size = %f %s\n", r->stub, side_text(r->side));
    } else {
        // Has no line end, since the side is known only after the check; the trace two lines down
        // completes it.
        print_debug_message("INFO : Stub size = %f ", r->stub);
        if (r->box.known) check_stub_side(r->box.xmin, r);
        print_debug_message("%s\n", side_text(r->side));
    }
    // Only the right side needs a move, because initial_attach has already put the point on the
    // left edge.
    if (r->side == STUB_RIGHT && r->box.known && r->record->dim_type != DIM2_KIND_ROUGHNESS) {
        r->attach[0] = r->box.xmax;
        r->attach[1] = r->box.middle_y();
    }
}

void set_leader_kind(int terminator, Leader_Reading* r, const Leader_Variant& v)
{
    // Settles the kind, which snap_to_box then goes by, and with it the final stub length.
    Leader_Kind_Row row = UNKNOWN_KIND;
    for (const Leader_Kind_Row& k : LEADER_KINDS)
        if (k.terminator == terminator) row = k;
    // Asks the record's dim_type and not the variant: a balloon read through the datum target
    // variant gets a plain leader here.
    if (terminator == DATUM_TARGET_NO_STUB.terminator && r->record->dim_type == DIM2_DATUM_TARGET)
        row = DATUM_TARGET_NO_STUB;
    // Keeps a datum target's leader out of the datum branch of snap_to_box, so its attach point
    // stays on the side settled before.
    if (v.datum_target && row.kind == PMI_LEADER_DATUM) row = UNKNOWN_KIND;
    print_debug_message("INFO : Leader Type = %d (%s)\n", terminator, row.name);
    r->kind = row.kind;
    if (v.datum_target && r->kind != PMI_LEADER_NO_STUB) {
        // A stub of 5 with an id symbol size of 8 becomes 5 + 8 / 4 = 7. A leader without stub is
        // left out, as it has none to lengthen.
        r->stub += v.id_symbol_size / 4;
        print_debug_message("INFO : Stub size (adj) = %f ", r->stub);
    }
}

// A flag meets the box edge its arrow lies on, a datum the edge it lies beyond.
void snap_to_box(Leader_Reading* r)
{
    // Without a box there is no edge to meet, and the attach point stays as it was.
    const Text_Box& b = r->box;
    if (!b.known) return;
    double* at = r->attach;
    const Vec2& a = r->a;
    // Replaces one coordinate and keeps the other. With xmax at 20, an arrow at x = 20.004 is
    // within 0.01 and sets x to 20, while y stays at the middle. The side edges are tested first,
    // so near a corner they win over bottom and top.
    if (r->kind == PMI_LEADER_FLAG) {
        if (std::fabs(a.x - b.xmin) < FLAG_SNAP)
            at[0] = b.xmin;
        else if (std::fabs(a.x - b.xmax) < FLAG_SNAP)
            at[0] = b.xmax;
        else if (std::fabs(a.y - b.ymin) < FLAG_SNAP)
            at[1] = b.ymin;
        else if (std::fabs(a.y - b.ymax) < FLAG_SNAP)
            at[1] = b.ymax;
        else
            print_debug_message("INFO : Leader flag type but unable to determine orientation\n");
    } else if (r->kind == PMI_LEADER_DATUM) {
        // Here both coordinates are set, to the middle of an edge. For a box of 0..20 by 0..10 an
        // arrow at (8, -5) attaches at (10, 0). One at (25, -5) lies beyond two edges and attaches
        // at (20, 5), because x is tested first. An arrow inside the box changes nothing.
        const double mx = (b.xmin + b.xmax) / 2;
        if (a.x < b.xmin)
            at[0] = b.xmin, at[1] = b.middle_y();
        else if (a.x > b.xmax)
            at[0] = b.xmax, at[1] = b.middle_y();
        else if (a.y < b.ymin)
            at[0] = mx, at[1] = b.ymin;
        else if (a.y > b.ymax)
            at[0] = mx, at[1] = b.ymax;
        else
            print_debug_message("INFO : Leader datum type but unable to determine orientation\n");
    }
}

void set_symbol(int arrowhead, Leader_Reading* r, const Leader_Variant& v)
{
    Pmi_Arrowhead row = pmi_arrowhead(arrowhead);
    if (v.datum_target && v.draw_x && arrowhead == Leader::ArrowheadTypeNoArrow) {
        row = X_ARROW;
        // The cross is sized by the text size instead of the arrow size. If the preferences could
        // not be read, the length stays at NO_SYMBOL_LENGTH.
        if (r->preferences_read) r->symbol_length = r->mpr[DRF_R_DRAFT_AID_TEXT_SIZE];
    }
    print_debug_message("INFO : Arrow Type = %d (%s)\n", arrowhead, row.name);
    r->symbol_type = row.type;
    r->symbol_sub_type = row.sub_type;
}

// The jog points, none when the list's array does not hold its size of them.
void read_jogs(Leader* leader, Leader_Reading* r)
{
    NXA::SelectTaggedObjectList* list = leader->Jogs();
    const int n = list != nullptr ? list->Size() : 0;
    // A missing or empty list is a leader without jogs, not an error.
    if (n <= 0) return;
    const std::vector<NXA::SelectTaggedObject*> jogs = list->GetSelectObjectArray();
    // All or nothing: a wrong count or a single null entry drops every jog, since a path with a
    // missing point would bend in the wrong place. The leader is still drawn, straight.
    bool whole = jogs.size() == static_cast<size_t>(n);
    for (const NXA::SelectTaggedObject* j : jogs) whole = whole && j != nullptr;
    if (!whole) {
        print_error_message("ERROR: leader jog count error (%d %d)\n", n,
                            static_cast<int>(jogs.size()));
        return;
    }
    for (NXA::SelectTaggedObject* j : jogs) {
        NXOpen::TaggedObject* object = nullptr;
        NXOpen::View* view = nullptr;
        NXOpen::Point3d p;
        j->GetValue(&object, &view, &p);
        print_debug_message("INFO : jog pt (%f %f %f)\n", p.X, p.Y, p.Z);
        // Appended in NX's order as three values each; the caller gets the jog count by dividing
        // the size by 3.
        r->jogs.insert(r->jogs.end(), {p.X, p.Y, p.Z});
    }
}

// Reads the leader and draws it (NX calls: may throw).
void read_and_draw(Leader* leader, GCO_Data* gco_data, int gco_id, int* cur_id,
                   const Leader_Variant& v)
{
    // The order of the steps matters. The preferences come first because set_symbol may need them,
    // and the box and arrow must be known before the side is settled. The kind must be set before
    // snap_to_box, which has the last word on the attach point. All NX reading of the leader is
    // done before drawing starts, so an exception on the way leaves this leader undrawn.
    Leader_Reading r;
    r.record = static_cast<GCO_Dimension2*>(gco_data[gco_id].entity);
    read_symbol_length(gco_data[gco_id], &r);
    r.box = read_box(gco_data, gco_id, v);
    initial_attach(&r);
    read_leader_values(leader, &r);
    const int arrowhead = static_cast<int>(leader->Arrowhead());
    // Must be read before settle_stub_side, which corrects this value rather than working one out
    // from nothing.
    r.side = static_cast<int>(leader->StubSide());
    const int terminator = static_cast<int>(leader->TerminatorType());
    settle_stub_side(&r, v);
    set_leader_kind(terminator, &r, v);
    snap_to_box(&r);
    set_symbol(arrowhead, &r, v);
    read_jogs(leader, &r);
    // The arrow and the jogs go over in model coordinates, the attach point in plane coordinates.
    // A leader without jogs passes a count of 0 and a null pointer.
    build_pmi_leader_graphics(r.record, r.arrow, r.attach, static_cast<int>(r.jogs.size() / 3),
                              r.jogs.empty() ? nullptr : r.jogs.data(), r.kind, r.stub, r.side,
                              r.symbol_type, r.symbol_sub_type, r.symbol_length, gco_data, gco_id,
                              cur_id);
    // The plain variant also takes over the annotation's line components once the leader is drawn;
    // the datum target variant does not. A slot without an NX object passes tag 0.
    if (!v.datum_target) {
        const int he_id = gco_data[gco_id].he_id;
        get_annotation_line_component_data(static_cast<tag_t>(he_id > 0 ? he_id : 0), gco_id,
                                           gco_data, cur_id);
    }
}

int read_leader(Leader* leader, GCO_Data* gco_data, int gco_id, int* cur_id,
                const Leader_Variant& v)
{
    // Asked once, so that the begin and end traces appear as a pair even if tracing is switched
    // meanwhile.
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin %s\n", v.name);
    if (v.datum_target) print_debug_message("INFO : in get_pmi_datum_target_leader_data()\n");
    // Tested before the try block, because read_and_draw uses both the leader and the record
    // without looking again.
    if (leader == nullptr || slot_record(gco_data, gco_id) == nullptr) {
        print_error_message("ERROR : %s - no leader, or no dimension2 text in slot %d\n", v.name,
                            gco_id);
        if (tracing) print_debug_message("DEBG : End %s [%d]\n", v.name, -1);
        return -1;
    }
    try {
        read_and_draw(leader, gco_data, gco_id, cur_id, v);
    } catch (const NXOpen::NXException& e) {
        std::cout << v.nx_error << static_cast<const void*>(leader) << " Message : " << e.Message()
                  << " Code : " << e.ErrorCode() << std::endl;
    } catch (...) {
        std::cout << v.unknown_error << std::flush;
    }
    if (tracing) print_debug_message("DEBG : End %s [%d]\n", v.name, 0);
    // A caught exception is written out but still gives 0; only a missing leader or text gives -1.
    return 0;
}

} // namespace

// Knows nothing of the datum target's cross: that replacement is made in set_symbol, so other
// callers get "NoArrow" for a leader without arrowhead.
Pmi_Arrowhead pmi_arrowhead(int arrowhead)
{
    for (const Arrowhead_Row& h : ARROWHEADS)
        if (h.arrowhead == arrowhead) return {h.name, h.type, h.sub_type};
    return UNKNOWN_ARROWHEAD;
}

// The plain variant, used for notes, feature control frames, datum feature symbols and custom
// symbols.
int get_pmi_leader_data(NXOpen::Annotations::LeaderData* leader, GCO_Data* gco_data, int gco_id,
                        int* cur_id)
{
    const Leader_Variant v = {"get_pmi_leader_data",
                              "ERROR : Exception thown in 'get_pmi_leader_data' for tag ",
                              "ERROR : Unknown Exception thown for PMI leader ",
                              false,
                              false,
                              0};
    return read_leader(leader, gco_data, gco_id, cur_id, v);
}

// The datum target variant: draw_x turns a missing arrowhead into a cross, and a quarter of
// id_symbol_size is added to the stub.
int get_pmi_leader_data3(NXOpen::Annotations::LeaderData* leader, GCO_Data* gco_data, int gco_id,
                         int* cur_id, bool draw_x, double id_symbol_size)
{
    const Leader_Variant v = {"get_pmi_leader_data3",
                              "ERROR : Exception thrown in 'get_pmi_leader_data3' for tag ",
                              "ERROR : Unknown Exception thrown for PMI Leader3 ",
                              true,
                              draw_x,
                              id_symbol_size};
    return read_leader(leader, gco_data, gco_id, cur_id, v);
}
