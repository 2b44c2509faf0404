// SPDX-License-Identifier: GPL-3.0-or-later
// The melody editor's highlighting, tips and count line, on the real window.
#include "editor/MelodyView.h"
#include "editor/CountLine.h"
#include "editor/MelodyHighlighter.h"
#include "editor/MelodyText.h"
#include "platform/CodePage1250.h"
#include "platform/PlatformError.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include "tests/support/Repeat.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QWindow>

#include <random>

using editor::MelodyHighlighter;

namespace {

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    // A theme that leaves the link colours dark: the highlighter must still be readable.
    p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xaa));
    p.setColor(QPalette::LinkVisited, QColor(0x55, 0x00, 0x88));
    return p;
}

// 1 to 6 on the first line, the broken notes 4 and 5 among text passed over; notes 7 to 66
// on the second; the 63rd note is the 57th of the second line.
const QString Sample = QStringLiteral("4c2 8.#f1 16- 4 c2 xyz 54c2\n") +
                       Repeat(QStringLiteral("4c2"), 60, QStringLiteral(" ")) +
                       QStringLiteral("\n4c2 4 c2");
constexpr int Line2 = 28;

// A highlighter that counts the lines it highlights.
class CountingHighlighter : public MelodyHighlighter {
public:
    using MelodyHighlighter::MelodyHighlighter;
    int lines = 0;

protected:
    void HighlightLine(QTextBlock block) override {
        ++lines;
        MelodyHighlighter::HighlightLine(block);
    }
};

