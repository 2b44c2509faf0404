// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ImageTool.h"

#include "convert/ImageFiles.h"
#include "convert/Midi.h"
#include "convert/Rtttl.h"
#include "platform/PlatformError.h"
#include "platform/TextFile.h"
#include "platform/TextFormat.h"
#include "platform/Version.h"
#include "sound/RingerSound.h"
#include "sound/WavFile.h"
#include "tools/Messages.h"

#include <algorithm>
#include <cctype>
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

// A stream given in place of standard input (tests): the same limit as a file.
std::string ReadStream(std::istream &in) {
    std::string bytes(platform::MaxTextFileBytes + 1, '\0');
    in.read(&bytes[0], std::streamsize(bytes.size()));
    if (in.bad())
        throw Failure{Tr("nie można odczytać standardowego wejścia.")};
    bytes.resize(std::size_t(in.gcount()));
    if (bytes.size() > platform::MaxTextFileBytes)
        throw Failure{Fill(Tr("nie można odczytać standardowego wejścia: ponad %1 MiB danych, "
                              "za dużo na melodię."),
                           {std::to_string(platform::MaxTextFileBytes / (1024 * 1024))})};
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
            o.input == "-"
                ? Fill(Tr("plik wyjściowy %1 to plik melodii ze standardowego wejścia; podaj po "
                          "„-o” inny plik."),
                       {Quote(o.output)})
                : Fill(Tr("plik wyjściowy %1 to plik melodii %2; podaj po „-o” inny plik."),
                       {Quote(o.output), Quote(o.input)})};
}

// The platform's messages are sentences for the window's boxes; after "zelvaro-image: " every
// message starts in lower case, but for a word in capitals ("MIDI file, ...").
std::string LowerFirst(std::string message) {
    if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[1])))
        return message;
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

// A change the converter made to the melody, as a remark after the program's name.
std::string Remark(const std::string &change) {
    return Fill(Tr("uwaga: %1"), {LowerFirst(change)});
}

// The part a user most likely wants of a MIDI file, as a melody; a file without notes is
// refused, as it gives nothing to import.
convert::Melody ReadMidiMelody(const std::string &bytes, const std::string &input) {
    const convert::MidiFile file = convert::ReadMidi(bytes);
    if (file.parts.empty())
        throw convert::ConvertError(Tr("Plik MIDI nie zawiera żadnej nuty: nie ma czego "
                                       "zaimportować."));
    return convert::ReadMidiPart(file, convert::DefaultPart(file), input == "-" ? "" : input)
        .melody;
}

} // namespace

