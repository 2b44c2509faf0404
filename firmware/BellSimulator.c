// zelvaro-bell-sim: runs the bell's firmware in libsimavr as an ATtiny2313 at 1 MHz with a
// melody image in its EEPROM, presses its button and prints what the speaker pin does.
//
//   zelvaro-bell-sim [--press US[:HOLD_US]]... [--limit US] FIRMWARE IMAGE
//
// FIRMWARE is the firmware as the build makes it, zelvaro-bell.elf, or as a programmer writes it
// to the chip's flash, zelvaro-bell.hex (Intel HEX, a name ending in .hex): the same bytes.
// IMAGE is a file of at most 128 bytes (the rest of the EEPROM reads 0xFF, as erased), or - for
// standard input. Each --press pulls the button's pin low at US microseconds after reset for
// HOLD_US (50 000 when not given); without one, the button is pressed once at 1 000 µs. The run
// ends once the last press is over and the chip sleeps in power-down, ready for the next press,
// or at --limit (3 600 s when not given).
//
// Output, one line each, cycles (= µs) from reset:
//   edge CYCLE LEVEL   the speaker pin (PB3) changed to LEVEL (0 or 1)
//   sleep CYCLE        the chip went to sleep in power-down with INT0 armed and its timers off
// Exit status 0 after "sleep", 3 at the limit, 1 on an error (said on standard error).
//
// It is a program of its own, started by the window and the tests, so that the window neither
// links libsimavr nor runs a simulation in its own process.
#include <avr_eeprom.h>
#include <avr_ioport.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_hex.h>
#include <sim_io.h>

#include <errno.h>
#include <inttypes.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    ClockHz = 1000000,
    EepromSize = 128,
    MaxPresses = 64,
    DefaultPressAt = 1000,
    DefaultHold = 50000,
};
static const uint64_t DefaultLimit = UINT64_C(3600) * ClockHz;

// ATtiny2313 registers at their data-space addresses (I/O address + 0x20), and their bits.
enum {
    PORTB_ = 0x38,
    TCCR1C_ = 0x42,
    TCCR1B_ = 0x4E,
    TCCR1A_ = 0x4F,
    TCCR0B_ = 0x53,
    MCUCR_ = 0x55,
    EIFR_ = 0x5A,
    GIMSK_ = 0x5B,
    SpeakerBit = 3, // PB3, OC1A
    ButtonBit = 2,  // PD2, INT0
    FOC1A_ = 0x80,
    COM1A_Shift = 6,
    COM1A_Mask = 0xC0,
    ClockSelectMask = 0x07,
    MCUCR_SE = 0x20,
    MCUCR_SleepModeMask = 0x50, // SM1, SM0
    MCUCR_IdleMode = 0x00,
    MCUCR_StandbyMode = 0x40,
    MCUCR_INT0SenseMask = 0x03,
    GIMSK_INT0 = 0x40,
    EIFR_INTF0 = 0x40,
};
enum { ComDisconnected = 0, ComToggle = 1, ComClear = 2, ComSet = 3 };

typedef struct {
    uint64_t at, hold;
} Press;

static struct {
    avr_irq_t *speaker;
    avr_irq_t *button;
    int level;         // the speaker pin as last printed
    uint8_t portLatch; // PORTB as the program wrote it
    uint8_t tccr1a;    // TCCR1A as the program last wrote it
    Press presses[MaxPresses];
    int pressCount;
} bell;

static void Fail(const char *what) {
    fprintf(stderr, "zelvaro-bell-sim: %s\n", what);
    exit(1);
}

static void SpeakerChanged(struct avr_irq_t *irq, uint32_t value, void *param) {
    (void)irq;
    avr_t *avr = param;
    // The port reports every write to PORTB, changed or not.
    const int level = value & 1;
    if (level == bell.level)
        return;
    bell.level = level;
    printf("edge %" PRIu64 " %d\n", (uint64_t)avr->cycle, level);
}

// Drives the speaker's pin as the chip's output would, PORTB3 following as simavr keeps them one.
static void DriveSpeaker(int level) {
    avr_raise_irq(bell.speaker, AVR_IOPORT_OUTPUT | (uint32_t)level);
}

static void PortBWritten(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
    (void)avr, (void)addr, (void)param;
    bell.portLatch = v;
}

// The Force Output Compare strobe of OC1A, which simavr 1.6 leaves out: OC1A does at once what
// its compare mode does at a match.
static void Tccr1cWritten(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
    (void)param;
    avr->data[addr] = v & (uint8_t)~FOC1A_; // a strobe, which always reads 0
    if (!(v & FOC1A_))
        return;
    switch ((avr->data[TCCR1A_] & COM1A_Mask) >> COM1A_Shift) {
    case ComToggle:
        DriveSpeaker(!bell.level);
        break;
    case ComClear:
        DriveSpeaker(0);
        break;
    case ComSet:
        DriveSpeaker(1);
        break;
    }
}

