#include "tools/ImageTool.h"

#include "convert/ImageFiles.h"
#include "convert/Rtttl.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/TextFormat.h"
#include "sound/RingerSound.h"
#include "sound/WavFile.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace imagetool {

namespace {

const char *const HelpText =
    "Użycie: zelvaro-image [--input notes|rtttl|image] [--tempo N]\n"
    "                      [--format ihex|bin|hex|wav|notes|rtttl] [-o PLIK] PLIK\n"
    "\n"
    "Kompiluje melodię z pliku tekstowego (strona kodowa 1250, dowolne końce wierszy)\n"
    "do 128-bajtowego obrazu pamięci EEPROM dzwonka: nagłówek tempa w bajtach 0 i 1,\n"
    "do 63 nut w bajtach 2 do 127. Obraz jest taki sam, jaki program zapisuje w dzwonku.\n"
    "Czyta też melodie w RTTTL i gotowe obrazy, a melodię zapisuje także jako tekst:\n"
    "w zapisie nut programu albo w RTTTL, albo jako dźwięk, który zagra dzwonek (WAV).\n"
    "Każdą zmianę melodii zgłasza jako uwagę. Obraz zapisany znów jako obraz albo WAV\n"
    "zostaje bajt w bajt taki, jaki jest; --tempo zmienia w nim tylko nagłówek tempa.\n"
    "\n"
    "Opcje:\n"
    "  --input notes   plik w zapisie nut\n"
    "  --input rtttl   plik RTTTL (nazwa:d=4,o=5,b=125:8c6,8d6,e6)\n"
    "  --input image   obraz: surowe 128 bajtów, Intel HEX albo listing szesnastkowy\n"
    "                  (bez --input rodzaj pliku rozpoznaje się po jego zawartości)\n"
    "  --tempo N       tempo w uderzeniach na minutę (domyślnie tempo b melodii RTTTL,\n"
    "                  tempo z nagłówka obrazu albo 125; okno tempa przyjmuje\n"
    "                  wartości od 30 do 300)\n"
    "  --format ihex   obraz w formacie Intel HEX (domyślnie)\n"
    "  --format bin    obraz jako surowe 128 bajtów\n"
    "  --format hex    obraz jako 8 wierszy po 16 bajtów zapisanych szesnastkowo\n"
    "  --format wav    melodia tak, jak zagra ją dzwonek: plik WAV (PCM, mono,\n"
    "                  44 100 Hz, 16 bitów)\n"
    "  --format notes  melodia w zapisie nut programu\n"
    "  --format rtttl  melodia w RTTTL z tempem b\n"
    "  -o PLIK         zapisz wynik do PLIKU (domyślnie na standardowe wyjście)\n"
    "  -h, --help      wyświetl tę pomoc\n"
    "\n"
    "Zamiast PLIKU można podać -, aby czytać ze standardowego wejścia.\n"
    "\n"
    "Przykład: obraz w formacie Intel HEX zapisany do EEPROM programatorem avrdude:\n"
    "  zelvaro-image --tempo 140 -o dzwonek.hex melodia.txt\n"
    "  avrdude -c PROGRAMATOR -p UKŁAD -U eeprom:w:dzwonek.hex:i\n"
    "Przykład: melodia RTTTL w zapisie nut:\n"
    "  zelvaro-image --format notes -o melodia.txt dzwonek.rtttl\n";

const std::string HelpHint = "Pomoc: zelvaro-image --help";

// What the user did wrong or what the system refused, as one Polish line.
struct Failure {
    std::string message;
};

std::string Quoted(std::string_view s) {
    return "„" + std::string(s) + "”";
}

std::optional<int32_t> ParseTempo(const std::string &text) {
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    if (pos == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        if (value > int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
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
    return std::nullopt;
}

enum class InputOption { Notes, Rtttl, Image };

std::optional<InputOption> ParseInput(std::string_view text) {
    if (text == "notes")
        return InputOption::Notes;
    if (text == "rtttl")
        return InputOption::Rtttl;
    if (text == "image")
        return InputOption::Image;
    return std::nullopt;
}

struct Options {
    bool help = false;
    std::optional<InputOption> kind; // none: told by the content
    std::optional<int32_t> tempo;
    Format format = Format::IntelHex;
    std::string output; // empty: standard output
    std::string input;
};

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
                throw Failure{"brak wartości po opcji " + Quoted(name) + ". " + HelpHint};
            return args[++k];
        };
        const auto is = [&](const std::string &name) {
            return a == name || (a.rfind(name + "=", 0) == 0 && name.size() > 2);
        };
        if (!optionsEnd && (a == "-h" || a == "--help")) {
            o.help = true;
            return o;
        } else if (!optionsEnd && is("--tempo")) {
            const std::string text = value("--tempo");
            const auto tempo = ParseTempo(text);
            if (!tempo)
                throw Failure{"nieprawidłowe tempo " + Quoted(text) +
                              ": podaj liczbę całkowitą, np. --tempo 125."};
            o.tempo = *tempo;
        } else if (!optionsEnd && is("--format")) {
            const std::string text = value("--format");
            const auto format = ParseFormat(text);
            if (!format)
                throw Failure{"nieznany format " + Quoted(text) +
                              ": wybierz ihex, bin, hex, wav, notes albo rtttl."};
            o.format = *format;
        } else if (!optionsEnd && is("--input")) {
            const std::string text = value("--input");
            const auto kind = ParseInput(text);
            if (!kind)
                throw Failure{"nieznany rodzaj wejścia " + Quoted(text) +
                              ": wybierz notes, rtttl albo image."};
            o.kind = *kind;
        } else if (!optionsEnd && a == "-o") {
            o.output = value("-o");
            if (o.output.empty())
                throw Failure{"pusta nazwa pliku po opcji „-o”."};
        } else if (!optionsEnd && a == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && a.size() > 1 && a[0] == '-') {
            throw Failure{"nieznana opcja " + Quoted(a) + ". " + HelpHint};
        } else {
            if (haveInput)
                throw Failure{"podaj tylko jeden plik melodii (nadmiarowy: " + Quoted(a) + ")."};
            o.input = a;
            haveInput = true;
        }
    }
    if (!haveInput)
        throw Failure{"nie podano pliku melodii. " + HelpHint};
    return o;
}

