// The layout files of dialogs: found beside the library that asks, read with a checked loader.
#include "platform/nx/blocks/blocks_internal.h"
#include "platform/nx/cpp/method_frame.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace NXOpen::BlockStyler;
using nx::blocks::Property_Value;

namespace {

constexpr const char* BLOCK_WORD = "block";
// "block", the id and the kind.
constexpr std::size_t BLOCK_HEAD_WORDS = 3;

struct Layout_Reader {
    std::string file;
    int line = 0;
    std::unique_ptr<CompositeBlock> top;
    std::set<std::string> ids;
    bool any_block = false;
    std::string message;

    bool error(const std::string& what)
    {
        message = file + ": line " + std::to_string(line) + ": " + what;
        return false;
    }
};

// The properties of a block line, set on the block in their order; each name once.
bool read_properties(Layout_Reader& r, const std::vector<std::string>& words, UIBlock* block)
{
    std::set<std::string> given;
    for (std::size_t i = BLOCK_HEAD_WORDS; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return r.error("\"" + words[i] + "\" is not property=value");
        const std::string name = words[i].substr(0, eq);
        const auto slot = block->values().find(name);
        if (slot == block->values().end())
            return r.error("a " + block->Type() + " has no property " + name);
        if (!given.insert(name).second) return r.error("property " + name + " given twice");
        std::string why;
        Property_Value value;
        if (!nx::blocks::parse_value(words[i].substr(eq + 1), nx::blocks::type_of(slot->second),
                                     &value, &why))
            return r.error(name + ": " + why);
        slot->second = std::move(value);
    }
    const std::string breach = nx::blocks::block_rule_breach(*block);
    return breach.empty() || r.error(block->Name() + ": " + breach);
}

bool read_block_line(Layout_Reader& r, const std::vector<std::string>& words)
{
    if (words[0] != BLOCK_WORD) return r.error("a line begins with \"block\", not " + words[0]);
    if (words.size() < BLOCK_HEAD_WORDS) return r.error("a block needs an id and a kind");
    const std::string& id = words[1];
    const std::string& kind = words[2];
    if (id.find_first_of("\"=") != std::string::npos)
        return r.error("a block id holds no quote or '='");
    if (!nx::blocks::known_kind(kind)) return r.error("unknown block kind " + kind);
    if (kind == nx::blocks::DIALOG_KIND && r.any_block)
        return r.error("the dialog block comes first, and once");
    if (kind == nx::blocks::DIALOG_KIND) r.ids.erase(nx::blocks::DEFAULT_TOP_ID); // named here
    if (!r.ids.insert(id).second) return r.error("block id " + id + " given twice");
    std::unique_ptr<UIBlock> block = nx::blocks::make_block(id, kind);
    if (!read_properties(r, words, block.get())) return false;
    if (kind == nx::blocks::DIALOG_KIND) {
        r.top.reset(static_cast<CompositeBlock*>(block.release()));
    } else {
        r.top->blocks.push_back(std::move(block));
    }
    r.any_block = true;
    return true;
}

} // namespace

int nx_read_dialog_layout(const std::string& text, const std::string& file_name,
                          std::unique_ptr<CompositeBlock>* top, std::string* message)
{
    Layout_Reader r;
    r.file = file_name;
    r.ids.insert(nx::blocks::DEFAULT_TOP_ID);
    r.top.reset(static_cast<CompositeBlock*>(
        nx::blocks::make_block(nx::blocks::DEFAULT_TOP_ID, nx::blocks::DIALOG_KIND).release()));
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++r.line;
        std::vector<std::string> words;
        std::string why;
        bool ok = nx::blocks::split_words(line, &words, &why) || r.error(why);
        if (ok && !words.empty() && words[0][0] != '#') ok = read_block_line(r, words);
        if (!ok) {
            *message = r.message;
            return NX_status_file_damaged;
        }
    }
    *top = std::move(r.top);
    message->clear();
    return 0;
}

std::string nx_dialog_layout_path(const std::string& name, const void* caller)
{
    if (name.find('/') != std::string::npos) return name;
    Dl_info info{};
    if (caller == nullptr || dladdr(caller, &info) == 0 || info.dli_fname == nullptr) return name;
    // The program itself is named as it was started: relative to the working folder.
    std::error_code ec;
    std::string library = std::filesystem::absolute(info.dli_fname, ec).string();
    if (ec) library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    return slash == std::string::npos ? name : library.substr(0, slash + 1) + name;
}

namespace nx::blocks {

void fail(nx::Call& c, int status, const std::string& message)
{
    c.out_text("thrown", message.c_str());
    c.finish(status);
    c.write_line();
    throw NXOpen::NXException::Create(status, message);
}

} // namespace nx::blocks

// The caller's address finds its library: kept out of line so that it is the caller's.
__attribute__((noinline)) BlockDialog* NXOpen::UI::CreateDialog(const std::string& dialog_name)
{
    const void* caller = __builtin_return_address(0);
    nx::Call c("NXOpen::UI::CreateDialog");
    c.in_text("name", dialog_name.c_str());
    frame::enter(c);
    const std::string path = nx_dialog_layout_path(dialog_name, caller);
    c.in_text("file", path.c_str());
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) nx::blocks::fail(c, NX_status_file_missing, path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::unique_ptr<CompositeBlock> top;
    std::string message;
    if (nx_read_dialog_layout(text.str(), path, &top, &message) != 0)
        nx::blocks::fail(c, NX_status_file_damaged, message);
    auto dialog = std::make_unique<BlockDialog>(std::move(top), path);
    BlockDialog* made = dialog.get();
    nx::blocks::open_dialogs()[made] = std::move(dialog);
    c.out("blocks", static_cast<int>(made->top()->blocks.size()));
    c.finish(0);
    return made;
}
