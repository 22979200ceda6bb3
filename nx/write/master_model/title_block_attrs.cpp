// Title-block notes to part attributes: the mapping table's answers for a title, a note's text
// lines, and the notes of a sheet view turned into attributes of the master and deleted.
#include "nx/write/master_model/title_block_attrs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/master_model/title_block_values.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_attributes.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "runtime/messages.h"

namespace {

// The remaining tags are listed this many to a line.
constexpr int TAGS_PER_LINE = 10;
// The joint of a note's lines given to one title.
constexpr const char* LINE_JOINT = ",";

bool debug_on()
{
    return nx_write_environment.debug;
}

// A plain range comparison accepts every char value, negative ones included, which the standard
// isdigit does not without a cast.
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The first table row of the target title, or -1.
int table_row(const char* title)
{
    // Bound by reference, so the lookup sees the table as it is at the time of the call and copies
    // nothing.
    const Nx_Attr_Map_Table& t = nx_mapping_tables.autoann_map;
    if (title == nullptr) return -1;
    // The index is held below both the row count and the size of the target column, so a short
    // column is never read past its end. With duplicate titles the lowest row wins.
    for (int i = 0; i < t.count() && i < static_cast<int>(t.to.size()); ++i)
        if (t.to[static_cast<size_t>(i)] == title) return i;
    return -1;
}

// --- Note text.

void debug_item(tag_t note, int cycle, int type, int form, int segments, const double origin[3],
                double angle)
{
    if (!debug_on()) return;
    char label[32];
    // Only the first item of a note is labelled with its tag; the later ones get dots, so that
    // they read as a continuation.
    if (cycle == 1)
        std::snprintf(label, sizeof label, "Dimension %d", static_cast<int>(note));
    else
        std::snprintf(label, sizeof label, ".............");
    print_debug_message("%s Part %d Type %d Modifier %d Nlines %d\n", label, cycle, type, form,
                        segments);
    print_debug_message(".............Origin X = %.6g, Y = %.6g, Angle = %.6g\n", origin[0],
                        origin[1], angle);
}

// The item's segments 1..segments appended to *lines. The last NX status.
int read_segments(const int data[NX_ANN_DATA_SIZE], int segments, std::vector<std::string>* lines)
{
    // Segments are numbered from 1, not 0. A failure returns at once and leaves the lines already
    // read in the list, so callers must check the status before using them.
    for (int s = 1; s <= segments; ++s) {
        // Cleared for every segment, so no text of a longer line before it can remain behind a
        // shorter one.
        char text[NX_ANN_TEXT_BUFSIZE] = {};
        int length = 0;
        const int status = report_uf_failure("uc5574", uc5574(s, data, text, &length));
        if (status != 0) return status;
        if (debug_on()) {
            print_debug_message(".............Text Line = %s (%d characters)\n", text,
                                static_cast<int>(std::strlen(text)));
            print_debug_message(".............Dim text = %s\n", text);
        }
        lines->emplace_back(text);
    }
    return 0;
}

// --- Notes to attributes.

// One note on its way to attributes.
struct Note_Run {
    tag_t master = NULL_TAG;
    tag_t note = NULL_TAG;
    int position = 0; // in the entity list
    std::vector<std::string> lines;
    std::string title; // the working title: the last one assigned
    Part_Attr_List* attrs = nullptr;
    int last_status = 0;
    // Counts pairs stored successfully, not lines. It decides in entity_to_attrs whether the note
    // may be deleted.
    int assigned = 0;
};

// The note's "AUTOANN" title; false (the note left alone) without one that reads as a string.
bool read_autoann_title(Note_Run& run)
{
    int type = 0;
    run.last_status = report_uf_failure(
        "UF_ATTR_find_attribute",
        UF_ATTR_find_attribute(run.note, UF_ATTR_string, NX_AUTOANN_TITLE, &type));
    // A successful call is not enough: the type stays 0 or names another kind when there is no
    // string attribute, and the entity is then no title-block note.
    if (run.last_status != 0 || type != UF_ATTR_string) return false;
    UF_ATTR_value_t value;
    run.last_status =
        report_uf_failure("UF_ATTR_read_value",
                          UF_ATTR_read_value(run.note, NX_AUTOANN_TITLE, UF_ATTR_string, &value));
    if (run.last_status != 0) {
        print_error_message("Error %d trying to read attr value for ent %d\n", run.last_status,
                            static_cast<int>(run.note));
        return false;
    }
    // The type and the pointer are both checked before the text is copied, since a std::string
    // must not be built from a null pointer.
    const bool text = value.type == UF_ATTR_string && value.value.string != nullptr;
    if (text) run.title = value.value.string;
    // The text has already been copied into run.title, so it can be released here. This also runs
    // when the value turned out to be a reference, which is not used as a title.
    if (value.type == UF_ATTR_string || value.type == UF_ATTR_reference)
        UF_free(value.value.string);
    return text;
}

// Fills run.lines, and is called after the title is known because the warning quotes it. Several
// lines are no failure: next_line_title finds a title for each line after the first.
bool read_note_lines(Note_Run& run)
{
    run.last_status = read_annotation_text_ug(run.note, &run.lines);
    if (run.last_status != 0) return false;
    if (run.lines.size() > 1) {
        print_warn_message("<ATTR> - Warning - AUTOANN title '%s' has multiple (%d) lines\n",
                           run.title.c_str(), static_cast<int>(run.lines.size()));
        print_warn_message("<ATTR> - Warning - AUTOANN values will be re-assigned\n");
    }
    return true;
}

std::string joined_lines(const std::vector<std::string>& lines, size_t last)
{
    std::string value = lines[0];
    for (size_t i = 1; i <= last; ++i) value += LINE_JOINT + lines[i];
    return value;
}

// The title line k (above 0) takes, and its value; false when the line counts for nothing.
bool next_line_title(Note_Run& run, size_t k, std::string* value)
{
    // A reference, so changes made here stay in the run and are the starting point for the
    // following line.
    std::string& title = run.title;
    const int line = static_cast<int>(k);
    if (!title.empty() && is_digit(title.back())) {
        const int digit = title.back() - '0';
        if (digit == line) {
            title.pop_back();
            title += std::to_string(digit + 1);
            if (debug_on()) print_debug_message("<ATTR> - AUTOANN title '%s'\n", title.c_str());
        }
        return true;
    }
    // The designation titles form a chain: the second line moves from the first title to the
    // second, the third line from there to the third. The third title has no successor and is not
    // matched here.
    if (title == NX_TITLE_DESIGNATION || title == NX_TITLE_DESIGNATION_2) {
        const char* from =
            title == NX_TITLE_DESIGNATION ? NX_TITLE_DESIGNATION : NX_TITLE_DESIGNATION_2;
        const char* to =
            title == NX_TITLE_DESIGNATION ? NX_TITLE_DESIGNATION_2 : NX_TITLE_DESIGNATION_3;
        if (debug_on())
            print_debug_message("<ATTR> - AUTOANN title - line %d of '%s' ==> '%s'\n", line + 1,
                                from, to);
        title = to;
        return true;
    }
    // Tests the start of the title only, so the drawn-by title and its date title both match.
    // Further lines are dropped without a warning.
    if (title.rfind(NX_TITLE_DRAWN_PREFIX, 0) == 0) return false;
    print_warn_message("<ATTR> - Warning - Multi line text mapped to single attribute\n");
    print_warn_message("<ATTR> - Warning - Entity pos %d, Tag %d, attr '%s', nlines = %d\n",
                       run.position, static_cast<int>(run.note), title.c_str(),
                       static_cast<int>(run.lines.size()));
    print_warn_message("<ATTR> - Warning - Multi line text converted to single line text\n");
    *value = joined_lines(run.lines, k);
    return true;
}

// A value longer than its title's maximum shortened; cut there unless KW_NO_CHOP_ATTR_LEN.
void limit_length(const std::string& title, std::string* value)
{
    const int max_len = ask_attr_max_len(title.c_str());
    // A value exactly as long as the maximum passes unchanged: with a maximum of 30, 30 characters
    // return here and 31 go on to be shortened.
    if (max_len <= NX_ATTR_LEN_NO_LIMIT || value->size() <= static_cast<size_t>(max_len)) return;
    const bool chop = !nx_write_environment.no_chop_attr_len;
    const int before = static_cast<int>(value->size());
    if (shorten_attr_value(title.c_str(), *value, max_len, chop) != 0)
        print_info_message("<INFO> - length before optimisation = %d, after = %d, str = '%s'\n",
                           before, static_cast<int>(value->size()), value->c_str());
    // Tested again because shortening may not gain enough. Whatever is still too long is reported,
    // whether or not it is cut afterwards.
    if (value->size() <= static_cast<size_t>(max_len)) return;
    print_error_message(
        "<INFO> - Error - Attribute '%s', value '%s' has length (%d) greater than max len (%d)\n",
        title.c_str(), value->c_str(), static_cast<int>(value->size()), max_len);
    // Without chopping, the overlong value is passed on whole and the error line above is the only
    // trace.
    if (!chop) return;
    value->resize(static_cast<size_t>(max_len));
    print_error_message("<INFO> - Error - Attribute value truncated to '%s'\n", value->c_str());
}

// The title and value pairs one line of the note gives.
std::vector<Attr_Pair> line_pairs(const std::string& title, std::string value)
{
    // Sequence values are split into pairs with titles of their own, so neither the length limit
    // nor the equivalent titles below apply to them.
    if (title == NX_TITLE_SEQUENCE) return split_sequence_attr(value.c_str());
    const bool sheet = title == NX_TITLE_SHEET_NO;
    if (sheet) {
        // Any wording before the number is removed: "Sheet 3" becomes "3". A value without a digit
        // is kept whole.
        const size_t digit = value.find_first_of("0123456789");
        if (digit != std::string::npos) value.erase(0, digit);
    }
    std::vector<Attr_Pair> pairs;
    // The date flag is not consulted for the sheet number title. A date whose split yields no pair
    // gives an empty list, so nothing is assigned for that line.
    if (!sheet && is_date_attr_title(title.c_str()) != 0) {
        split_date_attr(title.c_str(), value.c_str(), &pairs);
        return pairs;
    }
    // The limit is looked up for the title asked about, and the shortened value is then shared by
    // all its equivalents.
    limit_length(title, &value);
    for (std::string& t : ask_equivalent_attr_titles(title.c_str()))
        pairs.push_back({std::move(t), value});
    return pairs;
}

// Writes each pair to the master and, when that succeeded, appends it to the collected list. The
// drawing part's list therefore holds only what the master accepted.
void assign_pairs(Note_Run& run, const std::vector<Attr_Pair>& pairs)
{
    for (const Attr_Pair& p : pairs) {
        // Set before the assignment, so it changes even when that fails. After the loop it holds
        // the title of the last pair, which next_line_title continues from.
        run.title = p.title;
        run.last_status = assign_string_attr_ug(run.master, p.title.c_str(), p.value);
        if (run.last_status != 0) {
            print_debug_message("<ATTR> - Error attempting to assign text '%s' to attr '%s'\n",
                                p.value.c_str(), p.title.c_str());
            // One refused pair does not stop the others, and it is not counted as assigned.
            continue;
        }
        try {
            run.attrs->push_back({p.title, p.value});
        } catch (const std::bad_alloc&) {
            print_error_message("<Error> - malloc failure storing part attrs\n");
            // Passed on to check_for_autoann_ent_props, which turns it into -1. The note is still
            // in the master then, since deletion comes only after all its lines.
            throw;
        }
        ++run.assigned;
        if (debug_on())
            print_debug_message("<ATTR> - AUTOANN part attr assigned - title '%s', val '%s'\n",
                                p.title.c_str(), p.value.c_str());
    }
}

// Lines are handled strictly in order, because the title for line k is derived from the one left
// behind by the line before.
void note_to_attrs(Note_Run& run)
{
    for (size_t k = 0; k < run.lines.size(); ++k) {
        std::string value = run.lines[k];
        if (debug_on())
            print_info_message("<INFO> - line %d of text = '%s', length = %d\n",
                               static_cast<int>(k), value.c_str(), static_cast<int>(value.size()));
        if (k > 0 && !next_line_title(run, k, &value)) continue;
        assign_pairs(run, line_pairs(run.title, value));
    }
}

// True when the note is gone from the master.
bool delete_note(Note_Run& run)
{
    // The type is needed for the debug line only, yet a failure to ask it also keeps the note from
    // being deleted.
    int type = 0, subtype = 0;
    run.last_status = report_uf_failure("UF_OBJ_ask_type_and_subtype",
                                        UF_OBJ_ask_type_and_subtype(run.note, &type, &subtype));
    if (run.last_status != 0) return false;
    if (debug_on())
        print_debug_message("<ATTR> - Deleting ent '%d' id type %d, subtype %d\n",
                            static_cast<int>(run.note), type, subtype);
    run.last_status = report_uf_failure("UF_OBJ_delete_object", UF_OBJ_delete_object(run.note));
    return run.last_status == 0;
}

// One entity of the list: true when it was a title-block note, made attributes and went.
bool entity_to_attrs(tag_t master, tag_t entity, int position, Part_Attr_List* attrs,
                     int* last_status)
{
    // A fresh run for every entity, so no title, line or count carries over from the note before.
    Note_Run run;
    run.master = master;
    run.note = entity;
    run.position = position;
    run.attrs = attrs;
    bool deleted = false;
    // A note whose text cannot be read, or that gave no attribute, keeps its text in the
    // drawing: deleting it would lose the title block's entry.
    if (read_autoann_title(run) && read_note_lines(run)) {
        // Assignment comes before deletion, as the note holds the only copy of the text until its
        // attributes exist.
        note_to_attrs(run);
        // The count is tested first, so deletion is not even tried when nothing was assigned. One
        // stored pair is enough to let the note go.
        deleted = run.assigned > 0 && delete_note(run);
    }
    *last_status = run.last_status;
    return deleted;
}

// The deleted entities taken out of the first count of the list.
void drop_deleted(std::vector<tag_t>* entities, int* count, const std::vector<tag_t>& deleted)
{
    // Only the first *count entries were looked at. Anything behind them is not searched and moves
    // up when the gap is erased.
    const auto examined = entities->begin() + *count;
    // The entries kept retain their order: a, b, c, d with b deleted becomes a, c, d.
    const auto kept_end = std::remove_if(entities->begin(), examined, [&](tag_t t) {
        return std::find(deleted.begin(), deleted.end(), t) != deleted.end();
    });
    entities->erase(kept_end, examined);
    *count -= static_cast<int>(deleted.size());
    if (!debug_on()) return;
    print_debug_message("<ATTR> - %d ents in ent_list after %d deletions\n", *count,
                        static_cast<int>(deleted.size()));
    for (int i = 0; i < *count; ++i) {
        print_debug_message(" %d", static_cast<int>((*entities)[static_cast<size_t>(i)]));
        // The second condition ends a last line that is not full: 23 tags print as lines of 10, 10
        // and 3.
        if ((i + 1) % TAGS_PER_LINE == 0 || i + 1 == *count) print_debug_message("\n");
    }
}

} // namespace

