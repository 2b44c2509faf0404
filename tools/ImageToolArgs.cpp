// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ImageToolArgs.h"

#include "platform/TextFormat.h"
#include "tools/Messages.h"

namespace imagetool {

const char *const HelpText =
    N_("Użycie: zelvaro-image [--input notes|rtttl|image|midi] [--tempo N]\n"
       "                      [--format ihex|bin|hex|wav|notes|rtttl|midi] [-o PLIK]\n"
       "                      PLIK\n"
       "\n"
       "Kompiluje melodię z pliku tekstowego (strona kodowa 1250, dowolne końce wierszy)\n"
       "do 128-bajtowego obrazu pamięci EEPROM dzwonka: nagłówek tempa w bajtach 0 i 1,\n"
       "do 63 nut w bajtach 2 do 127. Obraz jest taki sam, jaki program zapisuje w dzwonku.\n"
       "Czyta też melodie w RTTTL, pliki MIDI i gotowe obrazy, a melodię zapisuje także\n"
       "jako tekst: w zapisie nut programu albo w RTTTL, albo jako dźwięk, który zagra\n"
       "dzwonek (WAV), albo jako plik MIDI.\n"
       "Każdą zmianę melodii zgłasza jako uwagę. Obraz zapisany znów jako obraz albo\n"
       "zagrany (WAV, MIDI) zostaje bajt w bajt taki, jaki jest; --tempo zmienia w nim\n"
       "tylko nagłówek tempa.\n"
       "\n"
       "Opcje:\n"
       "  --input notes   plik w zapisie nut\n"
       "  --input rtttl   plik RTTTL (nazwa:d=4,o=5,b=125:8c6,8d6,e6)\n"
       "  --input image   obraz: surowe 128 bajtów, Intel HEX albo listing szesnastkowy\n"
       "  --input midi    plik MIDI (format 0 albo 1), z którego bierze się melodyczną\n"
       "                  partię o najwięcej nutach\n"
       "                  (bez --input rodzaj pliku rozpoznaje się po jego zawartości)\n"
       "  --tempo N       tempo w uderzeniach na minutę (domyślnie tempo b melodii RTTTL,\n"
       "                  pierwsze tempo pliku MIDI, tempo z nagłówka obrazu albo 125;\n"
       "                  okno tempa przyjmuje wartości od 30 do 300)\n"
       "  --format ihex   obraz w formacie Intel HEX (domyślnie)\n"
       "  --format bin    obraz jako surowe 128 bajtów\n"
       "  --format hex    obraz jako 8 wierszy po 16 bajtów zapisanych szesnastkowo\n"
       "  --format wav    melodia tak, jak zagra ją dzwonek: plik WAV (PCM, mono,\n"
       "                  44 100 Hz, 16 bitów)\n"
       "  --format notes  melodia w zapisie nut programu\n"
       "  --format rtttl  melodia w RTTTL z tempem b\n"
       "  --format midi   melodia tak, jak zagra ją dzwonek: plik MIDI (format 0)\n"
       "  -o PLIK         zapisz wynik do PLIKU (domyślnie na standardowe wyjście)\n"
       "  -h, --help      wyświetl tę pomoc\n"
       "  --version       wyświetl wersję programu i jego licencję\n"
       "\n"
       "Zamiast PLIKU można podać -, aby czytać ze standardowego wejścia.\n"
       "\n"
       "Przykład: obraz w formacie Intel HEX zapisany do EEPROM programatorem avrdude:\n"
       "  zelvaro-image --tempo 140 -o dzwonek.hex melodia.txt\n"
       "  avrdude -c PROGRAMATOR -p UKŁAD -U eeprom:w:dzwonek.hex:i\n"
       "Przykład: melodia RTTTL w zapisie nut:\n"
       "  zelvaro-image --format notes -o melodia.txt dzwonek.rtttl\n");

namespace {

std::string HelpHint() {
    return Tr("Pomoc: zelvaro-image --help");
}

std::optional<Format> ParseFormat(std::string_view text) {
    if (text == "ihex")
        return Format::IntelHex;
    if (text == "bin")
        return Format::Binary;
    if (text == "hex")
        return Format::HexListing;
    if (text == "wav")
        return Format::Wav;
    if (text == "notes")
        return Format::Notes;
    if (text == "rtttl")
        return Format::Rtttl;
    if (text == "midi")
        return Format::Midi;
    return std::nullopt;
}

std::optional<InputOption> ParseInput(std::string_view text) {
    if (text == "notes")
        return InputOption::Notes;
    if (text == "rtttl")
        return InputOption::Rtttl;
    if (text == "image")
        return InputOption::Image;
    if (text == "midi")
        return InputOption::Midi;
    return std::nullopt;
}

} // namespace

Options ParseArgs(const std::vector<std::string> &args) {
    Options o;
    bool haveInput = false;
    bool optionsEnd = false;
    for (size_t k = 1; k < args.size(); ++k) {
        const std::string &a = args[k];
        // The value of an option: after "=" in the same word, or the next word.
        const auto value = [&](const std::string &name) -> std::string {
            if (a.size() > name.size() && a[name.size()] == '=')
                return a.substr(name.size() + 1);
            if (k + 1 >= args.size())
                throw Failure{Fill(Tr("brak wartości po opcji %1. %2"), {Quote(name), HelpHint()})};
            return args[++k];
        };
        const auto is = [&](const std::string &name) {
            return a == name || (a.rfind(name + "=", 0) == 0 && name.size() > 2);
        };
        if (!optionsEnd && (a == "-h" || a == "--help")) {
            o.help = true;
            return o;
        } else if (!optionsEnd && a == "--version") {
            o.version = true;
            return o;
        } else if (!optionsEnd && is("--tempo")) {
            const std::string text = value("--tempo");
            const auto tempo = platform::ParseInt32(text);
            if (!tempo)
                throw Failure{Fill(Tr("nieprawidłowe tempo %1: podaj liczbę całkowitą, np. "
                                      "--tempo 125."),
                                   {Quote(text)})};
            o.tempo = *tempo;
        } else if (!optionsEnd && is("--format")) {
            const std::string text = value("--format");
            const auto format = ParseFormat(text);
            if (!format)
                throw Failure{Fill(Tr("nieznany format %1: wybierz ihex, bin, hex, wav, notes, "
                                      "rtttl albo midi."),
                                   {Quote(text)})};
            o.format = *format;
        } else if (!optionsEnd && is("--input")) {
            const std::string text = value("--input");
            const auto kind = ParseInput(text);
            if (!kind)
                throw Failure{Fill(Tr("nieznany rodzaj wejścia %1: wybierz notes, rtttl, image "
                                      "albo midi."),
                                   {Quote(text)})};
            o.kind = *kind;
        } else if (!optionsEnd && a == "-o") {
            o.output = value("-o");
            if (o.output.empty())
                throw Failure{Tr("pusta nazwa pliku po opcji „-o”.")};
        } else if (!optionsEnd && a == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && a.size() > 1 && a[0] == '-') {
            throw Failure{Fill(Tr("nieznana opcja %1. %2"), {Quote(a), HelpHint()})};
        } else {
            if (haveInput)
                throw Failure{
                    Fill(Tr("podaj tylko jeden plik melodii (nadmiarowy: %1)."), {Quote(a)})};
            o.input = a;
            haveInput = true;
        }
    }
    if (!haveInput)
        throw Failure{Fill(Tr("nie podano pliku melodii. %1"), {HelpHint()})};
    return o;
}

} // namespace imagetool
