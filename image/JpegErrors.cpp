#include "image/JpegErrors.h"

namespace zv {

namespace {

void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Warnings about metadata leave the pixels intact; every other warning means
// the decoder filled part of the picture with grey, which would be analysed
// as if it were canopy or sky.
bool LosesPictureData(int code) {
    switch (code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
        return false;
    default:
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
