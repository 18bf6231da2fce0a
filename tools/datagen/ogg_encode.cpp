/*
 * Encodes interleaved float PCM as a single Ogg Vorbis stream using libvorbis variable-bitrate
 * settings, appending each finished page's header and body to out. The three header packets are
 * flushed onto their own pages first. Audio then goes in at most 1024 frames at a time until an
 * end-of-stream page appears or the input runs out.
 */
#include "ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace datagen {

bool OggEncode(const float* pcm, size_t frames, int channels, int rate, float quality, int serial,
               std::vector<uint8_t>& out) {
    out.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto append = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    while (ogg_stream_flush(&os, &page))
        append(page);
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        // Once every frame has gone in, n is 0 and vorbis_analysis_wrote(0) marks the end of
        // input. With frames 0 this happens on the first pass.
        const size_t n = std::min<size_t>(1024, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = std::max(-1.0f, std::min(1.0f, pcm[(at + i) * channels + c]));
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page)) {
                    append(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Stops after the end-of-input pass even if no EOS page has appeared; the flush below
        // emits whatever remains.
        if (n == 0) eos = true;
    }
    while (ogg_stream_flush(&os, &page))
        append(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !out.empty();
}

} // namespace datagen