int ask_attr_max_len(const char* title)
{
    const int row = table_row(title);
    const Nx_Attr_Map_Table& t = nx_mapping_tables.autoann_map;
    // The column can be shorter than the title column, so a row found may still have no entry
    // here; it then counts as unlimited.
    return row < 0 || static_cast<size_t>(row) >= t.max_len.size()
               ? NX_ATTR_LEN_NO_LIMIT
               : t.max_len[static_cast<size_t>(row)];
}

int is_date_attr_title(const char* title)
{
    const int row = table_row(title);
    const Nx_Attr_Map_Table& t = nx_mapping_tables.autoann_map;
    return row < 0 || static_cast<size_t>(row) >= t.is_date.size()
               ? 0
               : t.is_date[static_cast<size_t>(row)];
}

std::vector<std::string> ask_equivalent_attr_titles(const char* title)
{
    const Nx_Attr_Map_Table& t = nx_mapping_tables.autoann_map;
    // Source and target columns are read side by side, so the shorter one sets the range.
    const size_t rows = std::min(t.from.size(), t.to.size());
    const std::string* source = nullptr;
    // The search ends at the first usable row. The title must not be null here, since it is
    // compared with strings directly.
    for (size_t i = 0; i < rows && source == nullptr; ++i)
        if (t.to[i] == title && t.from[i] != NX_ATTR_MAP_NOT_AVAILABLE) source = &t.from[i];
    std::vector<std::string> titles;
    if (source == nullptr) {
        titles.emplace_back(title);
    } else {
        if (debug_on())
            print_debug_message("<INFO> - attr '%s', orig_name = '%s'\n", title, source->c_str());
        // With rows A to X, B to Z and A to Y, asking for X finds source A and returns X and Y.
        // The title asked for is among the results, at its place in the table.
        for (size_t i = 0; i < rows; ++i)
            if (t.from[i] == *source) titles.push_back(t.to[i]);
    }
    if (debug_on()) {
        print_debug_message("<ATTR> - val '%s' has %d equivalent mappings\n", title,
                            static_cast<int>(titles.size()));
        for (size_t i = 0; i < titles.size(); ++i)
            print_debug_message("<ATTR> - mapped val %d = '%s'\n", static_cast<int>(i),
                                titles[i].c_str());
    }
    return titles;
}

