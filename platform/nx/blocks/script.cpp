// The headless driver: a dialog shown replays a script of user events in place of a user.
#include "platform/nx/blocks/blocks_internal.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_session.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace NXOpen;
using namespace NXOpen::BlockStyler;

namespace {

constexpr const char* TEST_SCRIPT_NAME = "(test script)";

struct Verb_Row {
    const char* verb;
    std::size_t min_words, max_words; // the verb's included
    bool has_id;
};
constexpr Verb_Row VERBS[] = {
    {"set", 4, 4, true},     {"select", 2, SIZE_MAX, true}, {"toggle", 2, 2, true},
    {"press", 2, 2, true},   {"tab", 3, 3, true},           {"ok", 1, 1, false},
    {"cancel", 1, 1, false},
};

const Verb_Row* find_verb(const std::string& verb)
{
    for (const Verb_Row& row : VERBS)
        if (verb == row.verb) return &row;
    return nullptr;
}

std::string where(const std::string& file, int line)
{
    return file + ": line " + std::to_string(line) + ": ";
}

// One line's event: false with the reason.
bool read_event(const std::vector<std::string>& words, Nx_Script_Event* e, std::string* why)
{
    const Verb_Row* row = find_verb(words[0]);
    if (row == nullptr) {
        *why = "unknown event " + words[0];
        return false;
    }
    if (words.size() < row->min_words || words.size() > row->max_words) {
        *why = std::string("wrong number of words for ") + row->verb;
        return false;
    }
    e->verb = words[0];
    if (row->has_id) e->id = words[1];
    std::size_t first_value = 2;
    if (e->verb == "set") {
        e->property = words[2];
        first_value = 3;
    }
    e->words.assign(words.begin() +
                        static_cast<std::ptrdiff_t>(std::min(first_value, words.size())),
                    words.end());
    if (e->verb != "select" && e->verb != "tab") return true;
    for (const std::string& w : e->words)
        if (!nx::blocks::parse_int(w)) {
            *why = "\"" + w + "\" is not a whole number";
            return false;
        }
    return true;
}

std::optional<std::string>& test_script()
{
    static std::optional<std::string> text;
    return text;
}

} // namespace

int nx_read_dialog_script(const std::string& text, const std::string& file_name,
                          std::vector<Nx_Script_Event>* events, std::string* message)
{
    events->clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        std::string why;
        Nx_Script_Event e;
        e.line = number;
        const bool ok = nx::blocks::split_words(line, &words, &why);
        if (ok && (words.empty() || words[0][0] == '#')) continue;
        if (!ok || !read_event(words, &e, &why)) {
            *message = where(file_name, number) + why;
            events->clear();
            return NX_status_bad_value;
        }
        events->push_back(std::move(e));
    }
    message->clear();
    return 0;
}

void nx_set_dialog_script(const std::string& text)
{
    test_script() = text;
}
void nx_clear_dialog_script()
{
    test_script().reset();
}

