// NX Manager: a database of the parts a test registers. The manager is off until the first
// part is registered in a session and goes off with nx_ugmgr_clear or the session's end.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf.h"

#include <cstring>
#include <string>
#include <vector>

using nx::Call;

namespace {

// Answers part queries from an in-memory list that nx_ugmgr_register_part fills. Whether the
// manager is active is not stored: it follows from the list having entries, and refusal turns the
// queries away while it is empty. Lookups go by encoded name, number or tag, and their texts are
// copied out with no length check because registration has already bounded them. Each part gets a
// tag of its own, but while its file is loaded the loaded part's tag is the one given out. A new
// session generation empties the list.
struct Registered_Part {
    std::string encoded_name, cli_name, number, revision, file_type, file_name, part_name,
        description;
    tag_t database_tag = NULL_TAG; // ours: no loaded part has it
};

struct Manager {
    unsigned generation = 0;
    std::vector<Registered_Part> parts; // in the order registered
};

Manager& manager()
{
    static Manager m;
    if (m.generation != nx::session_generation()) {
        m = Manager{};
        // Must follow the reset, which sets the field to 0; otherwise each access would drop the
        // parts just registered.
        m.generation = nx::session_generation();
    }
    return m;
}

bool active()
{
    return !manager().parts.empty();
}

// A registered text must fit an output of MAX_FSPEC_BUFSIZE bytes with its terminator.
bool fits(const char* text)
{
    return text != nullptr && std::strlen(text) <= static_cast<size_t>(NX_FILE_NAME_MAX);
}

void copy_out(const std::string& text, char* out)
{
    // The extra byte is the terminator. The output must have room for it, up to NX_FILE_NAME_MAX +
    // 1 bytes in all, since no size is passed.
    std::memcpy(out, text.c_str(), text.size() + 1);
}

const Registered_Part* by_encoded_name(const char* name)
{
    // At most one part can match, as registration refuses a repeated encoded name. The pointer
    // leads into the vector, so it must not be kept past the next registration or clear.
    for (const Registered_Part& p : manager().parts)
        if (p.encoded_name == name) return &p;
    return nullptr;
}

const Registered_Part* by_number(const char* number)
{
    // Numbers may repeat, and the first registered wins: with revision A and then B registered
    // under one number, the answer is A.
    for (const Registered_Part& p : manager().parts)
        if (p.number == number) return &p;
    return nullptr;
}

// The loaded part of the registered file, or NULL_TAG.
tag_t loaded_tag(const Registered_Part& part)
{
    // Looked up by file name on each call and never stored, so the result follows the part being
    // loaded or closed.
    const nx::Part* loaded = nx::find_part_by_name(nx::session()->store, part.file_name);
    return loaded == nullptr ? NULL_TAG : loaded->tag;
}

// The registered part of a database tag: its own, or the loaded part of its file.
const Registered_Part* by_tag(tag_t tag)
{
    // Needed before the loop: loaded_tag gives NULL_TAG for a part that is not loaded, so a null
    // tag would otherwise match the first such part.
    if (tag == NULL_TAG) return nullptr;
    // Both tags are accepted, so a tag handed out before the file was loaded still finds its part
    // afterwards.
    for (const Registered_Part& p : manager().parts)
        if (p.database_tag == tag || loaded_tag(p) == tag) return &p;
    return nullptr;
}

// The common checks of a manager call: 0 to go on, else the status to finish with.
int refusal(bool arguments_given)
{
    // The inactive state is reported ahead of null arguments, so with no parts registered a query
    // gets this status whatever it was passed.
    if (!active()) return NX_status_not_initialized;
    if (!arguments_given) return NX_status_null_argument;
    return 0;
}

} // namespace

int UF_is_ugmanager_active(logical* active_flag)
{
    Call c("UF_is_ugmanager_active");
    if (!c.proceed()) return c.status();
    if (active_flag == nullptr) return c.finish(NX_status_null_argument);
    // This call skips refusal, because being inactive is an ordinary answer here. An injected
    // answer changes only what is reported; the list and the other calls are unaffected.
    int answer = active() ? 1 : 0;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    *active_flag = static_cast<logical>(answer);
    c.out("active", answer);
    return c.finish(0);
}

int UF_UGMGR_convert_name_to_cli(const char* encoded_name, char* cli_name)
{
    Call c("UF_UGMGR_convert_name_to_cli");
    c.in_text("encoded_name", encoded_name);
    if (!c.proceed()) return c.status();
    if (const int status = refusal(encoded_name != nullptr && cli_name != nullptr); status != 0)
        return c.finish(status);
    const Registered_Part* part = by_encoded_name(encoded_name);
    if (part == nullptr) return c.finish(NX_status_not_found);
    copy_out(part->cli_name, cli_name);
    c.out_text("cli_name", cli_name);
    return c.finish(0);
}

