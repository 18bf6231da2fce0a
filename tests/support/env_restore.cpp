// Linked into every test program: each test ends with the environment it
// started with, and the engine hooks read from it again. Tests and fixtures
// set hook variables freely (UseNullBackends, SetHook, setenv); without this
// a fixed clock or a fault list left by one test changes how the next runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/plat_env.h"

extern char** environ;

namespace {

using Environment = std::map<std::string, std::string>;

Environment Snapshot() {
    Environment env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return env;
}

class EnvRestorer : public testing::EmptyTestEventListener {
    Environment before_;

    void OnTestStart(const testing::TestInfo&) override { before_ = Snapshot(); }
    // Runs after the fixture's TearDown and destructor.
    void OnTestEnd(const testing::TestInfo&) override {
        const Environment now = Snapshot();
        for (const auto& [name, value] : now)
            if (!before_.count(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : before_) {
            auto it = now.find(name);
            if (it == now.end() || it->second != value) setenv(name.c_str(), value.c_str(), 1);
        }
        plat::ReloadHooks();
    }
};

[[maybe_unused]] const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new EnvRestorer);
    return true;
}();

} // namespace
