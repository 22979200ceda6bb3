// get_master_cut_feature_for_view: the master cut feature of a section view, named by the copy
// body cut feature that follows the view's cut feature.
#include <cstdio>
#include <cstring>
#include <string>

#include "nx/read/sketches/feature_sets.h"
#include "nx/read/sketches/group_details.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

using NXOpen::Features::Feature;

constexpr const char* copy_body_cut_prefix = "COPY_BODY_CUT(";
constexpr std::size_t copy_body_cut_length = 14; // the prefix's length, where the number starts
// The longest number a copy body cut's name gives the master cut.
constexpr std::size_t master_cut_number_max = 9;

// The walk over the work part's features.
enum Cut_State { CUT_LOOKING = 0, CUT_FOUND = 1, CUT_NEXT = 2 };

// The number of a name "COPY_BODY_CUT(<number>)...": the text up to the first ")" after the
// prefix, of 1 to 9 characters. A name that does not begin with the prefix, a number without
// its ")" or longer than 9 characters gives none: that feature is passed over.
bool copy_body_cut_number(const std::string& name, std::string* number)
{
    if (name.compare(0, copy_body_cut_length, copy_body_cut_prefix) != 0) return false;
    const std::size_t close = name.find(')', copy_body_cut_length);
    if (close == std::string::npos) return false;
    *number = name.substr(copy_body_cut_length, close - copy_body_cut_length);
    return !number->empty() && number->size() <= master_cut_number_max;
}

// The cut feature's group data, asked for its trace only.
void ask_cut_group(tag_t cut)
{
    tag_t group = NULL_TAG;
    if (UF_GROUP_ask_group_of_tag(cut, &group) != 0 || group == NULL_TAG) return;
    tag_t* members = nullptr;
    int count = 0;
    report_uf_failure("UF_GROUP_ask_group_data", UF_GROUP_ask_group_data(group, &members, &count));
    UF_free(members);
}

// The walk; true once the buffer holds the master cut's name.
bool find_master_cut(const char* view, char* text, int size)
{
    NXOpen::Part* work = NXOpen::Session::GetSession()->Parts()->Work();
    if (work == nullptr) return false;
    int state = CUT_LOOKING;
    for (Feature* f : work->Features()->GetFeatures()) {
        print_debug_message("%s", feature_trace(f, false).c_str());
        const std::string name = f->GetFeatureName();
        if (state == CUT_FOUND) {
            state = CUT_NEXT;
            std::string number;
            if (copy_body_cut_number(name, &number)) {
                const int written = std::snprintf(text, static_cast<std::size_t>(size),
                                                  "MASTER_CUT(%s)", number.c_str());
                if (written > 0 && written < size) return true;
                text[0] = '\0'; // a buffer too small for the name is left empty
                print_error_message("ERROR : no room for MASTER_CUT(%s)\n", number.c_str());
            }
        }
        if (state != CUT_FOUND && f->FeatureType() == NX_READ_CUT_FEATURE_KIND &&
            name.find(view) != std::string::npos) {
            state = CUT_FOUND;
            ask_cut_group(f->Tag());
        }
    }
    return false;
}

} // namespace

int get_master_cut_feature_for_view(const char* view_name, char* text, int size)
{
    if (text == nullptr || size <= 0) return 0;
    const char* view = view_name != nullptr ? view_name : "";
    try {
        NXOpen::Session* session = NXOpen::Session::GetSession();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, NX_READ_GROUP_UNDO_MARK);
        find_master_cut(view, text, size);
        session->UndoLastNVisibleMarks(1);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'get_master_cut_feature_for_view' for view %s "
                    "Message : %s Code : %d\n",
                    view, e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for View %s\n", view);
        std::fflush(stdout);
    }
    return 0;
}
