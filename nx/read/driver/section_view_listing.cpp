#include "nx/read/driver/section_view_listing.h"

#include <cstdio>

#include "nx/read/assemblies/listing_values.h"
#include "nx/read/displayed_view.h"
#include "nx/read/views/section_views.h"
#include "platform/nx/nx_open.h"

namespace {

constexpr const char* UNDO_MARK_NAME = "Start";

// The view's name, the view made the work view and its listing searched for the labels.
int labels_of_displayed_view(tag_t view)
{
    auto* nx_object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(view));
    const std::string name = nx_object != nullptr ? nx_object->Name() : std::string();
    // A view that cannot be shown still has its listing searched.
    make_displayed_view(view, name.c_str());
    return section_view_labels_found([view](const char* label, std::string* value) {
        return ask_object_listing_value_ug(view, label, value);
    });
}

// The search within an undo mark, so that the work view is as before; the mark goes on an
// exception too, so that none of ours stays in the session.
void search_within_mark(tag_t view, int* answer)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, UNDO_MARK_NAME);
    try {
        *answer = labels_of_displayed_view(view);
    } catch (...) {
        session->UndoLastNVisibleMarks(1);
        throw;
    }
    session->UndoLastNVisibleMarks(1);
}

} // namespace

int is_a_section_view(tag_t view)
{
    int answer = 0;
    try {
        search_within_mark(view, &answer);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'is_a_section_view' for tag %d Message : %s "
                    "Code : %d\n",
                    static_cast<int>(view), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for View (is a section) Tag %d",
                    static_cast<int>(view));
        std::fflush(stdout);
    }
    return answer;
}
