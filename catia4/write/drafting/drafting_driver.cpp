/*
 * Runs two passes over the same slots: the first makes each drawing's draft and view table, the
 * second fills those views. The passes are matched by position alone, so both select drawings with
 * is_drawing. In the second pass put_drawing_contents_catia opens one drawing, walks the slots of
 * the whole block, and sends them through an optional symbol step and then a routing by type. The
 * current view is shared state: the draft view is the resting state, and code here that switches
 * to another view puts it back before the next slot.
 */
#include "catia4/write/drafting/drafting_driver.h"

#include "catia4/read/model/queries.h"
#include "catia4/read/primitives/surface_primitives.h"
#include "catia4/write/drafting/current_view.h"
#include "catia4/write/drafting/dimension_symbols.h"
#include "catia4/write/drafting/dimension_writer.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/drawings.h"
#include "catia4/write/drafting/geometry_2d.h"
#include "catia4/write/drafting/symbol_writer.h"
#include "catia4/write/entity_masks.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int PASSES_DEBUG = 4;
constexpr int32_t EMPTY_DIMENSION = -3;

bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

// Both passes depend on this giving the same answer for a slot, since the n-th accepted drawing
// takes the n-th list entry. The header pointer is tested before the conditions that read through
// it.
bool is_drawing(const GCO_Data& s)
{
    return s.he_id >= 0 && s.header != nullptr && s.header->usage != DRAFT_USAGE_SERVING &&
           passes_entity_mask(&s) != 0 && s.header->entity_type == GCO_DRAWING;
}

void pass_complete()
{
    if (debug_level == PASSES_DEBUG) print_debug_message("DEBUG put draft complete\n");
}

// What the walk of one drawing shares.
struct Contents {
    int mnum = 0;
    GCO_Block* block = nullptr;
    int drawing_id = 0;
    int number = 0; // the drawing's: what realm_id of its own entities holds
    // Entry 0 is the draft view, entries 1 to n are the drawing's views. Points into the caller's
    // Catia_Draft_Entry, which must outlive the walk.
    std::vector<Drawing_View_Entry>* table = nullptr;
    int n = 0; // its views
    // Result of the latest view switch; errors of the element writers do not land here.
    int status = 0;
    int dimensions = 0;
    uint32_t* written = nullptr;
    Symbol_Member_Index index;
    GCO_Data* slots() const { return block->gco_data; }
};

void switch_to(Contents& c, int32_t view)
{
    set_current_view_catia(&view, &c.status);
}

void switch_to_draft_view(Contents& c)
{
    switch_to(c, (*c.table)[0].view_element);
}

// The table entry among 1..n of the view number, 0 when none.
int view_of(const Contents& c, int realm_id)
{
    // Starting at 1 keeps the draft view out and leaves 0 free to mean no match. The first of two
    // equal numbers wins.
    for (int k = 1; k <= c.n; ++k)
        if ((*c.table)[static_cast<size_t>(k)].number == realm_id) return k;
    return 0;
}

// Expects k in 1..n, as view_of gives it for a match. Only the x scale is read, so it stands for
// both directions.
double view_scale(const Contents& c, int k)
{
    const int id = (*c.table)[static_cast<size_t>(k)].gco_id;
    return static_cast<const GCO_View*>(c.slots()[id].entity)->scale.x;
}

bool dimensions_on()
{
    return catia_write_settings.masks.entity[CATIA_MASK_DIMENSION] != 0;
}

// A text of one text block of one sub-text, without graphics or symbols.
bool plain_text(const GCO_Dimension2& d)
{
    if (d.dim_type != DIM2_TEXT || d.nsymbols > 0 || d.ngraphics > 0 || d.ntext > 1) return false;
    // No text at all also passes; the tests run in this order so that text[0] is read only when it
    // exists. One block with two sub-texts does not pass.
    return d.ntext == 0 || d.text == nullptr || d.text[0] == nullptr || d.text[0]->nstxt <= 1;
}

void dump_dimension(const GCO_Dimension2* d)
{
    if (tracing()) print_dimension2(d);
}