int read_annotation_text_ug(tag_t note, std::vector<std::string>* lines)
{
    lines->clear();
    int mask[NX_ANN_MASK_SIZE] = {};
    // Only the text entry of the mask is set, so the cycle is asked for the note's texts alone.
    mask[NX_ANN_MASK_TEXTS] = 1;
    int cycle = 0;
    do {
        // Data and results start from zero for each item; only the cycle counter lives outside the
        // loop, as the call carries its position in it.
        int data[NX_ANN_DATA_SIZE] = {};
        int type = 0, form = 0, segments = 0;
        double origin[3] = {0, 0, 0};
        double angle = 0;
        const int status = report_uf_failure("UF_DRF_ask_ann_data",
                                             UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type,
                                                                 &form, &segments, origin, &angle));
        if (status != 0) return status;
        // A cycle of 0 after the call means there are no more items, and the other results are not
        // used.
        if (cycle == 0) break;
        debug_item(note, cycle, type, form, segments, origin, angle);
        // In this loop continue goes to the condition at the bottom. The cycle is not 0 at this
        // point, so the next item is fetched.
        if (form != NX_ANN_FORM_NOTE_TEXT || segments < 1) continue;
        const int read = read_segments(data, segments, lines);
        if (read != 0) return read;
    } while (cycle != 0);
    return 0;
}

