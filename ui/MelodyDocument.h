// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A melody that came from elsewhere (an RTTTL tune, a ringer) opened as a new untitled document.
#include "convert/NotePairs.h"

#include <QString>
#include <functional>

class QWidget;

namespace ui {

class DocumentGate;
class TempoValue;

// Call once the unsaved-changes gate has let the command through. Runs New's own steps, puts
// the notation of the notes into the editor (the document is then marked modified: its text is
// in no melody file yet) and makes the melody's tempo, when it has one, the window's tempo
// (which the tempo dialog and the melody line follow). A melody with a name names the document
// after it, still untitled: the caption, Save As and the exports offer that name. One box lists
// what changed on the way, under lead; none when nothing did. opened, when given, runs once
// the new document is there, before that box.
void OpenAsNewDocument(DocumentGate &document, TempoValue &tempo, const convert::Melody &melody,
                       const QString &lead, const std::function<void()> &opened = {});

// One box listing changes under lead (information icon, the window's caption); none for none.
void ShowChanges(DocumentGate &document, const convert::Changes &changes, const QString &lead);

// Whether an export may write path: not onto the document's own file, which would lose the
// melody to the export while the window still shows it as saved. A refusal says so, and what
// to do, in a box over parent.
bool MayExportTo(DocumentGate &document, QWidget *parent, const QString &path);

} // namespace ui
