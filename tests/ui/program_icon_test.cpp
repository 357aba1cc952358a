#include "ui/program_icon.h"
#include "ui/tray_badge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QSize>

#include <vector>

namespace {

QString ShippedPicture(int size)
{
    return QStringLiteral(":/icons/%1x%1/tidewickreporter.png").arg(size);
}

// Each shipped picture is the size its name says, and cheap to decode: 8
// bits a channel, not the 16 of the large source picture.
TEST(ProgramIcon, EachShippedPictureIsItsNamedSizeInEightBitsAChannel)
{
    for (const int size : kProgramIconSizes) {
        SCOPED_TRACE(size);
        QImageReader reader(ShippedPicture(size));
        ASSERT_TRUE(reader.canRead());
        EXPECT_EQ(reader.size(), QSize(size, size));
        EXPECT_NE(reader.imageFormat(), QImage::Format_RGBA64);
        const QImage picture = reader.read();
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_TRUE(picture.hasAlphaChannel());
    }
}

// Every size the tray draws and the about box's 32 px at twice the scale
// come from a picture drawn at that size, the theme's or the shipped one;
// the window's icon holds nothing larger.
TEST(ProgramIcon, HoldsAPictureForEverySizeInUseAndTheWindowsNoLargerOne)
{
    std::vector<int> inUse(kTrayIconSizes.begin(), kTrayIconSizes.end());
    inUse.push_back(64);
    for (const QIcon& icon : {ProgramIcon(), ThemedProgramIcon()}) {
        for (const int size : inUse) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
            EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size)) << size;
        }
    }
    for (const QSize size : ProgramIcon().availableSizes())
        EXPECT_LE(size.width(), kProgramIconSizes.back());
}

}  // namespace
