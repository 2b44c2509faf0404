// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MelodyDocument.h"

#include "ui/Dialogs.h"
#include "ui/DocumentGate.h"
#include "ui/DocumentNames.h"
#include "ui/TempoValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace ui {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MelodyDocument)
};

} // namespace

void OpenAsNewDocument(DocumentGate &document, TempoValue &tempo, const convert::Melody &melody,
                       const QString &lead, const std::function<void()> &opened) {
    // Past the gate the document is unmarked, so New clears without asking again.
    const QString name = DocumentNameOf(QString::fromStdString(melody.name));
    document.NewUntitled(name);
    // The tempo first: what the editor shows of the new text counts with it.
    if (melody.tempo)
        tempo = *melody.tempo;
    // The editor's line breaks are LF.
    const QString text = QString::fromStdString(convert::WriteNotation(melody.notes))
                             .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!text.isEmpty())
        document.SetText(text);
    if (opened)
        opened();
    ShowChanges(document, melody.changes, lead);
}

void ShowChanges(DocumentGate &document, const convert::Changes &changes, const QString &lead) {
    if (changes.empty())
        return;
    QString text = lead;
    for (const std::string &change : changes)
        text += QStringLiteral("\n• ") + QString::fromStdString(change);
    ShowMessageBox(document.Window(), QMessageBox::Information, document.Caption(), text,
                   QMessageBox::Ok, QMessageBox::Ok);
}

bool MayExportTo(DocumentGate &document, QWidget *parent, const QString &path) {
    if (!document.HasFile())
        return true;
    // The same file under any name: a link or another spelling of the path is refused too.
    struct stat file {};
    struct stat target {};
    if (::stat(QFile::encodeName(document.DocumentName()).constData(), &file) != 0 ||
        ::stat(QFile::encodeName(path).constData(), &target) != 0 || file.st_dev != target.st_dev ||
        file.st_ino != target.st_ino)
        return true;
    ShowMessageBox(parent, QMessageBox::Warning, document.Caption(),
                   Texts::tr("Plik %1 to plik otwartego dokumentu: eksport zastąpiłby jego "
                             "melodię.\nWybierz inną nazwę pliku.")
                       .arg(QDir::toNativeSeparators(path)),
                   QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

} // namespace ui
