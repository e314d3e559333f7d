#pragma once

#include <gtest/gtest.h>

#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace platformtest {

// A bare pty pair: the test plays the device on the master side.
struct PtyPair {
    int master = -1;
    int slave = -1;
    std::string path;
    PtyPair()
    {
        char name[256] = {};
        termios raw {};
        cfmakeraw(&raw);
        EXPECT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
        path = name;
    }
    ~PtyPair()
    {
        close(slave);
        hangUp();
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The device goes away: a read of the port fails from now on.
    void hangUp()
    {
        if (master >= 0)
            close(master);
        master = -1;
    }
};

}  // namespace platformtest
