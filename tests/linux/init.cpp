// The whole of user space: one line, then a reset, which ends the emulator.

#include <sys/reboot.h>
#include <termios.h>
#include <unistd.h>

int main() {
    constexpr char LINE[] = "init: user space reached\n";
    if (write(STDOUT_FILENO, LINE, sizeof LINE - 1) > 0) tcdrain(STDOUT_FILENO);
    return reboot(RB_AUTOBOOT);
}
