// SPDX-License-Identifier: GPL-3.0-or-later
// Times a window as the X server sees it, for the window benchmarks (bench/measure-start.sh,
// bench/measure-keys.sh): no polling, the server's own events. A window's paint is the Damage
// extension's notice that its contents changed; keys are sent through the XTest extension, as
// a keyboard's would come.
//
//   bench_xwatch start PROGRAM [ARGUMENT...]
//       starts the program and prints "PID WINDOW MAPPED_MS PAINTED_MS": its first top-level
//       window, the time from the start to the window mapped and to its first paint after
//       that; then waits for the program to end.
//   bench_xwatch keys WINDOW COUNT KEY
//       gives WINDOW the keyboard, then COUNT times types KEY (an X key name: 8, a, space) and
//       takes it back with BackSpace, and prints for each of the 2 × COUNT keys the time from
//       the key to the window's next paint, in ms, one a line.
//   bench_xwatch paint WINDOW KEY [TIMEOUT_MS]
//       types KEY into whatever has the keyboard and prints the time to WINDOW's next paint;
//       exit status 3 when none came within the timeout (default 10 s).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string &what) {
    std::fprintf(stderr, "bench_xwatch: %s\n", what.c_str());
    std::exit(1);
}

// A window may go before it is watched (Qt makes and drops a few at start): not a failure.
int IgnoreError(Display *, XErrorEvent *) {
    return 0;
}

struct Server {
    Display *display = XOpenDisplay(nullptr);
    int damageEvent = 0;

    Server() {
        XSetErrorHandler(IgnoreError);
        int error = 0, major = 0, minor = 0;
        if (!display)
            Fail("no X display");
        if (!XDamageQueryExtension(display, &damageEvent, &error))
            Fail("the X server has no Damage extension");
        if (!XTestQueryExtension(display, &error, &error, &major, &minor))
            Fail("the X server has no XTest extension");
    }

    // The next event, waiting at most until deadline (ms on NowMs's clock); false at the deadline.
    bool Next(XEvent &event, double deadline) {
        while (!XPending(display)) {
            const double left = deadline - NowMs();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, int(left) + 1);
        }
        XNextEvent(display, &event);
        return true;
    }

    bool IsDamage(const XEvent &event, Window window) const {
        return event.type == damageEvent + XDamageNotify &&
               reinterpret_cast<const XDamageNotifyEvent &>(event).drawable == window;
    }

    // Sends a key press and release; returns the time it was sent.
    double Key(const char *name) {
        const KeySym sym = XStringToKeysym(name);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (!code)
            Fail(std::string("no key ") + name);
        const double sent = NowMs();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        return sent;
    }

    // The time from a key to the window's next paint; damage is the window's, with its earlier
    // changes taken away first.
    double KeyToPaint(Window window, Damage damage, const char *key, double timeoutMs = 10000) {
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        for (XEvent event; XPending(display);)
            XNextEvent(display, &event);
        const double sent = Key(key);
        for (XEvent event;;) {
            if (!Next(event, sent + timeoutMs))
                return -1;
            if (IsDamage(event, window))
                return NowMs() - sent;
        }
    }
};

int Start(char **argv) {
    Server x;
    Display *d = x.display;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::map<Window, Damage> created;
    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork");
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    Window window = 0;
    double mapped = 0, painted = 0;
    for (XEvent event; !painted;) {
        if (!x.Next(event, start + 30000))
            Fail("no window painted within 30 s");
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(d)) {
            // Watched from its creation, so that no paint after the map is missed; its map
            // too, which a window manager that reparents it reports to the frame, not the root.
            XSelectInput(d, event.xcreatewindow.window, StructureNotifyMask);
            created[event.xcreatewindow.window] =
                XDamageCreate(d, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && !window && created.count(event.xmap.window)) {
            window = event.xmap.window;
            mapped = NowMs() - start;
        } else if (window && x.IsDamage(event, window)) {
            painted = NowMs() - start;
        }
    }
    std::printf("%d %lu %.2f %.2f\n", int(pid), window, mapped, painted);
    std::fflush(stdout);
    XCloseDisplay(d);
    int status = 0;
    waitpid(pid, &status, 0);
    return 0;
}

int Keys(Window window, int count, const char *key) {
    Server x;
    const Damage damage = XDamageCreate(x.display, window, XDamageReportNonEmpty);
    XSetInputFocus(x.display, window, RevertToParent, CurrentTime);
    XSync(x.display, False);
    usleep(200000);
    for (int k = 0; k < count; ++k) {
        for (const char *name : {key, "BackSpace"}) {
            const double ms = x.KeyToPaint(window, damage, name);
            if (ms < 0)
                Fail("the window did not paint within 10 s of the key");
            std::printf("%.3f\n", ms);
            // Whatever else the key repaints is done before the next one.
            usleep(60000);
        }
    }
    return 0;
}

int Paint(Window window, const char *key, double timeoutMs) {
    Server x;
    const Damage damage = XDamageCreate(x.display, window, XDamageReportNonEmpty);
    const double ms = x.KeyToPaint(window, damage, key, timeoutMs);
    if (ms < 0)
        return 3;
    std::printf("%.3f\n", ms);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "start" && argc > 2)
        return Start(argv + 2);
    if (mode == "keys" && argc == 5)
        return Keys(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), argv[4]);
    if (mode == "paint" && (argc == 4 || argc == 5))
        return Paint(std::strtoul(argv[2], nullptr, 0), argv[3],
                     argc == 5 ? std::atof(argv[4]) : 10000);
    std::fprintf(stderr, "usage: bench_xwatch start PROGRAM [ARG...] | keys WINDOW COUNT KEY | "
                         "paint WINDOW KEY [TIMEOUT_MS]\n");
    return 2;
}
