// The loose pieces of an assorted parts object and its creation through NX's four records.
#include "nx/write/dimensions/assorted_sets.h"

#include "gco/store/records.h"
#include "nx/write/frames/text_rows.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double FULL_TURN = 2 * std::numbers::pi;
// Stands in for a row the maker left null: a std::string cannot be built from a null pointer, and
// dropping the row would leave its origin without a string.
constexpr const char* BLANK_ROW = " ";
constexpr int ONE_SEGMENT = 1;

// With start 3 and end 1 the end becomes 1 + 2π, about 7.28, a sweep of about 4.28. An end already
// after its start is only cut to one turn, so 0 to 10 becomes 0 to 2π.
double normalised_end(double start, double end)
{
    // An infinite angle would make fmod give NaN below, so such values leave before any
    // arithmetic.
    if (!std::isfinite(start) || !std::isfinite(end)) return end;
    if (end < start) {
        const double behind = start - end;
        if (behind < FULL_TURN) {
            // The common case, kept exact: one turn added to the given end.
            end += FULL_TURN;
        } else {
            // The part of a turn the end lies behind, whatever the whole turns: an end far
            // behind (1e300) is never walked a turn at a time and never rounded back behind.
            const double rest = std::fmod(behind, FULL_TURN);
            // With start 0 and end -5π, behind is 5π and rest is π, so the end lands at π. A rest
            // of zero means whole turns only; without its own case, the sum would turn that empty
            // sweep into a full circle.
            end = rest == 0 ? start : start + (FULL_TURN - rest);
        }
    }
    if (end - start > FULL_TURN) end = start + FULL_TURN;
    return end;
}

// Null entries are harmless, as free ignores them, so a partly filled list can be passed too.
void free_rows(char** rows, int row_count)
{
    if (rows == nullptr) return;
    for (int k = 0; k < row_count; ++k) std::free(rows[k]);
    std::free(rows);
}

// Guards the narrowing casts to int in fill_records, which therefore must run only after
// sets_consistent has passed.
bool fits_int(size_t n)
{
    return n <= static_cast<size_t>(INT_MAX);
}

// Every item whole, the segments the line values hold, every count an int: what NX is told
// must be what the arrays hold.
bool sets_consistent(const Assorted_Sets& sets)
{
    long long segments = 0;
    for (int n : sets.line_segments) {
        // A negative count could cancel against another and still give the right sum: 3 and -1
        // would pass for two segments.
        if (n < 0) return false;
        segments += n;
    }
    // Arcs have no vector of counts beside them, so only a partial arc can be detected here; the
    // other kinds are compared with their own counts.
    return sets.arcs.size() % NX_ASSORT_ARC_VALUES == 0 &&
           sets.arrows.size() == sets.arrow_types.size() * NX_ASSORT_ARROW_VALUES &&
           sets.lines.size() == static_cast<size_t>(segments) * NX_ASSORT_SEGMENT_VALUES &&
           sets.text_origins.size() == sets.texts.size() * NX_ASSORT_TEXT_VALUES &&
           fits_int(sets.arcs.size()) && fits_int(sets.arrows.size()) &&
           fits_int(sets.line_segments.size()) && fits_int(sets.texts.size());
}

// Only prints; the caller carries on with the record whatever the status.
void report_init(int status, const char* record)
{
    if (status != 0)
        print_error_message("Error %d from UF_DRF_init_assortpart_%s\n", status, record);
}

// NX's records over the sets' arrays; the flags and string pointers are held here.
struct Nx_Records {
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    std::vector<int> arc_flags, text_flags;
    // These point into the strings of the sets, which must stay alive and unchanged until the
    // create call has returned.
    std::vector<char*> strings;
};

// Must come before fill_records, which overwrites only the records that have items.
void init_records(Nx_Records& r)
{
    report_init(UF_DRF_init_assortpart_arc(&r.arcs), "arc");
    report_init(UF_DRF_init_assortpart_line(&r.lines), "line");
    report_init(UF_DRF_init_assortpart_arrow(&r.arrows), "arrow");
    report_init(UF_DRF_init_assortpart_text(&r.texts), "text");
}

// A record without items stays as its init left it.
void fill_records(const Assorted_Sets& sets, Nx_Records& r)
{
    const int arcs = static_cast<int>(sets.arcs.size() / NX_ASSORT_ARC_VALUES);
    if (arcs > 0) {
        r.arc_flags.assign(arcs, NX_ASSORT_ITEM_FLAG);
        // The record borrows the array without copying it; the cast is there because its pointer
        // is not const.
        r.arcs = {arcs, r.arc_flags.data(), const_cast<double*>(sets.arcs.data())};
    }
    const int arrows = static_cast<int>(sets.arrow_types.size());
    if (arrows > 0) {
        r.arrows = {arrows, const_cast<int*>(sets.arrow_types.data()),
                    const_cast<double*>(sets.arrows.data())};
    }
    // Counts entries, not segments: a polyline of four points is one entry with a segment count of
    // 3.
    const int lines = static_cast<int>(sets.line_segments.size());
    if (lines > 0) {
        r.lines = {lines, const_cast<int*>(sets.line_segments.data()),
                   const_cast<double*>(sets.lines.data())};
    }
    const int texts = static_cast<int>(sets.texts.size());
    if (texts > 0) {
        r.text_flags.assign(texts, NX_ASSORT_ITEM_FLAG);
        for (const std::string& s : sets.texts) r.strings.push_back(const_cast<char*>(s.c_str()));
        r.texts = {texts, r.text_flags.data(), const_cast<double*>(sets.text_origins.data()),
                   r.strings.data()};
    }
}

