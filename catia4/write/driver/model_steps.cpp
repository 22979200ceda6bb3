/*
 * Turns the colours stored in a model's entity slots into indexed colours, and drives the writing
 * of the model's details and entities. The colour step edits the slots in place in two passes: the
 * first converts what the slots hold, the second hands each solid's converted colour to its faces,
 * surfaces and edge curves. The entity step reads the same slots: for a top model it first writes
 * the records of the master details and collects their addresses in a table, then fills each
 * detail, and last runs the pass for the model itself. Both steps follow the global write
 * settings, and the written and error counters belong to the caller and keep growing across the
 * passes.
 */
#include "catia4/write/driver/model_steps.h"

#include <cstring>
#include <string>
#include <vector>

#include "catia4/write/elements/entities/detail_records.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/model/colour_table.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_COLOURS = 2;
constexpr int FACE_OWN_COLOUR_LIMIT = 0xFFFFFF;
constexpr int FACET_MODEL_COLOUR_LIMIT = 0x1000000; // below: of the solid's kind
constexpr int FACET_OWN_COLOUR_BASE = 0x2000000;    // above: a colour of its own
constexpr int FACET_INDEX_TOP = 256;
constexpr int COLOUR_KIND_AS_MISSING = 9;
constexpr int ERROR_LIMIT = 200;
constexpr char MASTER_REALM = 'm';
constexpr char DRAWING_REALM = 'd';
constexpr int TAG_BYTES = 81;
constexpr int DETAIL_NAME_BYTES = 20;

bool live(const GCO_Data& slot)
{
    return slot.he_id >= 0 && slot.header != nullptr;
}

// Reads the header unchecked, so callers test live() first.
int type_of(const GCO_Data& slot)
{
    return slot.header->entity_type;
}

// ---- pass 1: every colour converted

void convert_in_place(int kind, int32_t* value, int* failures)
{
    // The value is stored back whatever the mapping answers; a failure only adds one to the count.
    int v = *value;
    *failures += map_colour_to_catia(kind, &v) != 0;
    *value = v;
}

// Converts the colours a dimension holds besides its own attribute: subtexts with their frames and
// scores, graphics and terminal symbols. The pointer arrays may be null or have null entries even
// when their counts are positive, hence a test at each level.
void convert_dimension2_colours(GCO_Dimension2* d, int kind, int* failures)
{
    if (d == nullptr) return;
    for (int t = 0; t < d->ntext && d->text != nullptr; ++t) {
        Gco_char_block2* block = d->text[t];
        if (block == nullptr || block->stxt == nullptr) continue;
        for (int s = 0; s < block->nstxt; ++s) {
            GCO_Dim2_Subtext* sub = block->stxt[s];
            if (sub == nullptr) continue;
            convert_in_place(kind, &sub->params.colour, failures);
            if (sub->frame != nullptr) {
                convert_in_place(kind, &sub->frame->colour, failures);
                convert_in_place(kind, &sub->frame->int_colour, failures);
            }
            if (sub->score != nullptr) convert_in_place(kind, &sub->score->colour, failures);
        }
    }
    for (int g = 0; g < d->ngraphics && d->graphics != nullptr; ++g)
        if (d->graphics[g] != nullptr) convert_in_place(kind, &d->graphics[g]->colour, failures);
    for (int s = 0; s < d->nsymbols && d->term_symbols != nullptr; ++s) {
        GCO_Dim2_Term_Symbol* sym = d->term_symbols[s];
        if (sym == nullptr) continue;
        convert_in_place(kind, &sym->colour, failures);
        convert_in_place(kind, &sym->int_colour, failures);
    }
}