// On the chip, OC1A's level lives in its own latch, and a pin whose compare output is
// disconnected shows PORTB3 again; simavr keeps the two in one bit, so the pin would keep
// OC1A's last level. Here the pin returns to what the program wrote to PORTB3.
static void Tccr1aWritten(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
    (void)avr, (void)addr, (void)param;
    const bool wasConnected = bell.tccr1a & COM1A_Mask;
    bell.tccr1a = v;
    if (wasConnected && !(v & COM1A_Mask))
        DriveSpeaker(bell.portLatch >> SpeakerBit & 1);
}

// The button's presses and releases, one after the other, from one cycle timer: simavr keeps one
// timer for a callback and its argument, so each event arms the next.
static avr_cycle_count_t ButtonEvent(avr_t *avr, avr_cycle_count_t when, void *param) {
    (void)when;
    int *event = param; // even: press k / 2, odd: its release
    const Press *p = &bell.presses[*event / 2];
    // On the chip INTF0 stays clear while INT0 senses a low level; simavr 1.6 sets it whenever
    // the pin is low, even with INT0 off, and then never raises INT0 again.
    if ((avr->data[MCUCR_] & MCUCR_INT0SenseMask) == 0)
        avr->data[EIFR_] &= (uint8_t)~EIFR_INTF0;
    avr_raise_irq(bell.button, *event % 2);
    ++*event;
    if (*event == 2 * bell.pressCount)
        return 0;
    const Press *q = &bell.presses[*event / 2];
    return *event % 2 ? p->at + p->hold : q->at;
}

// simavr's messages go to standard error, its errors only: standard output is the pin's.
static void Logger(avr_t *avr, const int level, const char *format, va_list args) {
    (void)avr;
    if (level <= LOG_ERROR)
        vfprintf(stderr, format, args);
}

// The run's pace is the simulation's own: simavr's default would sleep to keep wall time.
static void NoWallClock(avr_t *avr, avr_cycle_count_t howLong) {
    (void)avr, (void)howLong;
}

// Asleep in power-down, woken only by a low INT0, with no timer left running (on the chip,
// power-down stops them; here they would go on waking the core).
static bool InPowerDown(const avr_t *avr) {
    const uint8_t mcucr = avr->data[MCUCR_];
    const uint8_t mode = mcucr & MCUCR_SleepModeMask;
    return avr->state == cpu_Sleeping && (mcucr & MCUCR_SE) && mode != MCUCR_IdleMode &&
           mode != MCUCR_StandbyMode && (mcucr & MCUCR_INT0SenseMask) == 0 &&
           (avr->data[GIMSK_] & GIMSK_INT0) && !(avr->data[TCCR0B_] & ClockSelectMask) &&
           !(avr->data[TCCR1B_] & ClockSelectMask);
}

static uint64_t Number(const char *text) {
    char *end = NULL;
    errno = 0;
    const unsigned long long n = strtoull(text, &end, 10);
    if (errno || end == text || *end || text[0] == '-')
        Fail("liczba mikrosekund nie jest liczbą naturalną");
    return n;
}

static void ParsePress(const char *text) {
    if (bell.pressCount == MaxPresses)
        Fail("za dużo naciśnięć");
    char copy[64];
    if (strlen(text) >= sizeof copy)
        Fail("naciśnięcie to US albo US:US");
    strcpy(copy, text);
    char *colon = strchr(copy, ':');
    Press p = {0, DefaultHold};
    if (colon) {
        *colon = 0;
        p.hold = Number(colon + 1);
    }
    p.at = Number(copy);
    if (p.hold == 0)
        Fail("naciśnięcie musi trwać");
    if (bell.pressCount > 0) {
        const Press *last = &bell.presses[bell.pressCount - 1];
        if (p.at <= last->at + last->hold)
            Fail("naciśnięcia muszą iść po kolei, każde po puszczeniu poprzedniego");
    }
    bell.presses[bell.pressCount++] = p;
}

static void ReadImage(const char *path, uint8_t image[EepromSize]) {
    FILE *f = strcmp(path, "-") == 0 ? stdin : fopen(path, "rb");
    if (!f)
        Fail("nie można otworzyć obrazu EEPROM");
    memset(image, 0xFF, EepromSize);
    const size_t got = fread(image, 1, EepromSize, f);
    const bool longer = fgetc(f) != EOF;
    if (ferror(f))
        Fail("nie można odczytać obrazu EEPROM");
    if (f != stdin)
        fclose(f);
    if (longer)
        Fail("obraz EEPROM ma więcej niż 128 bajtów");
    (void)got;
}