// A damaged record: the maker would read through a missing list or entry.
bool subtexts_whole(const Gco_char_block2* text)
{
    if (text == nullptr) return false;
    // A text without sub-texts is whole even when its list is null.
    if (text->nstxt <= 0) return true;
    if (text->stxt == nullptr) return false;
    for (int k = 0; k < text->nstxt; ++k)
        if (text->stxt[k] == nullptr) return false;
    return true;
}

// The sets are touched only after every check has passed, so a false return leaves strings and
// origins paired as before. Both maker allocations are released on either path.
bool append_text_rows(Assorted_Sets& sets, const Gco_char_block2& text, int text_index, double ox,
                      double oy, bool debug)
{
    double* origins = nullptr;
    int row_count = 0;
    char** rows = nullptr;
    const int status = make_dim2_text_rows(&text, ox, oy, &origins, &row_count, &rows);
    if (row_count < 0) row_count = 0;
    // Row k's origin is origin k: the maker grows both together.
    if (status != 0 || (row_count > 0 && (rows == nullptr || origins == nullptr))) {
        free_rows(rows, row_count);
        std::free(origins);
        return false;
    }
    for (int k = 0; k < row_count; ++k) {
        if (rows[k] == nullptr && debug)
            print_debug_message("<DEBUG> - NULL stxt at pos %d in text[%d]\n", k, text_index);
        // The string copies the row, which lets the maker's memory be freed after the loop.
        sets.texts.emplace_back(rows[k] != nullptr ? rows[k] : BLANK_ROW);
        sets.text_origins.push_back(origins[NX_ASSORT_TEXT_VALUES * k]);
        sets.text_origins.push_back(origins[NX_ASSORT_TEXT_VALUES * k + 1]);
    }
    free_rows(rows, row_count);
    std::free(origins);
    return true;
}

} // namespace

void add_assorted_arc(Assorted_Sets& sets, double cx, double cy, double radius, double start,
                      double end)
{
    sets.arcs.insert(sets.arcs.end(), {cx, cy, radius, start, normalised_end(start, end)});
}

void add_assorted_line(Assorted_Sets& sets, double x0, double y0, double x1, double y1)
{
    sets.line_segments.push_back(ONE_SEGMENT);
    sets.lines.insert(sets.lines.end(), {x0, y0, x1, y1});
}

void add_assorted_polyline(Assorted_Sets& sets, const double* xy, int points)
{
    if (xy == nullptr || points < 2) return;
    sets.line_segments.push_back(points - 1);
    // Inner points are stored twice, as the end of one segment and the start of the next: three
    // points give two segments and eight values.
    for (int k = 0; k + 1 < points; ++k) {
        const double* p = xy + 2 * k;
        sets.lines.insert(sets.lines.end(), {p[0], p[1], p[2], p[3]});
    }
}

void add_assorted_arrow(Assorted_Sets& sets, int type, double x, double y, double angle)
{
    sets.arrow_types.push_back(type);
    sets.arrows.insert(sets.arrows.end(), {x, y, angle});
}

int add_dim2_text_rows(Assorted_Sets& sets, const Gco_char_block2* text, int id, int text_index,
                       double ox, double oy, bool debug)
{
    // The order matters: subtexts_whole rejects a null text before it is dereferenced for the
    // second call.
    if (!subtexts_whole(text) || !append_text_rows(sets, *text, text_index, ox, oy, debug)) {
        print_error_message("Error - No text rows for text %d of dimension %d - text left out\n",
                            text_index, id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    return 0;
}

int create_assorted_object(const Assorted_Sets& sets, Assorted_Kind kind, tag_t* tag)
{
    // Cleared first, so that the early return below also leaves no stale tag.
    if (tag != nullptr) *tag = NULL_TAG;
    Nx_Records r;
    init_records(r);
    if (tag == nullptr || !sets_consistent(sets)) {
        print_error_message("Error - Inconsistent assorted parts records - no object made\n");
        return -1;
    }
    fill_records(sets, r);
    const int status =
        kind == Assorted_Kind::dimension
            ? UF_DRF_create_assortpart_dim(&r.arcs, &r.arrows, &r.lines, &r.texts, tag)
            : UF_DRF_create_assortpart_aid(&r.arcs, &r.arrows, &r.lines, &r.texts, tag);
    // Whatever a failed call left in the tag is overwritten, so the caller never sees a tag
    // together with an error.
    if (status != 0) {
        print_error_message("Error %d from UF_DRF_create_assortpart_dim\n", status);
        *tag = NULL_TAG;
    }
    return status;
}
