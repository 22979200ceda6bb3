// UF_PART_*: new, open, save, save as, close, the display and work part, names and units.
#include "platform/kernel/kernel_session.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/font_tables.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/session.h"
#include "platform/nx/core/standard_views.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/part/assembly_load.h"
#include "platform/nx/part/occurrence_data.h"
#include "platform/nx/part/qprt_io.h"
#include "platform/windows/uuid.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

using namespace nx;

namespace {

// The session is dereferenced untested, so it must exist before this runs; nx_load_part_text tests
// session() first for that reason.
Store& store()
{
    return session()->store;
}

// Null is tested before the first character and the length, which would both read through it. The
// length leaves out the terminator, so a name of exactly NX_FILE_NAME_MAX bytes passes and a
// buffer for it needs one byte more.
bool valid_file_name(const char* name)
{
    return name != nullptr && *name != '\0' &&
           std::strlen(name) <= static_cast<size_t>(NX_FILE_NAME_MAX);
}

// Anything stat can reach counts, a folder as well as a file.
bool file_exists(const char* name)
{
    struct stat st {};
    return stat(name, &st) == 0;
}

// An empty string means that either step failed. Both callers test for it before they change the
// store or a part, so a failure here needs no undoing.
std::string new_file_id()
{
    Platform_Uuid uuid{};
    char text[PLATFORM_UUID_TEXT_LENGTH + 1] = {};
    if (platform_uuid_create(&uuid) != 0 || platform_uuid_to_string(&uuid, text) != 0) return "";
    return text;
}

using assembly::fill_load_status;

// The form for a single name, used when a call fails before any loading starts. It wraps the name
// and status as a list of one for the assembly overload; a null name is listed as empty text, and
// status 0 leaves the output as it was.
void fill_load_status(UF_PART_load_status_p_t out, const char* name, int status)
{
    if (status != 0) fill_load_status(out, {{name == nullptr ? "" : name, status}});
}

// Each step runs only while the status is 0: bodies that fail their check are never written, and
// the modified mark is cleared only once the file is. After a failed save of a changed part,
// UF_PART_close with NX_PART_CLOSE_IF_UNMODIFIED therefore still refuses. The part's file_name is
// left to the caller.
int save_part(Part& part, const std::string& file_name)
{
    int status = qprt::check_bodies(store(), part);
    if (status == 0) status = qprt::save_text(file_name, qprt::part_text(store(), part));
    if (status == 0) part.modified = false;
    return status;
}

} // namespace

int UF_PART_new(const char* file_name, int units, tag_t* part)
{
    Call c("UF_PART_new");
    c.in_text("file_name", file_name).in("units", units);
    if (!c.proceed()) return c.status();
    // Up to this test *part keeps the caller's value; after it, every failure leaves NULL_TAG
    // there.
    if (part == nullptr || file_name == nullptr) return c.finish(NX_status_null_argument);
    *part = NULL_TAG;
    if (!valid_file_name(file_name) || (units != UF_PART_METRIC && units != UF_PART_ENGLISH))
        return c.finish(NX_status_bad_value);
    // The loaded parts are searched as well as the disk, because a new part that was never saved
    // has a name but no file yet.
    if (find_part_by_name(store(), file_name) != nullptr) return c.finish(NX_status_part_loaded);
    if (file_exists(file_name)) return c.finish(NX_status_file_exists);
    // The part is filled in as a local and its tag and identity are tested before it enters the
    // store, so the refusal below leaves nothing to remove.
    Part p;
    p.tag = new_tag();
    p.file_id = new_file_id();
    if (p.tag == NULL_TAG || p.file_id.empty()) return c.finish(NX_status_tags_exhausted);
    p.file_name = file_name;
    p.units = units;
    p.tolerance =
        units == UF_PART_METRIC ? NX_NEW_PART_TOLERANCE_METRIC : NX_NEW_PART_TOLERANCE_ENGLISH;
    p.settings = new_part_settings(units);
    // The store takes a copy, so the later steps work on store().parts.back(). Changing p after
    // this line would have no effect on the loaded part; only its tag is still read.
    store().parts.push_back(p);
    // The part also gets an entry among the objects, under its own tag and with itself as its
    // part. The index operator creates the entry.
    Object& self = store().objects[p.tag];
    self.tag = self.part = p.tag;
    self.type = NX_part_type;
    // From here each step runs only if the one before gave 0. Attaching comes first, as the views
    // and the font table are added to an attached part.
    int status = attach_part(store(), store().parts.back());
    if (status == 0 && !session()->options.bare_new_parts)
        status = add_standard_views(store(), store().parts.back());
    // A new part has its font table, as NX makes one with each part; a bare part (the
    // stand-in's own tests) gets it at the first font added.
    if (status == 0 && !session()->options.bare_new_parts &&
        part_font_table(store(), store().parts.back()) == nullptr)
        status = NX_status_tags_exhausted;
    // The part is already in the store, so a failure has to take it out again. make_current runs
    // only after this test, so a part that failed is never made the current one.
    if (status != 0) {
        remove_part(store(), p.tag);
        return c.finish(status);
    }
    assembly::make_current(store(), p.tag);
    *part = p.tag;
    c.out_tag("part", p.tag);
    return c.finish(0);
}

