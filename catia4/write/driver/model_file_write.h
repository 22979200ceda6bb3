// The write of one neutral model (a gco block) into one CATIA V4 model file:
// the output file created, the model measured and created in its temporary
// record streams, colours prepared, drawings and entities written, and the
// model closed into the file.
#pragma once

#include <cstdint>

#include "catia4/write/drafting/drafting_driver.h"
#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;

// kind: a model that carries drawings (single model, export file, top model of
// a session), or a detail model. top: the model holds the CATIA V4 details of
// the assembly.
enum Catia_Model_Kind { CATIA_MODEL_WITH_DRAWINGS = 0, CATIA_MODEL_DETAIL = 1 };

// Results of write_catia_model_file besides 0 (the model was written, whatever
// happened to its entities) and a non-zero status of the drawings or entities
// when nothing was written, or of a close that failed. A model that is not
// written whole leaves no output file.
enum Catia_Model_File_Result {
    CATIA_MODEL_NOT_ALLOCATED = -1, // the output file could not be created
    CATIA_MODEL_NOT_CREATED = -2,   // the model could not be created
    CATIA_MODEL_NOT_PLACED = -3,    // the whole model could not take the output's name
    CATIA_MODEL_STOPPED = -4,       // an interrupt or a request to stop came: no model
    CATIA_MODEL_FULL = -5,          // the model cannot hold what was asked (Catia_Full_Section)
};

constexpr int CATIA_TITLE_BUFFER = 112; // a title buffer of the driver

// The model's creation and close and the drafting writer's two passes around
// the entities (put_drafts_catia, put_draft_contents_catia), replaceable for
// tests.
struct Catia_Model_Write_Steps {
    int (*create)(int top, const char* path, const char* title, double dimension, double units);
    int (*close)(const char* path, const char* title);
    int (*drawings)(int mnum, GCO_Block* block, uint32_t* written, Catia_Draft_List* drafts);
    int (*drawing_contents)(int mnum, GCO_Block* block, uint32_t* written,
                            Catia_Draft_List* drafts);
};
extern Catia_Model_Write_Steps catia_model_write_steps;
void reset_catia_model_write_steps();

// title: a buffer of at least CATIA_TITLE_BUFFER bytes; an empty title takes
// the model's base name. written and errors are the run's counters.
int write_catia_model_file(const char* path, char* title, double dimension, int kind, int top,
                           GCO_Block* block, int* written, int* errors);

// Creates the file the model is written to: a new file beside the output
// ("<name>.part_XXXXXX", the mode the output would have), which takes the
// output's name once the model is whole; an output that exists and is no
// regular file is written in place. The model's user name "catia". 0 with the
// base name (without folder and extension, at most 80 characters), or -1
// after "Failure to allocate model file %s\n" and the permissions hint.
int allocate_model_file_catia(const char* path, char* base_name, int room);

// The closed model file takes the output's name, replacing an earlier file:
// 0, or CATIA_MODEL_NOT_PLACED after the allocation messages.
int put_model_file_in_place_catia();

// What a model that is not whole leaves: the record streams closed and their
// files removed (unless tmp_files keeps them), the model file closed and the
// unfinished file removed. An earlier output of the name stays as it was.
void discard_unfinished_model_catia();

// The box of the standalone entities (of the kinds a model view shows), the
// default view of the model (its scale and centre) from it, and drafting
// turned off when the model has no drawing.
Box3 compute_model_extents_catia(GCO_Block* block);

// The model in its record streams: 0, or the model file writer's status.
int create_model_catia(int top, const char* path, const char* title, double dimension,
                       double units);

// The title in capitals, padded or cut to 80 characters, then the model file
// writer's close. 0, or its status.
int close_written_model_catia(const char* path, const char* title);

// A step of the model interface that does nothing: -1.
int end_model_stub_catia(int model, int value);
