#include "MelodyHighlighter.h"

#include "MelodyScan.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

namespace ui {
namespace {

// A block's state is how many notes the text holds up to its end, counted no further than the
// ringer's 63: past the cut every block has the same state, so an edit there re-highlights
// one line, and an edit before it only the lines up to the cut.
constexpr int CutReached = int(MaxNotePairs);

QColor Mix(const QColor &a, const QColor &b, double share) {
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

// A colour that reads on the base: kept when it stands far enough from the base's lightness,
// else moved to the text's side of it. A theme that gives a dark base but a dark link still
// gets a link colour it can read.
QColor Readable(QColor c, const QColor &base) {
    const bool darkBase = base.lightness() < 128;
    if (std::abs(c.lightness() - base.lightness()) >= 90)
        return c;
    return QColor::fromHsl(c.hslHue(), std::max(c.hslSaturation(), 120), darkBase ? 190 : 70);
}

} // namespace

void ScanBytes(QStringView text, std::string &bytes) {
    bytes.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[size_t(i)] = u < 0x80 ? char(u) : char(0x80);
    }
}

std::vector<ScannedNote> ScanText(QStringView text, uint32_t limit) {
    std::string bytes;
    ScanBytes(text, bytes);
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    return ScanNotes(data, uint32_t(bytes.size()), limit);
}

MelodyHighlighter::MelodyHighlighter(QPlainTextEdit *editor)
    : QSyntaxHighlighter(editor->document()), editor_(editor) {
    TakeColours();
    editor->installEventFilter(this);
}

void MelodyHighlighter::TakeColours() {
    const QPalette palette = editor_->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    for (auto &format : formats_)
        format = QTextCharFormat();

    formats_[Duration].setForeground(Readable(palette.color(QPalette::Link), base));
    formats_[Pitch].setForeground(text);
    // The visited-link colour is often a loud magenta: half of it in the text's colour is enough.
    const QColor visited = palette.color(QPalette::LinkVisited);
    formats_[Pause].setForeground(Readable(Mix(visited, text, 0.5), base));

    // The palette has no colour for an error; red, as light or dark as the base needs.
    const QColor red = Readable(QColor::fromHsl(0, 200, base.lightness() < 128 ? 190 : 100), base);
    formats_[Broken].setForeground(red);
    formats_[Broken].setUnderlineStyle(QTextCharFormat::WaveUnderline);
    formats_[Broken].setUnderlineColor(red);

    formats_[Ignored].setForeground(Mix(text, base, 0.5));
    formats_[Dropped].setForeground(Mix(text, base, 0.35));
    formats_[Dropped].setFontStrikeOut(true);
}

bool MelodyHighlighter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor_ && event->type() == QEvent::PaletteChange) {
        TakeColours();
        Rehighlight();
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void MelodyHighlighter::Rehighlight() {
    // Only formats change, which no listener of the document needs to hear of; the editor's
    // layout repaints from its own notice.
    const QSignalBlocker quiet(document());
    rehighlight();
}

void MelodyHighlighter::highlightBlock(const QString &text) {
    const int before = std::max(previousBlockState(), 0);
    if (before >= CutReached) {
        setFormat(0, int(text.size()), formats_[Dropped]);
        setCurrentBlockState(CutReached);
        return;
    }
    const auto format = [this](uint32_t from, uint32_t to, Kind kind) {
        if (to > from)
            setFormat(int(from), int(to - from), formats_[kind]);
    };
    ScanBytes(text, bytes_);
    MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes_.data()), uint32_t(bytes_.size()));
    int count = before;
    uint32_t at = 0;
    for (ScannedNote note; count < CutReached && scan.Next(note); ++count) {
        format(at, note.start, Ignored);
        if (note.pitchRead) {
            format(note.start, note.durationEnd, Duration);
            format(note.durationEnd, note.end, note.pitchCode == 0 ? Pause : Pitch);
        } else {
            format(note.start, note.durationEnd, Broken);
        }
        at = note.end;
    }
    format(at, uint32_t(bytes_.size()), count == CutReached ? Dropped : Ignored);
    setCurrentBlockState(count);
}

} // namespace ui