// A stream given in place of standard input (tests): the same limit as a file.
std::string ReadStream(std::istream &in) {
    std::string bytes(platform::MaxTextFileBytes + 1, '\0');
    in.read(&bytes[0], std::streamsize(bytes.size()));
    if (in.bad())
        throw Failure{"nie można odczytać standardowego wejścia."};
    bytes.resize(std::size_t(in.gcount()));
    if (bytes.size() > platform::MaxTextFileBytes)
        throw Failure{"nie można odczytać standardowego wejścia: ponad " +
                      std::to_string(platform::MaxTextFileBytes / (1024 * 1024)) +
                      " MiB danych, za dużo na melodię."};
    return bytes;
}

// Writing the image over the melody it was made from would lose the melody.
void RefuseOutputOverInput(const Options &o, int inFd) {
    if (o.output.empty() || o.output == "-")
        return;
    struct stat input {};
    struct stat output {};
    const bool haveInput = o.input == "-" ? inFd >= 0 && ::fstat(inFd, &input) == 0
                                          : ::stat(o.input.c_str(), &input) == 0;
    if (!haveInput || ::stat(o.output.c_str(), &output) != 0)
        return;
    if (input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        throw Failure{
            "plik wyjściowy " + Quoted(o.output) + " to plik melodii" +
            (o.input == "-" ? std::string(" ze standardowego wejścia") : " " + Quoted(o.input)) +
            "; podaj po „-o” inny plik."};
}

// The platform's messages are sentences for the window's boxes; after "zelvaro-image: " every
// message starts in lower case.
std::string LowerFirst(std::string message) {
    static const char *const Capitals[][2] = {{"Ą", "ą"}, {"Ć", "ć"}, {"Ę", "ę"},
                                              {"Ł", "ł"}, {"Ń", "ń"}, {"Ó", "ó"},
                                              {"Ś", "ś"}, {"Ź", "ź"}, {"Ż", "ż"}};
    if (!message.empty() && message[0] >= 'A' && message[0] <= 'Z')
        message[0] = char(message[0] - 'A' + 'a');
    for (const auto &c : Capitals)
        if (message.rfind(c[0], 0) == 0)
            message.replace(0, std::strlen(c[0]), c[1]);
    return message;
}

void AppendHexByte(std::string &s, uint8_t b) {
    static const char Digits[] = "0123456789ABCDEF";
    s += Digits[b >> 4];
    s += Digits[b & 0x0F];
}

} // namespace

std::string FormatImage(const RingerImage &image, Format format) {
    constexpr size_t PerLine = 16;
    std::string s;
    switch (format) {
    case Format::Binary:
        s.assign(image.begin(), image.end());
        break;
    case Format::Wav:
        s = sound::WavFile(sound::Render(image));
        break;
    case Format::HexListing:
        for (size_t k = 0; k < image.size(); ++k) {
            AppendHexByte(s, image[k]);
            s += (k + 1) % PerLine == 0 ? '\n' : ' ';
        }
        break;
    case Format::IntelHex:
        for (size_t at = 0; at < image.size(); at += PerLine) {
            const uint8_t head[] = {uint8_t(PerLine), uint8_t(at >> 8), uint8_t(at), 0x00};
            uint8_t sum = 0;
            s += ':';
            for (uint8_t b : head) {
                AppendHexByte(s, b);
                sum += b;
            }
            for (size_t k = at; k < at + PerLine; ++k) {
                AppendHexByte(s, image[k]);
                sum += image[k];
            }
            AppendHexByte(s, uint8_t(-sum));
            s += '\n';
        }
        s += ":00000001FF\n";
        break;
    case Format::Notes:
    case Format::Rtttl:
        // Melodies, not images: written from the notes, with the reports they need.
        break;
    }
    return s;
}

