// The temporary listing file of the session, objects listed into such a file with standard
// output kept quiet, and one keyed value read back from it.
#include "nx/write/utilities/listing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"

namespace {

constexpr const char* NULL_DEVICE = "/dev/null";
// What mkstemp replaces by the unique ending.
constexpr const char* UNIQUE_ENDING = "XXXXXX";

// Points the session's listing window back at the window when the listing leaves early; now()
// does it at once, its exception passing on.
class Window_Back {
public:
    explicit Window_Back(NXOpen::ListingWindow* window) : window_(window) {}
    ~Window_Back()
    {
        if (window_ == nullptr) return;
        try {
            window_->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
        } catch (...) {
            // Already on the way out of a failed listing: that failure is the one reported.
        }
    }
    Window_Back(const Window_Back&) = delete;
    Window_Back& operator=(const Window_Back&) = delete;
    void now()
    {
        NXOpen::ListingWindow* window = window_;
        window_ = nullptr;
        window->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
    }

private:
    NXOpen::ListingWindow* window_;
};

// The value of a line (one chunk of it) that holds the key at key_at.
std::string value_after_key(const std::string& line, size_t key_at, size_t key_length)
{
    size_t at = key_at + key_length + 1;
    if (at > line.size()) return std::string();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::string value = line.substr(at);
    if (!value.empty() && value.back() == '\n') value.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
}

} // namespace

Exclusive_Listing_File::Exclusive_Listing_File(const std::string& folder, const char* prefix)
{
    const std::string name = folder + (prefix == nullptr ? "" : prefix) + UNIQUE_ENDING;
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) return;
    close(fd);
    path_ = buffer.data();
}

Exclusive_Listing_File::~Exclusive_Listing_File()
{
    if (!path_.empty()) std::remove(path_.c_str());
}

Silenced_Stdout::Silenced_Stdout()
{
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    if (saved_ < 0) return;
    const int null = open(NULL_DEVICE, O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
    if (null >= 0) close(null);
}

Silenced_Stdout::~Silenced_Stdout()
{
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
}

void list_objects_into_file(const std::vector<NXOpen::NXObject*>& objects, const std::string& path,
                            const Listing_Options& options)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    NXOpen::ListingWindow* window = session->ListingWindow();
    Window_Back back(window);
    window->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, path);
    if (options.silence_stdout) {
        Silenced_Stdout quiet;
        session->Information()->DisplayObjectsDetails(objects);
    } else {
        session->Information()->DisplayObjectsDetails(objects);
    }
    back.now();
}

void listing_file_path_ug(std::string* path, int file_type)
{
    if (path == nullptr) return;
    path->clear();
    char* folder = nullptr;
    if (report_uf_failure("UF_translate_variable UGII_TMP_DIR",
                          UF_translate_variable("UGII_TMP_DIR", &folder)) != 0)
        return;
    const std::string dir = folder == nullptr ? std::string() : folder;
    UF_free(folder);
    char name[NX_UNIQUE_NAME_BUFSIZE] = {};
    if (report_uf_failure("uc4577", uc4577(name)) != 0) return;
    char full[MAX_FSPEC_BUFSIZE] = {};
    if (report_uf_failure("uc4575", uc4575(dir.c_str(), file_type, name, full)) != 0) return;
    *path = full;
}

int find_listing_value(const char* path, const char* key, std::string* value)
{
    if (path == nullptr || key == nullptr || value == nullptr || *key == '\0') return 0;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return 0;
    const size_t key_length = std::strlen(key);
    char chunk[LISTING_LINE_CHUNK + 1];
    int found = 0;
    while (found == 0 && std::fgets(chunk, sizeof chunk, file) != nullptr) {
        const std::string line(chunk);
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        *value = value_after_key(line, at, key_length);
        found = 1;
    }
    std::fclose(file);
    return found;
}