// Saves the work part alone, under the name it already has.
int UF_PART_save()
{
    Call c("UF_PART_save");
    if (!c.proceed()) return c.status();
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    return c.finish(save_part(*part, part->file_name));
}

int UF_PART_save_as(const char* file_name)
{
    Call c("UF_PART_save_as");
    c.in_text("file_name", file_name);
    if (!c.proceed()) return c.status();
    if (file_name == nullptr) return c.finish(NX_status_null_argument);
    if (!valid_file_name(file_name)) return c.finish(NX_status_bad_value);
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Part* other = find_part_by_name(store(), file_name);
    // The part's own name is let through, so saving as the same name works and still gives a new
    // identity. Only another loaded part blocks the name; a file on disk is not tested for, unlike
    // in UF_PART_new.
    if (other != nullptr && other != part) return c.finish(NX_status_part_loaded);
    // The copy is a part of its own: a new identity, so the first file can be opened beside it.
    const std::string old_id = part->file_id, fresh = new_file_id();
    if (fresh.empty()) return c.finish(NX_status_file_write);
    // The identity is changed before the save because the text is built from the part as it
    // stands. If the save fails the old one is put back, so the part still agrees with its first
    // file; the name changes only on success.
    part->file_id = fresh;
    const int status = save_part(*part, file_name);
    if (status != 0)
        part->file_id = old_id;
    else
        part->file_name = file_name;
    return c.finish(status);
}

int UF_PART_close(tag_t part_tag, int scope, int mode)
{
    Call c("UF_PART_close");
    c.in_tag("part", part_tag).in("scope", scope).in("mode", mode);
    if (!c.proceed()) return c.status();
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    const bool scope_ok =
        scope == NX_PART_CLOSE_ONLY_PART || scope == NX_PART_CLOSE_WITH_COMPONENTS;
    const bool mode_ok =
        mode == NX_PART_CLOSE_IF_UNMODIFIED || mode == NX_PART_CLOSE_EVEN_IF_MODIFIED;
    if (!scope_ok || !mode_ok) return c.finish(NX_status_bad_value);
    // Only the named part's own changes are tested here. Its components are dealt with after the
    // removal, where the mode is handed on to close_unused.
    if (mode == NX_PART_CLOSE_IF_UNMODIFIED && part->modified)
        return c.finish(NX_status_part_modified);
    // The list is taken now because the part it is read from is gone after remove_part. For the
    // same reason the part pointer must not be used below that call.
    const std::vector<tag_t> components = assembly::component_parts(store(), *part);
    // The other assemblies keep what their occurrences below the part hold, for its next load.
    for (Part& other : store().parts)
        if (other.tag != part_tag && other.root_occurrence != NULL_TAG)
            assembly::keep_occurrence_data(store(), other);
    remove_part(store(), part_tag);
    // With its components: those no other loaded part uses go with it, level by level.
    if (scope == NX_PART_CLOSE_WITH_COMPONENTS)
        assembly::close_unused(store(), components, mode == NX_PART_CLOSE_EVEN_IF_MODIFIED);
    return c.finish(0);
}