// Below 0x1000000 a colour of the solid's kind; above 0x2000000 a colour of
// its own, stored as 256 minus its index; between them left as it is.
void convert_facet_colours(GCO_Fsol* f, int kind)
{
    if (f == nullptr || f->facets == nullptr) return;
    for (int i = 0; i < f->nfac; ++i) {
        // With a limit of 0x1000000 and a base of 0x2000000, 0x2000005 becomes 5; if that maps to
        // index 3, the facet stores 256 - 3 = 253. Exactly 0x2000000 is left as it is. Mapping
        // failures are not counted here.
        int c = f->facets[i].colour;
        if (c < FACET_MODEL_COLOUR_LIMIT) {
            map_colour_to_catia(kind, &c);
        } else if (c > FACET_OWN_COLOUR_BASE) {
            c -= FACET_OWN_COLOUR_BASE;
            map_colour_to_catia(kind, &c);
            c = FACET_INDEX_TOP - c;
        }
        f->facets[i].colour = c;
    }
}

// Converts one slot's colour and the colours nested in its entity, and returns the number of
// failures. A slot without a colour attribute returns early, so the nested colours of such a
// dimension or faceted solid stay as they are.
int convert_slot_colour(GCO_Data* slots, int id)
{
    GCO_Data& slot = slots[id];
    int kind = 0, value = 0;
    if (get_colour_attribute(slots, id, &kind, &value) != 0) return 0;
    const bool face = type_of(slot) == GCO_FACE;
    // With face colours on, a value of 0x1000000 or more means the face has no colour of its own
    // and takes its solid's; 0xFFFFFF is still the face's own. The solid may have a lower or a
    // higher id, so the colour read may be converted already or not.
    if (face && catia_write_settings.face_colours && value > FACE_OWN_COLOUR_LIMIT) {
        const int solid = static_cast<const GCO_Face*>(slot.entity)->solid;
        if (debug_level == DEBUG_COLOURS)
            print_debug_message("DEBUG: face %d set to solid colour\n", id);
        get_colour_attribute(slots, solid, &kind, &value);
    } else if (face && debug_level == DEBUG_COLOURS) {
        print_debug_message("DEBUG: face %d colour %d\n", id, value);
    }
    // A solid met before its face is already an index.
    const int converted = kind == CATIA_COLOUR_KIND_INDEX ? 0 : map_colour_to_catia(kind, &value);
    if (type_of(slot) == GCO_DITTO &&
        catia_write_settings.use_default_colours == CATIA_DEFAULT_DITTO_COLOURS)
        value = 0;
    // A colour that could not be mapped keeps its old kind and value, and is not added to the
    // failures.
    if (converted != 0) return 0;
    int failures = 0;
    // The mapping changed only the value, so kind is still the source kind, which the nested
    // colours need. The slot itself gets the index kind last.
    if (type_of(slot) == GCO_DIMENSION2)
        convert_dimension2_colours(static_cast<GCO_Dimension2*>(slot.entity), kind, &failures);
    if (type_of(slot) == GCO_FSOL) convert_facet_colours(static_cast<GCO_Fsol*>(slot.entity), kind);
    return failures + (set_colour_attribute(slots, id, CATIA_COLOUR_KIND_INDEX, value) != 0);
}

// ---- pass 2: a solid's colour on its faces, surfaces and edge curves

// Added where the slot has no colour (or one of kind 9), else set when asked.
int give_colour(GCO_Data* slots, int id, int kind, int value, bool overwrite, const char* what)
{
    // Each way out gives 0 or 1, so callers can add the results up as failures.
    int k = 0, v = 0;
    const bool missing =
        get_colour_attribute(slots, id, &k, &v) != 0 || k == COLOUR_KIND_AS_MISSING;
    if (missing) {
        if (what != nullptr && debug_level == DEBUG_COLOURS)
            print_debug_message("DEBUG: %s %d colour set to %d\n", what, id, value);
        return add_colour_attribute(slots, id, kind, value) == -1;
    }
    if (!overwrite) {
        if (what != nullptr && debug_level == DEBUG_COLOURS)
            print_debug_message("DEBUG: %s %d colour %d\n", what, id, v);
        return 0;
    }
    if (what != nullptr && debug_level == DEBUG_COLOURS)
        print_debug_message("DEBUG: %s %d colour changed to %d\n", what, id, value);
    return set_colour_attribute(slots, id, kind, value) != 0;
}

