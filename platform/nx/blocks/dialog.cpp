// Dialogs: their handlers in the order registered, their blocks, their end.
#include "platform/nx/blocks/blocks_internal.h"
#include "platform/nx/cpp/method_frame.h"

using namespace NXOpen;
using namespace NXOpen::BlockStyler;

namespace nx::blocks {

// The map owns each dialog through its unique_ptr under the dialog's own address, so erasing an
// entry destroys the dialog.
std::map<const BlockDialog*, std::unique_ptr<BlockDialog>>& open_dialogs()
{
    // Allocated on the first call and never deleted, so the returned reference stays valid to the
    // end of the program and dialogs still open at exit are not destroyed with the statics.
    static auto* dialogs = new std::map<const BlockDialog*, std::unique_ptr<BlockDialog>>;
    return *dialogs;
}

} // namespace nx::blocks

namespace {

// The journal line of a registration; a second handler of a kind replaces the first.
template <typename Handler>
void add_handler(const char* name, const BlockDialog* dialog, Handler* slot, Handler handler)
{
    // Handler is deduced from both the slot and the argument, so the two types must match exactly.
    // The slot is written only once enter has returned: an exception from it would leave the
    // former handler in place.
    nx::Call c(name);
    c.in_text("dialog", dialog->file().c_str());
    frame::enter(c);
    *slot = std::move(handler);
    c.finish(0);
}

} // namespace

void BlockDialog::AddOkHandler(Ok handler)
{
    add_handler("NXOpen::BlockStyler::BlockDialog::AddOkHandler", this, &handlers_.ok,
                std::move(handler));
}
void BlockDialog::AddCancelHandler(Cancel handler)
{
    add_handler("NXOpen::BlockStyler::BlockDialog::AddCancelHandler", this, &handlers_.cancel,
                std::move(handler));
}
void BlockDialog::AddUpdateHandler(Update handler)
{
    add_handler("NXOpen::BlockStyler::BlockDialog::AddUpdateHandler", this, &handlers_.update,
                std::move(handler));
}
void BlockDialog::AddInitializeHandler(Initialize handler)
{
    add_handler("NXOpen::BlockStyler::BlockDialog::AddInitializeHandler", this,
                &handlers_.initialize, std::move(handler));
}
void BlockDialog::AddDialogShownHandler(DialogShown handler)
{
    add_handler("NXOpen::BlockStyler::BlockDialog::AddDialogShownHandler", this, &handlers_.shown,
                std::move(handler));
}
void BlockDialog::AddEnableOKButtonHandler(EnableOKButton handler)
{
    add_handler("NXOpen::BlockStyler::BlockDialog::AddEnableOKButtonHandler", this,
                &handlers_.enable_ok, std::move(handler));
}

CompositeBlock* BlockDialog::TopBlock()
{
    nx::Call c("NXOpen::BlockStyler::BlockDialog::TopBlock");
    c.in_text("dialog", file_.c_str());
    frame::enter(c);
    c.out_text("block", top_->Name().c_str());
    c.finish(0);
    // The caller gets a bare pointer without ownership; it must not be used after Dispose.
    return top_.get();
}

PropertyList* BlockDialog::GetBlockProperties(const std::string& id)
{
    nx::Call c("NXOpen::BlockStyler::BlockDialog::GetBlockProperties");
    c.in_text("dialog", file_.c_str()).in_text("block", id.c_str());
    frame::enter(c);
    // The top block is compared first because the loop below sees only its children, so it wins
    // over a child with the same id. The search goes one level deep.
    if (id == top_->Name()) return top_->GetProperties();
    for (const auto& block : top_->blocks)
        if (block->Name() == id) return block->GetProperties();
    nx::blocks::fail(c, NX_status_not_found, file_ + " has no block " + id);
}

UIBlock* CompositeBlock::FindBlock(const std::string& id)
{
    nx::Call c("NXOpen::BlockStyler::CompositeBlock::FindBlock");
    c.in_text("block", id.c_str());
    frame::enter(c);
    for (const auto& block : blocks)
        if (block->Name() == id) {
            c.out_text("kind", block->Type().c_str());
            c.finish(0);
            return block.get();
        }
    nx::blocks::fail(c, NX_status_not_found, "the dialog has no block " + id);
}

UIBlock* CompositeBlock::FindBlock(const std::string& id, const std::string& kind)
{
    nx::Call c("NXOpen::BlockStyler::CompositeBlock::FindBlock");
    c.in_text("block", id.c_str()).in_text("kind", kind.c_str());
    frame::enter(c);
    // Checked before the search, so an unknown kind gives a bad value status even when the id is
    // missing too.
    if (!nx::blocks::known_kind(kind))
        nx::blocks::fail(c, NX_status_bad_value, "unknown block kind " + kind);
    for (const auto& block : blocks) {
        if (block->Name() != id) continue;
        // The first block with the id decides. Asking for a button "apply" as a "toggle" ends here
        // with "block apply is a button, not a toggle", and no later block is tried.
        if (block->Type() != kind)
            nx::blocks::fail(c, NX_status_wrong_type,
                             "block " + id + " is a " + block->Type() + ", not a " + kind);
        c.finish(0);
        return block.get();
    }
    nx::blocks::fail(c, NX_status_not_found, "the dialog has no block " + id);
}

void BlockDialog::Dispose()
{
    nx::Call c("NXOpen::BlockStyler::BlockDialog::Dispose");
    c.in_text("dialog", file_.c_str());
    frame::enter(c);
    c.finish(0);
    // The journal line is written while the dialog still exists, since the erase below ends the
    // object this method runs on; c is a local and outlives it.
    c.write_line();
    nx::blocks::open_dialogs().erase(this); // destroys this dialog: nothing of it is used after
}

int nx_open_dialog_count()
{
    return static_cast<int>(nx::blocks::open_dialogs().size());
}
