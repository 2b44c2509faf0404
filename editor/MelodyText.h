// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody editor's text read as the ringer will get it, and told in words: the notes the
// compiler's scan finds in the editor's own text, the count line's text and a tip's. Plain
// functions of the text and the tempo, testable without a window.
#include "melody/MelodyScan.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

// The editor's text as the scan reads it: one byte per UTF-16 unit, ASCII as it is and every
// other unit 0x80. Positions stay the editor's, and the notes are those of the compiler's
// code page 1250 text: no byte above 127, and no line break, is part of the notation.
void ScanBytes(QStringView text, std::string &bytes);

// Whether the UTF-16 unit at k of the editor's text is part of a character that code page 1250
// cannot hold, for which the commands that compile the text refuse it. A line separator is a
// line break to them, not a character.
bool OutsideCodePage1250(QStringView text, qsizetype k);

// The first `limit` notes of the editor's text (its toPlainText() or the document's
// toRawText()), with their positions in it: entry k is the note of image bytes 2k + 2 and
// 2k + 3, and its text runs from cursor position start to end.
std::vector<ScannedNote> ScanText(QStringView text, uint32_t limit = MaxNotePairs);

// "Nuty: 15/63 · 7,2 s przy 125/min", with the dropped and the broken notes when there are
// any; the length counts the ringer's beat at that tempo (BeatMilliseconds).
QString DescribeMelody(const MelodySummary &summary, int32_t tempo);

// What a tip says of the character at position in the editor's text, and the span of text it
// speaks of (a whole note, or the one character). An empty text for a character with nothing
// to say: a space, a line break, a position outside the text.
struct MelodyTip {
    QString text;
    int start = 0;
    int end = 0;
};
MelodyTip DescribePosition(QStringView text, int position, int32_t tempo);

} // namespace editor
