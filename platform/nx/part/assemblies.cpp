// The session's assembly load options and search folders, our load options file, and the
// components (instances) of parts.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/load_options.h"

#include <cstdio>
#include <cstring>

using namespace nx;

namespace {

Store& store()
{
    return session()->store;
}

// The journal's form of the options: every field as key=value.
std::string options_text(const UF_ASSEM_options_s& o)
{
    // The text is longer than the opening brace once a field is written, so the separator goes
    // before every field but the first, as in {a=1, b=0}. Fields come from the options table
    // through member pointers, so an option added there appears here too.
    std::string text = "{";
    for (const load_options::Option& option : load_options::options()) {
        if (text.size() > 1) text += ", ";
        text += std::string(option.key) + "=" + std::to_string(o.*(option.field));
    }
    return text + "}";
}

// The two failures are kept apart because UF_ASSEM_restore_load_options reports a missing file by
// a status of its own and without a message, while a damaged one is refused with a message.
enum class Read { ok, missing, damaged };

// The file's first load_options_max_bytes + 1 bytes (enough to see it is too large).
Read read_limited(const char* name, std::string* text)
{
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return Read::missing;
    char buffer[4096];
    size_t n = 0;
    // The size is tested before each block, so reading stops after the block that takes the text
    // past the limit, and a huge file is never read whole.
    while (text->size() <= load_options::load_options_max_bytes &&
           (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, n);
    // A read of 0 bytes can mean the end or an error, and only ferror tells them apart. It has to
    // be asked before fclose, after which the stream may not be used.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? Read::damaged : Read::ok;
}

// The load options file's text into the session's options and search folders.
int apply_options_text(const char* text, size_t size, const char* file_name, std::string* message)
{
    // The text is applied to a copy of the session's settings. A refused text therefore changes
    // neither options nor folders, even if the error comes late in it, and whatever apply_text
    // leaves alone keeps its present value.
    load_options::Settings settings;
    settings.options = session()->assembly_options;
    settings.folders = session()->search_folders;
    const int status = load_options::apply_text(text, size, file_name, &settings, message);
    if (status != 0) return status;
    session()->assembly_options = settings.options;
    session()->search_folders = std::move(settings.folders);
    return 0;
}

// Keeps the message in the session, prints it and returns the status, so that callers can pass the
// result straight to finish.
int refuse_options_file(const std::string& message)
{
    session()->last_load_error = message;
    std::fprintf(stderr, "%s\n", message.c_str());
    return NX_LOAD_OPTIONS_INVALID;
}

} // namespace

int UF_ASSEM_ask_assem_options(UF_ASSEM_options_p_t options)
{
    Call c("UF_ASSEM_ask_assem_options");
    if (!c.proceed()) return c.status();
    if (options == nullptr) return c.finish(NX_status_null_argument);
    *options = session()->assembly_options;
    c.out_raw("options", options_text(*options));
    return c.finish(0);
}

int UF_ASSEM_set_assem_options(const UF_ASSEM_options_s* options)
{
    Call c("UF_ASSEM_set_assem_options");
    // Recorded before the values are checked, so refused options are recorded too. The null test
    // is needed because options_text reads the structure.
    if (options != nullptr) c.in_raw("options", options_text(*options));
    if (!c.proceed()) return c.status();
    if (options == nullptr) return c.finish(NX_status_null_argument);
    // The options are judged as a whole before the copy: one bad value leaves all the session's
    // options as they were.
    if (!load_options::valid(*options)) return c.finish(NX_status_bad_value);
    session()->assembly_options = *options;
    return c.finish(0);
}

int UF_ASSEM_restore_load_options(const char* file_name)
{
    Call c("UF_ASSEM_restore_load_options");
    c.in_text("file_name", file_name);
    if (!c.proceed()) return c.status();
    if (file_name == nullptr) return c.finish(NX_status_null_argument);
    std::string text;
    const Read read = read_limited(file_name, &text);
    if (read == Read::missing) return c.finish(NX_LOAD_OPTIONS_MISSING);
    if (read == Read::damaged)
        return c.finish(refuse_options_file(std::string(file_name) + ": cannot be read"));
    std::string message;
    const int status = apply_options_text(text.data(), text.size(), file_name, &message);
    // Whatever status the text was refused with, the caller gets NX_LOAD_OPTIONS_INVALID; the
    // details are only in the message.
    if (status != 0) return c.finish(refuse_options_file(message));
    return c.finish(0);
}

int nx_load_options_text(const char* text, size_t size, const char* file_name, std::string* message)
{
    // This function opens no Call, so it tests for the session itself; apply_options_text reads
    // the session without a test. Unlike UF_ASSEM_restore_load_options it returns the status of
    // apply_text unchanged and leaves the message to the caller.
    if (session() == nullptr) return NX_status_not_initialized;
    if (text == nullptr || file_name == nullptr || message == nullptr)
        return NX_status_null_argument;
    return apply_options_text(text, size, file_name, message);
}

// Start with NULL_TAG and pass each answer back in until NULL_TAG returns. Errors also return
// NULL_TAG, so the returned tag alone does not tell the end of the list from a refused call.
tag_t UF_ASSEM_cycle_inst_of_part(tag_t part_tag, tag_t instance)
{
    Call c("UF_ASSEM_cycle_inst_of_part");
    c.in_tag("part", part_tag).in_tag("instance", instance);
    if (!c.proceed()) return NULL_TAG;
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part), NULL_TAG;
    const Object* from = alive_object(store(), instance);
    if (instance != NULL_TAG && (from == nullptr || from->part != part_tag))
        return c.finish(NX_status_bad_tag), NULL_TAG;
    // An object's order is its index in part->objects, so the search goes on just behind it: from
    // order 4 it starts at index 5. The start may be any alive object of the part, not only a
    // component.
    const size_t start = from == nullptr ? 0 : from->order + 1;
    tag_t next = NULL_TAG;
    for (size_t i = start; next == NULL_TAG && i < part->objects.size(); ++i)
        if (const Object* o = alive_object(store(), part->objects[i]);
            o != nullptr && o->type == NX_instance_type)
            next = o->tag;
    c.out_tag("next", next);
    return next;
}

