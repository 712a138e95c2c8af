#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <optional>

#include "shell/host/shell.h"

namespace vantorra::shell::testing {

// A launched game in its windows, rendered offscreen.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_.emplace();
    shell_->start();
  }
  void TearDown() override { shell_.reset(); }

  Shell& shell() { return *shell_; }
  stage::Stage& stage() { return shell_->game().stage(); }
  stage::Screen& fight() { return stage().fight(); }
  stage::Screen& title() { return stage().title(); }

 private:
  std::optional<Shell> shell_;
};

struct Area {
  int x, y, w, h;  // pixels at scale 1
};

// How many pixels of the area are (or, with matching false, are not) the colour.
int countPixels(const QImage& image, Area area, QRgb color, bool matching = true);

// The bounding box of the pixels that differ between two images of one size.
std::optional<QRect> differenceBox(const QImage& a, const QImage& b);

// Dark: each channel below 100.
int countDarkPixels(const QImage& image, Area area);

}  // namespace vantorra::shell::testing