// No modified mark is looked at, so unsaved changes are dropped. The loop ends because each
// remove_part takes the last part out of the list.
int UF_PART_close_all()
{
    Call c("UF_PART_close_all");
    if (!c.proceed()) return c.status();
    while (!store().parts.empty()) remove_part(store(), store().parts.back().tag);
    return c.finish(0);
}

namespace {

// UF_PART_open and UF_PART_open_quiet: the part and its components, every part that did not
// load listed; a damaged file's message kept for nx_last_load_error (and, unless quiet, on
// standard error).
int open_part(Call& c, const char* file_name, tag_t* part, UF_PART_load_status_p_t load_status,
              bool quiet)
{
    c.in_text("file_name", file_name);
    // Both outputs are cleared before proceed(), so even a refused call leaves no old tag or list
    // with the caller.
    if (load_status != nullptr) *load_status = UF_PART_load_status_t{};
    if (part != nullptr) *part = NULL_TAG;
    // A refused call still lists the file with its status, for callers that read the load status
    // and not the return value.
    if (!c.proceed()) return fill_load_status(load_status, file_name, c.status()), c.status();
    if (part == nullptr || file_name == nullptr) {
        fill_load_status(load_status, file_name, NX_status_null_argument);
        return c.finish(NX_status_null_argument);
    }
    assembly::Open_Outcome out;
    // A bad name never reaches the loader. The comma expression lists it with NX_status_bad_value
    // and yields that same status, so it is reported through the same lines below as a failed
    // load.
    const int status = valid_file_name(file_name)
                           ? assembly::open_part(*session(), file_name, &out)
                           : (out.listed = {{file_name, NX_status_bad_value}}, NX_status_bad_value);
    // Without a message the session keeps the last_load_error of an earlier load.
    if (!out.message.empty()) {
        session()->last_load_error = out.message;
        if (!quiet) std::fprintf(stderr, "%s\n", out.message.c_str());
    }
    *part = out.part;
    // The list is handed over whatever the status is, so a caller should read it after a status of
    // 0 too.
    fill_load_status(load_status, out.listed);
    c.out_tag("part", *part);
    if (load_status != nullptr) c.out("listed", load_status->n_parts);
    return c.finish(status);
}

} // namespace

int UF_PART_open(const char* file_name, tag_t* part, UF_PART_load_status_p_t load_status)
{
    Call c("UF_PART_open");
    return open_part(c, file_name, part, load_status, false);
}

int UF_PART_open_quiet(const char* file_name, tag_t* part, UF_PART_load_status_s* load_status)
{
    Call c("UF_PART_open_quiet");
    return open_part(c, file_name, part, load_status, true);
}

// The return value is a state and not a status: a refused call and a null name both answer
// NX_PART_NOT_LOADED.
int UF_PART_is_loaded(const char* file_name)
{
    Call c("UF_PART_is_loaded");
    c.in_text("file_name", file_name);
    if (!c.proceed() || file_name == nullptr) return NX_PART_NOT_LOADED;
    const Part* p = find_part_by_name(store(), file_name);
    int answer = p == nullptr          ? NX_PART_NOT_LOADED
                 : p->partially_loaded ? NX_PART_PARTIALLY_LOADED
                                       : NX_PART_FULLY_LOADED;
    // An injected entry of kind answer replaces the state worked out above; entries of other kinds
    // leave it alone.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    c.out("state", answer);
    return answer;
}

