// Pipe segments: the next shown segment of a pipe, and the segment count.
#include "catia4/read/model/pipe_segments.h"

#include <unordered_map>
#include <vector>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/pipe_values.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"

namespace {

enum { LINK_SEGMENTS = 10, LINK_NEXT = 11, LINK_13 = 13, LINK_14 = 14, LINK_15 = 15 };
// The graphic element search looks further only from an entry with more
// extra pointers than a plain segment's four.
constexpr int PLAIN_SEGMENT_POINTERS = 4;
constexpr int GRAPHIC_HOLDER_POINTERS = 5;

int walk_bound()
{
    return reader_state_v4.index_count;
}

int catia_id(int w)
{
    uint32_t n = 0;
    entry_catia_id_v4(w, &n);
    return static_cast<int>(n);
}

bool is_graphic_element(int w)
{
    return w >= 0 && entity_ptype_v4(w) == V4_CODE_PIPE_SEGMENT &&
           entity_stype_v4(w) == V4_STYPE_SEGMENT_GRAPHIC;
}

bool is_segment(int w, int* kind)
{
    *kind = entity_stype_v4(w);
    return entity_ptype_v4(w) == V4_CODE_PIPE_SEGMENT && *kind >= V4_STYPE_SEGMENT_STRAIGHT &&
           *kind <= V4_STYPE_SEGMENT_CURVE;
}

// Where the graphic element search of a segment ended.
struct Graphic_Search {
    int status = 0;        // 0, 1 (no progress) or 1991 (bound or a loop)
    int graphic_word = -1; // the graphic element's entry, -1 when none
    bool own = false;      // links 14 and 15 lead back to the entry itself
    int last = -1;         // the entry the search ended at
};

// The next entry of the search from f through an entry with five extra pointers.
int search_step(int f, int h)
{
    if (h < 0 || get_index_pointer_count_v4(h * 4) != GRAPHIC_HOLDER_POINTERS) return f;
    const int x = get_index_link_v4(h, LINK_14);
    const int l = x >= 0 ? get_index_pointer_count_v4(x * 4) : -1;
    return l > 3                ? get_index_link_v4(x, LINK_13)
           : (l == 2 || l == 3) ? get_index_link_v4(x, LINK_NEXT)
                                : x;
}

// Where the searches of one segment listing ended, by the entries they passed:
// a search that reaches an entry another one passed ends as that one did,
// since the links a search follows are the same for both. Segments that share
// a long chain are then searched along it once.
using Graphic_Memo = std::unordered_map<int, Graphic_Search>;

// One step of the search at f: true when it ends there (s filled), else *next.
bool search_ends_at(int f, Graphic_Search* s, int* next)
{
    s->last = f;
    if (get_index_pointer_count_v4(f * 4) <= PLAIN_SEGMENT_POINTERS) return true;
    const int g = get_index_link_v4(f, LINK_14);
    if (is_graphic_element(g)) {
        s->graphic_word = g;
        return true;
    }
    const int h = get_index_link_v4(f, LINK_15);
    if (is_graphic_element(h)) {
        s->graphic_word = h;
        return true;
    }
    if (g == f && h == f) {
        s->own = true;
        return true;
    }
    *next = search_step(f, h);
    if (*next == f || *next < 0) {
        s->status = V4_PIPE_NO_PROGRESS;
        return true;
    }
    return false;
}

Graphic_Search find_graphic_element(int d, Graphic_Memo* memo)
{
    Graphic_Search s;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    std::vector<int> passed;
    int f = d;
    for (int search = 0;; ++search) {
        if (memo != nullptr) {
            const auto known = memo->find(f);
            if (known != memo->end()) {
                s = known->second;
                break;
            }
        }
        if (search >= bound || guard.revisits(f)) {
            s.status = V4_WALK_BOUND;
            break;
        }
        passed.push_back(f);
        int next = f;
        if (search_ends_at(f, &s, &next)) break;
        f = next;
    }
    if (memo != nullptr)
        for (int w : passed) memo->emplace(w, s);
    return s;
}

// What one walk of the segment ring found.
enum class Step_End { FOUND, RING_END, STOPPED, LINK_BROKEN };
struct Segment_Step {
    Step_End end = Step_End::RING_END;
    int status = 0;
    int entry = -1; // the segment's entry
    int segment = 0;
    int graphic = 0;
    int kind = 0;
};

// The show flag of a segment: its own (sho), or its graphic element's.
int segment_shown(const int* model, int d, int sho, const Graphic_Search& search, int* graphic)
{
    int graphic_word = search.graphic_word;
    if (search.own && search.last != d) graphic_word = search.last;
    if (graphic_word >= 0) {
        int gn = catia_id(graphic_word), pic, col, blnk, thk, lng, gier = 0;
        if (!search.own) *graphic = gn;
        cirvis(model, &gn, &sho, &pic, &col, &blnk, &thk, &lng, &gier);
    }
    return sho;
}

// From the entry `from` along the ring headed by R: the next segment that is
// shown (any segment with the noshow option).
Segment_Step next_shown_segment(const int* model, int R, int from, Graphic_Memo* memo = nullptr)
{
    Segment_Step step;
    const int bound = walk_bound();
    Walk_Guard_V4 guard;
    int d = from;
    for (int n = 0; n < bound; ++n) {
        d = get_index_link_v4(d, LINK_NEXT);
        if (d < 0) {
            step.end = Step_End::LINK_BROKEN;
            step.status = V4_BROKEN_LINK;
            return step;
        }
        if (d == R) return step; // RING_END, with the status of the last element asked
        if (guard.revisits(d)) break;
        int kind = 0, status = 0;
        const int dn = catia_id(d);
        int sho = 0, pic, col, blnk, thk, lng;
        cirvis(model, &dn, &sho, &pic, &col, &blnk, &thk, &lng, &status);
        step.status = status;
        if (!is_segment(d, &kind)) continue;
        const Graphic_Search search = find_graphic_element(d, memo);
        if (search.status != 0) {
            step.end = Step_End::STOPPED;
            step.status = search.status;
            return step;
        }
        int graphic = 0;
        sho = segment_shown(model, d, sho, search, &graphic);
        if (sho == 1 || noshow_option != 0) {
            step.end = Step_End::FOUND;
            step.entry = d;
            step.segment = dn;
            step.kind = kind;
            step.graphic = graphic;
            return step;
        }
    }
    step.end = Step_End::STOPPED;
    step.status = V4_WALK_BOUND;
    return step;
}

// The pipe's segment ring head; -1 with the status when it is no pipe of segments.
int segment_ring_of(int pw, int* status)
{
    const int code = pw >= 0 ? entity_ptype_v4(pw) : 0;
    if (code != V4_CODE_PIPE && code != V4_CODE_PIPE_CURVE) {
        *status = V4_NOT_A_PIPE;
        return -1;
    }
    if (code == V4_CODE_PIPE_CURVE) {
        *status = V4_OK;
        return -1;
    }
    const int R = get_index_link_v4(pw, LINK_SEGMENTS);
    *status = R < 0 ? V4_BROKEN_LINK : V4_OK;
    return R;
}

} // namespace