bool valid_id(int id, int count)
{
    return id >= 0 && id < count;
}

// Gives a solid's colour to one face, its surface and the curves of its edges. With face colours
// on, a face that has a colour keeps it, but the surface and curves are overwritten either way.
int colour_face(GCO_Data* slots, int count, int face_id, int kind, int value)
{
    if (!valid_id(face_id, count) || slots[face_id].entity == nullptr) return 0;
    int failures =
        give_colour(slots, face_id, kind, value, !catia_write_settings.face_colours, "face");
    const auto* face = static_cast<const GCO_Face*>(slots[face_id].entity);
    if (valid_id(face->surfid, count))
        failures += give_colour(slots, face->surfid, kind, value, true, nullptr);
    int total = 0;
    // The edge ids of all domains lie in one flat list: domains of 4 and 3 edges give 7 entries to
    // walk.
    for (int d = 0; d < face->ndom && face->nedges != nullptr; ++d) total += face->nedges[d];
    for (int e = 0; e < total && face->edgeptr != nullptr; ++e) {
        const int edge = face->edgeptr[e];
        // Edge id 0 is skipped too, although valid_id would accept it.
        if (edge <= 0 || !valid_id(edge, count) || slots[edge].entity == nullptr) continue;
        const int curve = static_cast<const GCO_Edge*>(slots[edge].entity)->curvid;
        if (valid_id(curve, count))
            failures += give_colour(slots, curve, kind, value, true, nullptr);
    }
    return failures;
}

int colour_solid_faces(GCO_Data* slots, int count, int id)
{
    int kind = 0, value = 0;
    if (get_colour_attribute(slots, id, &kind, &value) != 0) return 0;
    int failures = 0;
    // The solid's own colour is cleared to 0 only after it was read above; the local copy still
    // goes to the faces.
    if (catia_write_settings.face_colours)
        failures += set_colour_attribute(slots, id, kind, 0) != 0;
    const auto* brep = static_cast<const GCO_Brep*>(slots[id].entity);
    if (brep == nullptr || brep->nfaces == nullptr || brep->faceid == nullptr) return failures;
    int faces = 0;
    for (int s = 0; s < brep->nshells; ++s) faces += brep->nfaces[s];
    for (int f = 0; f < faces; ++f)
        failures += colour_face(slots, count, brep->faceid[f], kind, value);
    return failures;
}

// ---- the details of the model

struct Written_Detail {
    // An entry stands for a detail whose records were written; its addresses are used again when
    // that detail is filled.
    int gco_id;
    char name[DETAIL_NAME_BYTES];
    Catia_Detail_Addresses addresses;
};

// The detail's shortened tag, or an empty name when it has no tag or an earlier written detail
// already uses the name. Empty names are exempt from the clash test, so several details may have
// one.
std::string detail_name(GCO_Data* slots, int id, const std::vector<Written_Detail>& done)
{
    char tag[TAG_BYTES] = "";
    if (get_tag_attribute(slots, id, tag, sizeof tag) != 0) return "";
    shorten_detail_name_catia(tag);
    for (const Written_Detail& d : done)
        if (tag[0] != '\0' && std::strcmp(d.name, tag) == 0) {
            print_info_message("Detail name clash %s: name cannot be used\n", tag);
            return "";
        }
    return tag;
}

bool master_detail(const GCO_Data& slot)
{
    return live(slot) && slot.header->realm == MASTER_REALM &&
           (type_of(slot) == GCO_DETAIL || type_of(slot) == GCO_GROUP);
}

bool stop_walk(int status, int errors)
{
    // A max_nerr of 0 means no limit; with 5 the walk ends once the fifth error is counted.
    const int limit = catia_write_settings.max_nerr;
    return status == CATIA_PASS_FATAL || status == CATIA_APPEND_FAILED ||
           (limit != 0 && errors >= limit);
}