// A failure is only printed: c.status stays as it was, so the walk goes on and the slot can still
// be counted.
void write_plain_dimension(Contents& c, int id, double scale, const char* error)
{
    if (wr_dimension_catia(c.mnum, c.slots(), id, scale) != 0) print_error_message(error, id);
}

void write_symbol_dimension(Contents& c, int id, double scale, const char* error)
{
    if (wr_dimension_symbol_catia(c.mnum, c.slots(), id, scale) != 0)
        print_error_message(error, id);
}

void route_drawing_dimension(Contents& c, int id, GCO_Dimension2& d)
{
    const int mode = catia_write_settings.draw_symbols;
    if (mode == CATIA_DRAW_SYMBOL_TEXTS || (mode == CATIA_DRAW_SYMBOLS && !plain_text(d))) {
        write_symbol_dimension(c, id, 1.0, "Error in symbol dimension %d\n");
        return;
    }
    if (d.ngraphics == 0 && d.nsymbols == 0 && d.ntext == 0) {
        print_warn_message("Warn ignoring dimension %d as it has no graphics or text\n", id);
        c.slots()[id].tg_id = EMPTY_DIMENSION;
    }
    write_plain_dimension(c, id, 1.0, "Error in dimension %d\n");
}

void route_view_dimension(Contents& c, int id, const GCO_Dimension2& d, double scale)
{
    const int mode = catia_write_settings.draw_symbols;
    // Looser than the test for the drawing's own dimensions: in CATIA_DRAW_SYMBOLS mode a text
    // with two blocks and no graphics becomes a symbol there, but is written as drafting elements
    // here.
    if (mode == CATIA_DRAW_SYMBOL_TEXTS ||
        (mode == CATIA_DRAW_SYMBOLS && (d.dim_type != DIM2_TEXT || d.ngraphics > 0)))
        write_symbol_dimension(c, id, scale, "Error in symbol dimension gco id %d\n");
    else
        write_plain_dimension(c, id, scale, "Error in dimension gco id %d\n");
}

void write_dimension(Contents& c, int id)
{
    GCO_Data& s = c.slots()[id];
    auto& d = *static_cast<GCO_Dimension2*>(s.entity);
    const GCO_Header& h = *s.header;
    if (!dimensions_on()) return;
    // Each drawing walks the whole block, so the number check keeps another drawing's dimensions
    // out. No switch is made, which relies on the draft view being current between slots.
    if (h.realm == GCO_REALM_DRAWING && h.realm_id == c.number) {
        dump_dimension(&d);
        ++c.dimensions;
        route_drawing_dimension(c, id, d);
    } else if (catia_write_settings.draw_model_text && h.realm == GCO_REALM_MODEL && c.n == 1) {
        // Model dimensions are taken only when the drawing has exactly one view, and at scale 1.0
        // rather than that view's scale.
        int ignored = 0;
        int32_t view = (*c.table)[1].view_element;
        set_current_view_catia(&view, &ignored);
        dump_dimension(&d);
        ++c.dimensions;
        write_plain_dimension(c, id, 1.0, "Error in dimension %d\n");
        switch_to_draft_view(c);
    } else if (const int k = h.realm == GCO_REALM_VIEW ? view_of(c, h.realm_id) : 0; k > 0) {
        switch_to(c, (*c.table)[static_cast<size_t>(k)].view_element);
        if (c.status != 0) {
            print_error_message("Error in orientating dimension %d\n", id);
        } else {
            dump_dimension(&d);
            ++c.dimensions;
            route_view_dimension(c, id, d, view_scale(c, k));
        }
        // Restores the resting state even after a failed switch, and replaces c.status with the
        // result of this one. Once the reset succeeds, a view that could not be made current no
        // longer holds back the count in handle_slot.
        switch_to_draft_view(c);
    }
}

void write_xhatch_symbol(Contents& c, int id, double scale, const char* error)
{
    if (tracing()) print_xhatch(static_cast<const GCO_Xhatch*>(c.slots()[id].entity));
    ++c.dimensions;
    // Without symbols cross hatch is counted, never written.
    if (catia_write_settings.draw_symbols > CATIA_NO_DRAW_SYMBOLS &&
        wr_xhatch_symbol_catia(c.mnum, c.slots(), id, scale) != 0)
        print_error_message(error, id);
}

