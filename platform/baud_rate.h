#pragma once

#include <cstdint>

namespace platform {

// Any rate through termios2 (BOTHER), so 14400 and 56000 work as well as the standard ones.
bool setTtyBaud(int fd, uint32_t baud);
// The output speed the tty reports; on a pty master this is the program side's speed.
uint32_t ttyBaud(int fd);

}  // namespace platform
