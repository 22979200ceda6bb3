// The small helpers of every NX writer: the report of a failed NX call or attribute assignment,
// the report of an exception of the class interface, colours, names of objects and part files,
// the common colour of a B-rep solid, the copying of ZID attributes onto NX objects, and the
// creation width of dimensions. They hold no state of their own.
#pragma once

#include <cstddef>
#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// Kinds of a ZID COLOUR attribute.
enum Nx_Colour_Kind : int {
    NX_COLOUR_KIND_CATIA = 1, // a CATIA V4 colour code 1..125
    NX_COLOUR_KIND_NX = 5,    // already an NX colour number
    NX_COLOUR_KIND_RGB = 100, // 0xRRGGBB
};
// The first CATIA V4 colour code that is a packed RGB value instead.
constexpr int NX_CATIA_COLOUR_CODE_LIMIT = 126;
// The NX colour of a code the table does not cater for, and of an unknown colour kind.
constexpr int NX_COLOUR_UNCATERED = 7;
constexpr int NX_COLOUR_UNKNOWN_KIND = 2;

// The longest object name the writers give.
constexpr size_t NX_SANITISED_NAME_MAX = 30;
// Size of a buffer that holds any object name NX gives back.
constexpr size_t NX_OBJECT_NAME_BUFFER = UF_OBJ_NAME_BUFSIZE;

// NX attribute statuses the attribute reports name.
constexpr int NX_ATTR_STATUS_RESERVED_TITLE = 512093;
constexpr int NX_ATTR_STATUS_ALREADY_EXISTS = 512035;

// Status 0: 0, nothing written. Otherwise "ERROR : <context> - <NX text>\n" on the error
// channel when NX has a text for the status (nothing when it has none); the status unchanged.
int report_uf_failure(const char* context, int status);
// The exception line of a class-interface routine, on the standard output:
// "ERROR : Exception thrown in '<routine>' - Message : <message> Code : <code>\n".
void report_nx_exception(const char* routine, const char* message, int code);
// The line of an exception that is not NX's: "ERROR : Unknown Exception thrown <what>\n".
void report_unknown_exception(const char* what);
// As report_uf_failure, but a reserved title (512093) and a title that already exists (512035)
// are named, with the gco id, on the info channel. The status unchanged.
int report_part_attr_failure_ug(const char* context, int status, const char* title, int gco_id);

// The NX colour of a ZID colour kind and value; always writes *colour.
void map_catia_colour(int kind, int value, int* colour);
// The common colour of the faces of the B-rep solid brep_id: 0 with its kind and value when every
// face carries the same colour value; -1 with -1, -1 when a face has none or the values differ.
int brep_face_colour(const GCO_Block* block, int brep_id, int* kind, int* value);

// Object names: trailing and leading blanks dropped, inner blanks and characters outside
// 0-9 a-z A-Z "-_.#/" become '_', at most NX_SANITISED_NAME_MAX characters. In place.
void sanitise_name(char* name);
void sanitise_name(std::string& name);
// Part and drawing file names: a trailing blank and characters outside 0-9 a-z A-Z "-_. "
// become '_'. In place.
void sanitise_part_name(char* text);
void sanitise_part_name(std::string& text);

// UF_OBJ_set_name, its status dropped.
void set_object_name_ug(tag_t tag, const char* name);
// The fallback name of an object: "ENT<tag>".
void set_ent_name_ug(tag_t tag);
// The object's name into buffer (NX_OBJECT_NAME_BUFFER bytes) and its length; an empty name and
// 0 when NX gives none.
void ask_ent_name_ug(tag_t tag, char* buffer, int* length);

// The slot's ZID attributes as NX user attributes of *tag, by the write_attrs setting. The
// status of the last NX call (0 when all went well), -1 when memory ran out.
int write_user_attributes_ug(GCO_Block* block, int gco_id, tag_t* tag);

// The width code as the creation width of dimensions and drafting entities, and width + 1 as
// their line and text density preferences. The last NX status.
int set_dim_width_prefs_ug(int width);
