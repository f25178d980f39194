// Helpers of the particle tests: what the main console writes, a system's live particles, and
// the shared fixture (a seeded generator, empty tables).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Particle/Particle_Main.h"

namespace particletest {

// Collects what the main console writes while it lives.
class ConsoleText {
public:
    ConsoleText() {
        char path[] = "/tmp/skarrow_particle_consoleXXXXXX";
        const int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        m_path = path;
        Console_SetHeadless(true);
        Console_SetDebugOutputFile(m_path.c_str());
    }
    ~ConsoleText() {
        Console_SetDebugOutputFile(nullptr);
        unlink(m_path.c_str());
    }
    // Everything written since the last call.
    std::string Take() {
        std::ifstream in(m_path);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string fresh = all.substr(std::min(m_read, all.size()));
        m_read = all.size();
        return fresh;
    }

private:
    std::string m_path;
    size_t m_read = 0;
};

inline const Particle& At(int32_t system, int32_t k) { return ParticleSystem_Get(system)->particles[size_t(k)]; }

class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override { Random_SetSeed(20261217); }
    void TearDown() override { Particle_Init(); }
};

}  // namespace particletest
