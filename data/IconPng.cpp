// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the window's bell icon as a PNG of one icon-theme size, so the menu shows the same
// picture as the window. The drawing is pixel art: it is first enlarged by whole pixels, which
// keeps its hard edges at the large sizes, and only then smoothed down to the size asked for.
//   zelvaro-icon-png ICON SIZE OUT.png
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "użycie: %s IKONA ROZMIAR WYJŚCIE.png\n", argv[0]);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (source.isNull() || source.width() != source.height() || size <= 0) {
        std::fprintf(stderr, "%s: nie można odczytać kwadratowej ikony %s\n", argv[0], argv[1]);
        return 2;
    }
    const int factor = (size + source.width() - 1) / source.width();
    QImage image =
        source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(source.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.width() != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!image.convertToFormat(QImage::Format_ARGB32)
             .save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "%s: nie można zapisać %s\n", argv[0], argv[3]);
        return 2;
    }
    return 0;
}
