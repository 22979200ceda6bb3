// The listing window's device and text, and the session's temporary files: the temporary folder,
// unique names, paths of a file type and their deletion.
#include "platform/nx/ui/listing.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_listing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>

namespace nx::listing {
namespace {

// Keeps one listing device per session and serves the calls that build, name and delete temporary
// files. Lines pass from write_line either to a string in memory or to the file chosen by
// select_device. Everything sits behind state(), which starts afresh when the session generation
// changes, so the device, the window's text and the remembered variables end with their session.
// The variable cache feeds both temporary_folder and UF_translate_variable, so the two agree for a
// whole session.
struct Listing_State {
    unsigned generation = 0;
    int device = NXOpen::ListingWindow::DeviceTypeWindow;
    std::string file;
    std::string window;
    // The variables the session was asked to translate: each read from the environment once a
    // session, whatever the number of questions.
    std::map<std::string, std::optional<std::string>> variables;
};

Listing_State& state()
{
    static Listing_State s;
    // The reset happens on the first use after the generation has moved on, so every access must
    // come through here rather than hold on to an older view of the contents.
    if (s.generation != session_generation()) {
        s = Listing_State();
        // Stored after the reset, which puts the field back to 0; without this line the next call
        // would see a mismatch and wipe the state again.
        s.generation = session_generation();
    }
    return s;
}

// The extension of a file type, or null for a type we do not know.
const char* extension_of(int file_type)
{
    switch (file_type) {
    case NX_FILE_TYPE_PART: return ".prt";
    case NX_FILE_TYPE_LISTING: return ".lis";
    default: return nullptr;
    }
}

// The extension uc4575 adds: a file type's, none for a folder or a file named in full.
const char* path_extension_of(int file_type)
{
    // An empty string means there is nothing to add, while null means the type is unknown; uc4575
    // refuses only the second.
    if (file_type == NX_FILE_TYPE_DIRECTORY || file_type == NX_FILE_TYPE_AS_NAMED) return "";
    return extension_of(file_type);
}

bool ends_with(const std::string& text, const std::string& end)
{
    // The size test must come first, since the subtraction would wrap for a text shorter than the
    // ending. An empty ending matches any text.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

const std::optional<std::string>& session_variable(const std::string& name)
{
    auto& variables = state().variables;
    auto found = variables.find(name);
    // An unset variable is stored too, as nullopt, so setting it later in the same session goes
    // unnoticed. Map entries stay in place when others are added, so the returned reference holds
    // until the state is reset.
    if (found == variables.end()) {
        const char* v = std::getenv(name.c_str());
        found = variables.emplace(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt)
                    .first;
    }
    return found->second;
}

int select_device(int device, const std::string& file)
{
    Listing_State& s = state();
    // Going back to the window ignores the file argument and keeps the window text gathered
    // earlier.
    if (device == NXOpen::ListingWindow::DeviceTypeWindow) {
        s.device = device;
        s.file.clear();
        return 0;
    }
    if (device != NXOpen::ListingWindow::DeviceTypeFile || file.empty()) return NX_status_bad_value;
    // Truncating makes the file or empties an existing one, even the one already selected. The
    // state is assigned only after this has succeeded.
    std::ofstream made(file, std::ios::binary | std::ios::trunc);
    if (!made) return NX_status_file_write;
    s.device = device;
    s.file = file;
    return 0;
}

int device()
{
    return state().device;
}

int write_line(const std::string& line)
{
    Listing_State& s = state();
    if (s.device == NXOpen::ListingWindow::DeviceTypeWindow) {
        s.window += line + "\n";
        return 0;
    }
    // The file is opened for one line and closed on return, so no handle is held between calls;
    // append mode keeps the earlier lines.
    std::ofstream out(s.file, std::ios::binary | std::ios::app);
    out << line << '\n';
    return out ? 0 : NX_status_file_write;
}

std::string window_text()
{
    return state().window;
}

std::string temporary_folder()
{
    // A variable that is set but empty counts as unset here, and the search goes on to the
    // process's folder.
    if (const auto& v = session_variable("UGII_TMP_DIR"); v && !v->empty()) return *v;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

} // namespace nx::listing

using nx::Call;

int UF_translate_variable(const char* variable, char** translation)
{
    Call c("UF_translate_variable");
    c.in_text("variable", variable);
    if (!c.proceed()) return c.status();
    if (variable == nullptr || translation == nullptr) return c.finish(NX_status_null_argument);
    *translation = nullptr;
    std::string value;
    // This name goes through temporary_folder, so it yields a folder even when the variable is
    // unset. Any other unset variable finishes with 0 and a null translation.
    if (std::strcmp(variable, "UGII_TMP_DIR") == 0)
        value = nx::listing::temporary_folder();
    else if (const auto& v = nx::listing::session_variable(variable))
        value = *v;
    else
        return c.finish(0);
    // Injected text replaces only a value that was found; an unset variable has already returned
    // above.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text)
        value = f->text;
    *translation = nx::allocate_text(value);
    if (*translation == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("translation", *translation);
    return c.finish(0);
}

int uc4577(char* name)
{
    Call c("uc4577");
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    // The counter runs for the life of the process, across sessions, so names don't repeat within
    // it: process 812 gets ugtmp_812_1, then ugtmp_812_2. The caller's buffer must hold
    // NX_UNIQUE_NAME_BUFSIZE bytes.
    static unsigned long counter = 0;
    std::snprintf(name, NX_UNIQUE_NAME_BUFSIZE, "ugtmp_%ld_%lu", static_cast<long>(getpid()),
                  ++counter);
    c.out_text("name", name);
    return c.finish(0);
}

int uc4575(const char* folder, int file_type, const char* name, char* path)
{
    Call c("uc4575");
    c.in_text("folder", folder).in("file_type", file_type).in_text("name", name);
    if (!c.proceed()) return c.status();
    if (folder == nullptr || name == nullptr || path == nullptr)
        return c.finish(NX_status_null_argument);
    const char* extension = nx::listing::path_extension_of(file_type);
    if (extension == nullptr || *name == '\0') return c.finish(NX_status_bad_value);
    std::string text = folder;
    // An empty folder gets no separator, which leaves the name relative instead of placing it at
    // the root.
    if (!text.empty() && text.back() != '/' && text.back() != '\\') text += '/';
    text += name;
    // For a part in /tmp, both "a" and "a.prt" give /tmp/a.prt, as the extension is added only
    // when it is missing.
    if (!nx::listing::ends_with(text, extension)) text += extension;
    // The length is checked before path is touched, so a refusal leaves the caller's buffer as it
    // was. The longest accepted path needs NX_FILE_NAME_MAX + 1 bytes.
    if (text.size() > static_cast<size_t>(NX_FILE_NAME_MAX)) return c.finish(NX_status_bad_value);
    std::memcpy(path, text.c_str(), text.size() + 1);
    c.out_text("path", path);
    return c.finish(0);
}

int uc4561(const char* path, int file_type)
{
    Call c("uc4561");
    c.in_text("path", path).in("file_type", file_type);
    if (!c.proceed()) return c.status();
    if (path == nullptr) return c.finish(NX_status_null_argument);
    const char* extension = nx::listing::extension_of(file_type);
    // Only types with an extension of their own can be deleted; a folder or a file named in full
    // is refused here, though uc4575 accepts both.
    if (extension == nullptr) return c.finish(NX_status_bad_value);
    std::string file = path;
    if (!nx::listing::ends_with(file, extension)) file += extension;
    std::error_code error;
    // remove answers false both when there is no such file and when the deletion fails, so both
    // end in this status.
    if (!std::filesystem::remove(file, error)) return c.finish(NX_status_file_missing);
    return c.finish(0);
}
