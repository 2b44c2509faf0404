// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/MelodyHighlighter.h"

#include "editor/MelodyLayout.h"
#include "melody/MelodyScan.h"

#include <QEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

#include <algorithm>

namespace editor {
namespace {

// A block's state: where the cut after the ringer's 63rd note lies, seen from the line.
enum CutState { CutAfter, CutIn, CutBefore };

// Lines coloured at once at each end of a change: more than a screen shows.
constexpr int ColouredAtOnce = 200;
// Lines coloured in one slice of idle time: a few milliseconds' work.
constexpr int ColouredPerSlice = 2000;

// The editor's document, laid out from here on by the layout that repaints only the lines
// whose colours change.
QTextDocument *WithMelodyLayout(QPlainTextEdit *editor) {
    MelodyLayout::Install(editor);
    return editor->document();
}

} // namespace

// The sums over every line highlighted, and how many lines are.
struct MelodyTotals {
    int64_t notes = 0;
    int64_t broken = 0;
    int64_t thirtySeconds = 0;
    int lines = 0;
};

namespace {

// What a line holds, from its own text alone, kept with it and in the document's sums: a line
// that goes takes its share of the sums with it.
struct LineNotes : QTextBlockUserData {
    explicit LineNotes(std::shared_ptr<MelodyTotals> sums) : totals(std::move(sums)) {
        ++totals->lines;
    }
    ~LineNotes() override {
        Set(0, 0, 0);
        --totals->lines;
    }
    void Set(uint32_t n, uint32_t b, uint32_t t) {
        totals->notes += int64_t(n) - notes;
        totals->broken += int64_t(b) - broken;
        totals->thirtySeconds += int64_t(t) - thirtySeconds;
        notes = n;
        broken = b;
        thirtySeconds = t;
    }

    std::shared_ptr<MelodyTotals> totals;
    bool coloured = false;
    uint32_t notes = 0;
    uint32_t broken = 0;
    uint32_t thirtySeconds = 0;
};

const LineNotes *NotesOf(const QTextBlock &block) {
    return static_cast<const LineNotes *>(block.userData());
}

// The notes of a line not highlighted yet, the slow way.
uint32_t CountNotes(const QString &text) {
    std::string bytes;
    ScanBytes(text, bytes);
    MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()));
    uint32_t n = 0;
    for (ScannedNote note; scan.Next(note);)
        ++n;
    return n;
}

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

MelodyHighlighter::MelodyHighlighter(QPlainTextEdit *editor)
    : QObject(WithMelodyLayout(editor)), editor_(editor),
      totals_(std::make_shared<MelodyTotals>()) {
    TakeColours();
    idle_.setSingleShot(true);
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &MelodyHighlighter::ColourSlice);
    connect(editor->document(), &QTextDocument::contentsChange, this, &MelodyHighlighter::Changed);
    connect(editor->document(), &QTextDocument::contentsChanged, this,
            &MelodyHighlighter::CheckCut);
    Rehighlight();
    editor->installEventFilter(this);
}

MelodyHighlighter::~MelodyHighlighter() = default;

QTextDocument *MelodyHighlighter::document() const {
    return editor_->document();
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
    return QObject::eventFilter(watched, event);
}

void MelodyHighlighter::Rehighlight() {
    lastValid_ = false;
    HighlightLines(document()->begin(), document()->lastBlock());
}

void MelodyHighlighter::Changed(int position, int removed, int added) {
    lastValid_ = false;
    // The cut's line in the changed text: where it moved, or where its text was cut out.
    if (cutStart_ >= position + removed)
        cutStart_ += added - removed;
    else if (cutStart_ > position)
        cutStart_ = position;
    if (!cutToCheck_) {
        oldCutStart_ = cutStart_;
        oldCutBefore_ = cutBefore_;
    }
    // An edit in the cut's line or after it is seen to by the pass below, which goes on from
    // line to line for as long as their states change. An edit before it moves the cut
    // without changing any state on the way: CheckCut sees to that.
    cutToCheck_ = cutToCheck_ || cutStart_ < 0 || position < cutStart_;

    QTextDocument *doc = document();
    QTextBlock last = doc->findBlock(position + added);
    HighlightLines(doc->findBlock(position), last.isValid() ? last : doc->lastBlock());
}

void MelodyHighlighter::CheckCut() {
    // Once the edit is laid out: the cut's line alone is then laid out and painted again, not
    // every line from the edit to it.
    if (!cutToCheck_)
        return;
    cutToCheck_ = false;
    if (!AllHighlighted() || (oldCutStart_ < 0 && totals_->notes < int64_t(MaxNotePairs)))
        return;
    uint32_t before = 0;
    const QTextBlock cut = FindCut(before);
    const QTextBlock old = oldCutStart_ < 0 ? QTextBlock() : document()->findBlock(oldCutStart_);
    if (cut == old && before == oldCutBefore_)
        return;
    QTextBlock first = cut;
    if (!first.isValid() || (old.isValid() && old.position() < first.position()))
        first = old;
    lastValid_ = false;
    HighlightLines(first, first);
}