// The parts of a widget painted since the region was last cleared.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class MelodyViewTest : public QObject, WindowFixture {
    Q_OBJECT

    MelodyHighlighter *Highlighter() const {
        return Child<editor::MelodyView>(*form)->Highlighter();
    }
    QString Line() const { return Child<editor::MelodyView>(*form)->Line()->text(); }
    void Open(const QString &text) {
        Write(QStringLiteral("melodia.txt"), text.toUtf8());
        ui::testing::SetNextFileName(Path(QStringLiteral("melodia.txt")));
        Action("FileOpen1")->trigger();
    }

    // The kind whose format the highlighter gave the character at position, or -1.
    int KindAt(int position) const {
        const QTextBlock block = Memo1()->document()->findBlock(position);
        const int inBlock = position - block.position();
        for (const auto &range : block.layout()->formats()) {
            if (inBlock < range.start || inBlock >= range.start + range.length)
                continue;
            for (int k = 0; k < MelodyHighlighter::KindCount; ++k)
                if (range.format == Highlighter()->Format(MelodyHighlighter::Kind(k)))
                    return k;
        }
        return -1;
    }
    // The kinds from position on, one letter each: d(uration) p(itch) -(pause) !(broken)
    // .(ignored) x(dropped). The spaces after a note that is neither broken nor dropped
    // show no colour of their own and take the note's.
    QString Kinds(int position, int count) const {
        QString s;
        for (int k = position; k < position + count; ++k)
            s += QStringLiteral("dp-!.x?").at(KindAt(k) < 0 ? 6 : KindAt(k));
        return s;
    }

    // Hovers the character at position; the tip shown, or an empty text.
    QString HoverTip(int position) {
        QTextCursor cursor(Memo1()->document());
        cursor.setPosition(position);
        const QRect left = Memo1()->cursorRect(cursor);
        const QPoint at(left.left() + 2, left.center().y());
        QWidget *viewport = Memo1()->viewport();
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

private slots:
    void init() { QVERIFY(StartWindow()); }
    void cleanup() {
        QToolTip::hideText();
        form.reset();
    }

    void formatsAtPositions() {
        Memo1()->setPlainText(Sample);
        QCOMPARE(Kinds(0, 27), QStringLiteral("dpppddppppdd--!..!......dpp"));
        // Notes 61 to 64 of the second line, then the third line, dropped whole.
        const int note61 = Line2 + 54 * 4;
        QCOMPARE(Kinds(note61, 16), QStringLiteral("dpppdpppdppxxxxx"));
        QCOMPARE(Kinds(Line2 + 60 * 4, 8), QStringLiteral("xxxxxxxx"));
    }

    void anEditBeforeTheCutMovesIt() {
        Memo1()->setPlainText(Sample);
        // Where the second line's note number k + 7 starts, with the first line shift longer.
        const auto note = [](int k, int shift) { return Line2 + shift + 4 * k; };
        QCOMPARE(Kinds(note(56, 0), 7), QStringLiteral("dppxxxx"));
        // One note fewer on the first line: the 64th becomes the 63rd, on the next line.
        QTextCursor cursor(Memo1()->document());
        cursor.setPosition(0);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCOMPARE(Kinds(note(56, -4), 11), QStringLiteral("dpppdppxxxx"));
        // Two more notes on the first line draw the cut back before both.
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("8d1 4e1 "));
        QCOMPARE(Kinds(note(55, 4), 7), QStringLiteral("dppxxxx"));
        QCOMPARE(Kinds(note(56, 4), 7), QStringLiteral("xxxxxxx"));
    }

    void highlightingIsNoEdit() {
        Open(Sample);
        QTextDocument *document = Memo1()->document();
        const QString caption = form->windowHandle()->title();
        QVERIFY(!form->Modified());
        QCOMPARE(KindAt(0), int(MelodyHighlighter::Duration));
        QCOMPARE(document->availableUndoSteps(), 0);
        QSignalSpy changed(Memo1(), &QPlainTextEdit::textChanged);

        // Everything that colours the text again, and the tips and the line.
        Highlighter()->Rehighlight();
        Memo1()->setPalette(DarkPalette());
        QCOMPARE(KindAt(0), int(MelodyHighlighter::Duration));
        Memo1()->setPalette(QPalette());
        HoverTip(0);
        Child<editor::MelodyView>(*form)->ShowLine();
        QVERIFY(!form->Modified());
        QVERIFY(!document->isModified());
        QCOMPARE(form->windowHandle()->title(), caption);
        QCOMPARE(document->availableUndoSteps(), 0);
        QVERIFY(!Action("EditUndo1")->isEnabled());
        QCOMPARE(changed.count(), 0);

        // A keystroke is one step of undo, however much it re-highlights (it moves the cut).
        Memo1()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(Memo1(), QStringLiteral("8"));
        QCOMPARE(document->availableUndoSteps(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(form->Modified());
        QCOMPARE(form->windowHandle()->title(), caption + QLatin1Char('*'));
    }

    void coloursFollowThePalette() {
        Memo1()->setPlainText(Sample);
        for (const QPalette &palette : {QPalette(), DarkPalette()}) {
            Memo1()->setPalette(palette);
            const QColor base = palette.color(QPalette::Base);
            for (int k = 0; k < MelodyHighlighter::KindCount; ++k) {
                const auto kind = MelodyHighlighter::Kind(k);
                const QColor c = Highlighter()->Format(kind).foreground().color();
                // Ignored and dropped text is dimmed on purpose, but must still be seen.
                const bool dim =
                    kind == MelodyHighlighter::Ignored || kind == MelodyHighlighter::Dropped;
                QVERIFY2(std::abs(c.lightness() - base.lightness()) >= (dim ? 50 : 90),
                         qPrintable(QStringLiteral("kind %1 colour %2 on %3")
                                        .arg(k)
                                        .arg(c.name(), base.name())));
            }
            QCOMPARE(KindAt(14), int(MelodyHighlighter::Broken));
        }
        const auto broken = Highlighter()->Format(MelodyHighlighter::Broken);
        QCOMPARE(broken.underlineStyle(), QTextCharFormat::WaveUnderline);
        QVERIFY(Highlighter()->Format(MelodyHighlighter::Dropped).fontStrikeOut());
        QVERIFY(Highlighter()->Format(MelodyHighlighter::Duration).foreground() !=
                Highlighter()->Format(MelodyHighlighter::Pitch).foreground());
    }

    void countLineForTempos() {
        // In the window: under the status panel, following the text and the tempo.
        QVERIFY(Child<editor::MelodyView>(*form)->Line()->isVisible());
        QVERIFY(Child<editor::MelodyView>(*form)->Line()->mapTo(form.get(), QPoint(0, 0)).y() >=
                Child<QWidget>(*form, "Panel1")
                    ->mapTo(form.get(), QPoint(0, Child<QWidget>(*form, "Panel1")->height()))
                    .y());
        QCOMPARE(Line(), QStringLiteral("Nuty: 0/63 · 0,0 s przy 125/min"));
        QTest::keyClicks(Memo1(), Repeat(QStringLiteral("4c2"), 15, QStringLiteral(" ")) +
                                      QStringLiteral(" 4h2"));
        QCOMPARE(Line(), QStringLiteral("Nuty: 17/63 · błędne: 2 · 8,6 s przy 125/min"));
        // The tempo is chosen in a dialog: its closing brings the line up to date.
        QDialog tempoDialog(form.get());
        tempoDialog.show();
        form->Tempo() = 60;
        tempoDialog.done(QDialog::Accepted);
        QCOMPARE(Line(), QStringLiteral("Nuty: 17/63 · błędne: 2 · 18,0 s przy 60/min"));
    }

    // The count line changes with every key: a text of the same width repaints the line
    // alone, a wider one lays the status bar out again for its width, and the line looks as
    // a label with its text would.
    void countLineLaysOutTheBarOnlyForANewWidth() {
        editor::CountLine *line = Child<editor::MelodyView>(*form)->Line();
        QTRY_VERIFY(line->isVisible());
        const QFontMetrics metrics(line->font());
        const QString same = QStringLiteral("Nuty: 12/63 · 8,6 s przy 125/min");
        const QString swapped = QStringLiteral("Nuty: 21/63 · 6,8 s przy 125/min");
        QCOMPARE(metrics.horizontalAdvance(swapped), metrics.horizontalAdvance(same));
        line->setText(same);
        QCoreApplication::processEvents();
        struct LayoutRequests : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override {
                count += event->type() == QEvent::LayoutRequest;
                return false;
            }
        } requests;
        form->statusBar()->installEventFilter(&requests);
        line->setText(swapped);
        QCoreApplication::processEvents();
        QCOMPARE(requests.count, 0);
        QCOMPARE(line->text(), swapped);

        const QString wider = swapped + QStringLiteral(" · pominięte: 9938 · błędne: 17");
        line->setText(wider);
        QCoreApplication::processEvents();
        QVERIFY(requests.count > 0);
        QVERIFY(line->minimumSizeHint().width() >= metrics.horizontalAdvance(wider));

        QLabel label(wider);
        label.setFont(line->font());
        label.setPalette(line->palette());
        label.resize(line->size());
        const auto picture = [&](QWidget *widget) {
            QImage image(line->size(), QImage::Format_RGB32);
            image.fill(line->palette().color(QPalette::Window));
            widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        QCOMPARE(picture(line), picture(&label));
    }

    // An edit highlights the lines it touched and, when it moves the cut, those from the old
    // cut's line to the new one's (and the one after, whose state is looked at): never the
    // lines whose look it leaves as it was.
    void anEditHighlightsOnlyTheLinesWhoseLookChanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("lines");
        const QString sparse = Repeat(QStringLiteral("Tu nie ma nut.\n"), 200) + "4c2";
        // The 63rd note is the first of the third line.
        const QString cutOnLine3 = QStringLiteral("4c2\n") +
                                   Repeat(QStringLiteral("4c2"), 61, QStringLiteral(" ")) +
                                   QStringLiteral("\n4d2 4e2\n4f2\n4g2");
        QTest::newRow("prose with 1 note, a note at its start") << sparse << 0 << 1;
        QTest::newRow("the cut moves within its line") << Sample << 0 << 2;
        QTest::newRow("the cut moves a line back") << cutOnLine3 << 0 << 4;
        QTest::newRow("after the cut") << Sample << int(Sample.size()) << 1;
        QTest::newRow("in the cut's line") << Sample << Line2 << 1;
    }
    void anEditHighlightsOnlyTheLinesWhoseLookChanges() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, lines);
        QPlainTextEdit edit;
        auto *highlighter = new CountingHighlighter(&edit);
        edit.setPlainText(text);
        QVERIFY(highlighter->lines > 0);
        const auto kinds = [&] {
            QString all;
            for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
                for (const auto &range : b.layout()->formats())
                    all += QStringLiteral("%1+%2:%3 ")
                               .arg(b.position() + range.start)
                               .arg(range.length)
                               .arg(range.format.fontStrikeOut());
            return all;
        };
        highlighter->lines = 0;
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        cursor.insertText(QStringLiteral("8 "));
        QCOMPARE(highlighter->lines, lines);
        // As a highlight of the whole text colours it, and as a scan of it counts it.
        const QString incremental = kinds();
        highlighter->Rehighlight();
        QCOMPARE(incremental, kinds());
        std::string bytes;
        editor::ScanBytes(edit.toPlainText(), bytes);
        const auto whole = SummarizeMelody(reinterpret_cast<const uint8_t *>(bytes.data()),
                                           uint32_t(bytes.size()));
        const MelodySummary summary = highlighter->Summary();
        QCOMPARE(editor::DescribeMelody(summary, 125), editor::DescribeMelody(whole, 125));
        QCOMPARE(summary.cut, whole.cut);
    }

    // A keystroke repaints the lines whose look it changes, the edited one and the cut's, as
    // the editor repaints a plain text's edited line alone: not the editor's whole view.
    void aKeystrokeRepaintsOnlyTheLinesWhoseLookChanges() {
        // Ten notes a line: the 63rd is the third of the seventh line.
        Memo1()->setPlainText(
            Repeat(QStringLiteral("4c2 8d2 8e2 4f2 16g2 8a2 4b2 2c3 8- 4.d3"), 40, "\n"));
        QWidget *viewport = Memo1()->viewport();
        QTRY_VERIFY(viewport->isVisible());
        PaintRecorder painted(viewport);
        QTRY_VERIFY(!painted.region.isEmpty()); // the text set is painted first
        Memo1()->moveCursor(QTextCursor::Start);
        QCoreApplication::processEvents();
        painted.region = QRegion();
        QTest::keyClicks(Memo1(), QStringLiteral("8 "));
        QCOMPARE(Kinds(0, 2), QStringLiteral("!.")); // a note without a pitch
        QCOMPARE(Kinds(Memo1()->document()->findBlockByNumber(6).position() + 2, 6),
                 QStringLiteral("ppdppx")); // the cut a note earlier: the 63rd is now the second
        QTRY_VERIFY(!painted.region.isEmpty());
        QTest::qWait(50);                   // nothing else comes after the edit's one paint
        const auto line = [&](int number) { // the line's strip, a pixel in from its edges
            QTextCursor cursor(Memo1()->document()->findBlockByNumber(number));
            const QRect r = Memo1()->cursorRect(cursor);
            return QRect(0, r.top() + 1, viewport->width(), r.height() - 2);
        };
        QVERIFY(painted.region.intersects(line(0)));
        QVERIFY(painted.region.intersects(line(6)));
        for (const int untouched : {1, 3, 5, 7, 12})
            QVERIFY2(!painted.region.intersects(line(untouched)),
                     qPrintable(QStringLiteral("line %1 repainted").arg(untouched + 1)));
    }

    // After every keystroke the window shows what a repaint of the editor's whole view from
    // a fresh layout shows: the lines laid out again and repainted one by one, and the
    // repainted region drawn band by band, leave nothing stale or unpainted. The text's cut
    // falls on its seventh line, so most keys repaint two lines apart.
    void everyKeystrokeShowsWhatAFreshLayoutShows() {
        std::mt19937 rng(20261224);
        const QStringList keys = {"8", "4", " ", "c", "2", "#", "-", "x", "\n", "\b", "\b"};
        QPlainTextEdit *edit = Memo1();
        // A steady cursor, so that both pictures show it alike.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        const auto restore = qScopeGuard([&] { QApplication::setCursorFlashTime(flashTime); });
        edit->setPlainText(
            Repeat(QStringLiteral("4c2 8d2 8e2 4f2 16g2 8a2 4b2 2c3 8- 4.d3"), 12, "\n"));
        QWidget *viewport = edit->viewport();
        QTRY_VERIFY(viewport->isVisible());
        const auto shown = [&] {
            QCoreApplication::processEvents();
            const QPoint at = viewport->mapTo(form.get(), QPoint(0, 0));
            return form->windowHandle()->screen()->grabWindow(
                form->winId(), at.x(), at.y(), viewport->width(), viewport->height());
        };
        for (int k = 0; k < 60; ++k) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(
                std::uniform_int_distribution<int>(0, edit->document()->characterCount() - 1)(rng));
            edit->setTextCursor(cursor);
            const QString key = keys[std::uniform_int_distribution<int>(0, 10)(rng)];
            if (key == QLatin1String("\b"))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (key == QLatin1String("\n"))
                QTest::keyClick(edit, Qt::Key_Return);
            else
                QTest::keyClicks(edit, key);
            const QImage afterKey = shown().toImage();
            QCOMPARE(afterKey.size(), viewport->size() * viewport->devicePixelRatio());
            const int widthAfterKey = edit->horizontalScrollBar()->maximum();
            // Every line laid out again and the whole view painted.
            edit->document()->markContentsDirty(0, edit->document()->characterCount());
            viewport->repaint();
            QCOMPARE(edit->horizontalScrollBar()->maximum(), widthAfterKey);
            QVERIFY2(
                afterKey == shown().toImage(),
                qPrintable(
                    QStringLiteral("key %1 („%2”) at %3").arg(k).arg(key).arg(cursor.position())));
        }
    }

    // A long text is counted at once and coloured at once where the editor shows it, its
    // start and its end; the lines between are coloured while the window is idle.
    void aLongTextIsColouredAtItsEndsFirst() {
        const QString line = QStringLiteral("4c2 8d2 tekst\n");
        Memo1()->setPlainText(Repeat(line, 5000) + QStringLiteral("4e2"));
        QCOMPARE(Line(), QStringLiteral("Nuty: 63/63 · pominięte: 9938 · 22,8 s przy 125/min"));
        QTextDocument *document = Memo1()->document();
        const auto kinds = [&](int lineNumber, int length = 13) {
            return Kinds(document->findBlockByNumber(lineNumber).position(), length);
        };
        QCOMPARE(kinds(0), QStringLiteral("dpppdpp......"));
        QCOMPARE(kinds(5000, 3), QStringLiteral("xxx"));
        QCOMPARE(kinds(2500), QStringLiteral("?????????????"));
        QTRY_COMPARE(kinds(2500), QStringLiteral("xxxxxxxxxxxxx"));
        QCOMPARE(kinds(31), QStringLiteral("dppxxxxxxxxxx")); // notes 63 and 64
    }

    // The line adds up what each line was last highlighted with; after any edit that must be
    // what a scan of the whole text gives, and the colours what a highlight of the whole
    // text gives.
    void countLineFollowsEveryEdit() {
        std::mt19937 rng(20241222);
        const QStringList pieces = {"4c2 ", "8.#f1", "16-", "4 ", "\n",
                                    "h2",   "32.",   " ",   "1",  "4c2\n4e2 4d2 8-\n"};
        Memo1()->setPlainText(Repeat(QStringLiteral("4c2 4d2 4 e2\n"), 20));
        QTextDocument *document = Memo1()->document();
        for (int k = 0; k < 300; ++k) {
            QTextCursor cursor(document);
            const int length = document->characterCount() - 1;
            cursor.setPosition(std::uniform_int_distribution<int>(0, length)(rng));
            switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0:
            case 1:
                cursor.insertText(pieces[std::uniform_int_distribution<int>(0, 9)(rng)]);
                break;
            case 2:
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                                    std::uniform_int_distribution<int>(1, 12)(rng));
                cursor.removeSelectedText();
                break;
            default:
                document->undo();
                break;
            }
            std::string bytes;
            editor::ScanBytes(Memo1()->toPlainText(), bytes);
            const auto whole = SummarizeMelody(reinterpret_cast<const uint8_t *>(bytes.data()),
                                               uint32_t(bytes.size()));
            QCOMPARE(Line(), editor::DescribeMelody(whole, 125));
            QCOMPARE(Highlighter()->Summary().cut, whole.cut);
            QCOMPARE(Highlighter()->Summary().dropped, whole.dropped);
            const int size = document->characterCount() - 1;
            const QString kinds = Kinds(0, size);
            Highlighter()->Rehighlight();
            QCOMPARE(Kinds(0, size), kinds);
        }
    }

    // A character that code page 1250 cannot hold makes the commands refuse the whole text,
    // though it stands in text the ringer passes over: it is an error, in the refusal's words.
    void charactersOutsideCodePage1250AreErrors() {
        const QString full = Repeat(QStringLiteral("4c2"), 63, QStringLiteral(" "));
        const QString text = QStringLiteral("4c2 \u2713 ż\n8d1 \U0001F514 \u00A0\n") + full +
                             QStringLiteral(" \u2713");
        Memo1()->setPlainText(text);
        QCOMPARE(Kinds(4, 3), QStringLiteral("!.."));
        QCOMPARE(Kinds(12, 4), QStringLiteral("!!.."));
        QCOMPARE(Kinds(text.size() - 2, 2), QStringLiteral("x!"));
        std::string refusal;
        try {
            platform::Utf8ToCp1250(text.toStdString());
        } catch (const platform::FileError &e) {
            refusal = e.what();
        }
        QCOMPARE(editor::DescribePosition(text, 4, 125).text, QString::fromStdString(refusal));
        const struct {
            int position;
            QString tip;
            int start, end;
        } rows[] = {
            {4, "Znak „✓” (U+2713) w wierszu 1", 4, 5},
            {12, "Znak „🔔” (U+1F514) w wierszu 2", 12, 14},
            {13, "Znak „🔔” (U+1F514) w wierszu 2", 12, 14},
            {int(text.size()) - 1, "Znak „✓” (U+2713) w wierszu 3", int(text.size()) - 1,
             int(text.size())},
        };
        for (const auto &row : rows) {
            const auto tip = editor::DescribePosition(text, row.position, 125);
            QCOMPARE(tip.text, row.tip + " nie istnieje w stronie kodowej 1250. Usuń go lub "
                                         "zastąp innym.");
            QCOMPARE(tip.start, row.start);
            QCOMPARE(tip.end, row.end);
        }
        QCOMPARE(HoverTip(4), editor::DescribePosition(text, 4, 125).text);
    }

    void hoverShowsTheTip() {
        QTest::keyClicks(Memo1(), QStringLiteral("4c2 4 c2"));
        QCOMPARE(HoverTip(1), editor::DescribePosition(Memo1()->toPlainText(), 1, 125).text);
        QVERIFY(HoverTip(1).startsWith(QStringLiteral("Nuta 1/63: ćwierćnuta, c2: 8, 118")));
        QVERIFY(HoverTip(4).startsWith(QStringLiteral("Nuta 2/63 błędna")));
        // Past the end of the line there is no character, and no tip.
        HoverTip(8);
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(MelodyViewTest)
#include "MelodyViewTest.moc"
