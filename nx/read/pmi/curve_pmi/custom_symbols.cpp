// get_custom_data and get_custom_data_pcurves: a custom symbol read through a smash of it. The
// smash is made under an undo mark, its objects read into the symbol's record, and the part given
// back (the mark undone, both builders destroyed) on every way out, an exception's too.
#include <cstdio>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/pmi/curve_pmi/custom_smash.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/pmi/leaders/leader_data.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// Each form's routine (traced) and the name of its undo mark.
struct Custom_Names {
    const char* routine;
    const char* undo_mark;
};
constexpr Custom_Names PLANE_NAMES{"get_custom_data", "Custom"};
constexpr Custom_Names PCURVE_NAMES{"get_custom_data_pcurves", "Smash Custom Symbol"};
// Both forms report their exceptions under the plane form's name.
constexpr const char* CUSTOM_EXCEPTION_ROUTINE = "get_custom_data";
constexpr const char* CUSTOM_UNKNOWN_EXCEPTION =
    "ERROR : Unknown Exception thrown for Custom PMI Tag ";

// What a read holds while the smash may be in the part: its undo mark and the two builders.
// release() ends them in order (smash builder, symbol builder, then back to the mark, which is
// deleted); an NX exception on the way passes on. It goes back to its own mark rather than to the
// last visible one, so that a mark some call under it left cannot keep the smash in the part. Whatever is still held when the holder goes (an
// exception left the read) is ended then, quietly, so that no smashed object and no builder
// outlives the read.
class Smash_Hold {
public:
    Smash_Hold(NXOpen::Session* session, const char* mark_name)
        : session_(session), name_(mark_name),
          mark_(session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, mark_name))
    {}
    Smash_Hold(const Smash_Hold&) = delete;
    Smash_Hold& operator=(const Smash_Hold&) = delete;
    ~Smash_Hold()
    {
        quietly([&] { end(&smash); });
        quietly([&] { end(&symbol); });
        if (!marked_) return;
        quietly([&] { session_->UndoToMark(mark_, name_); });
        quietly([&] { session_->DeleteUndoMark(mark_, name_); });
    }
    void release()
    {
        end(&smash);
        end(&symbol);
        session_->UndoToMark(mark_, name_);
        marked_ = false;
        session_->DeleteUndoMark(mark_, name_);
    }
    NXOpen::Builder* smash = nullptr;
    NXOpen::Builder* symbol = nullptr;

private:
    // A builder is let go before Destroy, so that one whose Destroy failed is not ended twice.
    static void end(NXOpen::Builder** builder)
    {
        NXOpen::Builder* b = *builder;
        *builder = nullptr;
        if (b != nullptr) b->Destroy();
    }
    template <class Step>
    static void quietly(Step&& step)
    {
        try {
            step();
        } catch (...) {}
    }
    NXOpen::Session* session_;
    const char* name_;
    NXOpen::Session::UndoMarkId mark_;
    bool marked_ = true;
};

bool has_first_subtext(const GCO_Dimension2* d)
{
    return d != nullptr && d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr &&
           d->text[0]->nstxt > 0 && d->text[0]->stxt != nullptr;
}

// The lettering's text colour on every sub-text of every block.
void apply_custom_colour(GCO_Dimension2* d, NXA::PmiCustomSymbolBuilder* builder)
{
    const NXOpen::NXColor::Rgb rgb =
        builder->Style()->LetteringStyle()->GeneralTextColor()->GetRgb();
    const double c[3] = {rgb.R, rgb.G, rgb.B};
    const int colour = pack_note_colour(c);
    print_debug_message("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", c[0], c[1], c[2],
                        colour);
    if (!has_first_subtext(d)) return;
    for (int t = 0; t < d->ntext; ++t) {
        Gco_char_block2* b = d->text[t];
        if (b == nullptr || b->stxt == nullptr) continue;
        for (int k = 0; k < b->nstxt; ++k)
            if (b->stxt[k] != nullptr) b->stxt[k]->params.colour = colour;
    }
}

// The text box of the entry slot, when it has one.
void read_text_box(Custom_Read* read)
{
    double box[GCO_DIM_EXTENTS_VALUES] = {};
    if (get_dim_extents_attribute(read->slots[*read->gco_id].attributes, box) != 1) return;
    read->box_length = box[2] - box[0];
    read->box_height = box[5] - box[1];
    print_debug_message("INFO : dim_extents => box length = %f, box_height = %f\n",
                        read->box_length, read->box_height);
}

