#include "QAVZStringHandler.h"
#include "ScratchFolder.h"
#include "StatusPictureImage.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace lumetor::strings {

namespace {

constexpr int kSize = 8;

// A bundle of solid test images: the icon grey; each overlay paints its own
// colour on part of the picture, and the parts overlap, so the last one drawn shows.
class StatusPictureImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        save("Jam.png", QRect(0, 0, kSize, kSize), Qt::gray);
        save("CoverOpen.png", QRect(0, 0, kSize, kSize), Qt::darkGray);
        save("Caution.png", QRect(0, 0, kSize, kSize), Qt::yellow);
        save("back.png", QRect(0, 0, kSize, 4), Qt::red);
        save("front.png", QRect(2, 0, 6, kSize), Qt::green);
        save("tray1.png", QRect(4, 2, 4, 6), Qt::blue);
        save("tray2.png", QRect(0, 6, kSize, 2), Qt::magenta);
    }
    void save(const char* name, const QRect& part, Qt::GlobalColor colour) {
        QImage image(kSize, kSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) image.setPixelColor(x, y, QColor(colour));
        ASSERT_TRUE(image.save(QString::fromStdString((dir_ / name).string())));
    }
    int argc_ = 1;
    char name_[16] = "pictures";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication app_{argc_, argv_};
    lumetor::testing::ScratchFolder scratch_;
    const std::filesystem::path& dir_ = scratch_.path();
};

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST_F(StatusPictureImageTest, OverlaysAreDrawnOverTheIconInOrder) {
    lumetor::platform::Bundle bundle(dir_);
    QAVZStringHandler handler;
    // 42001: jam with front and tray 1.
    const QImage jam = drawStatusPicture(*handler.extraImageByCode(42001), bundle);
    ASSERT_EQ(jam.size(), QSize(kSize, kSize));
    EXPECT_EQ(at(jam, 0, 0), QColor(Qt::gray));   // no back overlay
    EXPECT_EQ(at(jam, 2, 0), QColor(Qt::green));  // front
    EXPECT_EQ(at(jam, 5, 3), QColor(Qt::blue));   // tray 1 drawn after front
    EXPECT_EQ(at(jam, 0, 7), QColor(Qt::gray));   // no tray 2 overlay

    // 40317: cover open with back and front; front is drawn after back.
    const QImage cover = drawStatusPicture(*handler.extraImageByCode(40317), bundle);
    EXPECT_EQ(at(cover, 0, 0), QColor(Qt::red));
    EXPECT_EQ(at(cover, 3, 1), QColor(Qt::green));
    EXPECT_EQ(at(cover, 0, 7), QColor(Qt::darkGray));
}

TEST_F(StatusPictureImageTest, UnknownCodeShowsThePlainCautionIcon) {
    lumetor::platform::Bundle bundle(dir_);
    const QImage plain = drawStatusPicture(*QAVZStringHandler().extraImageByCode(12345), bundle);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(at(plain, x, y), QColor(Qt::yellow));
}

TEST_F(StatusPictureImageTest, MissingIconGivesNoPictureAndMissingOverlaysAreSkipped) {
    lumetor::platform::Bundle bundle(dir_);
    EXPECT_TRUE(drawStatusPicture({"Missing.png", {"back.png"}}, bundle).isNull());
    const QImage image = drawStatusPicture({"Jam.png", {"nothing.png", "tray2.png"}}, bundle);
    EXPECT_EQ(at(image, 0, 7), QColor(Qt::magenta));
    EXPECT_EQ(at(image, 0, 0), QColor(Qt::gray));
}

}  // namespace

}  // namespace lumetor::strings
