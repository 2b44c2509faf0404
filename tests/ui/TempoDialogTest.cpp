// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/TempoDialog1.h"
#include "ui/TempoValue.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

using testing_support::App;

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const QString kWarning = QStringLiteral("Tempo musi zawiera się w granicy\nod 30 do 300");

// Answers every warning box the dialog raises, as the user would, and notes what it showed.
class WarningAnswerer {
public:
    explicit WarningAnswerer(QDialog &owner) {
        QObject::connect(&timer_, &QTimer::timeout, [this, &owner] {
            QMessageBox *box = owner.findChild<QMessageBox *>();
            if (!box || !box->isVisible())
                return;
            ++count;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        timer_.start(5);
    }
    int count = 0;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

private:
    QTimer timer_;
};

// One keystroke or a run of typed text, for tables of what the user does in the field.
struct Stroke {
    Stroke(QKeyCombination key) : key(key) {}
    Stroke(const char *text) : text(QString::fromUtf8(text)) {}
    std::optional<QKeyCombination> key;
    QString text;
};
QTestEventList Strokes(std::initializer_list<Stroke> strokes) {
    QTestEventList list;
    for (const Stroke &stroke : strokes) {
        if (stroke.key)
            list.addKeyClick(stroke.key->key(), stroke.key->keyboardModifiers());
        else
            list.addKeyClicks(stroke.text);
    }
    return list;
}
} // namespace

class TempoDialogTest : public QObject {
    Q_OBJECT

    ui::TempoValue tempo{125};
    QString appTitle = App;
    std::unique_ptr<TTempoDialog> dialog;
    int okRuns = 0;

    TCSpinEdit *Field() { return dialog->CSpinEdit1; }

    void ShowDialog() {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // What the user types over the whole field (Ctrl+A, then the text).
    void TypeOver(const QString &text) {
        QTest::keyClick(Field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Field(), text);
    }
    // What the user pastes over the whole field: one change of the text.
    void PasteOver(const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(Field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
    }
    // The field shows the tempo and the tempo is the given value.
    void ExpectTempo(int32_t expected) {
        QCOMPARE(Field()->text(), QString::number(expected));
        QCOMPARE(tempo, expected);
    }
    QPoint ArrowCentre(QStyle::SubControl arrow) {
        QStyleOptionSpinBox option;
        option.initFrom(Field());
        option.rect = Field()->rect();
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = Field()->buttonSymbols();
        option.frame = Field()->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return Field()
            ->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, arrow, Field())
            .center();
    }
    void ClickArrow(QStyle::SubControl arrow) {
        QTest::mouseClick(Field(), Qt::LeftButton, {}, ArrowCentre(arrow));
    }

private slots:
    void init() {
        tempo = 125;
        okRuns = 0;
        dialog = std::make_unique<TTempoDialog>(nullptr, tempo, appTitle);
        connect(dialog->OK1, &QAction::triggered, [this] { ++okRuns; });
    }
    void cleanup() { dialog.reset(); }

    void Layout() {
        ShowDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog->size(), QSize(164, 84));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(Field()->geometry(), QRect(16, 8, 137, 22));
        QCOMPARE(dialog->Button1->geometry(), QRect(40, 48, 89, 25));
        QCOMPARE(dialog->Button1->text(), QStringLiteral("&OK"));
        QVERIFY(!dialog->Button1->isDefault());
        QVERIFY(!dialog->Button1->autoDefault());
    }

    void CentredOnTheScreenNotOnTheMainWindow() {
        QWidget mainWindow;
        mainWindow.setGeometry(10, 20, 300, 200);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        TTempoDialog owned(&mainWindow, tempo, appTitle);
        for (int showing = 0; showing < 2; ++showing) {
            owned.show();
            QVERIFY(QTest::qWaitForWindowExposed(&owned));
            QCOMPARE(owned.frameGeometry().center(), owned.screen()->geometry().center());
            owned.move(0, 0);
            owned.close();
        }
    }