// Step 1: one CATIA V4 detail per master detail.
int create_details(GCO_Block* block, int kind, int* written, int* errors,
                   std::vector<Written_Detail>* done)
{
    GCO_Data* slots = block->gco_data;
    int status = 0;
    // A detail model (kind 1) starts at slot 1, so its slot 0 never becomes a detail.
    for (int id = kind == 1 ? 1 : 0; id < block->num_ents; ++id) {
        // Tests the status of the detail tried last: an ordinary failure lets the walk go on, a
        // fatal one ends it.
        if (stop_walk(status, *errors)) break;
        GCO_Data& slot = slots[id];
        if (catia_write_settings.validate && live(slot) && slot.header->realm == DRAWING_REALM &&
            (type_of(slot) == GCO_DETAIL || type_of(slot) == GCO_GROUP))
            slot.tg_id = CATIA_TGID_DRAWING_REALM;
        if (!master_detail(slot)) continue;
        Written_Detail d{id, {}, {}};
        std::snprintf(d.name, sizeof d.name, "%s", detail_name(slots, id, *done).c_str());
        compute_detail_view_catia(block, id);
        status = wr_detail_records_catia(d.name, sizeof d.name, &d.addresses);
        // A failed detail counts as an error and stays out of the list, so it gets no table entry,
        // no tg_id from here and no pass of its own.
        if (status != 0) {
            *errors += 1;
            continue;
        }
        *written += 1;
        slot.tg_id = map_catia_tgid(id, static_cast<int>(d.addresses.count_position));
        done->push_back(d);
    }
    return status;
}

} // namespace

int prepare_colours_catia(GCO_Data* slots, int count)
{
    int failures = 0;
    for (int id = 0; id < count; ++id)
        if (live(slots[id])) failures += convert_slot_colour(slots, id);
    // Needs the first loop finished for all slots: colour_solid_faces may set a solid's colour to
    // 0, and a face converted after that would take 0 instead of the solid's colour.
    for (int id = 0; id < count; ++id) {
        if (!live(slots[id])) continue;
        const int type = type_of(slots[id]);
        if (type == GCO_BREP || type == GCO_OPEN_SOLID)
            failures += colour_solid_faces(slots, count, id);
    }
    return failures;
}

// Returns 0 or the status of the model's own pass. Failures of the details show only in the error
// counter and do not keep the model pass from running.
int write_model_entities_catia(int model, int kind, int top, GCO_Block* block, int* written,
                               int* errors, const Catia_Drawing_View_Lists* drawings)
{
    (void)model;
    std::vector<Written_Detail> details;
    Catia_Detail_Table table;
    if (top == 1) {
        create_details(block, kind, written, errors, &details);
        // The table is complete before the first detail is filled, so each pass sees every written
        // detail, including those filled later.
        for (const Written_Detail& d : details) table.push_back({d.gco_id, d.addresses.det});
        make_ditto_names_unique_catia(block, block->num_ents);
        for (const Written_Detail& d : details) {
            print_info_message("Begin processing for detail %s\n", d.name);
            Catia_Write_Pass pass;
            pass.block = block;
            pass.kind = CATIA_PASS_DETAIL;
            pass.detail_id = d.gco_id;
            pass.det = d.addresses.det;
            pass.set = d.addresses.set;
            pass.axs = d.addresses.axs;
            pass.details_written = true;
            pass.details = &table;
            pass.views = drawings;
            if (wr_gco_entities_catia(pass, written, errors) == 0)
                print_info_message("End of processing for detail %s\n", d.name);
        }
    }
    Catia_Write_Pass pass;
    pass.block = block;
    pass.kind = CATIA_PASS_MODEL;
    pass.details_written = top == 1;
    pass.details = &table;
    pass.views = drawings;
    const int status = wr_gco_entities_catia(pass, written, errors);
    // Single failures do not fail the model: 50 written with 3 errors gives 0 even if the last
    // pass reported a status. With nothing written, or from 200 errors on, that status is returned
    // as it is.
    if (*written > 0 && *errors < ERROR_LIMIT) return 0;
    return status;
}
