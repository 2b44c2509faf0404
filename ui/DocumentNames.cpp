// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DocumentNames.h"

namespace ui {

QString DocumentNameOf(const QString &tuneName) {
    QString name;
    for (const QChar c : tuneName)
        // A slash would name a folder; control characters have no place in a name.
        name += c == QLatin1Char('/') ? QLatin1Char('-') : c.isPrint() ? c : QLatin1Char(' ');
    name = name.simplified();
    // Nor would a name that starts with a dot show in a file list.
    while (name.startsWith(QLatin1Char('.')))
        name = name.mid(1).trimmed();
    // Well within the 255 bytes a file name may take, in any script.
    name.truncate(60);
    return name.isEmpty() ? QString() : name + QStringLiteral(".txt");
}

QString SuggestedFileName(QString documentName, const QString &extension) {
    if (documentName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        documentName.chop(4);
    return documentName + extension;
}

} // namespace ui