    void FieldIsFirstInTabOrder() {
        ShowDialog();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QCOMPARE(QApplication::focusWidget(), Field());
        QTest::keyClick(Field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->Button1);
    }

    void FirstShowingShowsTheTempo() {
        ShowDialog();
        ExpectTempo(125);
        tempo = 90;
        TTempoDialog other(nullptr, tempo, appTitle);
        QCOMPARE(other.CSpinEdit1->text(), QStringLiteral("90"));
        QCOMPARE(tempo, 90);
    }

    void TypingKeepsTheFieldAnInteger_data() {
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<int>("expected");
        const QKeyCombination all(Qt::ControlModifier, Qt::Key_A);
        const QKeyCombination home(Qt::Key_Home), end(Qt::Key_End), back(Qt::Key_Backspace);

        QTest::newRow("300") << Strokes({all, "300"}) << 300;
        QTest::newRow("007 loses its zeros") << Strokes({all, "007"}) << 7;
        QTest::newRow("+5 loses its plus") << Strokes({all, "5", home, "+"}) << 5;
        QTest::newRow("a letter gives way to the tempo so far") << Strokes({all, "12a"}) << 12;
        QTest::newRow("a letter alone") << Strokes({all, "x"}) << 125;
        QTest::newRow("a lone minus") << Strokes({all, "-"}) << 125;
        QTest::newRow("a lone plus") << Strokes({all, "+"}) << 125;
        QTest::newRow("a space") << Strokes({all, " "}) << 125;
        QTest::newRow("a space after the digits") << Strokes({end, " "}) << 125;
        QTest::newRow("a minus before the digits") << Strokes({all, "7", home, "-"}) << -7;
        QTest::newRow("-0 is 0") << Strokes({all, "0", home, "-"}) << 0;
        QTest::newRow("too large by one digit") << Strokes({all, "2147483648"}) << 214748364;
        QTest::newRow("the largest") << Strokes({all, "2147483647"}) << kMax;
        QTest::newRow("digits before keep the caret") << Strokes({home, "98"}) << 98125;
        QTest::newRow("backspace over the last digit") << Strokes({end, back, back, back}) << 1;
        QTest::newRow("delete all") << Strokes({all, QKeyCombination(Qt::Key_Delete)}) << 125;
    }
    void TypingKeepsTheFieldAnInteger() {
        QFETCH(QTestEventList, keys);
        QFETCH(int, expected);
        ShowDialog();
        keys.simulate(Field());
        ExpectTempo(expected);
    }

    void PastingKeepsTheFieldAnInteger_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("expected");
        QTest::newRow("+5") << "+5" << 5;
        QTest::newRow("007") << "007" << 7;
        QTest::newRow("12a") << "12a" << 125;
        QTest::newRow("largest") << "2147483647" << kMax;
        QTest::newRow("one above") << "2147483648" << 125;
        QTest::newRow("smallest") << "-2147483648" << kMin;
        QTest::newRow("one below") << "-2147483649" << 125;
        QTest::newRow("many digits") << "99999999999999999999999" << 125;
        QTest::newRow("leading space") << " 42" << 125;
        QTest::newRow("inner space") << "4 2" << 125;
        QTest::newRow("hexadecimal") << "0x10" << 125;
        QTest::newRow("exponent") << "1e3" << 125;
        QTest::newRow("two signs") << "+-5" << 125;
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << 125;
        QTest::newRow("empty") << "" << 125;
    }
    void PastingKeepsTheFieldAnInteger() {
        QFETCH(QString, pasted);
        QFETCH(int, expected);
        ShowDialog();
        PasteOver(pasted);
        ExpectTempo(expected);
    }

    void ArrowsStepByOne() {
        ShowDialog();
        QTest::keyClick(Field(), Qt::Key_Up);
        ExpectTempo(126);
        ClickArrow(QStyle::SC_SpinBoxUp);
        ExpectTempo(127);

        TypeOver("1");
        ClickArrow(QStyle::SC_SpinBoxDown);
        ExpectTempo(0);
        QTest::keyClick(Field(), Qt::Key_Down);
        ExpectTempo(-1);
        ClickArrow(QStyle::SC_SpinBoxDown);
        ExpectTempo(-2);
    }