std::string FormatImage(const RingerImage &image, Format format) {
    std::string s;
    switch (format) {
    case Format::Binary:
        s.assign(image.begin(), image.end());
        break;
    case Format::Wav:
        s = sound::WavFile(sound::Render(image));
        break;
    case Format::HexListing:
        s = convert::WriteHexListing(image);
        break;
    case Format::IntelHex:
        s = convert::WriteIntelHex(image);
        break;
    case Format::Notes:
    case Format::Rtttl:
        // Melodies, not images: written from the notes, with the reports they need.
    case Format::Midi:
        // Needs the melody's tempo and name beside the image.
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
            notes.push_back(Fill(Tr("wejście rozpoznane jako %1."), {convert::InputName(kind)}));
        // Bytes that no text holds (before a zero byte, where the text ends and which has a
        // remark of its own), in a size no EEPROM has: most likely an image or another binary
        // file, which the notation makes next to nothing of.
        else if (!convert::CanBeText(std::string_view(bytes).substr(0, bytes.find('\0'))))
            notes.push_back(
                o.input == "-"
                    ? std::string(Tr("uwaga: standardowe wejście nie jest tekstem (ma bajty, "
                                     "których tekst nie zawiera), a nie ma rozmiaru obrazu EEPROM "
                                     "(128, 256, 512, 1024, 2048 lub 4096 bajtów): skompilowano "
                                     "go jako zapis nut."))
                    : Fill(Tr("uwaga: plik %1 nie jest tekstem (ma bajty, których tekst nie "
                              "zawiera), a nie ma rozmiaru obrazu EEPROM (128, 256, 512, 1024, "
                              "2048 lub 4096 bajtów): skompilowano go jako zapis nut."),
                           {Quote(o.input)}));
    } else if (*o.kind == InputOption::Rtttl) {
        kind = convert::Input::Rtttl;
    } else if (*o.kind == InputOption::Image) {
        kind = convert::SniffImage(bytes);
    } else if (*o.kind == InputOption::Midi) {
        kind = convert::Input::Midi;
    }

    const bool imageIn = kind != convert::Input::Notes && kind != convert::Input::Rtttl &&
                         kind != convert::Input::Midi;
    const bool imageOut = o.format != Format::Notes && o.format != Format::Rtttl;
    convert::Melody melody;
    RingerImage image{};
    if (kind == convert::Input::Notes) {
        // Line ends made CR LF, as when the file is opened in the window.
        const std::string text = platform::ToCrLfText(bytes);
        image = BuildRingerImage(text, o.tempo.value_or(DefaultTempo));
        melody = convert::ReadNotation(text);
        melody.tempo = o.tempo.value_or(DefaultTempo);
        // As the window warns when it opens such a file.
        if (bytes.find('\0') != std::string::npos)
            notes.push_back(
                o.input == "-"
                    ? std::string(Tr("uwaga: standardowe wejście zawiera bajt zerowy: tekst za nim "
                                     "pominięto."))
                    : Fill(Tr("uwaga: plik %1 zawiera bajt zerowy: tekst za nim pominięto."),
                           {Quote(o.input)}));
    } else if (imageIn && imageOut) {
        // An image written as an image, or played, stays as it stands, codes that no note
        // gives and all: the ringer takes every byte as it is. Only --tempo replaces the header.
        image = convert::ReadImageFile(bytes, kind);
        if (o.tempo)
            convert::SetTempo(image, *o.tempo);
        melody.tempo = o.tempo;
    } else {
        melody = kind == convert::Input::Rtttl ? convert::ReadRtttl(convert::DecodeText(bytes))
                 : kind == convert::Input::Midi
                     ? ReadMidiMelody(bytes, o.input)
                     : convert::ReadImage(convert::ReadImageFile(bytes, kind));
        // What the ringer does at the tune's own tempo is said below, for the tempo used.
        if (melody.tempo) {
            const auto remark = std::find(melody.changes.begin(), melody.changes.end(),
                                          convert::TempoRemark(*melody.tempo));
            if (remark != melody.changes.end())
                melody.changes.erase(remark);
        }
        // The tempo given wins over the tune's own; an image without one gets the default.
        melody.tempo = o.tempo ? o.tempo : melody.tempo ? melody.tempo : DefaultTempo;
        image = BuildRingerImage(convert::WriteNotation(melody.notes), *melody.tempo);
    }
    // The tempo the header was written from; none for an image that keeps its own.
    const std::optional<int32_t> tempo = melody.tempo;
    for (const std::string &change : melody.changes)
        notes.push_back(Remark(change));
    // What the ringer does at a tempo the tempo dialog would refuse.
    if (const std::string remark = tempo ? convert::TempoRemark(*tempo) : ""; !remark.empty())
        notes.push_back(Remark(remark));

    switch (o.format) {
    case Format::Notes:
        if (kind != convert::Input::Notes && !o.tempo)
            notes.push_back(Fill(Tr("uwaga: zapis nut nie zawiera tempa; tempo melodii to %1."),
                                 {std::to_string(*tempo)}));
        {
            // A text file whose last line ends as every other does.
            const std::string text = convert::WriteNotation(melody.notes);
            return text.empty() ? text : text + "\r\n";
        }
    case Format::Rtttl: {
        convert::Changes changes;
        const std::string rtttl = convert::WriteRtttl(
            melody.notes, *tempo, convert::RtttlName(o.input == "-" ? Tr("Bez nazwy") : o.input),
            changes);
        for (const std::string &change : changes)
            notes.push_back(Remark(change));
        return rtttl + "\n";
    }
    case Format::Midi:
        // An image that keeps its own header is written at the tempo it reads back as.
        return convert::WriteMidi(image, tempo ? tempo : convert::TempoOf(image[0], image[1]),
                                  convert::MidiName(o.input == "-" ? Tr("Bez nazwy") : o.input));
    default:
        return FormatImage(image, o.format);
    }
}

} // namespace

int Run(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
        std::ostream &err, int inFd) {
    try {
        const Options o = ParseArgs(args);
        if (o.help) {
            out << Tr(HelpText) << std::flush;
            return ExitOk;
        }
        if (o.version) {
            out << platform::VersionText() << std::flush;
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
                throw Failure{Tr("nie można zapisać na standardowe wyjście.")};
        } else {
            platform::ReplaceFile(o.output, output);
        }
        return ExitOk;
    } catch (const Failure &f) {
        err << "zelvaro-image: " << f.message << '\n';
    } catch (const platform::PlatformError &e) {
        err << "zelvaro-image: " << LowerFirst(e.what()) << '\n';
    } catch (const std::bad_alloc &) {
        err << "zelvaro-image: " << Tr("za mało pamięci.") << '\n';
    }
    return ExitError;
}

} // namespace imagetool
