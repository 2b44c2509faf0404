// SPDX-License-Identifier: GPL-3.0-or-later
// zelvaro-bell-sim: runs the bell's firmware in libsimavr as an ATtiny2313 on its internal 8 MHz
// oscillator with a melody image in its EEPROM, presses its button and prints what the speaker
// pin does.
//
//   zelvaro-bell-sim [--press US[:HOLD_US]]... [--limit US] [--no-ckdiv8] [--calibration BYTE]
//                    [--oscillator SPEED:STEP:OSCCAL] FIRMWARE IMAGE
//
// FIRMWARE is the firmware as the build makes it, zelvaro-bell.elf, or as a programmer writes it
// to the chip's flash, zelvaro-bell.hex (Intel HEX, a name ending in .hex): the same bytes.
// IMAGE is a file of at most 128 bytes (the rest of the EEPROM reads 0xFF, as erased), or - for
// standard input. Each --press pulls the button's pin low at US microseconds after reset for
// HOLD_US (50 000 when not given); a press at 0 is a button held while the bell is powered up;
// without one, the button is pressed once at 1 000 µs. The run ends once the last press is over
// and the chip sleeps in power-down, ready for the next press, or at --limit (3 600 s when not
// given).
//
// The chip starts with its factory fuses, the clock divided by 8 (1 MHz), or with --no-ckdiv8 the
// CKDIV8 fuse unprogrammed (8 MHz); the program's writes to CLKPR change the division as on the
// chip. --calibration puts BYTE (0 to 255) in the flash's calibration byte, which the tuning
// writes, in place of the firmware's own (erased, 0xFF, in the build's). --oscillator gives the
// chip an oscillator of its own, off its nominal speed by SPEED at its factory OSCCAL value, each
// step of OSCCAL adding STEP (the datasheet's straight line); without it the oscillator keeps its
// nominal 8 MHz whatever OSCCAL says.
//
// Output, one line each, microseconds from reset (the CPU's cycles at 1 MHz):
//   edge US LEVEL      the speaker pin (PB3) changed to LEVEL (0 or 1)
//   osccal US VALUE    the program wrote VALUE to OSCCAL
//   sleep US           the chip went to sleep in power-down with INT0 armed and its timers off
// Exit status 0 after "sleep", 3 at the limit, 1 on an error (said on standard error).
//
// It is a program of its own, started by the window and the tests, so that the window neither
// links libsimavr nor runs a simulation in its own process.
#include <avr_eeprom.h>
#include <avr_extint.h>
#include <avr_ioport.h>
#include <sim_avr.h>
#include <sim_elf.h>
#include <sim_hex.h>
#include <sim_io.h>

#include <errno.h>
#include <inttypes.h>
#include <math.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    OscillatorHz = 8000000,
    EepromSize = 128,
    MaxPresses = 64,
    DefaultPressAt = 1000,
    DefaultHold = 50000,
};
static const uint64_t DefaultLimit = UINT64_C(3600) * 1000000; // µs

// ATtiny2313 registers at their data-space addresses (I/O address + 0x20), and their bits.
enum {
    CLKPR_ = 0x46,
    OSCCAL_ = 0x51,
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
    CLKPR_CLKPCE = 0x80,
    CLKPR_ScaleMask = 0x0F,
    FactoryClockScale = 3, // CKDIV8 programmed: CLKPR starts at 8 MHz / 2^3
    MaxClockScale = 8,
    ClockChangeWindow = 4, // cycles from setting CLKPCE to writing the division
    ErasedCalibration = 0xFF,
    FactoryOsccal = 0x40, // without --oscillator: any value, the clock keeps its nominal speed
};
enum { ComDisconnected = 0, ComToggle = 1, ComClear = 2, ComSet = 3 };

typedef struct {
    uint64_t at, hold;
} Press;

static struct {
    avr_irq_t *speaker;
    avr_irq_t *button;
    avr_int_vector_t *int0;
    int level;         // the speaker pin as last printed
    bool buttonLow;    // the button's pin as the host drives it
    uint8_t portLatch; // PORTB as the program wrote it
    uint8_t tccr1a;    // TCCR1A as the program last wrote it
    Press presses[MaxPresses];
    int pressCount;
    int event;        // the next button event: even, press k / 2; odd, its release
    uint64_t eventAt; // its time, µs
    // The clock: one CPU cycle lasts 2^clockScale periods of the oscillator, which runs at
    // speed times its nominal 8 MHz. baseUs is the time from reset to baseCycle, the cycle of
    // the clock's last change.
    int clockScale;
    double speed;
    uint64_t baseCycle;
    double baseUs;
    uint64_t clkpceCycle; // when CLKPCE was last set; UINT64_MAX: not since the last change
    // --oscillator: the chip's speed at its factory OSCCAL value, and what a step adds.
    bool modelOscillator;
    double factorySpeed, stepSpeed;
    int factoryOsccal;
} bell;

