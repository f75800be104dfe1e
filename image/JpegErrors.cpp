// SPDX-License-Identifier: MIT
#include "image/JpegErrors.h"

namespace zv {

namespace {

void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Whether a warning means that part of the picture is lost or made up: the
// decoder then fills it with grey or guesses, which would be analysed as if
// it were canopy or sky. Metadata the decoder does not understand, and
// stray bytes it skipped while looking for the next marker (it only looks
// once the data before them is fully decoded), leave every pixel as the
// file holds it. A warning this list does not know is taken as a loss.
bool LosesPictureData(int code) {
    switch (code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
    case JWRN_EXTRANEOUS_DATA:
        return false;
    default:
        // Bad Huffman or arithmetic codes, a marker or the file's end inside
        // the data, a lost restart marker, an inconsistent progression.
        return true;
    }
}

void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && LosesPictureData(cinfo->err->msg_code))
        ErrorExit(cinfo);
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void OutputMessage(j_common_ptr) {}

} // namespace

jpeg_error_mgr* InitJpegErrors(TJpegErrorManager& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.Manager);
    manager->error_exit = ErrorExit;
    manager->emit_message = EmitMessage;
    manager->output_message = OutputMessage;
    errors.Message[0] = '\0';
    return manager;
}

} // namespace zv