int UF_UGMGR_decode_part_filename(const char* encoded_name, char* part_number, char* part_revision,
                                  char* part_file_type, char* part_file_name)
{
    Call c("UF_UGMGR_decode_part_filename");
    c.in_text("encoded_name", encoded_name);
    if (!c.proceed()) return c.status();
    // All the pointers are tested together before the first copy, so a refused call writes none of
    // the outputs.
    const bool given = encoded_name != nullptr && part_number != nullptr &&
                       part_revision != nullptr && part_file_type != nullptr &&
                       part_file_name != nullptr;
    if (const int status = refusal(given); status != 0) return c.finish(status);
    const Registered_Part* part = by_encoded_name(encoded_name);
    if (part == nullptr) return c.finish(NX_status_not_found);
    copy_out(part->number, part_number);
    copy_out(part->revision, part_revision);
    copy_out(part->file_type, part_file_type);
    copy_out(part->file_name, part_file_name);
    c.out_text("part_number", part_number)
        .out_text("part_revision", part_revision)
        .out_text("part_file_type", part_file_type)
        .out_text("part_file_name", part_file_name);
    return c.finish(0);
}

int UF_UGMGR_ask_part_tag(const char* part_number, UF_UGMGR_tag_t* database_tag)
{
    Call c("UF_UGMGR_ask_part_tag");
    c.in_text("part_number", part_number);
    if (!c.proceed()) return c.status();
    if (const int status = refusal(part_number != nullptr && database_tag != nullptr); status != 0)
        return c.finish(status);
    const Registered_Part* part = by_number(part_number);
    if (part == nullptr) return c.finish(NX_status_not_found);
    // The loaded part's tag is preferred, so the caller gets a tag that belongs to an object in
    // the store; the part's own tag serves only while its file is not loaded.
    const tag_t loaded = loaded_tag(*part);
    *database_tag = loaded != NULL_TAG ? loaded : part->database_tag;
    c.out_tag("database_tag", *database_tag);
    return c.finish(0);
}

int UF_UGMGR_ask_part_name_desc(UF_UGMGR_tag_t database_tag, char* part_name, char* part_desc)
{
    Call c("UF_UGMGR_ask_part_name_desc");
    c.in_tag("database_tag", database_tag);
    if (!c.proceed()) return c.status();
    if (const int status = refusal(part_name != nullptr && part_desc != nullptr); status != 0)
        return c.finish(status);
    const Registered_Part* part = by_tag(database_tag);
    if (part == nullptr) return c.finish(NX_status_not_found);
    copy_out(part->part_name, part_name);
    copy_out(part->description, part_desc);
    c.out_text("part_name", part_name).out_text("part_desc", part_desc);
    return c.finish(0);
}

int nx_ugmgr_register_part(const Nx_Manager_Part* part)
{
    if (nx::session() == nullptr) return NX_status_not_initialized;
    if (part == nullptr) return NX_status_bad_value;
    const char* texts[] = {part->encoded_name, part->cli_name,  part->number,    part->revision,
                           part->file_type,    part->file_name, part->part_name, part->description};
    // Each text is tested before any is used, since the lines below dereference encoded_name and
    // build strings from all of them. This limit is also what copy_out relies on.
    for (const char* text : texts)
        if (!fits(text)) return NX_status_bad_value;
    // An empty encoded name is refused, and so is one already registered, which keeps
    // by_encoded_name unambiguous.
    if (*part->encoded_name == '\0' || by_encoded_name(part->encoded_name) != nullptr)
        return NX_status_bad_value;
    // The values are matched to the fields by position, so their order must follow
    // Registered_Part; database_tag is left at NULL_TAG.
    Registered_Part r{part->encoded_name, part->cli_name,  part->number,    part->revision,
                      part->file_type,    part->file_name, part->part_name, part->description};
    // The tag is drawn only after the checks, so a refused registration uses none up.
    r.database_tag = nx::new_tag();
    if (r.database_tag == NULL_TAG) return NX_status_bad_value;
    manager().parts.push_back(std::move(r));
    return 0;
}

void nx_ugmgr_clear()
{
    // Emptying the list also makes the manager inactive, so queries are refused until a part is
    // registered again.
    manager().parts.clear();
}
