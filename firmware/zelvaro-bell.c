// SPDX-License-Identifier: GPL-3.0-or-later
// The bell's program: an ATtiny2313 (or 2313A) at 1 MHz that sleeps until its button is pressed,
// plays the melody image in its EEPROM once, and sleeps again.
//
// Wiring: the speaker (a piezo, or a speaker through a transistor) on PB3, which is OC1A; the
// button from PD2 (INT0) to ground, read through the internal pull-up. Nothing else: the ISP
// lines (RESET, SCK, MISO, MOSI) stay free for programming in the circuit.
//
// Clock: the internal 8 MHz oscillator divided by 8, so one CPU cycle is 1 µs. The program sets
// the divider itself at start, so the CKDIV8 fuse does not matter: a chip with it unprogrammed
// would otherwise play everything eight times too fast and high. Only the clock source fuses
// (the internal oscillator) and CKOUT (unprogrammed: it would drive the button's pin) matter.
// The oscillator is factory-calibrated only to ±10 %; a tuned calibration value lives in the last
// byte of the flash (OscillatorCalibration), written there by the window's tuning, and is loaded
// into OSCCAL at start unless the byte is erased (0xFF).
//
// Tuning mode: with the button held while the bell is powered up, it plays a steady A of
// 880.28 Hz (pitch code 70) for as long as the button is held, or 20 s at most, and is then a
// bell as usual. The window listens to that tone to work out the calibration.
//
// The EEPROM image: byte 0 the tempo divisor, byte 1 the tempo reload, then up to 63 note pairs
// (a duration code and a pitch code). The melody ends before the first pair whose duration is
// 0xFF, or after the 63rd pair.
//
// Timer arithmetic:
// - Time. Timer0 runs from the clock divided by 256, so one Timer0 count is 256 µs; in CTC mode
//   with OCR0A = 0 it matches on every count, and its interrupt counts the melody's time. The
//   tempo header's 2.048 ms are eight counts: a thirty-second (duration code 1) lasts
//   divisor × (255 − reload) counts, and a note of code c lasts exactly c thirty-seconds. Every
//   bound is counted from the melody's start, never from the moment the program got round to the
//   previous note, so a late reaction is never carried into the next note. A pair of duration 0
//   takes no time: the pairs after a note are read, up to the next one that lasts, while that
//   note sounds, so a run of them does not make the next note late.
// - The chip has no multiplier, and the fastest header leaves 256 cycles for a note, so the time
//   is kept as whole thirty-seconds plus the counts into the present one: a note's start and end
//   are then sums of duration codes. Each note sounds for 9/10 of its length rounded to the
//   nearest count (halves up). With 9 c = 10 a + b (b < 10), 9/10 of c thirty-seconds is
//   a thirty-seconds and b/10 of one: a comes from a table in flash, and the counts of b/10 of a
//   thirty-second, rounded, are worked out once per melody for the ten values of b. The next
//   note is worked out while the present one sounds, so that a note's bounds come on time.
// - Pitch. Timer1 runs from the clock divided by 8 (125 kHz) in CTC mode with OCR1A = p and
//   toggles OC1A at every match, every p + 1 of its counts: a square wave of
//   125 000 / 2 / (p + 1) = 62 500 / (p + 1) Hz. Pitch 0 is a pause.
// - An erased header (0xFF 0xFF) or a divisor of 0 gives a thirty-second of no length: such an
//   image plays nothing.
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/power.h>
#include <avr/sleep.h>
#include <avr/wdt.h>
#include <stdbool.h>
#include <stdint.h>

enum {
    ImageDivisor = 0, // EEPROM address of the tempo divisor
    ImageReload = 1,  // and of the tempo reload
    ImageFirstPair = 2,
    MaxNotePairs = 63,
    EndOfMelody = 0xFF, // a duration code that ends the melody
    Pause = 0,          // the pitch code of a pause
    TempoCountTop = 255,
    TuningPitch = 70,         // 62 500 / 71 = 880.28 Hz, the A above the middle one
    TuningUnitCounts = 15625, // 4 s of Timer0 counts
    TuningUnits = 5,          // and the tuning tone lasts five of them at most: 20 s
    ErasedCalibration = 0xFF,
};

