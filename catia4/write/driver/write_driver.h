// The CATIA V4 write leg: one call writes a neutral model (a gco block) as the
// output the options choose (a model file, also in the mainframe flavour, an
// export file, a session or a product structure with a model file per detail). It
// checks the file name against CATIA V4's limits, opens the side files, works
// out the model's unit-dependent values, prepares the B-rep, brings layers
// into range, applies the NOSHOW mask, writes, and reports. A signal inside a
// writer ends the write in an orderly way (unless no_sigtrp).
#pragma once

struct GCO_Block;

// Results of write_catia_v4 besides 0.
enum Catia_Write_Result {
    CATIA_WRITE_NAME_LIMIT = -1,      // a name limit was exceeded
    CATIA_WRITE_MODEL_FAILED = -2,    // elements were written but the model could not be closed
    CATIA_WRITE_PREP_FAILED = -3,     // -3 to -5: a B-rep preparation step failed
    CATIA_WRITE_NO_MEMORY = -6,       // the block could not be grown
    CATIA_WRITE_ASSEMBLY_FAILED = -7, // a detail model, the session or the structure file failed
    CATIA_WRITE_NOTHING = -10,        // no element was written
    CATIA_WRITE_SIGNAL = 1,           // a signal ended the write
};

// tg_id of a slot no writer has written, with the option validate.
constexpr int CATIA_TGID_NOT_WRITTEN = -2;

// catia_file_name is changed in place by the case rules of sessions and
// ps_assy output; catia_title becomes the model's title (its base name when
// empty).
int write_catia_v4(char* catia_file_name, const char* catia_title, GCO_Block* block);

// The side file's name: the CATIA V4 file name cut at its last '.' after its
// last separator (never its first character), plus the extension; empty
// when the name has no such '.'.
void catia_side_file_name(const char* catia_file_name, const char* extension, char* out, int room);

// The signal a recovery point's jump value stands for (999: the one the
// handler recorded), and its line on standard output and the error channel.
int catia_signal_number(int jump_value);
void print_signal_text_catia(int signal_number);

// Every edge's four working fields of the CATIA V4 solid writer back to 0.
void reset_edge_work_fields_catia(GCO_Block* block);
// Every layer into 0 to 254 (cycle_layer, base_layer); -1 when the base layer
// lies outside and nothing changed.
int map_layers_to_catia_range(GCO_Block* block);
// check_viewer_tols, then remove_small_features, on every live solid and open
// solid with the tolerance; -1 when any call failed, else 0.
int fix_small_features_catia(GCO_Block* block, double tolerance);