namespace {

struct Replay {
    BlockDialog* dialog;
    nx::Call* call;
    std::string file;
    std::vector<Nx_Script_Event> events;
    BlockDialog::DialogResponse response = BlockDialog::DialogResponseClose;
    mutable bool closed = false;
};

// Closes the dialog: its final block states and the answer journalled.
void close_dialog(const Replay& r, const char* how)
{
    if (r.closed) return;
    r.closed = true;
    nx::Call c("NXOpen::BlockStyler::BlockDialog::Closed");
    c.in_text("dialog", r.dialog->file().c_str()).in_text("how", how);
    c.proceed();
    c.out_raw("block", nx::blocks::journal_block(*r.dialog->top()));
    for (const auto& block : r.dialog->top()->blocks)
        c.out_raw("block", nx::blocks::journal_block(*block));
    c.out("response", r.response);
    c.finish(0);
}

[[noreturn]] void script_error(const Replay& r, int line, const std::string& why)
{
    close_dialog(r, "damaged script");
    nx::blocks::fail(*r.call, NX_status_bad_value, where(r.file, line) + why);
}

// The script the dialog replays: the test's (once), else the session's file, else none.
void load_script(Replay& r)
{
    std::string text;
    if (test_script()) {
        text = *test_script();
        test_script().reset();
        r.file = TEST_SCRIPT_NAME;
    } else if (*nx_script_path() != '\0') {
        r.file = nx_script_path();
        std::error_code ec;
        std::ifstream in;
        if (std::filesystem::is_regular_file(r.file, ec)) in.open(r.file, std::ios::binary);
        if (!in.is_open()) {
            close_dialog(r, "no script");
            nx::blocks::fail(*r.call, NX_status_file_missing, r.file + ": cannot be read");
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    std::string message;
    if (nx_read_dialog_script(text, r.file, &r.events, &message) != 0) {
        close_dialog(r, "damaged script");
        nx::blocks::fail(*r.call, NX_status_bad_value, message);
    }
}

// The kind each edit takes (set takes any).
const char* kind_of_verb(const std::string& verb)
{
    if (verb == "select") return "list_box";
    if (verb == "toggle") return "toggle";
    if (verb == "press") return "button";
    if (verb == "tab") return "tab_control";
    return nullptr;
}

std::vector<int> numbers(const std::vector<std::string>& words)
{
    std::vector<int> out;
    for (const std::string& w : words) out.push_back(*nx::blocks::parse_int(w));
    return out;
}

// Sets a property from its script word, through the typed setter of its type.
void set_property(UIBlock* block, const Nx_Script_Event& e)
{
    PropertyList* list = block->GetProperties();
    Property_Value value;
    std::string why;
    if (!nx::blocks::parse_value(e.words[0], list->GetPropertyType(e.property), &value, &why))
        throw NXException::Create(NX_status_bad_value, e.property + ": " + why);
    switch (nx::blocks::type_of(value)) {
    case Property_Type::logical: list->SetLogical(e.property, std::get<bool>(value)); break;
    case Property_Type::integer: list->SetInteger(e.property, std::get<int>(value)); break;
    case Property_Type::text: list->SetString(e.property, std::get<std::string>(value)); break;
    case Property_Type::texts:
        list->SetStrings(e.property, std::get<std::vector<std::string>>(value));
        break;
    case Property_Type::integers:
        list->SetIntegerVector(e.property, std::get<std::vector<int>>(value));
        break;
    }
}

// The block of an edit, enabled, shown and of the verb's kind, with the edit made; an edit the
// dialog refuses is a damaged script.
UIBlock* apply_edit(const Replay& r, const Nx_Script_Event& e)
{
    UIBlock* block = nullptr;
    for (const auto& b : r.dialog->top()->blocks)
        if (b->Name() == e.id) block = b.get();
    if (block == nullptr) script_error(r, e.line, "no block " + e.id);
    const char* kind = kind_of_verb(e.verb);
    if (kind != nullptr && block->Type() != kind)
        script_error(r, e.line,
                     e.verb + " takes a " + kind + ", " + e.id + " is a " + block->Type());
    if (!std::get<bool>(block->values().at(nx::blocks::ENABLE)))
        script_error(r, e.line, "block " + e.id + " is disabled");
    if (!std::get<bool>(block->values().at("Show")))
        script_error(r, e.line, "block " + e.id + " is hidden");
    try {
        if (e.verb == "set") set_property(block, e);
        if (e.verb == "select") static_cast<ListBox*>(block)->SetSelectedItems(numbers(e.words));
        if (e.verb == "toggle")
            static_cast<Toggle*>(block)->SetValue(!static_cast<Toggle*>(block)->Value());
        if (e.verb == "tab") static_cast<TabControl*>(block)->SetActivePage(numbers(e.words)[0]);
    } catch (const NXException& x) {
        script_error(r, e.line, x.Message());
    }
    return block;
}

// The journal line of an event with the handler's answer.
void journal_event(const Replay& r, const Nx_Script_Event& e, const char* answer)
{
    nx::Call c("NXOpen::BlockStyler::BlockDialog::Event");
    c.in_text("dialog", r.dialog->file().c_str()).in_text("event", e.verb.c_str());
    if (!e.id.empty()) c.in_text("block", e.id.c_str());
    c.in("line", e.line);
    c.proceed();
    c.out_text("answer", answer);
    c.finish(0);
}

// ok: asks the enable-OK handler, then the OK handler; true when the dialog closes.
bool press_ok(Replay& r, const Nx_Script_Event& e)
{
    const BlockDialog::Handlers& h = r.dialog->handlers();
    if (h.enable_ok && !h.enable_ok()) {
        journal_event(r, e, "OK refused");
        return false;
    }
    const int answer = h.ok ? h.ok() : 0;
    journal_event(r, e, answer == 0 ? "closed" : "kept open");
    if (answer != 0) return false;
    r.response = BlockDialog::DialogResponseOk;
    return true;
}

// The events in order until one closes the dialog; the rest are left unplayed.
void play(Replay& r)
{
    const BlockDialog::Handlers& h = r.dialog->handlers();
    for (const Nx_Script_Event& e : r.events) {
        if (e.verb == "ok") {
            if (press_ok(r, e)) return;
            continue;
        }
        if (e.verb == "cancel") {
            if (h.cancel) h.cancel();
            journal_event(r, e, "closed");
            r.response = BlockDialog::DialogResponseCancel;
            return;
        }
        UIBlock* block = apply_edit(r, e);
        const int answer = h.update ? h.update(block) : 0;
        journal_event(r, e, std::to_string(answer).c_str());
    }
}

BlockDialog::DialogResponse run_dialog(BlockDialog* dialog, const char* name)
{
    nx::Call c(name);
    c.in_text("dialog", dialog->file().c_str());
    frame::enter(c);
    Replay r{dialog, &c, "", {}};
    load_script(r);
    const BlockDialog::Handlers& h = dialog->handlers();
    try {
        if (h.initialize) h.initialize();
        if (h.shown) h.shown();
        play(r);
    } catch (...) {
        close_dialog(r, "exception");
        throw;
    }
    close_dialog(r, "closed");
    c.out("response", r.response);
    c.finish(0);
    return r.response;
}

} // namespace

BlockDialog::DialogResponse BlockDialog::Show(DialogMode mode)
{
    (void)mode; // both modes show the dialog the same way headless
    return run_dialog(this, "NXOpen::BlockStyler::BlockDialog::Show");
}

BlockDialog::DialogResponse BlockDialog::Launch()
{
    return run_dialog(this, "NXOpen::BlockStyler::BlockDialog::Launch");
}