void write_xhatch(Contents& c, int id)
{
    const GCO_Header& h = *c.slots()[id].header;
    if (!dimensions_on()) return;
    if (h.realm == GCO_REALM_DRAWING && h.realm_id == c.number) {
        write_xhatch_symbol(c, id, 1.0, "Error in symbol xhatch %d\n");
    } else if (const int k = h.realm == GCO_REALM_VIEW ? view_of(c, h.realm_id) : 0; k > 0) {
        switch_to(c, (*c.table)[static_cast<size_t>(k)].view_element);
        if (c.status != 0)
            print_error_message("Error in orientating xhatch %d\n", id);
        else
            write_xhatch_symbol(c, id, view_scale(c, k), "Error in symbol xhatch gco id %d\n");
        switch_to_draft_view(c);
    }
}

// The type routing; false for the 2D geometry, which takes no count step.
bool route(Contents& c, int id)
{
    GCO_Data& s = c.slots()[id];
    if (s.header == nullptr) return true;
    switch (s.header->entity_type) {
    case GCO_POINT:
    case GCO_CONIC:
    case GCO_STRING:
    case GCO_PCURVE:
        if (s.header->realm != GCO_REALM_MODEL &&
            catia_write_settings.masks.entity[CATIA_MASK_LINE] != 0) {
            // This call gets the whole view table and may leave another view current, hence the
            // reset after it.
            wr_2d_geometry_catia(c.block, id, c.n, c.table->data());
            switch_to_draft_view(c);
        }
        // Also reached when the geometry was skipped for its realm or by the mask, so such a slot
        // is not counted either.
        return false;
    case GCO_DIMENSION2:
        if (s.entity != nullptr) write_dimension(c, id);
        return true;
    case GCO_XHATCH:
        if (s.entity != nullptr) write_xhatch(c, id);
        return true;
    default: return true;
    }
}

// Step 1: an entity of the drawing that carries a symbol name goes to the
// symbol writer; true when it continues to the type routing.
bool nfig_symbol(Contents& c, int id)
{
    GCO_Data& s = c.slots()[id];
    const char* name = check_gco_structure(GCO_KIND_ATTRIBUTES, &s.attributes) == 0
                           ? symbol_name_catia(c.slots(), id)
                           : nullptr;
    // Without a usable name the slot takes the normal route. With one, a zero result of
    // wr_symbol_catia ends its handling, and any other result sends it on to route.
    if (name == nullptr) return true;
    switch_to_draft_view(c);
    return wr_symbol_catia(c.mnum, c.drawing_id, c.slots(), id, c.block->num_ents, name, c.written,
                           c.table->data(), 1.0, &c.index) != 0;
}

void handle_slot(Contents& c, int id)
{
    const GCO_Data& s = c.slots()[id];
    const bool nfig = catia_write_settings.draw_nfigs && s.header != nullptr && s.he_id >= 0 &&
                      s.header->realm == GCO_REALM_DRAWING && s.header->realm_id == c.number;
    // A slot that is not routed, through a negative he_id or a finished symbol, still adds one
    // below. For slots holding a point, a dimension and an entity with he_id -1, the count grows
    // by two while c.status is 0: only the point returns early.
    const bool routed = nfig ? nfig_symbol(c, id) : s.he_id >= 0;
    if (routed && !route(c, id)) return;
    if (c.status == 0) *c.written += 1;
}

// Steps 1 to 7: the drawing checked, its views displayed, its draft view
// made current. 0, or the drawing's failure.
int open_contents(Contents& c, int32_t* main_view)
{
    delete_solid_stub(0, &c.status); // selects the standard "ISO": no effect here
    GCO_Data* slots = c.slots();
    const int id = c.drawing_id;
    if (id < 0 || id >= c.block->num_ents || slots[id].header == nullptr ||
        slots[id].header->entity_type != GCO_DRAWING || slots[id].he_id < 0 ||
        slots[id].entity == nullptr) {
        print_error_message("Error %d invalid drawing id, id was %i\n", c.status, id);
        run_status.write_status = RUN_STATUS_FAILED;
        return CATIA_DRAWING_INVALID;
    }
    const auto& d = *static_cast<const GCO_Drawing*>(slots[id].entity);
    c.number = d.number;
    print_info_message("Drawing id %i %s found\n", id, d.name != nullptr ? d.name : "");
    *main_view = get_tgid_jele(slots[id].tg_id);
    c.n = count_drawing_views_catia(slots, c.block->num_ents, id);
    const int shown = view_display(c.mnum, slots, c.table->data(), c.n, c.block->num_ents);
    if (shown != 0) {
        print_error_message("Error %d view display failed\n", shown);
        return CATIA_DRAWING_NO_VIEW_DISPLAY;
    }
    switch_to_draft_view(c);
    if (c.status != 0) {
        print_error_message("Error %d view reset to draft view failed\n", c.status);
        return CATIA_DRAWING_NO_DRAFT_VIEW_RESET;
    }
    return 0;
}

