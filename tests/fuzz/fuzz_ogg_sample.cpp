// The Ogg sample loader on arbitrary bytes, through the memory callbacks:
// it must refuse or give a sample no longer than the cap, without decoding
// the stream over and over.
#include "core/core_vars.h"
#include "core/settings.h"
#include "core/snd_paq.h"
#include "core/snd_sound.h"
#include "platform/plat_audio.h"
#include "platform/plat_fs.h"
#include "tests/support/temp_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string SamplePath() {
    static testsupport::TempDir dir{"fuzzogg"};
    return dir / "s.ogg";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        setenv("DRUSK_AUDIO", "null", 1);
        return plat::AudioCreateDevice() == plat::AUDIO_OK;
    }();
    Check(once);
    if (size > 1 << 20) return 0;
    const std::string path = SamplePath();
    plat::WriteFileAtomic(path.c_str(), data, size);
    SoundObject object;
    if (SND_LoadOggSample(&object, path.c_str())) {
        Check(object.pcm && object.pcmBytes > 0 && object.pcmBytes <= SOUND_SAMPLE_PCM_MAX);
        Check(object.format.blockAlign && object.pcmBytes % object.format.blockAlign == 0);
    }
    SND_FreeObject(&object);
    return 0;
}
