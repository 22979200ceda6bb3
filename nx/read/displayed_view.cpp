#include "nx/read/displayed_view.h"

#include <cstdio>
#include <string>

#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The NX failure of a missing display part, work view or layout, as the class interface would
// throw it.
[[noreturn]] void fail_missing()
{
    throw NXOpen::NXException::Create(NX_status_not_found);
}

void list_layout(NXOpen::Layout* layout)
{
    const std::string name = layout->Name();
    print_debug_message("INFO : Current View Layout '%s'\n", name.c_str());
    const std::vector<NXOpen::ModelingView*> views = layout->GetViews();
    print_debug_message("INFO : No of views in Layout '%s' = %d\n", name.c_str(),
                        static_cast<int>(views.size()));
    int n = 0;
    for (NXOpen::ModelingView* v : views) {
        if (v == nullptr) continue;
        print_debug_message("INFO : View %d, Tag %d, Name '%s'\n", ++n, static_cast<int>(v->Tag()),
                            v->Name().c_str());
    }
}

// The view of the name takes the work view's place in the display part's current layout.
void show_view(tag_t view, const char* name)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) fail_missing();
    NXOpen::ModelingView* work = part->ModelingViews()->WorkView();
    if (work == nullptr) fail_missing();
    tag_t work_tag = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work_tag));
    print_debug_message("INFO : Current work view (Tag %d) is '%s'\n", static_cast<int>(view),
                        work->Name().c_str());
    if (view == work->Tag()) return;
    NXOpen::Layout* layout = part->Layouts()->Current();
    if (layout == nullptr) fail_missing();
    list_layout(layout);
    NXOpen::ModelingView* wanted = part->ModelingViews()->FindObject(name != nullptr ? name : "");
    layout->ReplaceView(work, wanted, false);
    print_debug_message("INFO : New work view (Tag %d) is '%s'\n", static_cast<int>(wanted->Tag()),
                        wanted->Name().c_str());
}

} // namespace

int make_displayed_view(tag_t view, const char* name)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin make_displayed_view\n");
    try {
        show_view(view, name);
    } catch (const NXOpen::NXException& e) {
        if (nx_read_debugging()) {
            std::printf("ERROR : Exception thrown in 'make_displayed_view' for tag %d Message : "
                        "%s Code : %d\n",
                        static_cast<int>(view), e.Message().c_str(), e.ErrorCode());
            std::fflush(stdout);
        }
        print_debug_message("ERROR : Activiating view tag %d\n", static_cast<int>(view));
        if (tracing) print_info_message("DEBG : End make_displayed_view [-1]\n");
        return -1;
    } catch (...) {
        const std::string what = "for (make displayed) View Tag " + std::to_string(view);
        report_unknown_exception(what.c_str());
        return -1;
    }
    if (tracing) print_info_message("DEBG : End make_displayed_view [0]\n");
    return 0;
}
