// The banner the add-in prints at the start of every menu command.
#include <cstdio>
#include <string>

#include "hostaddin/host/addin_session.h"
#include "runtime/messages.h"

namespace {

// The maker's notice line (a build setting).
constexpr const char* ADDIN_NOTICE = "Copyright (c) Quillon Solutions Ltd. All rights reserved.";
constexpr const char* ADDIN_TITLE = "Quillon Solutions NX Interface";
// What " version " adds to the title line.
constexpr size_t VERSION_WORD_LENGTH = 9;

// The framed lines, each as it goes to standard output.
std::string banner_text(const std::string& version)
{
    const std::string notice = ADDIN_NOTICE, title = ADDIN_TITLE;
    const size_t notice_length = notice.size();
    const size_t title_length = title.size() + VERSION_WORD_LENGTH + version.size();
    const size_t width = notice_length > title_length ? notice_length : title_length;
    const std::string stars(width + 4, '*');
    // The closing star sits width - length + 2 columns on: that many less one blanks, then '*'.
    auto closing = [&](size_t length) { return std::string(width - length + 1, ' ') + "*\n"; };
    return "\n  " + stars + "\n" + "  * " + notice + closing(notice_length) + "  * " + title +
           " version " + version + closing(title_length) + "  " + stars + "\n\n" +
           "  Starting Quillon's NX application ... Please Wait\n\n";
}

} // namespace

void print_addin_banner()
{
    const std::string text = banner_text(addin_session.program_version);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    print_info_message("%s", text.c_str());
}
