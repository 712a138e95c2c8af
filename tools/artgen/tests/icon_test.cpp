// Checks the committed application icons against what the generator draws now.
#include "tools/artgen/icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace {

using vantorra::artgen::drawIcon;
using vantorra::artgen::iconFileName;
using vantorra::artgen::kIconSizes;

QImage committedIcon(int size) {
  return QImage(QStringLiteral(VANTORRA_ASSETS_DIR "/icons/") + iconFileName(size))
      .convertToFormat(QImage::Format_ARGB32);
}

// Within a few steps of colour, as the other artwork: anti-aliased edges may blend differently elsewhere.
TEST(Icon, TheCommittedIconsAreWhatTheGeneratorDrawsAtEverySize) {
  constexpr int kTolerance = 6;
  for (int size : kIconSizes) {
    const QImage committed = committedIcon(size);
    ASSERT_FALSE(committed.isNull()) << "missing: " << iconFileName(size).toStdString();
    const QImage drawn = drawIcon(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(committed.size(), QSize(size, size)) << size;
    int worst = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb a = committed.pixel(x, y), b = drawn.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      }
    }
    EXPECT_LE(worst, kTolerance) << iconFileName(size).toStdString() << " is not what the generator draws";
  }
}

// Transparent corners; a yellow plate, a black head outline and a red fist at every size.
TEST(Icon, ShowsAHeadAndARedFistOnAYellowPlateWithTransparentCorners) {
  for (int size : kIconSizes) {
    const QImage icon = drawIcon(size).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
    EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << size;
    int yellow = 0, red = 0, black = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb c = icon.pixel(x, y);
        if (qAlpha(c) < 255) continue;
        if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 60) ++yellow;
        if (qRed(c) > 180 && qGreen(c) < 60 && qBlue(c) < 60) ++red;
        if (qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60) ++black;
      }
    }
    const int area = size * size;
    EXPECT_GT(yellow, area / 5) << size;
    EXPECT_GT(red, area / 100) << size;
    EXPECT_GT(black, area / 10) << size;
    // The fist is right of the head: the head's middle is white, the fist's red.
    const QRgb head = icon.pixel(size * 34 / 100, size * 36 / 100);
    const QRgb fist = icon.pixel(size * 75 / 100, size * 61 / 100);
    EXPECT_GT(qBlue(head), 200) << size;
    EXPECT_GT(qRed(fist), 180) << size;
    EXPECT_LT(qBlue(fist), 60) << size;
  }
}

}  // namespace
