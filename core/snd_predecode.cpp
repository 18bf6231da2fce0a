#include "core/snd_predecode.h"

#include "core/snd_paq.h"
#include "core/snd_sound.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Job {
    std::string path;
    unsigned char* buffer = nullptr; // the entry, OGG_MEM_HEADER bytes of room first
    int size = 0;
    SoundObject object;
    bool read = false; // the entry is there (else the load goes the usual way)
    bool ok = false;
    bool done = false;
    bool taken = false;
};

std::vector<Job> s_jobs;
std::vector<std::thread> s_workers;
std::atomic<size_t> s_next{0};
std::mutex s_doneLock;
std::condition_variable s_doneSignal;
size_t s_readCount = 0; // entries read so far, in list order (under s_doneLock)
std::condition_variable s_readSignal;

// The sound loads' lock, in the shape lock_guard takes.
struct LoadLock {
    void lock() { SND_LockLoads(); }
    void unlock() { SND_UnlockLoads(); }
} s_loadLock;

void Work() {
    for (;;) {
        size_t i = s_next.fetch_add(1);
        if (i >= s_jobs.size()) return;
        {
            // Decoding starts while the archive is still being read.
            std::unique_lock<std::mutex> lock(s_doneLock);
            s_readSignal.wait(lock, [&] { return s_readCount > i; });
        }
        Job& j = s_jobs[i];
        if (j.read)
            j.ok = SND_DecodeOggSample(&j.object, j.buffer, j.size) && SND_CreateSampleBuffers(&j.object);
        j.buffer = nullptr; // the decoder freed it
        std::lock_guard<std::mutex> lock(s_doneLock);
        j.done = true;
        s_doneSignal.notify_all();
    }
}

} // namespace

void SND_PredecodeSamples(const char* const* fileNames, size_t count) {
    SND_EndPredecode();
    // Loads elsewhere look at the jobs too: the list is made under their lock.
    std::lock_guard<LoadLock> hold(s_loadLock);
    s_jobs.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char* name = fileNames[i];
        // As SFX_LoadSample picks its Ogg loads.
        if (!name || std::strcmp(name, ".ogg") == 0 || !std::strstr(name, ".ogg")) continue;
        char path[128];
        SND_SamplePath(name, path, sizeof path);
        s_jobs.emplace_back();
        s_jobs.back().path = path;
    }
    if (s_jobs.empty()) return;
    // The list stays as it is while the workers run; they take its entries
    // as they are read.
    s_next = 0;
    s_readCount = 0;
    size_t threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min(threads, s_jobs.size());
    for (size_t t = 0; t < threads; ++t)
        s_workers.emplace_back(Work);
    for (size_t i = 0; i < s_jobs.size(); ++i) {
        Job& j = s_jobs[i];
        j.read = PAQ_ReadEntryWithRoom(j.path.c_str(), OGG_MEM_HEADER, &j.buffer, &j.size);
        std::lock_guard<std::mutex> lock(s_doneLock);
        s_readCount = i + 1;
        s_readSignal.notify_all();
    }
}

bool SND_TakePredecoded(const char* path, SoundObject* object, bool* ok) {
    for (Job& j : s_jobs) {
        if (j.taken || !j.read || j.path != path) continue;
        {
            std::unique_lock<std::mutex> lock(s_doneLock);
            s_doneSignal.wait(lock, [&] { return j.done; });
        }
        j.taken = true;
        *object = j.object;
        j.object = SoundObject{};
        *ok = j.ok;
        return true;
    }
    return false;
}

void SND_EndPredecode() {
    std::lock_guard<LoadLock> hold(s_loadLock);
    for (std::thread& t : s_workers)
        t.join();
    s_workers.clear();
    for (Job& j : s_jobs) {
        std::free(j.buffer);
        SND_FreeObject(&j.object);
    }
    s_jobs.clear();
}
