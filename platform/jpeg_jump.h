// libjpeg reports errors by calling an error exit that must not return; ours
// jumps back to the setjmp in the caller, which then destroys the codec and
// fails. Warnings are not printed.
#pragma once
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace plat {

struct JpegJump {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

inline void JpegJumpExit(j_common_ptr cinfo) {
    auto* self = reinterpret_cast<JpegJump*>(cinfo->err);
    cinfo->err->format_message(cinfo, self->message);
    longjmp(self->jump, 1);
}

inline void JpegJumpQuiet(j_common_ptr) {}

// Sets up the standard error manager with the jump; returns it for cinfo->err.
inline jpeg_error_mgr* JpegJumpInit(JpegJump& j) {
    jpeg_error_mgr* mgr = jpeg_std_error(&j.mgr);
    j.mgr.error_exit = JpegJumpExit;
    j.mgr.output_message = JpegJumpQuiet;
    j.message[0] = 0;
    return mgr;
}

} // namespace plat
