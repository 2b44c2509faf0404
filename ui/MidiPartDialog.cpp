// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MidiPartDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MidiPartDialog)
};

} // namespace

namespace {

// The ringer's three octaves, c4 to b6 in the file's keys.
constexpr int RingerLowest = 60, RingerHighest = 95;
const QColor Played(40, 90, 200);
const QColor Folded(230, 120, 0);
const QColor NotPlayed(170, 170, 170);
const QColor RingerRange(235, 240, 250);

QString Capitalised(const std::string &text) {
    QString s = QString::fromStdString(text);
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace

MidiPreview::MidiPreview(QWidget *parent) : QWidget(parent) {
    setMinimumSize(240, 96);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize MidiPreview::sizeHint() const {
    return {480, 160};
}

int MidiPreview::DrawnKey(const convert::LineNote &note) {
    return note.played >= 0 ? note.played : note.key;
}

void MidiPreview::SetLine(std::vector<convert::LineNote> line) {
    Notes = std::move(line);
    Lowest = RingerLowest;
    Highest = RingerHighest;
    Length = 1;
    for (const convert::LineNote &n : Notes) {
        Lowest = std::min(Lowest, DrawnKey(n));
        Highest = std::max(Highest, DrawnKey(n));
        Length = std::max(Length, n.end);
    }
    update();
}

QRectF MidiPreview::NoteRect(const convert::LineNote &note) const {
    const double keyHeight = double(height()) / (Highest - Lowest + 1);
    const double x = note.start / Length * width();
    // Every note at least two pixels wide, so a short one still shows.
    const double w = std::max(2.0, (note.end - note.start) / Length * width());
    return {x, (Highest - DrawnKey(note)) * keyHeight, w, std::max(2.0, keyHeight)};
}

QColor MidiPreview::NoteColor(const convert::LineNote &note) {
    return note.played < 0 ? NotPlayed : note.folded ? Folded : Played;
}

void MidiPreview::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const double keyHeight = double(height()) / (Highest - Lowest + 1);
    p.fillRect(QRectF(0, (Highest - RingerHighest) * keyHeight, width(),
                      (RingerHighest - RingerLowest + 1) * keyHeight),
               RingerRange);
    for (const convert::LineNote &n : Notes)
        p.fillRect(NoteRect(n), NoteColor(n));
}

MidiPartDialog::MidiPartDialog(convert::MidiFile file, const std::string &fileName,
                               const QString &caption, QWidget *parent)
    : QDialog(parent), File(std::move(file)), FileName(fileName) {
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Texts::tr("Partie pliku z nutami (ścieżka i kanał):")));
    Parts = new QListWidget;
    for (const convert::MidiPart &part : File.parts)
        Parts->addItem(Capitalised(convert::DescribePart(part)));
    // As tall as its parts, up to eight of them; the preview takes the room left.
    Parts->setMaximumHeight(Parts->sizeHintForRow(0) * std::min(Parts->count(), 8) +
                            2 * Parts->frameWidth() + 4);
    layout->addWidget(Parts);
    layout->addWidget(new QLabel(Texts::tr("Co zagra dzwonek:")));
    Preview = new MidiPreview;
    layout->addWidget(Preview, 1);
    const auto swatch = [](const QColor &c, const QString &text) {
        return QStringLiteral("<span style=\"color:%1\">■</span> %2").arg(c.name(), text);
    };
    auto *legend = new QLabel(
        swatch(Played, Texts::tr("nuty dzwonka")) + QStringLiteral("&nbsp; ") +
        swatch(Folded, Texts::tr("przeniesione do innej oktawy")) + QStringLiteral("&nbsp; ") +
        swatch(NotPlayed, Texts::tr("po 63. nucie, pominięte")));
    legend->setTextFormat(Qt::RichText);
    layout->addWidget(legend);
    Summary = new QLabel;
    Summary->setWordWrap(true);
    layout->addWidget(Summary);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(Parts, &QListWidget::currentRowChanged, this, &MidiPartDialog::PartChosen);
    // A part opened from the list is the one taken, as a file opened from a file dialog.
    connect(Parts, &QListWidget::itemActivated, this, &QDialog::accept);
    Parts->setCurrentRow(int(convert::DefaultPart(File)));
}

MidiPartDialog::~MidiPartDialog() = default;

void MidiPartDialog::PartChosen(int row) {
    if (row < 0)
        return;
    Chosen = convert::ReadMidiPart(File, size_t(row), FileName);
    size_t played = 0, folded = 0;
    for (const convert::LineNote &n : Chosen.line) {
        played += n.played >= 0 ? 1 : 0;
        folded += n.folded ? 1 : 0;
    }
    Summary->setText(Texts::tr("Dzwonek zagra %1 z %2 nut linii melodii, w tempie %3 "
                               "(metrum pliku %4/%5); przeniesione do innej oktawy: %6.")
                         .arg(played)
                         .arg(Chosen.line.size())
                         .arg(*Chosen.melody.tempo)
                         .arg(File.meterNumerator)
                         .arg(File.meterDenominator)
                         .arg(folded));
    Preview->SetLine(Chosen.line);
}

} // namespace ui