void next_pipe_segment_v4(const int* model, const int* pipe, const int* previous, int* segment,
                          int* graphic, int* kind, int* end, int* ier)
{
    *end = 0;
    *graphic = 0;
    const int pw = element_entry_word_v4(*pipe);
    const int R = segment_ring_of(pw, ier);
    if (*ier != V4_OK) return;
    if (R < 0) {
        *segment = *pipe;
        *kind = V4_STYPE_SEGMENT_CURVE;
        return;
    }
    const int from = *previous != 0 ? element_entry_word_v4(*previous) : R;
    if (from < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    const Segment_Step step = next_shown_segment(model, R, from);
    *ier = step.status;
    if (step.end == Step_End::LINK_BROKEN) return;
    *segment = step.segment;
    if (step.end != Step_End::FOUND) {
        *end = 1;
        return;
    }
    *kind = step.kind;
    *graphic = step.graphic;
}

int list_pipe_segments_v4(const int* model, int n, std::vector<int>* segments,
                          std::vector<int>* graphics)
{
    segments->clear();
    if (graphics) graphics->clear();
    const int pw = element_entry_word_v4(n);
    int status = 0;
    const int R = segment_ring_of(pw, &status);
    if (status != V4_OK) return status + V4_PIPE_STATUS_OFFSET;
    if (R < 0) {
        segments->push_back(n);
        if (graphics) graphics->push_back(0);
        return V4_OK;
    }
    // One walk over the ring; each segment continues from the entry its record
    // names, as a caller of next_pipe_segment_v4 would. A segment met again would
    // be given for ever: the count ends as at its bound.
    Walk_Guard_V4 guard;
    Graphic_Memo memo;
    int from = R;
    const int bound = walk_bound();
    for (int i = 0; i < bound; ++i) {
        const Segment_Step step = next_shown_segment(model, R, from, &memo);
        if (step.status != V4_OK) return step.status + V4_PIPE_STATUS_OFFSET;
        if (step.end != Step_End::FOUND) return V4_OK;
        segments->push_back(step.segment);
        if (graphics) graphics->push_back(step.graphic);
        if (guard.revisits(step.entry)) return V4_PIPE_COUNT_BOUND;
        from = element_entry_word_v4(step.segment);
        if (from < 0) return V4_BROKEN_LINK + V4_PIPE_STATUS_OFFSET;
    }
    return V4_PIPE_COUNT_BOUND;
}

void count_pipe_segments_v4(const int* model, const int* pipe, int* count, int* ier)
{
    std::vector<int> segments;
    *ier = list_pipe_segments_v4(model, *pipe, &segments);
    *count = static_cast<int>(segments.size());
}

long long pipe_value_count_v4(const int* model, int n)
{
    std::vector<int> segments;
    if (list_pipe_segments_v4(model, n, &segments) != V4_OK) return 0;
    long long lmat = 4LL * static_cast<long long>(segments.size()) + 1;
    const Pipe_Ref_V4 pipe = pipe_ref_v4(n);
    for (int segment : segments) {
        int size = 0, ier = 0;
        pipe_segment_size_v4(pipe, segment, &size, &ier);
        if (ier != V4_OK) return 0;
        lmat += size;
    }
    return lmat;
}
