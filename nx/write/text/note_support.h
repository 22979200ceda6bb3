// What the note writers share: a text's plane as the WCS for the length of one text, and the
// name of a note from its entity's TAG and the note's number.
#pragma once

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

// A note name is at most NOTE_NAME_MAX characters: a longer tag is overwritten at its end by
// the "#<n>" suffix.
constexpr int NOTE_NAME_MAX = 128;

// The text's plane (a coordinate system at the origin with the text's orient matrix) made the
// WCS by enter(); leave() makes the kept WCS current again and deletes the coordinate system.
// A guard left by any other way (an early failure return) restores and deletes the same way in
// its destructor. delete_message is the error line of a failed deletion ("Error %d deleting
// coordinate system ... tag %d \n": the status and the tag). Failures are reported on the error
// channel ("Error %d asking WCS - %s \n", "Error %d setting WCS - %s \n" with NX's message or
// "Unable to obtain UF error message") and set the write status.
class Text_Wcs {
public:
    explicit Text_Wcs(const char* delete_message) : delete_message_(delete_message) {}
    Text_Wcs(const Text_Wcs&) = delete;
    Text_Wcs& operator=(const Text_Wcs&) = delete;
    ~Text_Wcs() { leave(); }

    // 0 with the plane the WCS; -1 (the WCS as it was, nothing left made) on failure.
    int enter(const Mat3& orient);
    // 0, or -1 when the WCS could not be restored or the coordinate system not deleted; 0 when
    // nothing was entered.
    int leave();

private:
    const char* delete_message_;
    tag_t csys_ = NULL_TAG;
    tag_t saved_ = NULL_TAG;
    bool entered_ = false;
};

// Names the note base_name followed by "#<number>" (cut so that the whole is NOTE_NAME_MAX
// characters and ends with the suffix); with no base name (null or empty), or when NX refuses
// the name, the writer's default entity name.
void name_note_ug(tag_t note, const char* base_name, int number);