// A press counts when the button still reads pressed this many Timer0 counts (5.1 ms) after it
// woke the chip: a contact's bounce and a spike on the line are over by then. A release counts
// after as many counts of reading released in a row. The melody starts a fixed number of counts
// after the press woke the chip (7.2 ms), whatever its setup took, so the first note comes at the
// same moment after every press; the setup (the header, the tenths, the pairs of no length at the
// start) fits in the counts after the debounce.
enum { DebounceCounts = 20, MelodyStartCount = DebounceCounts + 8 };

#define SPEAKER_BIT PB3 // OC1A
#define BUTTON_BIT PD2  // INT0

// The melody's time: whole thirty-seconds since its start and Timer0 counts into the present one.
static volatile uint16_t elapsedUnits;
static volatile uint16_t elapsedCounts;
// Timer0 counts in a thirty-second; 0 while no melody plays, when the interrupt only counts
// counts (used by the debounce).
static uint16_t unitCounts;
// The button as read at each Timer0 count, the latest in bit 0 (1: pressed).
static volatile uint8_t buttonReadings;

// The calibration the window's tuning writes; erased, the factory value stays in OSCCAL. The
// build places its section at the last byte of the flash, where no program grows into it.
static const uint8_t OscillatorCalibration __attribute__((section(".calibration"), used)) =
    ErasedCalibration;

ISR(TIMER0_COMPA_vect) {
    buttonReadings = (uint8_t)(buttonReadings << 1) | !(PIND & _BV(BUTTON_BIT));
    if (++elapsedCounts == unitCounts) {
        elapsedCounts = 0;
        ++elapsedUnits;
    }
}

// The button woke the chip from power-down. INT0 is a level interrupt (the only kind that wakes
// the chip from power-down), so it is switched off until the next sleep.
ISR(INT0_vect) {
    GIMSK &= (uint8_t)~_BV(INT0);
}

// A moment of the melody: a whole number of thirty-seconds and counts into the next one
// (counts < the counts of a thirty-second, or 0).
typedef struct {
    uint16_t units;
    uint16_t counts;
} Moment;

static bool Reached(Moment m) {
    const uint16_t units = elapsedUnits;
    return units > m.units || (units == m.units && elapsedCounts >= m.counts);
}

// Sleeps (in idle mode, where Timer0 keeps counting) until the moment has come. The check and the
// sleep are one step: an interrupt between them would otherwise be slept through.
static inline void WaitFor(Moment m) {
    for (;;) {
        cli();
        if (Reached(m)) {
            sei();
            return;
        }
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
    }
}

// Waits for the next Timer0 count and returns whether the button read pressed at it.
static bool PressedAtNextCount(void) {
    const uint8_t before = (uint8_t)elapsedCounts; // a byte is read in one go
    for (;;) {
        cli();
        if ((uint8_t)elapsedCounts != before)
            break;
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
    }
    sei();
    return buttonReadings & 1;
}

// Timer0 counting 256 µs steps for the debounce and the melody, its first count a whole one
// after now (the prescaler is reset with it); the waits sleep in idle mode.
static void StartClock(void) {
    set_sleep_mode(SLEEP_MODE_IDLE);
    unitCounts = 0;
    elapsedCounts = 0;
    elapsedUnits = 0;
    OCR0A = 0;
    TCCR0A = _BV(WGM01); // CTC
    GTCCR = _BV(PSR10);
    TCCR0B = _BV(CS02); // clock / 256
    TIFR = _BV(OCF0A);  // no stale match
    TIMSK = _BV(OCIE0A);
}

// Whether the button still reads pressed DebounceCounts counts after the clock started.
static bool PressedThroughDebounce(void) {
    bool pressed = true;
    for (uint8_t n = 0; n < DebounceCounts; ++n)
        pressed = PressedAtNextCount();
    return pressed;
}

static void StopClock(void) {
    TIMSK = 0;
    TCCR0B = 0;
}

// Returns once the button has read released through DebounceCounts counts in a row.
static void WaitForRelease(void) {
    uint8_t run = 0;
    while (run < DebounceCounts)
        run = PressedAtNextCount() ? 0 : run + 1;
}

// The tone of a pitch code on OC1A, starting high now: the compare output is forced once before
// the timer starts, so the first half period begins at the note's start.
static void ToneOn(uint8_t pitch) {
    OCR1A = pitch;
    TCNT1 = 0;
    TCCR1A = _BV(COM1A0);            // toggle OC1A on a match
    TCCR1C = _BV(FOC1A);             // OC1A high (it is low between notes)
    TCCR1B = _BV(WGM12) | _BV(CS11); // CTC up to OCR1A, clock / 8
}

