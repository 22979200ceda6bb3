// Message boxes: journalled and kept for tests; the response is scripted or the first button's.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

#include <string>
#include <vector>

using nx::Call;

namespace {

// The response of a box without buttons (its one OK button); ours.
constexpr int MESSAGE_BOX_OK_RESPONSE = 1;

// Records message dialogs instead of showing them. A call that passes its checks has its title,
// texts and shown buttons copied into a box, which is given a response and added to this list. The
// list belongs to the process, not to a session, and grows until it is cleared.
std::vector<Nx_Message_Box>& shown_boxes()
{
    static std::vector<Nx_Message_Box> boxes;
    return boxes;
}

// The shown buttons' labels, and the response of the first of them.
void add_buttons(const UF_UI_message_buttons_t* buttons, Nx_Message_Box* box, int* first)
{
    *first = MESSAGE_BOX_OK_RESPONSE;
    // The default response is already set, so a null button set, like one with no button shown,
    // answers 1.
    if (buttons == nullptr) return;
    const struct {
        logical shown;
        const char* label;
        int response;
    } rows[] = {{buttons->button1, buttons->label1, buttons->response1},
                {buttons->button2, buttons->label2, buttons->response2},
                {buttons->button3, buttons->label3, buttons->response3}};
    bool any = false;
    for (const auto& row : rows) {
        if (!row.shown) continue;
        // Only the first shown button sets the response: with button1 hidden, button2 answering 5
        // and button3 answering 7, the result is 5 and both labels are kept.
        if (!any) *first = row.response;
        any = true;
        box->buttons.push_back(row.label != nullptr ? row.label : "");
    }
}

} // namespace

int UF_UI_message_dialog(const char* title, UF_UI_MESSAGE_DIALOG_TYPE type, char** messages,
                         int num_messages, logical translate_messages,
                         UF_UI_message_buttons_t* buttons, int* response)
{
    Call c("UF_UI_message_dialog");
    c.in_text("title", title).in("type", static_cast<int>(type)).in("num_messages", num_messages);
    if (!c.proceed()) return c.status();
    // A null message array is accepted when the count is 0, because the loop below then never
    // reads it.
    if (title == nullptr || type < UF_UI_MESSAGE_ERROR || type > UF_UI_MESSAGE_QUESTION ||
        num_messages < 0 || (messages == nullptr && num_messages > 0))
        return c.finish(NX_status_bad_value);
    if (response == nullptr) return c.finish(NX_status_null_argument);
    Nx_Message_Box box;
    box.title = title;
    box.type = static_cast<int>(type);
    // A null entry becomes a marker text instead of being skipped, so the box holds exactly
    // num_messages texts.
    for (int i = 0; i < num_messages; ++i)
        box.texts.push_back(messages[i] != nullptr ? messages[i] : "(null)");
    int answer = MESSAGE_BOX_OK_RESPONSE;
    add_buttons(buttons, &box, &answer);
    // The injected answer overrides the buttons and is not matched against their responses.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    box.response = answer;
    // The texts are journalled only now, as the array could not be read before its count and
    // pointer were checked.
    c.in_raw("messages", nx::quoted_list(box.texts))
        .in("translate", translate_messages)
        .in_raw("buttons", nx::quoted_list(box.buttons));
    c.out("response", answer);
    *response = answer;
    shown_boxes().push_back(box);
    return c.finish(0);
}

std::vector<Nx_Message_Box> nx_message_boxes()
{
    // Returns a copy, so a result already taken survives a later clear.
    return shown_boxes();
}
void nx_clear_message_boxes()
{
    shown_boxes().clear();
}
