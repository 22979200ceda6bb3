// The session's assembly load options, our load options file, and the instances of parts
// (none until assemblies land).
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/load_options.h"

#include <cstdio>

using namespace nx;

namespace {

// The journal's form of the options: every field as key=value.
std::string options_text(const UF_ASSEM_options_s& o)
{
    std::string text = "{";
    for (const load_options::Option& option : load_options::options()) {
        if (text.size() > 1) text += ", ";
        text += std::string(option.key) + "=" + std::to_string(o.*(option.field));
    }
    return text + "}";
}

enum class Read { ok, missing, damaged };

// The file's first load_options_max_bytes + 1 bytes (enough to see it is too large).
Read read_limited(const char* name, std::string* text)
{
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return Read::missing;
    char buffer[4096];
    size_t n = 0;
    while (text->size() <= load_options::load_options_max_bytes &&
           (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? Read::damaged : Read::ok;
}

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
    if (options != nullptr) c.in_raw("options", options_text(*options));
    if (!c.proceed()) return c.status();
    if (options == nullptr) return c.finish(NX_status_null_argument);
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
    const int status = load_options::apply_text(text.data(), text.size(), file_name,
                                                &session()->assembly_options, &message);
    if (status != 0) return c.finish(refuse_options_file(message));
    return c.finish(0);
}

int nx_load_options_text(const char* text, size_t size, const char* file_name, std::string* message)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (text == nullptr || file_name == nullptr || message == nullptr)
        return NX_status_null_argument;
    return load_options::apply_text(text, size, file_name, &session()->assembly_options, message);
}

tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance)
{
    Call c("UF_ASSEM_cycle_inst_of_part");
    c.in_tag("part", part).in_tag("instance", instance);
    if (!c.proceed()) return NULL_TAG;
    if (find_part(session()->store, part) == nullptr) return c.finish(NX_status_not_part), NULL_TAG;
    // No part has instances until assemblies are built.
    c.out_tag("next", NULL_TAG);
    return NULL_TAG;
}

int UF_ASSEM_remove_instance(tag_t instance)
{
    Call c("UF_ASSEM_remove_instance");
    c.in_tag("instance", instance);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_bad_tag); // no object is an instance until assemblies land
}