// Silence: the timer stopped, OC1A brought back low, and the pin handed back to PORTB3 (low).
static void ToneOff(void) {
    TCCR1B = 0;
    __asm__ __volatile__("nop"); // the pin's synchroniser catches up with the last toggle
    if (PINB & _BV(SPEAKER_BIT))
        TCCR1C = _BV(FOC1A);
    TCCR1A = 0;
    PORTB &= (uint8_t)~_BV(SPEAKER_BIT);
}

// A byte of the EEPROM. Nothing writes the EEPROM while the program runs (the programmer holds
// the chip in reset), so no write can be in progress.
static uint8_t EepromByte(uint8_t address) {
    EEAR = address;
    EECR = _BV(EERE);
    return EEDR;
}

// 9 c / 10 rounded down, for each duration code c below 0xFF: the whole thirty-seconds of a
// note's sound.
#define NINE_TENTHS(c) (9 * (c) / 10)
#define NINE_TENTHS_4(c) NINE_TENTHS(c), NINE_TENTHS(c + 1), NINE_TENTHS(c + 2), NINE_TENTHS(c + 3)
#define NINE_TENTHS_16(c)                                                                          \
    NINE_TENTHS_4(c), NINE_TENTHS_4(c + 4), NINE_TENTHS_4(c + 8), NINE_TENTHS_4(c + 12)
#define NINE_TENTHS_64(c)                                                                          \
    NINE_TENTHS_16(c), NINE_TENTHS_16(c + 16), NINE_TENTHS_16(c + 32), NINE_TENTHS_16(c + 48)
static const uint8_t NineTenths[256] PROGMEM = {NINE_TENTHS_64(0), NINE_TENTHS_64(64),
                                                NINE_TENTHS_64(128), NINE_TENTHS_64(192)};

// tenthCounts[b] and tenthCarry[b]: b/10 of a thirty-second in counts, rounded, halves up, as
// counts into a thirty-second and a carry of a whole one (when a thirty-second is shorter than
// 5 counts, the rounding can give all of it).
static uint16_t tenthCounts[10];
static uint8_t tenthCarry[10];

static void WorkOutTenths(uint16_t unit) {
    // With unit = 10 q + r, (b unit + 5) / 10 = b q + (b r + 5) / 10, summed up without a
    // multiplication.
    const uint16_t q = unit / 10;
    const uint8_t r = unit % 10;
    uint16_t whole = 0; // b q
    uint8_t part = 5;   // b r + 5, at most 86
    for (uint8_t b = 0; b < 10; ++b) {
        const uint16_t counts = whole + part / 10;
        tenthCarry[b] = counts == unit;
        tenthCounts[b] = counts == unit ? 0 : counts;
        whole += q;
        part += r;
    }
}

// The moment a note of `duration` starting at `startUnits` falls silent: 9/10 of it on, where
// 9 c = 10 a + b.
static inline Moment SoundEnd(uint16_t startUnits, uint8_t duration) {
    const uint8_t a = pgm_read_byte(&NineTenths[duration]);
    const uint8_t b = (uint8_t)((duration << 3) + duration - ((a << 3) + (a << 1)));
    const Moment m = {startUnits + a + tenthCarry[b], tenthCounts[b]};
    return m;
}

// The index of the present note pair, 0 to MaxNotePairs.
static uint8_t pairIndex;

// The duration code of the pair at pairIndex or the first after it that lasts, with pairIndex
// moved to it; EndOfMelody where the melody ends first.
static uint8_t LastingDuration(void) {
    for (; pairIndex < MaxNotePairs; ++pairIndex) {
        const uint8_t duration = EepromByte(ImageFirstPair + 2 * pairIndex);
        if (duration != 0)
            return duration;
    }
    return EndOfMelody;
}

