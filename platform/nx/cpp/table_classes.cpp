// The class interface of tabular notes: a table section's builder over what its note keeps
// (core/store.h's Tabular_Kept), the lettering's aspect ratio and character space factor and the
// cell style's text alignment.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

namespace NXOpen {
namespace {

using frame::answered;
using frame::check;
using frame::enter;

// The note of an alive section, or null.
const nx::Object* note_of_section(tag_t section)
{
    // Goes from the section's tag to its note through table.note. The result is null when the
    // section is gone, when the tag names something other than a tabular section, or when the note
    // itself is no longer alive.
    nx::Store& store = nx::session()->store;
    const nx::Object* o = nx::alive_object(store, section);
    if (o == nullptr || !nx::is_tabular_section(*o)) return nullptr;
    return nx::alive_object(store, o->table.note);
}

} // namespace

double Annotations::LetteringStyleBuilder::GeneralTextAspectRatio() const
{
    return answered("NXOpen::Annotations::LetteringStyleBuilder::GeneralTextAspectRatio",
                    aspect_ratio_);
}

double Annotations::LetteringStyleBuilder::GeneralTextCharSpaceFactor() const
{
    return answered("NXOpen::Annotations::LetteringStyleBuilder::GeneralTextCharSpaceFactor",
                    char_space_factor_);
}

int Annotations::TableCellStyleBuilder::TextAlignment() const
{
    return answered("NXOpen::Annotations::TableCellStyleBuilder::TextAlignment", alignment_);
}

// Like the other parts of the style, this is a member of the style builder and lives only as long
// as it does.
Annotations::TableCellStyleBuilder* Annotations::StyleBuilder::CellStyle()
{
    nx::Call c("NXOpen::Annotations::StyleBuilder::CellStyle");
    enter(c);
    c.finish(0);
    return &cell_;
}

// Takes a snapshot of the note's kept values, so later changes to the note do not reach a builder
// that is already open.
Annotations::TableSectionBuilder::TableSectionBuilder(tag_t section) : section_(section)
{
    const nx::Object* note = note_of_section(section);
    // With no note to read, every setting keeps its member default and the builder is still
    // usable; the constructor reports nothing.
    if (note == nullptr) return;
    const nx::Tabular_Kept& t = note->table;
    column_width_ = t.builder_column_width;
    row_height_ = t.builder_row_height;
    style_.lettering_.SetGeneralTextSize(t.text_size);
    style_.lettering_.SetGeneralTextFont(t.text_font);
    style_.lettering_.SetGeneralTextAspectRatio(t.text_aspect_ratio);
    style_.lettering_.SetGeneralTextCharSpaceFactor(t.text_char_space_factor);
    style_.cell_.SetTextAlignment(t.text_alignment);
}

double Annotations::TableSectionBuilder::ColumnWidth() const
{
    return answered("NXOpen::Annotations::TableSectionBuilder::ColumnWidth", column_width_);
}

double Annotations::TableSectionBuilder::RowHeight() const
{
    return answered("NXOpen::Annotations::TableSectionBuilder::RowHeight", row_height_);
}

// The style returned is the one the constructor filled from the note, not a fresh default.
Annotations::StyleBuilder* Annotations::TableSectionBuilder::Style()
{
    nx::Call c("NXOpen::Annotations::TableSectionBuilder::Style");
    c.in_tag("section", section_);
    enter(c);
    c.finish(0);
    return &style_;
}

// The section may have been deleted since the builder was made, so it is looked up again here. The
// status of that lookup is returned, not thrown, and *object is written only on success.
int Annotations::TableSectionBuilder::CommitWork(tag_t* object)
{
    int status = 0;
    if (nx::alive(section_, &status) == nullptr) return status;
    *object = section_;
    return 0;
}

Annotations::TableSectionBuilder*
Annotations::TableSectionCollection::CreateTableSectionBuilder(TableSection* section)
{
    nx::Call c("NXOpen::Annotations::TableSectionCollection::CreateTableSectionBuilder");
    // Journalled before the null test, so a refused null call still leaves a record, with NULL_TAG
    // as its section.
    c.in_tag("section", section == nullptr ? NULL_TAG : section->Tag());
    enter(c);
    // The throw must come before section->Tag() is called below.
    if (section == nullptr) check(c, NX_status_null_argument);
    int status = 0;
    const nx::Object* o = nx::alive(section->Tag(), &status);
    if (o == nullptr) check(c, status);
    if (!nx::is_tabular_section(*o)) check(c, NX_status_wrong_type);
    // The collection belongs to one part: an alive section of the right kind is still refused when
    // another part owns it.
    if (o->part != part_) check(c, NX_status_bad_value);
    // Allocated after the last check, so a refused call leaves no builder behind.
    auto* builder = new TableSectionBuilder(section->Tag());
    c.finish(0);
    return builder;
}

// Rebuilds the cached list at each call and returns an iterator into it. Clearing and refilling
// sections_ invalidates iterators from an earlier call, so two loops over the same collection
// object must not be nested.
Annotations::TableSectionCollection::iterator Annotations::TableSectionCollection::begin()
{
    nx::Call c("NXOpen::Annotations::TableSectionCollection::begin");
    c.in_tag("part", part_);
    enter(c);
    nx::Part* part = nx::find_part(nx::store(), part_);
    if (part == nullptr) check(c, NX_status_not_part);
    sections_.clear();
    // Tags that are not alive, or that have no TableSection object, are passed over; the count
    // journalled below is of what was kept.
    for (tag_t t :
         nx::objects_of_type(*part, UF_tabular_note_type, UF_tabular_note_section_subtype, false))
        if (nx::alive_object(nx::store(), t) != nullptr)
            if (auto* section = frame::object_as<TableSection>(t)) sections_.push_back(section);
    c.out("count", static_cast<int>(sections_.size()));
    c.finish(0);
    return sections_.cbegin();
}

} // namespace NXOpen
