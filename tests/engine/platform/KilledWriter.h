// Kills a process with SIGKILL while it replaces a file over and over, at a spread of moments
// (before, inside and between writes), the way a crash or a killed game would.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

/// Runs `writeForever` in a child that reports each finished write on `done` (one byte); the parent
/// lets it finish 0 to 2 writes, waits a pseudo-random number of idle loops (no clock: the spread is
/// what matters), and kills it.
inline void KillOneWriter(uint64_t round,
                          const std::function<void(const std::function<void()>&)>& writeForever) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        const int done = pipeFds[1];
        writeForever([done] {
            const char byte = 1;
            if (write(done, &byte, 1) != 1) _exit(1);
        });
        _exit(0);
    }
    close(pipeFds[1]);
    for (uint64_t seen = 0; seen < round % 3; ++seen) {
        char byte = 0;
        if (read(pipeFds[0], &byte, 1) != 1) break;
    }
    uint64_t spread = (round + 1) * 0x9E3779B97F4A7C15ull;
    spread ^= spread >> 29;
    for (uint64_t loop = spread % (1u << 21); loop > 0; --loop)
        asm volatile(""); // keeps the idle loop from being optimised away
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
}