// Plays the image in EEPROM once, starting MelodyStartCount counts after StartClock.
static void PlayMelody(void) {
    const uint16_t divisor = EepromByte(ImageDivisor);
    const uint16_t count = TempoCountTop - EepromByte(ImageReload);
    const uint16_t unit = divisor * count; // Timer0 counts in a thirty-second, at most 65 025
    if (unit == 0)
        return;
    WorkOutTenths(unit);
    pairIndex = 0;
    uint8_t duration = LastingDuration();
    uint8_t pitch = EepromByte(ImageFirstPair + 2 * pairIndex + 1);
    Moment soundEnd = SoundEnd(0, duration);
    uint16_t startUnits = 0;
    while (duration != EndOfMelody) {
        const bool sounds = pitch != Pause;
        if (startUnits == 0) {
            // The melody's time begins with its first note, at its fixed count after the press.
            const Moment melodyStart = {0, MelodyStartCount};
            WaitFor(melodyStart);
            cli();
            unitCounts = unit;
            elapsedCounts = 0;
            elapsedUnits = 0;
            sei();
        } else {
            const Moment start = {startUnits, 0};
            WaitFor(start);
        }
        if (sounds)
            ToneOn(pitch);
        // The next note that lasts is found and worked out while this one sounds, so that it
        // can start at its count even when this one sounds to its very end.
        startUnits += duration;
        ++pairIndex;
        duration = LastingDuration();
        const uint8_t nextPitch = EepromByte(ImageFirstPair + 2 * pairIndex + 1);
        const Moment nextSoundEnd = SoundEnd(startUnits, duration);
        if (sounds) {
            WaitFor(soundEnd);
            ToneOff();
        }
        pitch = nextPitch;
        soundEnd = nextSoundEnd;
    }
    const Moment end = {startUnits, 0};
    WaitFor(end);
    unitCounts = 0;
}

// The reference tone of the tuning mode, while the button is held (until it has read released
// for DebounceCounts counts) or for 20 s.
static void PlayTuningTone(void) {
    cli();
    unitCounts = TuningUnitCounts;
    elapsedCounts = 0;
    elapsedUnits = 0;
    sei();
    ToneOn(TuningPitch);
    uint8_t released = 0;
    while (released < DebounceCounts && (uint8_t)elapsedUnits < TuningUnits)
        released = PressedAtNextCount() ? 0 : released + 1;
    ToneOff();
    unitCounts = 0;
}

// Power-down until the button pulls INT0 low. Everything else is off: the timers, the analog
// comparator (disabled at start), the watchdog and the brown-out detector (not enabled by the
// factory fuses).
static void SleepUntilPressed(void) {
    StopClock();
    cli();
    MCUCR &= (uint8_t) ~(_BV(ISC01) | _BV(ISC00)); // INT0 on a low level
    GIMSK |= _BV(INT0);
    set_sleep_mode(SLEEP_MODE_PWR_DOWN);
    sleep_enable();
    sei();
    sleep_cpu();
    sleep_disable();
}

// OSCCAL moved to the flash's calibration byte, unless it is erased, one step at a time: the
// datasheets warn that the oscillator changing by more than 2 % from one cycle to the next can
// upset the CPU. (At most 255 steps: a value the chip's OSCCAL cannot hold ends it too.)
static void LoadCalibration(void) {
    const uint8_t calibration = pgm_read_byte(&OscillatorCalibration);
    if (calibration == ErasedCalibration)
        return;
    for (uint8_t n = 0; n < 255 && OSCCAL != calibration; ++n)
        OSCCAL = OSCCAL < calibration ? OSCCAL + 1 : OSCCAL - 1;
}

int main(void) {
    clock_prescale_set(clock_div_8);
    LoadCalibration();
    MCUSR = 0;
    wdt_disable();
    ACSR = _BV(ACD);

    // The speaker's pin an output, low; every other pin an input with its pull-up, so that none
    // floats (and draws current) while the chip sleeps, the button's pin included.
    DDRA = 0;
    PORTA = 0xFF;
    DDRB = _BV(SPEAKER_BIT);
    PORTB = (uint8_t)~_BV(SPEAKER_BIT);
    DDRD = 0;
    PORTD = 0xFF;

    // Held at power-up (pressed at the first reading, a count after the pull-up was switched on,
    // and still after the debounce): the tuning tone, then a bell as usual once the button is
    // released.
    StartClock();
    if (PressedAtNextCount()) {
        if (PressedThroughDebounce())
            PlayTuningTone();
        // A tone ended by the release has read it released already; one ended at 20 s waits.
        if (buttonReadings & 1)
            WaitForRelease();
    }
    for (;;) {
        SleepUntilPressed();
        StartClock();
        if (PressedThroughDebounce()) {
            PlayMelody();
            // A press that is on at the melody's end and already was a count before it began
            // during the melody, and only its release is waited for: holding the button plays
            // the melody once. A press after that, even at the very end, wakes the chip from
            // its sleep at once and plays the melody again.
            if (!(buttonReadings & 2))
                continue;
        }
        WaitForRelease();
    }
}