// The symbol smashed and its objects read; false, nothing made, when NX will not smash it.
bool read_smash(const Custom_Read& read, NXA::CustomSymbolCollection* symbols,
                NXA::PmiCustomSymbol* symbol, Smash_Hold* hold)
{
    NXA::SmashCustomSymbolBuilder* smash = symbols->CreateSmashCustomSymbolBuilder();
    hold->smash = smash;
    smash->Symbol()->Clear();
    smash->Symbol()->Add(symbol);
    if (!smash->Validate()) {
        print_error_message("INFO : Custom symbol (Tag %d) cannot be smashed (invalid)\n",
                            static_cast<int>(read.symbol));
        // The symbol's own geometry is not read.
        run_status.read_status = RUN_STATUS_FAILED;
        return false;
    }
    smash->Commit();
    const std::vector<NXOpen::NXObject*> made = smash->GetCommittedObjects();
    print_debug_message("INFO : No of smashed objects = %d\n", static_cast<int>(made.size()));
    for (size_t k = 0; k < made.size(); ++k) {
        const tag_t object = made[k] == nullptr ? NULL_TAG : made[k]->Tag();
        if (object == NULL_TAG) break;
        read_smashed_object(read, static_cast<int>(k), object);
    }
    return true;
}

// The pcurve form after the smash: the gco id past the last slot its adders filled, and the
// symbol's leaders drawn against the entry slot, which holds the record for them.
void finish_pcurves(const Custom_Read& read, int entry, bool smashed,
                    NXA::PmiCustomSymbolBuilder* builder)
{
    int* gco_id = read.gco_id;
    if (smashed && *gco_id > entry && *gco_id < nx_reader_state.initial_capacity &&
        read.slots[*gco_id].header != nullptr)
        ++*gco_id;
    read.slots[entry].entity = read.record;
    NXA::LeaderDataList* leaders = builder->Leader()->Leaders();
    const int n = leaders->Length();
    for (int k = 0; k < n; ++k)
        get_pmi_leader_data(leaders->FindItem(k), read.slots, entry, gco_id);
}

// A custom symbol handed over without a record (or, for pcurves, without the model and a gco id
// in its block) is not read: the run says so.
bool custom_arguments(const char* routine, const Custom_Read& read)
{
    if (read.record != nullptr && read.form == Custom_Form::plane) return true;
    if (read.record != nullptr && read.slots != nullptr && read.gco_id != nullptr)
        return curve_pmi_slot_in_block(*read.gco_id, routine);
    print_error_message("ERROR : %s: no record or entity index - NX tag %u not read\n", routine,
                        static_cast<unsigned>(read.symbol));
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

void read_custom(const Custom_Names& names, Custom_Read read)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    NXOpen::Part* part =
        read.form == Custom_Form::plane ? session->Parts()->Display() : session->Parts()->Work();
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    auto* symbol = dynamic_cast<NXA::PmiCustomSymbol*>(NXOpen::NXObjectManager::Get(read.symbol));
    if (symbol == nullptr) return;
    if (!custom_arguments(names.routine, read)) return;
    Smash_Hold hold(session, names.undo_mark);
    NXA::CustomSymbolCollection* symbols = part->Annotations()->CustomSymbols();
    NXA::PmiCustomSymbolBuilder* builder = symbols->CreatePmiCustomSymbolBuilder(symbol);
    hold.symbol = builder;
    apply_custom_colour(read.record, builder);
    const int entry = read.gco_id == nullptr ? 0 : *read.gco_id;
    if (read.form == Custom_Form::pcurves) read_text_box(&read);
    const bool smashed = read_smash(read, symbols, symbol, &hold);
    if (read.form == Custom_Form::pcurves) finish_pcurves(read, entry, smashed, builder);
    hold.release();
}

void report_custom_exception(tag_t tag, const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in '%s' for tag %u Message : %s Code : %d\n",
                CUSTOM_EXCEPTION_ROUTINE, static_cast<unsigned>(tag), e.Message().c_str(),
                e.ErrorCode());
    std::fflush(stdout);
    try {
        e.AssertErrorCode(e.ErrorCode());
    } catch (...) {
        // Asserting its own code passes; anything it throws still ends only this symbol.
    }
}

// The frame both forms run: traces, the read, its exceptions (what they cost is lost, so the read
// status is set). Always 0.
int run_custom(const Custom_Names& names, const Custom_Read& read)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin %s\n", names.routine);
    try {
        read_custom(names, read);
    } catch (const NXOpen::NXException& e) {
        report_custom_exception(read.symbol, e);
        run_status.read_status = RUN_STATUS_FAILED;
    } catch (...) {
        report_note_unknown_exception(CUSTOM_UNKNOWN_EXCEPTION, read.symbol);
        run_status.read_status = RUN_STATUS_FAILED;
    }
    if (nx_read_tracing()) print_debug_message("DEBG : End %s [0]\n", names.routine);
    return 0;
}

} // namespace

int get_custom_data(tag_t tag, GCO_Dimension2* record, GCO_Data*, int*)
{
    Custom_Read read;
    read.symbol = tag;
    read.record = record;
    return run_custom(PLANE_NAMES, read);
}

int get_custom_data_pcurves(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter)
{
    Custom_Read read;
    read.form = Custom_Form::pcurves;
    read.symbol = tag;
    read.record = record;
    read.slots = slots;
    read.gco_id = counter;
    return run_custom(PCURVE_NAMES, read);
}
