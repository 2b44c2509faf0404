// SPDX-License-Identifier: GPL-3.0-or-later
// The names a document is given and gives, without a window.
#include "ui/DocumentNames.h"

#include <QTest>

class DocumentNamesTest : public QObject {
    Q_OBJECT

private slots:
    // What a file name can hold of a tune's name.
    void documentNameOfATune_data() {
        QTest::addColumn<QString>("tune");
        QTest::addColumn<QString>("document");
        QTest::newRow("as it is") << "Wysoko"
                                  << "Wysoko.txt";
        QTest::newRow("a slash names no folder") << "AC/DC"
                                                 << "AC-DC.txt";
        QTest::newRow("no leading dot, no control character") << " ..ukryta\tmelodia\n"
                                                              << "ukryta melodia.txt";
        QTest::newRow("nothing left") << " . "
                                      << "";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("long") << QString(100, QLatin1Char('x'))
                              << QString(60, QLatin1Char('x')) + ".txt";
    }
    void documentNameOfATune() {
        QFETCH(QString, tune);
        QFETCH(QString, document);
        QCOMPARE(ui::DocumentNameOf(tune), document);
    }

    // What an export offers: the melody's name, its .txt in any case replaced.
    void suggestedFileName_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("untitled") << "Bez nazwy.txt"
                                  << ".wav"
                                  << "Bez nazwy.wav";
        QTest::newRow("upper case") << "OdA.TXT"
                                    << ".rtttl"
                                    << "OdA.rtttl";
        QTest::newRow("another extension stays") << "oda.mel"
                                                 << ".wav"
                                                 << "oda.mel.wav";
        QTest::newRow("a folder's .txt stays") << "/a.txt/oda"
                                               << ".rtttl"
                                               << "/a.txt/oda.rtttl";
    }
    void suggestedFileName() {
        QFETCH(QString, document);
        QFETCH(QString, extension);
        QFETCH(QString, suggested);
        QCOMPARE(ui::SuggestedFileName(document, extension), suggested);
    }
};

QTEST_GUILESS_MAIN(DocumentNamesTest)
#include "DocumentNamesTest.moc"