static double MicrosecondsPerCycle(void) {
    return (double)(1 << bell.clockScale) / (OscillatorHz / 1e6 * bell.speed);
}

// Whole microseconds, as the nominal clock's cycles are exact ones.
static uint64_t Microseconds(uint64_t cycle) {
    return (uint64_t)(bell.baseUs + (double)(cycle - bell.baseCycle) * MicrosecondsPerCycle() +
                      1e-9);
}

// The first cycle at or after a moment (µs) at the present clock.
static uint64_t CycleAt(uint64_t us) {
    if ((double)us <= bell.baseUs)
        return bell.baseCycle;
    return bell.baseCycle +
           (uint64_t)ceil(((double)us - bell.baseUs) / MicrosecondsPerCycle() - 1e-9);
}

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
    printf("edge %" PRIu64 " %d\n", Microseconds(avr->cycle), level);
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

// The button's pin, pressed (low) or released: for simavr an external level on PD2, which
// outranks the pull-up that PORTD switches on (simavr would otherwise pull the pin high when the
// program enables it, a button held since reset included).
static void SetButton(avr_t *avr, bool low) {
    bell.buttonLow = low;
    avr_ioport_external_t level = {
        .name = 'D', .mask = 1u << ButtonBit, .value = low ? 0u : 1u << ButtonBit};
    avr_ioctl(avr, AVR_IOCTL_IOPORT_SET_EXTERNAL('D'), &level);
    avr_raise_irq(bell.button, !low);
}

// The moment of the button's next event, µs.
static uint64_t EventTime(int event) {
    const Press *p = &bell.presses[event / 2];
    return event % 2 ? p->at + p->hold : p->at;
}

// The button's presses and releases, one after the other, from one cycle timer: simavr keeps one
// timer for a callback and its argument, so each event arms the next.
static avr_cycle_count_t ButtonEvent(avr_t *avr, avr_cycle_count_t when, void *param) {
    (void)when, (void)param;
    SetButton(avr, bell.event % 2 == 0);
    if (++bell.event == 2 * bell.pressCount)
        return 0;
    bell.eventAt = EventTime(bell.event);
    const uint64_t at = CycleAt(bell.eventAt);
    return at > avr->cycle ? at : avr->cycle + 1;
}

static void ArmButton(avr_t *avr) {
    if (bell.event == 2 * bell.pressCount)
        return;
    const uint64_t at = CycleAt(bell.eventAt);
    avr_cycle_timer_register(avr, at > avr->cycle ? at - avr->cycle : 1, ButtonEvent, NULL);
}

// The clock changes from this cycle on (its division or its oscillator's speed): what the
// program did so far keeps its times, and the button's next event, timed in cycles, is timed
// again.
static void ChangeClock(avr_t *avr, int clockScale, double speed) {
    bell.baseUs += (double)(avr->cycle - bell.baseCycle) * MicrosecondsPerCycle();
    bell.baseCycle = avr->cycle;
    bell.clockScale = clockScale;
    bell.speed = speed;
    avr_cycle_timer_cancel(avr, ButtonEvent, NULL);
    ArmButton(avr);
}

// With --oscillator, OSCCAL moves the oscillator along the datasheet's straight line: each step
// from the factory value adds stepSpeed.
static void OsccalWritten(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
    (void)param;
    avr->data[addr] = v;
    printf("osccal %" PRIu64 " %u\n", Microseconds(avr->cycle), (unsigned)v);
    if (bell.modelOscillator)
        ChangeClock(avr, bell.clockScale,
                    bell.factorySpeed + ((int)v - bell.factoryOsccal) * bell.stepSpeed);
}

