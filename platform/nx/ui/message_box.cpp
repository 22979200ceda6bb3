// The class interface's message box: journalled and kept for tests; the answer scripted or 1.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/ui/nx_ui_calls.h"

#include <charconv>

namespace {

// A box's answer when the fault list gives none (its one OK button).
constexpr int MESSAGE_BOX_OK_RESPONSE = 1;

// Show puts nothing on screen: it journals the box, settles the answer and adds a copy to one
// process-wide list that tests read and clear. Failures leave as exceptions, with the journal line
// written first and no box kept. The list is allocated once and never destroyed, so it stays
// usable while other static objects are torn down.
std::vector<Nx_Message_Box>& shown_boxes()
{
    static auto* boxes = new std::vector<Nx_Message_Box>;
    return *boxes;
}

// A scripted exception "<code>/<message>" as NXException with them, any other text with the
// failure's own code.
[[noreturn]] void throw_text(nx::Call& c, const std::string& text)
{
    const std::size_t slash = text.find('/');
    int code = 0;
    const char* end = slash == std::string::npos ? nullptr : text.data() + slash;
    // Everything before the slash must be a non-zero number: "12/No disk" throws code 12 with "No
    // disk", while "12a/No disk" throws the same message with NX_status_bad_value.
    if (end == nullptr || std::from_chars(text.data(), end, code).ptr != end || code == 0)
        code = NX_status_bad_value;
    c.out_text("thrown", text.c_str());
    c.finish(code);
    c.write_line();
    throw NXOpen::NXException::Create(code,
                                      slash == std::string::npos ? text : text.substr(slash + 1));
}

} // namespace

NXOpen::NXMessageBox* NXOpen::UI::NXMessageBox()
{
    // One box object serves the whole process; callers share it and must not delete it.
    static NXOpen::NXMessageBox box;
    return &box;
}

int NXOpen::NXMessageBox::Show(const std::string& title, DialogType type,
                               const std::string& message)
{
    nx::Call c("NXOpen::NXMessageBox::Show");
    c.in_text("title", title.c_str()).in("type", static_cast<int>(type));
    c.in_text("message", message.c_str());
    if (!c.proceed()) {
        const int status = c.status();
        c.write_line();
        throw NXException::Create(status);
    }
    const calls::Fault_Entry* f = c.injected();
    if (f != nullptr && f->kind == calls::Fault_Kind::text) throw_text(c, f->text);
    // Tested after the injected text, so a scripted exception is thrown even when the type is out
    // of range.
    if (type < DialogTypeError || type > DialogTypeQuestion) {
        c.finish(NX_status_bad_value);
        c.write_line();
        throw NXException::Create(NX_status_bad_value);
    }
    Nx_Message_Box box;
    box.title = title;
    box.type = static_cast<int>(type);
    box.texts.push_back(message);
    box.response =
        f != nullptr && f->kind == calls::Fault_Kind::answer ? f->code : MESSAGE_BOX_OK_RESPONSE;
    shown_boxes().push_back(box);
    c.out("response", box.response);
    c.finish(0);
    return box.response;
}

std::vector<Nx_Message_Box> nx_ui_message_boxes()
{
    return shown_boxes();
}
void nx_clear_ui_message_boxes()
{
    shown_boxes().clear();
}