int assign_string_attr_ug(tag_t object, const char* title, const std::string& value)
{
    UF_ATTR_value_t v;
    v.type = UF_ATTR_string;
    // The cast is needed because the union member is not const. It points into the caller's
    // string, which outlives the call; nothing is allocated or freed here.
    v.value.string = const_cast<char*>(value.c_str());
    return report_uf_failure("UF_ATTR_assign", UF_ATTR_assign(object, title, v));
}

int check_for_autoann_ent_props(tag_t master, std::vector<tag_t>* entities, int* count,
                                Part_Attr_List* attrs)
{
    // Checked before any of the three is dereferenced. Nothing has been changed when this returns.
    if (entities == nullptr || count == nullptr || attrs == nullptr) return -1;
    *count = std::clamp(*count, 0, static_cast<int>(entities->size()));
    // Declared outside the try block, so the deletions made before memory ran out are still known
    // when the list is cleaned up.
    std::vector<tag_t> deleted;
    int status = 0;
    try {
        // Room for every candidate is taken up front. The later push_back then cannot fail for
        // memory, which would lose track of a note already deleted.
        deleted.reserve(static_cast<size_t>(*count));
        for (int i = 0; i < *count; ++i) {
            const tag_t entity = (*entities)[static_cast<size_t>(i)];
            if (entity_to_attrs(master, entity, i, attrs, &status)) deleted.push_back(entity);
        }
    } catch (const std::bad_alloc&) {
        print_error_message("Error - malloc failure in 'check_for_autoann_ent_props'\n");
        status = -1;
    }
    // Runs after a memory failure too, so the caller's list does not keep tags of notes that are
    // gone.
    drop_deleted(entities, count, deleted);
    return status;
}
