/*
 * Builds the header and geometry parts whose entries link to each other by T5 address. Since both
 * sets of links are made before anything is appended, each side relies on the addresses planned in
 * the build: the header computes where the geometry entry will fall, and the geometry entry is
 * told where the header was. A copy therefore takes two consecutive parts, and
 * copy_element_numbers_catia finds the headers again by that layout.
 */
#include "catia4/write/elements/element_parts.h"

#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

constexpr int HEADER_LINKS = 2;
constexpr int GEOMETRY_LINKS = 4;
constexpr int CONIC_LINKS = 5;
constexpr int CONIC_ENTRY_UNITS = 8; // five link words and a zero word

} // namespace

int add_header_part_catia(Catia_Element_Build* build, const Catia_Header_Part& header)
{
    const bool named = header.ident != nullptr;
    // A 16-byte identifier gives 16 / 8 + 3 = 5 doublewords: two for the head, one for the
    // sub-record header and two for the text.
    const int units = named ? header.ident->length / 8 + 3 : 2;
    unsigned char* record =
        new_part_record_catia(build, units, CATIA_RECORD_FLAG_PLAIN, named ? 1 : 0);
    if (record == nullptr) return CATIA_RECORD_NO_MEMORY;
    if (named) put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, *header.ident);

    // The geometry entry is taken to start right after this 6-unit entry, so the geometry part
    // must be the next one added to the build.
    const int32_t geometry_entry = part_entry_address_catia(*build) + CATIA_HEADER_ENTRY_UNITS;
    const uint32_t links[HEADER_LINKS] = {link_word_catia(CATIA_LINK_HEADER, geometry_entry),
                                          link_word_catia(CATIA_LINK_HEADER, geometry_entry)};
    const Catia_Display_Bytes display =
        header.solid_copy ? solid_copy_display_bytes_catia()
                          : element_display_bytes_catia(solid_writing_mode_catia() > 0);
    Catia_Entry_Frame frame;
    frame.units = CATIA_HEADER_ENTRY_UNITS;
    frame.type = header.type;
    frame.layer = catia_output_model.current_layer;
    frame.flags = display.flags;
    frame.colour_byte = display.colour;
    frame.thickness_code = header.thickness;
    frame.style_code = display_type_byte_catia(header.display_type);
    frame.extra_count = HEADER_LINKS;
    frame.extras = links;
    return add_part_entry_catia(build, frame, element_list_row_catia(header.solid_copy));
}

int add_element_header_catia(Catia_Element_Build* build, int type, const Catia_Element_Ident& ident,
                             bool solid_copy, int display_type)
{
    Catia_Header_Part header;
    header.type = type;
    header.ident = solid_copy ? nullptr : &ident;
    header.solid_copy = solid_copy;
    header.thickness = catia_write_settings.display_settings.thickness;
    header.display_type = display_type;
    return add_header_part_catia(build, header);
}

int add_geometry_entry_catia(Catia_Element_Build* build, const Catia_Geometry_Entry& geometry)
{
    // The entry of the record made last takes the next T5 address.
    const int32_t own = part_entry_address_catia(*build);
    // A support plane address of 0 marks an element that is not a conic; the fifth link word is
    // then filled in below but left out by the count of 4.
    const bool conic = geometry.support_plane > 0;
    const uint32_t links[CONIC_LINKS] = {
        link_word_catia(CATIA_LINK_HEADER, geometry.header_entry),
        link_word_catia(CATIA_LINK_HEADER, geometry.header_entry),
        link_word_catia(CATIA_LINK_OWN, own), link_word_catia(CATIA_LINK_OWN, own),
        link_word_catia(CATIA_LINK_SUPPORT_PLANE, geometry.support_plane)};
    Catia_Entry_Frame frame;
    // An entry has 40 bytes before its link words: four links end at 56 bytes, or 7 units, while
    // five end at 60 and need a zero word to reach 64, or 8 units.
    frame.units = conic ? CONIC_ENTRY_UNITS : CATIA_GEOMETRY_ENTRY_UNITS;
    frame.type = geometry.type;
    frame.subtype = geometry.subtype;
    frame.layer = 0;
    frame.flags = geometry.display.flags;
    frame.colour_byte = geometry.display.colour;
    frame.thickness_code = CATIA_GEOMETRY_THICKNESS;
    frame.style_code = 0;
    frame.extra_count = conic ? CONIC_LINKS : GEOMETRY_LINKS;
    frame.extras = links;
    return add_part_entry_catia(build, frame, element_list_row_catia(geometry.solid_copy));
}

Catia_Display_Bytes geometry_display_bytes_catia(bool solid_copy)
{
    return {CATIA_SHOWN_FLAGS, solid_copy ? CATIA_SOLID_GEOMETRY_COLOUR : 0};
}

void copy_element_numbers_catia(const Catia_Element_Build& build, int32_t element[2])
{
    const bool ordinary = ordinary_copy_wanted_catia();
    if (ordinary) element[0] = build.parts[0].data_address;
    // With both copies present the parts are header, geometry, header, geometry, so the solid
    // header is part 2; alone it is part 0. The solid-writing mode must be the same as when the
    // parts were built.
    if (solid_copy_wanted_catia()) element[1] = build.parts[ordinary ? 2 : 0].data_address;
}
