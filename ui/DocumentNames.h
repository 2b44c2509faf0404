// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names a document is given and gives: plain functions of the names, without a window.
#include <QString>

namespace ui {

// The document's name for a tune's name: what a file name can hold of it, with .txt; empty when
// nothing of it can be a file name.
QString DocumentNameOf(const QString &tuneName);

// The name an export offers for the document's: the melody's name with extension (".wav",
// ".rtttl") in place of its .txt.
QString SuggestedFileName(QString documentName, const QString &extension);

} // namespace ui
