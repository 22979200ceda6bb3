/*
 * Replaces a dimension2's one mixed text by several texts, each with sub-texts of a single frame
 * class. split_dim2_texts checks the record, gathers runs of equal class into Groups, gives each
 * group a height offset and builds a complete copy from them. Only then does the copy take the
 * slot and the old record go, so a failure on the way leaves the old record in use.
 */
#include "addin/pmi/postprocess/text_splitting.h"

#include <cstdlib>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

constexpr int CLASS_PLAIN = 0;
constexpr int CLASS_RECTANGLE = 1;
constexpr int CLASS_COMPOSITE = 2;
constexpr double DEFAULT_GAP = 0.5; // of a text height, for a spacing of 1 or less

// A run of consecutive sub-texts of one frame class.
struct Group {
    int first, last; // sub-text indices
    int frame_class;
    int lines;     // nline of the last - nline of the first + 1
    double offset; // raised above the old origin
};

// Needs at least one framed and one plain sub-text: a rectangle beside a composite frame with
// nothing plain is not split. A null sub-text or a line number out of range rejects the whole
// text, so the later steps can use every entry unchecked.
bool is_splittable(const Gco_char_block2* b)
{
    if (b == nullptr || b->stxt == nullptr || b->nstxt <= 1 || b->nlines <= 1) return false;
    bool framed = false, plain = false;
    if (!dim2_line_in_range(b->nlines)) return false;
    for (int k = 0; k < b->nstxt; ++k) {
        if (b->stxt[k] == nullptr || !dim2_line_in_range(b->stxt[k]->nline)) return false;
        int c = subtext_frame_class(b->stxt[k]);
        (c == CLASS_PLAIN ? plain : framed) = true;
    }
    return framed && plain;
}

// Only neighbours are joined: the classes 1, 0, 0, 1 give three groups, sub-texts 0, 1-2 and 3.
std::vector<Group> find_groups(const Gco_char_block2* b)
{
    std::vector<Group> groups;
    for (int k = 0; k < b->nstxt; ++k) {
        int c = subtext_frame_class(b->stxt[k]);
        print_debug_message("     : stxt %d, line_no = %d, has_frame = %d\n", k, b->stxt[k]->nline,
                            c);
        if (groups.empty() || groups.back().frame_class != c)
            groups.push_back({k, k, c, 0, 0.0});
        else
            groups.back().last = k;
    }
    // Taken from line numbers, not from the count of sub-texts: two sub-texts on the same line
    // make a group of one line.
    for (Group& g : groups) g.lines = b->stxt[g.last]->nline - b->stxt[g.first]->nline + 1;
    return groups;
}

// The extra room a frame class takes below its lines: the line gap for a rectangle, a text
// height for a composite frame.
double frame_room(int frame_class, double e, double g)
{
    if (frame_class == CLASS_RECTANGLE) return g;
    if (frame_class == CLASS_COMPOSITE) return e;
    return 0.0;
}

// Offsets from the top down; the last group stays at the old origin.
void place_groups(const Gco_char_block2* b, std::vector<Group>* groups)
{
    // The height and spacing of the first sub-text stand for all lines.
    const GCO_Dim2_Subtext_Params& p = b->stxt[0]->params;
    double e = p.height;
    // For a height of 10, a spacing of 1.5 gives a gap of 5; a spacing of 1 gives no gap of its
    // own and falls back to half the height, also 5.
    double g = p.line_spacing > 1.0 ? (p.line_spacing - 1.0) * e : DEFAULT_GAP * e;
    int n = b->nlines;
    double H = (n - 1) * g + n * e;
    for (size_t k = 0; k + 1 < groups->size(); ++k) H += frame_room((*groups)[k].frame_class, e, g);
    double used = 0.0;
    for (size_t k = 0; k + 1 < groups->size(); ++k) {
        Group& group = (*groups)[k];
        print_debug_message("     : stext %d contains %d lines\n", static_cast<int>(k),
                            group.lines);
        group.offset = H - used - (group.lines * e + (group.lines - 1) * g) -
                       frame_room(group.frame_class, e, g);
        used = H - group.offset;
    }
}