void MelodyHighlighter::HighlightLines(QTextBlock first, const QTextBlock &last) {
    dirtyFrom_ = dirtyTo_ = -1;
    const int count = last.blockNumber() - first.blockNumber() + 1;
    QTextBlock skippedFirst, skippedLast;
    bool inRange = true, stateChanged = false;
    int k = 0;
    for (QTextBlock block = first; block.isValid() && (inRange || stateChanged);
         block = block.next(), ++k) {
        colour_ = k < ColouredAtOnce || (inRange && k >= count - ColouredAtOnce);
        const int state = block.userState();
        HighlightLine(block);
        stateChanged = block.userState() != state;
        if (block == last)
            inRange = false;
        if (!colour_) {
            if (!skippedFirst.isValid())
                skippedFirst = block;
            skippedLast = block;
        }
    }
    colour_ = true;
    if (skippedFirst.isValid())
        ColourLater(skippedFirst, skippedLast);
    // Inside an edit the editor lays the changed text out anyway, this with it.
    if (dirtyFrom_ >= 0)
        MelodyLayout::ColoursChanged(document(), dirtyFrom_, dirtyTo_);
}

void MelodyHighlighter::ColourLater(const QTextBlock &first, const QTextBlock &last) {
    if (!idle_.isActive()) {
        pendingFrom_ = QTextCursor(first);
        pendingTo_ = QTextCursor(last);
    } else {
        pendingFrom_.setPosition(std::min(pendingFrom_.position(), first.position()));
        pendingTo_.setPosition(std::max(pendingTo_.position(), last.position()));
    }
    idle_.start();
}

void MelodyHighlighter::ColourSlice() {
    dirtyFrom_ = dirtyTo_ = -1;
    const int end = pendingTo_.position();
    QTextBlock block = document()->findBlock(pendingFrom_.position());
    for (int k = 0; block.isValid() && block.position() <= end && k < ColouredPerSlice;
         block = block.next(), ++k) {
        if (!NotesOf(block) || !NotesOf(block)->coloured)
            HighlightLine(block);
    }
    if (dirtyFrom_ >= 0)
        MelodyLayout::ColoursChanged(document(), dirtyFrom_, dirtyTo_);
    if (block.isValid() && block.position() <= end) {
        pendingFrom_.setPosition(block.position());
        idle_.start();
    }
}

void MelodyHighlighter::MarkDirty(const QTextBlock &block) {
    const int start = block.position();
    dirtyFrom_ = dirtyFrom_ < 0 ? start : std::min(dirtyFrom_, start);
    dirtyTo_ = std::max(dirtyTo_, start + block.length());
}

bool MelodyHighlighter::AllHighlighted() const {
    return totals_->lines == document()->blockCount();
}

QTextBlock MelodyHighlighter::FindCut(uint32_t &before) const {
    before = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const uint32_t n = NotesOf(block) ? NotesOf(block)->notes : CountNotes(block.text());
        if (before + n >= MaxNotePairs)
            return block;
        before += n;
    }
    return {};
}

uint32_t MelodyHighlighter::NotesBefore(const QTextBlock &block) {
    if (block == document()->begin())
        return 0;
    const int previous = block.previous().userState();
    if (previous == CutIn || previous == CutBefore)
        return MaxNotePairs;
    if (lastValid_ && last_ == block.previous())
        return notesThrough_;
    // Fewer notes in the whole text than the ringer takes: no cut anywhere, and the number
    // itself does not matter.
    if (AllHighlighted() && totals_->notes < int64_t(MaxNotePairs))
        return 0;
    uint32_t before = 0;
    for (QTextBlock b = document()->begin(); b != block && before < MaxNotePairs; b = b.next())
        before += NotesOf(b) ? NotesOf(b)->notes : CountNotes(b.text());
    return std::min(before, MaxNotePairs);
}