// The clock prescaler: the division changes only when it is written within four cycles of
// setting CLKPCE (with CLKPCE clear), as on the chip. Events already timed in cycles are timed
// again at the new clock.
static void ClkprWritten(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
    (void)param;
    if (v == CLKPR_CLKPCE) {
        bell.clkpceCycle = avr->cycle;
        return;
    }
    const bool inWindow =
        bell.clkpceCycle != UINT64_MAX && avr->cycle - bell.clkpceCycle <= ClockChangeWindow;
    bell.clkpceCycle = UINT64_MAX;
    if (!inWindow || (v & CLKPR_CLKPCE) || (v & CLKPR_ScaleMask) > MaxClockScale)
        return;
    avr->data[addr] = v;
    ChangeClock(avr, v & CLKPR_ScaleMask, bell.speed);
}

// INT0 on a low level, as the chip has it: requested for as long as the pin is low and INT0 is
// enabled, again after each return from its handler while that lasts, and no longer once the pin
// is high (INTF0 follows the pin). simavr 1.6 raises it once when the pin falls, and only with
// interrupts on at that moment. Called after each instruction; edge modes stay simavr's.
static void FollowLevelInterrupt(avr_t *avr) {
    if (avr->data[MCUCR_] & MCUCR_INT0SenseMask)
        return;
    const bool enabled = avr->data[GIMSK_] & GIMSK_INT0;
    if (bell.buttonLow && enabled && !bell.int0->pending)
        avr_raise_interrupt(avr, bell.int0);
    else if (!bell.buttonLow && bell.int0->pending)
        avr_clear_interrupt(avr, bell.int0);
    if (bell.buttonLow)
        avr->data[EIFR_] |= EIFR_INTF0;
    else
        avr->data[EIFR_] &= (uint8_t)~EIFR_INTF0;
}