int walk_contents(Contents& c)
{
    int32_t main_view = 0;
    if (const int failed = open_contents(c, &main_view); failed != 0) return failed;
    if (catia_write_settings.draw_nfigs)
        build_symbol_member_index_catia(c.slots(), c.block->num_ents, &c.index);
    c.dimensions = 0;
    for (int id = 0; id < c.block->num_ents; ++id) handle_slot(c, id);
    if (tracing()) print_debug_message("DEBUG Number of dimensions was %i\n", c.dimensions);
    switch_to(c, main_view);
    if (c.status != 0) {
        print_error_message("Error %d view reset to first draft view failed\n", c.status);
        run_status.write_status = RUN_STATUS_FAILED;
        return CATIA_DRAWING_NO_MAIN_VIEW_RESET;
    }
    int deleted = 0;
    const int model = c.mnum, none = 0;
    process_external_detail_stub(&model, &none, &deleted); // the drawing's temporary elements
    // A failed deletion marks the run as failed but does not change the result: c.status is 0 once
    // the check above has passed.
    if (deleted != 0) {
        print_error_message("Error %d failure in deleting temporary elements\n", deleted);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return c.status;
}

} // namespace

int put_drafts_catia(int mnum, GCO_Block* block, uint32_t* written, Catia_Draft_List* drafts)
{
    int result = 0;
    for (int id = 0; id < block->num_ents; ++id) {
        if (!is_drawing(block->gco_data[id])) continue;
        // Appended before the drawing is written, so that a failed one keeps its place as an empty
        // entry.
        drafts->emplace_back();
        Catia_Draft_Entry& entry = drafts->back();
        int count = 0;
        result = put_drawing_catia(mnum, id, block->gco_data, block->num_ents,
                                   static_cast<int>(*written), &count, &entry.table);
        entry.count = entry.table.empty() ? 0 : count;
    }
    pass_complete();
    return result;
}

int put_draft_contents_catia(int mnum, GCO_Block* block, uint32_t* written,
                             Catia_Draft_List* drafts)
{
    int result = 0;
    size_t next = 0;
    for (int id = 0; id < block->num_ents; ++id) {
        if (!is_drawing(block->gco_data[id])) continue;
        if (next >= drafts->size()) break;
        // The index moves on for skipped entries too. With drawings in slots 4, 9 and 12 and the
        // one in 9 failed, slot 9 uses up entry 1 and slot 12 still gets entry 2.
        Catia_Draft_Entry& entry = (*drafts)[next++];
        if (entry.count == 0 || entry.table.empty()) continue;
        result = put_drawing_contents_catia(mnum, id, block, written, &entry);
    }
    pass_complete();
    return result;
}

int put_drawing_contents_catia(int mnum, int drawing_id, GCO_Block* block, uint32_t* written,
                               Catia_Draft_Entry* entry)
{
    Contents c;
    c.mnum = mnum;
    c.block = block;
    c.drawing_id = drawing_id;
    c.table = &entry->table;
    c.written = written;
    const int result = entry->table.empty() ? CATIA_DRAWING_INVALID : walk_contents(c);
    // Assigning a new vector lets go of the memory, which clear() would keep as capacity. It comes
    // after the walk because c.table points at this vector. A second call with the same entry
    // finds it empty and returns CATIA_DRAWING_INVALID.
    entry->table = std::vector<Drawing_View_Entry>();
    entry->count = 0;
    return result;
}