void MelodyHighlighter::HighlightLine(QTextBlock block) {
    auto *line = static_cast<LineNotes *>(block.userData());
    if (!line) {
        line = new LineNotes(totals_);
        block.setUserData(line);
    }
    const QString text = block.text();
    ScanBytes(text, bytes_);
    MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes_.data()), uint32_t(bytes_.size()));
    notes_.clear();
    uint32_t broken = 0, thirtySeconds = 0;
    for (ScannedNote note; scan.Next(note);) {
        notes_.push_back(note);
        broken += note.pitchRead ? 0 : 1;
        thirtySeconds += note.durationCode;
    }
    line->Set(uint32_t(notes_.size()), broken, thirtySeconds);

    const uint32_t before = NotesBefore(block);
    line->coloured = colour_;
    if (colour_) {
        ranges_.clear();
        Kind lastKind = Ignored;
        const auto format = [&](uint32_t from, uint32_t to, Kind kind) {
            if (to <= from)
                return;
            // Spaces show no colour: after a range that draws no line under or through its
            // text they join it, so that the line is laid out and drawn in fewer pieces
            // (Qt shapes each coloured piece by itself).
            const auto spaces = [&] {
                for (uint32_t k = from; k < to; ++k)
                    if (bytes_[k] != ' ' && bytes_[k] != '\t')
                        return false;
                return true;
            };
            if (kind == Ignored && !ranges_.isEmpty() && lastKind != Broken &&
                lastKind != Dropped && spaces()) {
                ranges_.last().length += int(to - from);
                return;
            }
            // A character that the commands refuse is an error wherever it stands.
            for (uint32_t k = from; kind != Broken && k < to; ++k) {
                if (uchar(bytes_[k]) < 0x80 || !OutsideCodePage1250(text, k))
                    continue;
                uint32_t end = k + 1;
                while (end < to && uchar(bytes_[end]) >= 0x80 && OutsideCodePage1250(text, end))
                    ++end;
                if (k > from)
                    ranges_.append({int(from), int(k - from), formats_[kind]});
                ranges_.append({int(k), int(end - k), formats_[Broken]});
                from = end;
                k = end - 1;
                lastKind = Broken;
            }
            if (to <= from)
                return;
            ranges_.append({int(from), int(to - from), formats_[kind]});
            lastKind = kind;
        };
        // The notes the ringer gets, counted on from the lines before; the rest of the line
        // from the 63rd note on is dropped.
        MelodySummary counted{before, 0, 0, 0, 0};
        uint32_t at = 0;
        for (const ScannedNote &note : notes_) {
            if (!counted.Add(note))
                break;
            format(at, note.start, Ignored);
            if (note.pitchRead) {
                format(note.start, note.durationEnd, Duration);
                format(note.durationEnd, note.end, note.pitchCode == 0 ? Pause : Pitch);
            } else {
                format(note.start, note.durationEnd, Broken);
            }
            at = note.end;
        }
        format(at, uint32_t(bytes_.size()), counted.notes == MaxNotePairs ? Dropped : Ignored);
        QTextLayout *layout = block.layout();
        if (layout->formats() != ranges_) {
            layout->setFormats(ranges_);
            MarkDirty(block);
        }
    }

    const uint32_t through = std::min(before + uint32_t(notes_.size()), MaxNotePairs);
    const CutState state = before == MaxNotePairs    ? CutBefore
                           : through == MaxNotePairs ? CutIn
                                                     : CutAfter;
    const int oldState = block.userState();
    block.setUserState(state);
    if (state == CutIn) {
        cutStart_ = block.position();
        cutBefore_ = before;
    } else if (oldState == CutIn && cutStart_ == block.position()) {
        cutStart_ = -1;
    }
    last_ = block;
    notesThrough_ = through;
    lastValid_ = true;
}

MelodySummary MelodyHighlighter::Summary() const {
    const QTextDocument *doc = document();
    if (!AllHighlighted()) {
        // Lines not highlighted yet: the whole text the slow way.
        std::string bytes;
        ScanBytes(doc->toRawText(), bytes);
        return SummarizeMelody(reinterpret_cast<const uint8_t *>(bytes.data()),
                               uint32_t(bytes.size()));
    }
    MelodySummary s{0, 0, 0, 0, 0};
    if (totals_->notes < int64_t(MaxNotePairs)) {
        s.notes = uint32_t(totals_->notes);
        s.broken = uint32_t(totals_->broken);
        s.thirtySeconds = uint32_t(totals_->thirtySeconds);
        s.cut = uint32_t(std::max(doc->characterCount() - 1, 0));
        return s;
    }
    // The lines before the cut's, then its notes one by one; everything after is dropped.
    uint32_t before = 0;
    const QTextBlock cut = FindCut(before);
    for (QTextBlock block = doc->begin(); block != cut; block = block.next()) {
        s.notes += NotesOf(block)->notes;
        s.broken += NotesOf(block)->broken;
        s.thirtySeconds += NotesOf(block)->thirtySeconds;
    }
    std::string bytes;
    ScanBytes(cut.text(), bytes);
    MelodyScanner scan(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()));
    for (ScannedNote note; scan.Next(note) && s.Add(note, uint32_t(cut.position()));)
        ;
    s.dropped = uint32_t(totals_->notes - int64_t(MaxNotePairs));
    return s;
}

} // namespace editor