static bool EndsWith(const char *text, const char *end) {
    const size_t length = strlen(text), endLength = strlen(end);
    return length >= endLength && strcmp(text + length - endLength, end) == 0;
}

int main(int argc, char **argv) {
    uint64_t limit = DefaultLimit;
    int arg = 1;
    for (; arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (strcmp(argv[arg], "--press") == 0 && arg + 1 < argc)
            ParsePress(argv[++arg]);
        else if (strcmp(argv[arg], "--limit") == 0 && arg + 1 < argc)
            limit = Number(argv[++arg]);
        else
            Fail("użycie: zelvaro-bell-sim [--press US[:US]]... [--limit US] FIRMWARE OBRAZ");
    }
    if (argc - arg != 2)
        Fail("użycie: zelvaro-bell-sim [--press US[:US]]... [--limit US] FIRMWARE OBRAZ");
    if (bell.pressCount == 0)
        bell.presses[bell.pressCount++] = (Press){DefaultPressAt, DefaultHold};

    uint8_t image[EepromSize];
    ReadImage(argv[arg + 1], image);

    avr_global_logger_set(Logger);
    elf_firmware_t firmware;
    memset(&firmware, 0, sizeof firmware);
    if (EndsWith(argv[arg], ".hex")) {
        uint32_t size = 0, start = 0;
        firmware.flash = read_ihex_file(argv[arg], &size, &start);
        if (!firmware.flash || size == 0)
            Fail("nie można wczytać firmware (Intel HEX)");
        firmware.flashbase = start;
        firmware.flashsize = size;
    } else if (elf_read_firmware(argv[arg], &firmware) != 0) {
        Fail("nie można wczytać firmware (ELF)");
    }
    strcpy(firmware.mmcu, "attiny2313");
    firmware.frequency = ClockHz;
    avr_t *avr = avr_make_mcu_by_name(firmware.mmcu);
    if (!avr)
        Fail("libsimavr nie zna attiny2313");
    avr_init(avr);
    avr_load_firmware(avr, &firmware);
    avr->frequency = ClockHz;
    avr->sleep = NoWallClock;

    // simavr 1.6 answers -1 to this ioctl although it loads the bytes; they are read back.
    avr_eeprom_desc_t eeprom = {.ee = image, .offset = 0, .size = EepromSize};
    avr_ioctl(avr, AVR_IOCTL_EEPROM_SET, &eeprom);
    uint8_t loaded[EepromSize];
    avr_eeprom_desc_t check = {.ee = loaded, .offset = 0, .size = EepromSize};
    avr_ioctl(avr, AVR_IOCTL_EEPROM_GET, &check);
    if (memcmp(loaded, image, EepromSize) != 0)
        Fail("obraz nie trafił do EEPROM");

    bell.speaker = avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ('B'), SpeakerBit);
    bell.button = avr_io_getirq(avr, AVR_IOCTL_IOPORT_GETIRQ('D'), ButtonBit);
    if (!bell.speaker || !bell.button)
        Fail("libsimavr nie podaje nóżek PB3 i PD2");
    avr_irq_register_notify(bell.speaker, SpeakerChanged, avr);
    avr_register_io_write(avr, PORTB_, PortBWritten, NULL);
    avr_register_io_write(avr, TCCR1A_, Tccr1aWritten, NULL);
    avr_register_io_write(avr, TCCR1C_, Tccr1cWritten, NULL);

    // The button released: the pull-up holds the pin high (simavr does not model pull-ups).
    avr_raise_irq(bell.button, 1);
    static int event = 0;
    avr_cycle_timer_register(avr, bell.presses[0].at, ButtonEvent, &event);
    const Press *last = &bell.presses[bell.pressCount - 1];
    const uint64_t released = last->at + last->hold;

    for (;;) {
        const int state = avr_run(avr);
        if (state == cpu_Done || state == cpu_Crashed)
            Fail("firmware zatrzymało rdzeń");
        if (avr->cycle > released && InPowerDown(avr)) {
            printf("sleep %" PRIu64 "\n", (uint64_t)avr->cycle);
            return fflush(stdout) == 0 ? 0 : 1;
        }
        if (avr->cycle > limit) {
            fflush(stdout);
            fprintf(stderr, "zelvaro-bell-sim: koniec czasu symulacji\n");
            return 3;
        }
    }
}
