// The program's pictures: both sizes present, and the XPM files the installation copies
// readable on their own.
#include "ui/icons.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace geodatum {
namespace {

TEST(Icons, HaveThe32And16PixelPictures) {
    // Both icons must offer the 32 and the 16 pixel pictures.
    for (const QIcon& icon : {MainIcon(), WindowIcon()}) {
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(32, 32)));
        EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    }
}

TEST(Icons, InstalledFilesAreXpmPicturesOfTheirSize) {
    const struct {
        const char* File;
        int Size;
    } files[] = {{"geodatum_32.xpm", 32}, {"geodatum_16.xpm", 16}};
    for (const auto& file : files) {
        // The macro must expand to a string literal, since it is joined to "/" by literal
        // concatenation.
        const QImage image(QStringLiteral(GEODATUM_UI_ICONS_DIR "/") + QLatin1String(file.File),
                           "XPM");
        ASSERT_FALSE(image.isNull()) << file.File;
        EXPECT_EQ(image.size(), QSize(file.Size, file.Size)) << file.File;
        // Every distinct pixel value is collected; a picture may use no more than 16 of them.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                colours.insert(image.pixel(x, y));
            }
        }
        EXPECT_LE(colours.size(), 16) << file.File;
    }
}

} // namespace
} // namespace geodatum