    // Qt's spin boxes step ten at a time for the page keys and the wheel with Ctrl; the
    // tempo field has step 1 whatever the gesture.
    void EveryGestureStepsByOne_data() {
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("expected");
        QTest::newRow("Page Up") << 0 << 126;
        QTest::newRow("Page Down") << 1 << 124;
        QTest::newRow("wheel up") << 2 << 126;
        QTest::newRow("Ctrl+wheel up") << 3 << 126;
        QTest::newRow("Ctrl+wheel down") << 4 << 124;
    }
    void EveryGestureStepsByOne() {
        QFETCH(int, gesture);
        QFETCH(int, expected);
        ShowDialog();
        if (gesture < 2) {
            QTest::keyClick(Field(), gesture == 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
        } else {
            const QPoint at = Field()->rect().center();
            const QPoint turn(0, gesture == 4 ? -120 : 120);
            QWheelEvent wheel(at, Field()->mapToGlobal(at), QPoint(), turn, Qt::NoButton,
                              gesture == 2 ? Qt::NoModifier : Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(Field(), &wheel);
        }
        ExpectTempo(expected);
    }

    void StepsStopAtTheEndsOfTheRange_data() {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("otherKey");
        QTest::newRow("largest") << kMax << int(Qt::Key_Up) << int(QStyle::SC_SpinBoxUp)
                                 << int(Qt::Key_Down);
        QTest::newRow("smallest") << kMin << int(Qt::Key_Down) << int(QStyle::SC_SpinBoxDown)
                                  << int(Qt::Key_Up);
    }
    void StepsStopAtTheEndsOfTheRange() {
        QFETCH(int, end);
        QFETCH(int, key);
        QFETCH(int, arrow);
        QFETCH(int, otherKey);
        ShowDialog();
        PasteOver(QString::number(end));
        QTest::keyClick(Field(), Qt::Key(key));
        ExpectTempo(end);
        ClickArrow(QStyle::SubControl(arrow));
        ExpectTempo(end);
        Field()->stepBy(end > 0 ? 1 : -1);
        ExpectTempo(end);
        QTest::keyClick(Field(), Qt::Key(otherKey));
        ExpectTempo(end > 0 ? end - 1 : end + 1);
    }

    void OkAcceptsOnlyThirtyToThreeHundred_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("accepted");
        for (int value : {30, 125, 300})
            QTest::addRow("%d", value) << value << true;
        for (int value : {301, 29, 22, 0, -1, -125, kMax, kMin})
            QTest::addRow("%d", value) << value << false;
    }
    void OkAcceptsOnlyThirtyToThreeHundred() {
        QFETCH(int, value);
        QFETCH(bool, accepted);
        const std::function<void()> presses[] = {
            [this] { QTest::keyClick(Field(), Qt::Key_Enter); },
            [this] { QTest::keyClick(Field(), Qt::Key_Return); },
            [this] { QTest::mouseClick(dialog->Button1, Qt::LeftButton); },
        };
        for (const auto &press : presses) {
            ShowDialog();
            PasteOver(QString::number(value));
            okRuns = 0;
            WarningAnswerer warnings(*dialog);
            press();
            QCOMPARE(okRuns, 1);
            QCOMPARE(dialog->isVisible(), !accepted);
            ExpectTempo(value);
            if (accepted) {
                QCOMPARE(warnings.count, 0);
                QCOMPARE(dialog->result(), int(QDialog::Accepted));
                continue;
            }
            QCOMPARE(warnings.count, 1);
            QCOMPARE(warnings.text, kWarning);
            QCOMPARE(warnings.title, App);
            QCOMPARE(warnings.icon, QMessageBox::Warning);
            QCOMPARE(warnings.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            dialog->hide();
        }
    }

    // The focused button takes Enter as it takes Space: one press of OK.
    void FocusedButtonTakesEnter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Return, 125") << int(Qt::Key_Return) << 125 << true;
        QTest::newRow("Enter, 125") << int(Qt::Key_Enter) << 125 << true;
        QTest::newRow("Space, 125") << int(Qt::Key_Space) << 125 << true;
        QTest::newRow("Return, 301") << int(Qt::Key_Return) << 301 << false;
    }
    void FocusedButtonTakesEnter() {
        QFETCH(int, key);
        QFETCH(int, value);
        QFETCH(bool, closes);
        ShowDialog();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        TypeOver(QString::number(value));
        QTest::keyClick(Field(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->Button1);
        ui::testing::Reset();
        if (!closes)
            ui::testing::SetNextAnswer(QMessageBox::Ok);
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(okRuns, 1);
        QCOMPARE(dialog->isVisible(), !closes);
        QCOMPARE(ui::testing::ShownBoxes().size(), closes ? 0 : 1);
        ExpectTempo(value);
    }

    // The warning is a box like every other the program shows, so a test can answer it in
    // advance and no modal loop is waited on.
    void WarningCanBeAnsweredInAdvance() {
        ShowDialog();
        TypeOver("301");
        ui::testing::Reset();
        ui::testing::SetNextAnswer(QMessageBox::Ok);
        WarningAnswerer shown(*dialog); // answers a box that came up all the same
        QTest::keyClick(Field(), Qt::Key_Enter);
        QCOMPARE(shown.count, 0);
        QCOMPARE(ui::testing::AnswersLeft(), 0);
        QCOMPARE(ui::testing::ShownBoxes().size(), 1);
        const ui::testing::ShownBox box = ui::testing::ShownBoxes().constFirst();
        QCOMPARE(box.owner, dialog.get());
        QCOMPARE(box.caption, App);
        QCOMPARE(box.text, kWarning);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(dialog->isVisible());
        ExpectTempo(301);
    }

    void CloseBoxClosesWhateverTheTempo_data() {
        QTest::addColumn<int>("value");
        for (int value : {125, 301, 0, -5})
            QTest::addRow("%d", value) << value;
    }
    void CloseBoxClosesWhateverTheTempo() {
        QFETCH(int, value);
        ShowDialog();
        PasteOver(QString::number(value));
        WarningAnswerer warnings(*dialog);
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(warnings.count, 0);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        ExpectTempo(value);
    }

    // The programming run shows the dialog modally; OK and the close box end it alike.
    void ModalShowingEndsAlikeByOkAndByTheCloseBox() {
        const auto runModal = [this](std::function<void()> user) {
            QTimer::singleShot(0, dialog.get(), [this, user] {
                user();
                if (dialog->isVisible())
                    dialog->done(-1); // the user's action did not close it
            });
            return dialog->exec();
        };
        const int byOk = runModal([this] {
            TypeOver("200");
            QTest::keyClick(Field(), Qt::Key_Enter);
        });
        QCOMPARE(tempo, 200);
        const int byCloseBox = runModal([this] {
            TypeOver("400");
            dialog->close();
        });
        QCOMPARE(tempo, 400);
        QCOMPARE(byCloseBox, byOk);
        QCOMPARE(byOk, int(QDialog::Accepted));
    }

    void EscapeDoesNothing() {
        ShowDialog();
        TypeOver("301");
        WarningAnswerer warnings(*dialog);
        QTest::keyClick(Field(), Qt::Key_Escape);
        QTest::keyClick(dialog->Button1, Qt::Key_Escape);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(warnings.count, 0);
        QCOMPARE(okRuns, 0);
        ExpectTempo(301);
    }

    void EachShowingShowsTheLastTempo() {
        ShowDialog();
        TypeOver("200");
        QTest::keyClick(Field(), Qt::Key_Enter);
        QVERIFY(!dialog->isVisible());
        ShowDialog();
        ExpectTempo(200);
        QVERIFY(dialog->close());
        ShowDialog();
        ExpectTempo(200);
    }
};

QTEST_MAIN(TempoDialogTest)
#include "TempoDialogTest.moc"
