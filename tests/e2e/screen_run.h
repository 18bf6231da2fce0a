// One headless run of the game in a fresh folder: the data linked in, the
// settings and progress files written first, a DRUSK_INPUT script, and the
// trace and digest read back by frame.
#pragma once
#include <gtest/gtest.h>

#include "formats/config_block.h"
#include "formats/score_record.h"
#include "formats/status_block.h"
#include "run_script.h"
#include "support/run_program.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace screen_run {

struct TraceText {
    float x = 0, y = 0;
    std::string text;
};

// The `text` records drawn in trace frame `frame` (after its `frame N` line).
inline std::vector<TraceText> TextsOfFrame(const std::string& trace, int frame) {
    std::vector<TraceText> out;
    const std::string mark = "frame " + std::to_string(frame) + "\n";
    size_t at = trace.find(mark);
    if (at != 0) {
        at = trace.find("\n" + mark);
        if (at == std::string::npos) return out;
        ++at;
    }
    std::istringstream in(trace.substr(at + mark.size()));
    std::string line;
    while (std::getline(in, line) && line.rfind("frame ", 0) != 0) {
        if (line.rfind("text ", 0) != 0) continue;
        // text FONT X Y COLOUR SCALE TEXT
        std::istringstream f(line);
        std::string kind, font, colour, scale;
        TraceText t;
        f >> kind >> font >> t.x >> t.y >> colour >> scale;
        std::getline(f, t.text);
        if (!t.text.empty() && t.text[0] == ' ') t.text.erase(0, 1);
        out.push_back(t);
    }
    return out;
}

// The first trace frame at or after `from` that draws exactly `text`; -1 for none.
inline int FirstFrameWithText(const std::string& trace, const std::string& text, int from = 0) {
    const std::string needle = " " + text + "\n";
    size_t pos = 0;
    while ((pos = trace.find(needle, pos)) != std::string::npos) {
        size_t lineStart = trace.rfind('\n', pos);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (trace.compare(lineStart, 5, "text ") == 0) {
            // The text is the end of the line after six fields.
            int spaces = 0;
            size_t p = lineStart;
            for (; p <= pos && spaces < 6; ++p)
                if (trace[p] == ' ') ++spaces;
            if (spaces == 6 && p == pos + 1) {
                size_t frameAt = trace.rfind("\nframe ", lineStart);
                int frame = frameAt == std::string::npos ? 0 : std::atoi(trace.c_str() + frameAt + 7);
                if (frame >= from) return frame;
            }
        }
        pos += needle.size();
    }
    return -1;
}

inline const TraceText* FindText(const std::vector<TraceText>& texts, const std::string& text) {
    for (const TraceText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// Escape taps skip the loading screen and the splash; the cursor goes to the
// corner of the 800 x 600 menu, then onto "Play game" (229, 285).
inline std::string ToPlayMenuScript() {
    std::string s = e2e_script::SkipIntroTaps();
    s += "1000 mouserel -3000 -3000\n1010 mouserel 229 285\n1040 buttondown 0\n1042 buttonup 0\n";
    return s;
}

// A left click at (x, y) of the 800 x 600 picture, from the corner.
inline std::string ClickAt(int frame, int x, int y) {
    return std::to_string(frame) + " mouserel -3000 -3000\n" + std::to_string(frame + 2) + " mouserel " +
           std::to_string(x) + " " + std::to_string(y) + "\n" + std::to_string(frame + 6) +
           " buttondown 0\n" + std::to_string(frame + 8) + " buttonup 0\n";
}

class GameRun {
  public:
    GameRun() {
        dir = e2e_script::MakeGameFolder();
        ConfigBlock_SetDefaults(config);
    }
    ~GameRun() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The player moved and aimed by the computer.
    void ComputerPlayer() {
        config.moveMethod[0] = 5;
        config.aimMethod[0] = 5;
    }

    void WriteProgress(const StatusBlock& status) {
        uint8_t file[STATUS_FILE_SIZE];
        StatusBlock_Encode(status, file);
        WriteBytes("game.cfg", file, sizeof(file));
    }

    void WriteBytes(const std::string& name, const void* data, size_t size) {
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(std::fwrite(data, 1, size, f), size);
        std::fclose(f);
    }

    // Runs the program with `script`; the trace and digest are read back.
    void Run(const std::string& script, int seed) {
        e2e_script::WriteSettings(dir, config);
        auto r = e2e_script::RunHeadless(dir, script, std::to_string(seed), dir + "/trace.txt");
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        trace = testsupport::ReadFileText(dir + "/trace.txt");
        digest = testsupport::ReadFileText(dir + "/digest.txt");
    }

    std::string dir;
    ConfigBlock config;
    std::string trace, digest;
};

// The fields of digest lines, by spaces.
inline std::vector<std::vector<std::string>> DigestFields(const std::string& digest) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(digest);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::vector<std::string> fields;
        std::string w;
        while (f >> w)
            fields.push_back(w);
        lines.push_back(fields);
    }
    return lines;
}

// The records of a score file, each checked against its checksum.
inline std::vector<ScoreRecord> ReadScores(const std::string& path) {
    const std::string bytes = testsupport::ReadFileText(path);
    EXPECT_EQ(bytes.size() % SCORE_ENTRY_SIZE, 0u) << path;
    std::vector<ScoreRecord> out;
    for (size_t at = 0; at + SCORE_ENTRY_SIZE <= bytes.size(); at += SCORE_ENTRY_SIZE) {
        ScoreRecord r;
        EXPECT_TRUE(ScoreEntry_Decode(reinterpret_cast<const uint8_t*>(bytes.data() + at), r)) << at;
        out.push_back(r);
    }
    return out;
}

} // namespace screen_run