// The arrays are freed and the struct itself stays the caller's. The reset must come last, as
// n_parts is needed to free the names; it leaves no pointer to freed memory behind.
int UF_PART_free_load_status(UF_PART_load_status_p_t status)
{
    if (status == nullptr) return NX_status_null_argument;
    UF_free_string_array(status->n_parts, status->file_names);
    UF_free(status->statuses);
    *status = UF_PART_load_status_t{};
    return 0;
}

int UF_PART_is_modified(tag_t part_tag)
{
    Call c("UF_PART_is_modified");
    c.in_tag("part", part_tag);
    if (!c.proceed()) return 0;
    const Part* part = find_part(store(), part_tag);
    // finish() gets the error but the caller gets 0, so a tag that is no part reads the same as an
    // unmodified part.
    if (part == nullptr) return c.finish(NX_status_not_part), 0;
    int answer = part->modified ? 1 : 0;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    c.out("modified", answer);
    return answer;
}

tag_t UF_PART_ask_display_part()
{
    Call c("UF_PART_ask_display_part");
    if (!c.proceed()) return NULL_TAG;
    c.out_tag("part", store().display_part);
    return store().display_part;
}

int UF_PART_set_display_part(tag_t part)
{
    Call c("UF_PART_set_display_part");
    c.in_tag("part", part);
    if (!c.proceed()) return c.status();
    if (find_part(store(), part) == nullptr) return c.finish(NX_status_not_part);
    assembly::make_current(store(), part);
    return c.finish(0);
}

// The buffer must hold NX_FILE_NAME_MAX + 1 bytes, the last for the terminator.
int UF_PART_ask_part_name(tag_t part_tag, char* name)
{
    Call c("UF_PART_ask_part_name");
    c.in_tag("part", part_tag);
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // The full path, as NX reports it (a name opened relative to the current folder too).
    std::string text = full_file_name(part->file_name);
    // Making the name full can push it past the buffer. A short relative name in a very deep
    // folder is then answered as it was given, not cut off.
    if (text.size() > static_cast<size_t>(NX_FILE_NAME_MAX)) text = part->file_name;
    // The injected text is cut to the limit, as it skips the length test above and the copy below
    // trusts the size.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text)
        text = f->text.substr(0, NX_FILE_NAME_MAX);
    std::memcpy(name, text.c_str(), text.size() + 1);
    c.out_text("name", name);
    return c.finish(0);
}

int UF_PART_ask_units(tag_t part_tag, int* units)
{
    Call c("UF_PART_ask_units");
    c.in_tag("part", part_tag);
    if (!c.proceed()) return c.status();
    if (units == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    *units = part->units;
    // The injected code overwrites the part's units in the answer only; the part keeps its own.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        *units = f->code;
    c.out("units", *units);
    return c.finish(0);
}

// NULL_TAG answers a refused call, a null name and a name that is not loaded alike.
tag_t UF_PART_ask_part_tag(const char* file_name)
{
    Call c("UF_PART_ask_part_tag");
    c.in_text("file_name", file_name);
    if (!c.proceed() || file_name == nullptr) return NULL_TAG;
    const Part* part = find_part_by_name(store(), file_name);
    const tag_t tag = part == nullptr ? NULL_TAG : part->tag;
    c.out_tag("part", tag);
    return tag;
}

// Loads a part from text in memory under the given name, with no Call around it, so the session is
// tested here directly. The part becomes current only if the load gives 0.
int nx_load_part_text(const char* text, size_t size, const char* file_name, tag_t* part,
                      std::string* message)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (text == nullptr || file_name == nullptr || part == nullptr || message == nullptr)
        return NX_status_null_argument;
    *part = NULL_TAG;
    if (!valid_file_name(file_name)) return NX_status_bad_value; // UF_PART_ask_part_name's buffer
    if (find_part_by_name(store(), file_name) != nullptr) return NX_status_part_loaded;
    const int status = assembly::load_text_part(*session(), text, size, file_name, part, message);
    if (status == 0) assembly::make_current(store(), *part);
    return status;
}
