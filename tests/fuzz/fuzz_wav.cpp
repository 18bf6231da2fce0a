// The WAV parser on arbitrary bytes: it must refuse or return PCM that lies
// inside the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string.h>

#include "core/snd_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    SoundObject object;
    if (SND_ParseWav(&object, data, int(size))) {
        if (object.pcmBytes > size) std::abort();
        // The copy is the bytes after the "data" length field.
        if (object.pcmBytes && !memmem(data, size, object.pcm, object.pcmBytes)) std::abort();
        if (object.format.formatTag != 1) std::abort();
        std::free(object.pcm);
    } else if (object.pcm) {
        std::abort(); // a refused file leaves nothing allocated
    }
    return 0;
}