int UF_ASSEM_remove_instance(tag_t instance)
{
    Call c("UF_ASSEM_remove_instance");
    c.in_tag("instance", instance);
    if (!c.proceed()) return c.status();
    // Editing assemblies is not built: a component stays as its part file gives it.
    const Object* o = alive_object(store(), instance);
    // No path here succeeds: an alive component answers NX_status_in_use, anything else
    // NX_status_bad_tag.
    return c.finish(o != nullptr && o->type == NX_instance_type ? NX_status_in_use
                                                                : NX_status_bad_tag);
}

int UF_ASSEM_ask_search_directories(int* count, char*** directories, logical** sub_dirs)
{
    Call c("UF_ASSEM_ask_search_directories");
    if (count != nullptr) *count = 0;
    if (directories != nullptr) *directories = nullptr;
    if (sub_dirs != nullptr) *sub_dirs = nullptr;
    if (!c.proceed()) return c.status();
    if (count == nullptr || directories == nullptr || sub_dirs == nullptr)
        return c.finish(NX_status_null_argument);
    const std::vector<Search_Folder>& folders = session()->search_folders;
    // Without folders the call succeeds with count 0 and both pointers null, so the caller has
    // nothing to free.
    if (folders.empty()) return c.out("count", 0), c.finish(0);
    const size_t n = folders.size();
    char** names = static_cast<char**>(allocate(n * sizeof(char*)));
    logical* flags = static_cast<logical*>(allocate(n * sizeof(logical)));
    bool whole = names != nullptr && flags != nullptr;
    for (size_t i = 0; whole && i < n; ++i) {
        flags[i] = folders[i].sub_dirs ? 1 : 0;
        if ((names[i] = allocate_text(folders[i].folder)) == nullptr) {
            // At this point i is the number of names already made: if the third fails, i is 2 and
            // names 0 and 1 are released. names is then set to null so that UF_free below does not
            // release the array a second time.
            UF_free_string_array(static_cast<int>(i), names);
            names = nullptr;
            whole = false;
        }
    }
    // The caller's pointers are set only after this test, so on failure they still hold the null
    // and 0 written at the start.
    if (!whole) {
        UF_free(names);
        UF_free(flags);
        return c.finish(NX_status_no_memory);
    }
    *count = static_cast<int>(n);
    *directories = names;
    *sub_dirs = flags;
    c.out("count", *count);
    return c.finish(0);
}

int nx_set_search_directories(int count, const char* const* directories, const logical* sub_dirs)
{
    Call c("nx_set_search_directories");
    c.in("count", count);
    if (!c.proceed()) return c.status();
    if (count < 0) return c.finish(NX_status_bad_value);
    // A count of 0 is allowed with null directories and empties the session's list.
    if (count > 0 && directories == nullptr) return c.finish(NX_status_null_argument);
    std::vector<Search_Folder> folders;
    for (int i = 0; i < count; ++i) {
        c.in_text("directory", directories[i]);
        if (directories[i] == nullptr) return c.finish(NX_status_null_argument);
        if (*directories[i] == '\0' ||
            std::strlen(directories[i]) > static_cast<size_t>(MAX_FSPEC_NCHARS))
            return c.finish(NX_status_bad_value);
        // Without sub_dirs, no folder is marked for a search of its subfolders.
        folders.push_back({directories[i], sub_dirs != nullptr && sub_dirs[i] != 0});
    }
    // The list is replaced in one step after every entry has passed, so a bad third folder leaves
    // the earlier list in force.
    session()->search_folders = std::move(folders);
    return c.finish(0);
}