// A new text of the group's sub-texts (copies, lines renumbered from 1); null when memory runs
// out.
Gco_char_block2* text_of(const Gco_char_block2* old, const Group& g)
{
    Gco_char_block2* t = create_dim2_text(GCO_MODE_EMPTY);
    int n = g.last - g.first + 1;
    auto* list = t == nullptr ? nullptr
                              : static_cast<GCO_Dim2_Subtext**>(
                                    gco_calloc(static_cast<size_t>(n), sizeof(GCO_Dim2_Subtext*)));
    if (list == nullptr) {
        free_dimension2_text(&t);
        return nullptr;
    }
    t->stxt = list;
    int base = old->stxt[g.first]->nline;
    for (int k = 0; k < n; ++k) {
        GCO_Dim2_Subtext* s = copy_dim2_subtext(old->stxt[g.first + k]);
        if (s == nullptr) {
            free_dimension2_text(&t);
            return nullptr;
        }
        s->nline = s->nline - base + 1;
        // The count rises only with a stored copy, so at a failure it covers just the filled
        // entries.
        t->stxt[t->nstxt++] = s;
    }
    t->nlines = g.lines;
    t->origin = old->origin;
    // Only y moves; x and z stay those of the old text.
    t->origin.y += g.offset;
    t->params = old->params;
    t->orient = old->orient;
    t->orientation_relative_to = old->orientation_relative_to;
    t->text_orientation = old->text_orientation;
    t->text_to_dim_line_dist = old->text_to_dim_line_dist;
    t->text_type = TEXT_KIND_SIMPLE;
    return t;
}

// The old record's copy with the groups' texts in place of its text; null when memory runs out.
GCO_Dimension2* split_copy(GCO_Dimension2* old, const std::vector<Group>& groups)
{
    GCO_Dimension2* d = copy_dimension2(&old);
    if (d == nullptr) return nullptr;
    // The copied text is replaced as a whole. The count is cleared before the new list is
    // allocated, so it never promises texts that are not there.
    free_dimension2_text(&d->text[0]);
    std::free(d->text);
    d->ntext = 0;
    d->text = static_cast<Gco_char_block2**>(gco_calloc(groups.size(), sizeof(Gco_char_block2*)));
    for (size_t k = 0; d->text != nullptr && k < groups.size(); ++k) {
        const Group& g = groups[k];
        print_debug_message("     : Text %d from stxt %d to %d\n", static_cast<int>(k), g.first,
                            g.last);
        Gco_char_block2* t = text_of(old->text[0], g);
        if (t == nullptr) break;
        d->text[d->ntext++] = t;
    }
    // A short count means that the list or one of the texts could not be allocated. The caller
    // learns of it only through d, which must be null after this release.
    if (d->ntext != static_cast<int>(groups.size())) free_dimension2(&d);
    return d;
}

} // namespace

// Other shapes, such as a circle or a hexagon, count as plain here, so they alone never cause a
// split.
int subtext_frame_class(const GCO_Dim2_Subtext* s)
{
    if (s == nullptr || s->frame == nullptr) return CLASS_PLAIN;
    int type = s->frame->type;
    if (type == TEXT_FRAME_RECTANGULAR || type == TEXT_FRAME_SQUARE) return CLASS_RECTANGLE;
    if (type == TEXT_FRAME_COMPOSITE) return CLASS_COMPOSITE;
    return CLASS_PLAIN;
}

int split_dim2_texts(GCO_Block* block, int id)
{
    GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2) return 0;
    auto* old = static_cast<GCO_Dimension2*>(slot.entity);
    if (old == nullptr || old->ntext != 1 || old->text == nullptr || !is_splittable(old->text[0]))
        return 0;
    std::vector<Group> groups = find_groups(old->text[0]);
    print_debug_message("INFO : Creating %d text from %d stxt\n", static_cast<int>(groups.size()),
                        old->text[0]->nstxt);
    place_groups(old->text[0], &groups);
    GCO_Dimension2* d = split_copy(old, groups);
    if (d == nullptr) {
        print_error_message("ERROR: Out of memory splitting the texts of dim2 id %d\n", id);
        return 0;
    }
    // The slot takes the new record before the old one is released. Pointers to the old record or
    // its texts are invalid from here on, so callers must read the slot again.
    slot.entity = d;
    free_dimension2(&old);
    return 1;
}