static avr_int_vector_t *Int0Vector(avr_t *avr) {
    for (avr_io_t *io = avr->io_port; io; io = io->next)
        if (strcmp(io->kind, "extint") == 0)
            return &((avr_extint_t *)io)->eint[EXTINT_IRQ_OUT_INT0].vector;
    return NULL;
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

static const char Usage[] =
    "użycie: zelvaro-bell-sim [--press US[:US]]... [--limit US] "
    "[--no-ckdiv8] [--calibration BAJT] [--oscillator SZYBKOŚĆ:KROK:OSCCAL] "
    "FIRMWARE OBRAZ";

// SPEED:STEP:OSCCAL, the chip's oscillator: its speed over the nominal 8 MHz at its factory
// OSCCAL value, and the speed a step of OSCCAL adds.
static void ParseOscillator(const char *text) {
    char *end = NULL;
    bell.factorySpeed = strtod(text, &end);
    if (*end == ':')
        bell.stepSpeed = strtod(end + 1, &end);
    if (*end == ':')
        bell.factoryOsccal = (int)Number(end + 1);
    else
        Fail("oscylator to SZYBKOŚĆ:KROK:OSCCAL");
    if (!(bell.factorySpeed > 0.4 && bell.factorySpeed < 2.5) || bell.factoryOsccal > 0xFF)
        Fail("oscylator to SZYBKOŚĆ:KROK:OSCCAL");
    bell.modelOscillator = true;
}

int main(int argc, char **argv) {
    uint64_t limit = DefaultLimit;
    bell.clockScale = FactoryClockScale;
    bell.speed = 1;
    bell.factoryOsccal = FactoryOsccal;
    int calibration = -1; // the firmware's own
    int arg = 1;
    for (; arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (strcmp(argv[arg], "--press") == 0 && arg + 1 < argc)
            ParsePress(argv[++arg]);
        else if (strcmp(argv[arg], "--limit") == 0 && arg + 1 < argc)
            limit = Number(argv[++arg]);
        else if (strcmp(argv[arg], "--no-ckdiv8") == 0)
            bell.clockScale = 0;
        else if (strcmp(argv[arg], "--oscillator") == 0 && arg + 1 < argc)
            ParseOscillator(argv[++arg]);
        else if (strcmp(argv[arg], "--calibration") == 0 && arg + 1 < argc) {
            const uint64_t byte = Number(argv[++arg]);
            if (byte > 0xFF)
                Fail("bajt kalibracji to liczba od 0 do 255");
            calibration = (int)byte;
        } else
            Fail(Usage);
    }
    if (argc - arg != 2)
        Fail(Usage);
    if (bell.pressCount == 0)
        bell.presses[bell.pressCount++] = (Press){DefaultPressAt, DefaultHold};

    uint8_t image[EepromSize];
    ReadImage(argv[arg + 1], image);

    avr_global_logger_set(Logger);
    elf_firmware_t firmware;
    memset(&firmware, 0, sizeof firmware);
    // A HEX file's pieces: the program from address 0, and the calibration byte at the flash's
    // end, apart from it.
    ihex_chunk_p chunks = NULL;
    int chunkCount = 0;
    if (EndsWith(argv[arg], ".hex")) {
        chunkCount = read_ihex_chunks(argv[arg], &chunks);
        if (chunkCount <= 0 || chunks[0].size == 0)
            Fail("nie można wczytać firmware (Intel HEX)");
        firmware.flash = chunks[0].data;
        firmware.flashbase = chunks[0].baseaddr;
        firmware.flashsize = chunks[0].size;
    } else if (elf_read_firmware(argv[arg], &firmware) != 0) {
        Fail("nie można wczytać firmware (ELF)");
    }
    strcpy(firmware.mmcu, "attiny2313");
    firmware.frequency = OscillatorHz >> bell.clockScale;
    avr_t *avr = avr_make_mcu_by_name(firmware.mmcu);
    if (!avr)
        Fail("libsimavr nie zna attiny2313");
    avr_init(avr);
    avr_load_firmware(avr, &firmware);
    avr->frequency = OscillatorHz >> bell.clockScale;
    avr->sleep = NoWallClock;
    avr->data[CLKPR_] = (uint8_t)bell.clockScale;
    // The reset loads the factory calibration into OSCCAL.
    avr->data[OSCCAL_] = (uint8_t)bell.factoryOsccal;
    if (bell.modelOscillator)
        bell.speed = bell.factorySpeed;
    bell.clkpceCycle = UINT64_MAX;
    for (int k = 1; k < chunkCount; ++k) {
        if (chunks[k].baseaddr + chunks[k].size > avr->flashend + 1u)
            Fail("firmware (Intel HEX) sięga poza pamięć programu");
        memcpy(avr->flash + chunks[k].baseaddr, chunks[k].data, chunks[k].size);
    }
    // From an ELF file simavr loads only the program's own sections, and the calibration byte
    // reads erased.
    if (calibration >= 0)
        avr->flash[CALIBRATION_ADDRESS] = (uint8_t)calibration;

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
    bell.int0 = Int0Vector(avr);
    if (!bell.int0)
        Fail("libsimavr nie podaje przerwania INT0");
    avr_irq_register_notify(bell.speaker, SpeakerChanged, avr);
    avr_register_io_write(avr, PORTB_, PortBWritten, NULL);
    avr_register_io_write(avr, TCCR1A_, Tccr1aWritten, NULL);
    avr_register_io_write(avr, TCCR1C_, Tccr1cWritten, NULL);
    avr_register_io_write(avr, CLKPR_, ClkprWritten, NULL);
    avr_register_io_write(avr, OSCCAL_, OsccalWritten, NULL);
    avr_extint_set_strict_lvl_trig(avr, 0, 0); // the host follows the level itself

    // The button released, or pressed from the start.
    if (bell.presses[0].at == 0)
        bell.event = 1;
    SetButton(avr, bell.event == 1);
    bell.eventAt = EventTime(bell.event);
    ArmButton(avr);
    const Press *last = &bell.presses[bell.pressCount - 1];
    const uint64_t released = last->at + last->hold;

    uint64_t asleepSince = 0; // the cycle of the last sleep instruction
    for (;;) {
        const uint64_t before = avr->cycle;
        const int wasSleeping = avr->state == cpu_Sleeping;
        const int state = avr_run(avr);
        if (state == cpu_Done || state == cpu_Crashed)
            Fail("firmware zatrzymało rdzeń");
        // simavr goes on from a sleep instruction to its next timer at once, up to 1 000 cycles
        // on; the sleep began with the instruction.
        if (!wasSleeping && state == cpu_Sleeping)
            asleepSince = before + 1;
        FollowLevelInterrupt(avr);
        const uint64_t now = Microseconds(avr->cycle);
        if (now > released && InPowerDown(avr)) {
            printf("sleep %" PRIu64 "\n", Microseconds(asleepSince));
            return fflush(stdout) == 0 ? 0 : 1;
        }
        if (now > limit) {
            fflush(stdout);
            fprintf(stderr, "zelvaro-bell-sim: koniec czasu symulacji\n");
            return 3;
        }
    }
}
