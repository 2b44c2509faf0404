// SPDX-License-Identifier: GPL-3.0-or-later
// The melody editor with a text of 1 MiB: the time to take the whole text and to take one
// keystroke in its middle, with the melody's highlighting, tips and count line (Melody) and,
// as the reference in the same run, a plain QPlainTextEdit without them (Plain). A keystroke
// is a real key event followed by the repaint it causes, on the offscreen platform.
#include "editor/MelodyView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int MiB = 1 << 20;

QString Fill(const QString &line, int length) {
    QString text;
    text.reserve(length + line.size());
    while (text.size() < length)
        text += line;
    text.truncate(length);
    return text;
}

// A melody text: notes, broken notes and words on every line; the cut after the 63rd note
// falls on the sixth line, so most of the text is past it.
QString Notes() {
    return Fill(QStringLiteral("4c2 8.#f1 16- 4 c2 2d3# 32a1 1.b2 4#g2 8e2 4h2 zwrotka, 54c2\n"),
                MiB);
}

// Prose with fewer than 63 notes spread thinly over it: every line's count of notes before it
// changes with a note typed at the start, so the whole text is highlighted again.
QString SparseNotes() {
    QString text = Fill(QStringLiteral("Ta linia nie ma nut, tylko tekst: xyz, 567, 90.\n"), MiB);
    for (int k = 1; k <= 50; ++k)
        text.replace(k * (MiB / 51), 3, QStringLiteral("4c2"));
    return text;
}

struct Editor {
    std::unique_ptr<QPlainTextEdit> edit = std::make_unique<QPlainTextEdit>();
    std::unique_ptr<QLabel> lineParent;
    editor::MelodyView *view = nullptr;

    explicit Editor(bool melody) {
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->resize(600, 500);
        if (melody) {
            lineParent = std::make_unique<QLabel>();
            view = new editor::MelodyView(
                edit.get(), [] { return 125; }, lineParent.get());
        }
        edit->show();
        QApplication::processEvents();
    }
    void Repaint() {
        edit->viewport()->repaint();
        QApplication::processEvents();
    }
};

void SetText(benchmark::State &state, bool melody, const QString &text) {
    Editor editor(melody);
    for (auto _ : state) {
        editor.edit->setPlainText(text);
        editor.Repaint();
        state.PauseTiming();
        editor.edit->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void Press(QWidget *widget, Qt::Key key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A character typed at position and taken back, each a key event and a repaint: two
// keystrokes an iteration.
void Keystroke(benchmark::State &state, bool melody, const QString &text, int position,
               Qt::Key key) {
    Editor editor(melody);
    editor.edit->setPlainText(text);
    QTextCursor cursor(editor.edit->document());
    cursor.setPosition(position);
    editor.edit->setTextCursor(cursor);
    editor.edit->centerCursor();
    editor.Repaint();
    const int length = editor.edit->document()->characterCount();
    Press(editor.edit.get(), key, QString(QChar(key)));
    const bool typed = editor.edit->document()->characterCount() == length + 1;
    Press(editor.edit.get(), Qt::Key_Backspace, QString());
    if (!typed || editor.edit->document()->characterCount() != length) {
        state.SkipWithError("the key events did not reach the editor");
        return;
    }
    for (auto _ : state) {
        Press(editor.edit.get(), key, QString(QChar(key)));
        editor.Repaint();
        Press(editor.edit.get(), Qt::Key_Backspace, QString());
        editor.Repaint();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}

void BM_SetText1MiB_Plain(benchmark::State &state) {
    SetText(state, false, Notes());
}
void BM_SetText1MiB_Melody(benchmark::State &state) {
    SetText(state, true, Notes());
}
void BM_KeystrokeMiddle_Plain(benchmark::State &state) {
    Keystroke(state, false, Notes(), MiB / 2, Qt::Key_4);
}
void BM_KeystrokeMiddle_Melody(benchmark::State &state) {
    Keystroke(state, true, Notes(), MiB / 2, Qt::Key_4);
}
// The worst case for the highlighter: a note typed at the very start moves every line's count.
void BM_KeystrokeStartSparse_Plain(benchmark::State &state) {
    Keystroke(state, false, SparseNotes(), 0, Qt::Key_8);
}
void BM_KeystrokeStartSparse_Melody(benchmark::State &state) {
    Keystroke(state, true, SparseNotes(), 0, Qt::Key_8);
}

BENCHMARK(BM_SetText1MiB_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetText1MiB_Melody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeMiddle_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeMiddle_Melody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeStartSparse_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeStartSparse_Melody)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
