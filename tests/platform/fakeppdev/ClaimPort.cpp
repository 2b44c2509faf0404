// SPDX-License-Identifier: GPL-3.0-or-later
// Another program on the port, for tests: run with the ppdev stand-in preloaded, it opens
// /dev/parport0 and claims it as a printer driver or avrdude would (sleeping while another
// program holds it), keeps it, then releases it and exits 0.
//   fakeppdev_claim MS   keeps the port MS milliseconds
//   fakeppdev_claim -    keeps it until its standard input ends
// Exit status 1 when the port cannot be opened or claimed, 2 on a wrong call.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "użycie: %s MS|-\n", argv[0]);
        return 2;
    }
    // Never a real port.
    if (!dlsym(RTLD_DEFAULT, "zelvaro_fakeppdev_present")) {
        std::fprintf(stderr, "%s: bez LD_PRELOAD=libfakeppdev.so\n", argv[0]);
        return 2;
    }
    const int fd = open("/dev/parport0", O_RDWR | O_CLOEXEC);
    if (fd < 0 || ioctl(fd, PPCLAIM) != 0) {
        std::fprintf(stderr, "%s: /dev/parport0: %s\n", argv[0], std::strerror(errno));
        return 1;
    }
    std::printf("claimed\n");
    std::fflush(stdout);
    if (std::string(argv[1]) == "-") {
        char buffer[64];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    } else {
        usleep(useconds_t(std::strtoul(argv[1], nullptr, 10)) * 1000);
    }
    ioctl(fd, PPRELEASE);
    close(fd);
    return 0;
}