namespace {

// The output for the file's bytes, with what the user should know on the way: the form taken
// when the content told it, and every change to the melody.
std::string Produce(const Options &o, const std::string &bytes, std::vector<std::string> &notes) {
    convert::Input kind = convert::Input::Notes;
    if (!o.kind) {
        kind = convert::Sniff(bytes);
        if (kind != convert::Input::Notes)
            notes.push_back(std::string("wejście rozpoznane jako ") + convert::InputName(kind) +
                            ".");
    } else if (*o.kind == InputOption::Rtttl) {
        kind = convert::Input::Rtttl;
    } else if (*o.kind == InputOption::Image) {
        kind = convert::SniffImage(bytes);
    }

    const bool imageIn = kind != convert::Input::Notes && kind != convert::Input::Rtttl;
    const bool imageOut = o.format != Format::Notes && o.format != Format::Rtttl;
    convert::Melody melody;
    RingerImage image{};
    if (kind == convert::Input::Notes) {
        // Line ends made CR LF, as when the file is opened in the window.
        const std::string text = platform::ToCrLfText(bytes);
        image = BuildRingerImage(text, o.tempo.value_or(DefaultTempo));
        melody = convert::ReadNotation(text);
        melody.tempo = o.tempo.value_or(DefaultTempo);
    } else if (imageIn && imageOut) {
        // An image written as an image, or played, stays as it stands, codes that no note
        // gives and all: the ringer takes every byte as it is. Only --tempo replaces the header.
        image = convert::ReadImageFile(bytes, kind);
        if (o.tempo)
            convert::SetTempo(image, *o.tempo);
        melody.tempo = o.tempo;
    } else {
        melody = kind == convert::Input::Rtttl
                     ? convert::ReadRtttl(convert::DecodeText(bytes))
                     : convert::ReadImage(convert::ReadImageFile(bytes, kind));
        // The tempo given wins over the tune's own; an image without one gets the default.
        melody.tempo = o.tempo ? o.tempo : melody.tempo ? melody.tempo : DefaultTempo;
        image = BuildRingerImage(convert::WriteNotation(melody.notes), *melody.tempo);
    }
    // The tempo the header was written from; none for an image that keeps its own.
    const std::optional<int32_t> tempo = melody.tempo;
    for (const std::string &change : melody.changes)
        notes.push_back("uwaga: " + LowerFirst(change));

    switch (o.format) {
    case Format::Notes:
        if (kind != convert::Input::Notes && !o.tempo)
            notes.push_back("uwaga: zapis nut nie zawiera tempa; tempo melodii to " +
                            std::to_string(*tempo) + ".");
        return convert::WriteNotation(melody.notes);
    case Format::Rtttl: {
        convert::Changes changes;
        const std::string rtttl = convert::WriteRtttl(
            melody.notes, *tempo, convert::RtttlName(o.input == "-" ? "Bez nazwy" : o.input),
            changes);
        for (const std::string &change : changes)
            notes.push_back("uwaga: " + LowerFirst(change));
        return rtttl + "\n";
    }
    default:
        if (tempo && *tempo > 0 && *tempo < 20)
            notes.push_back("uwaga: tempo " + std::to_string(*tempo) +
                            " jest wolniejsze, niż dzwonek potrafi zagrać; zapisano "
                            "najwolniejsze możliwe (około 19 na minutę).");
        return FormatImage(image, o.format);
    }
}

} // namespace

int Run(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
        std::ostream &err, int inFd) {
    try {
        const Options o = ParseArgs(args);
        if (o.help) {
            out << HelpText << std::flush;
            return ExitOk;
        }
        const std::string bytes = o.input != "-" ? platform::ReadTextFileBytes(o.input)
                                  : inFd >= 0    ? platform::ReadTextInputBytes(inFd)
                                                 : ReadStream(in);
        RefuseOutputOverInput(o, inFd);
        std::vector<std::string> notes;
        const std::string output = Produce(o, bytes, notes);
        for (const std::string &note : notes)
            err << "zelvaro-image: " << note << '\n';
        if (o.output.empty() || o.output == "-") {
            out.write(output.data(), std::streamsize(output.size()));
            out.flush();
            if (!out)
                throw Failure{"nie można zapisać na standardowe wyjście."};
        } else {
            platform::ReplaceFile(o.output, output);
        }
        return ExitOk;
    } catch (const Failure &f) {
        err << "zelvaro-image: " << f.message << '\n';
    } catch (const platform::PlatformError &e) {
        err << "zelvaro-image: " << LowerFirst(e.what()) << '\n';
    } catch (const std::bad_alloc &) {
        err << "zelvaro-image: za mało pamięci.\n";
    }
    return ExitError;
}

} // namespace imagetool
