// vantorra_find_fighters SHOT.png: prints where both fighters stand in a
// screenshot of the fight window, as "PLAYER1 PLAYER2" in twips (whole walking
// steps of 100 on the stage), found by matching the shell's own rendering of
// the standing fighters. Exit status 1 when no pair of places matches.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <optional>
#include <vector>

#include "shell/host/shell.h"

namespace {

using vantorra::stage::Image;
using vantorra::stage::Screen;

constexpr int kStep = 100;
constexpr int kStageEnd = 8000;
constexpr int kOffStage = -3000;

class Finder {
 public:
  explicit Finder(vantorra::shell::Shell& shell)
      : shell_(shell),
        fight_(shell.game().stage().fight()),
        player1_(fight_.get<Image>("Player1")),
        player2_(fight_.get<Image>("Player2")) {
    const QImage window = render(kOffStage, kOffStage);
    const QRect fighter = vantorra::shell::PixelGrid(1.0).rect(player1_.bounds());
    band_ = QRect(0, fighter.top(), window.width(), fighter.height());
    empty_ = window.copy(band_);
  }

  // The places of one fighter whose own pixels the shot shows, the other fighter off the stage. Most
  // of them, not all: the pictures are opaque, and the fighter in front hides a little of the other.
  std::vector<int> candidates(const QImage& shot, bool first) {
    std::vector<int> found;
    for (int left = 0; left <= kStageEnd; left += kStep) {
      const QImage alone = render(first ? left : kOffStage, first ? kOffStage : left).copy(band_);
      if (showsMostPixelsOf(shot, alone)) found.push_back(left);
    }
    return found;
  }

  std::optional<std::pair<int, int>> find(const QImage& window) {
    const QImage shot = window.copy(band_);
    const std::vector<int> places2 = candidates(shot, false);
    for (int left1 : candidates(shot, true)) {
      for (int left2 : places2) {
        if (samePixels(render(left1, left2).copy(band_), shot)) return std::pair{left1, left2};
      }
    }
    return std::nullopt;
  }

 private:
  QImage render(int left1, int left2) {
    player1_.setLeft(left1);
    player2_.setLeft(left2);
    shell_.fightWindow().sync();
    return shell_.fightWindow().snapshot();
  }

  // Pixels only: a screenshot's file may carry a colour space that a rendering has not.
  static bool samePixels(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) return false;
      }
    }
    return true;
  }

  bool showsMostPixelsOf(const QImage& shot, const QImage& alone) const {
    int own = 0, shown = 0;
    for (int y = 0; y < alone.height(); ++y) {
      for (int x = 0; x < alone.width(); ++x) {
        if (alone.pixel(x, y) == empty_.pixel(x, y)) continue;
        ++own;
        if (shot.pixel(x, y) == alone.pixel(x, y)) ++shown;
      }
    }
    return own > 0 && shown * 4 >= own * 3;
  }

  vantorra::shell::Shell& shell_;
  Screen& fight_;
  Image& player1_;
  Image& player2_;
  QRect band_;
  QImage empty_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantorra_find_fighters SHOT.png\n");
    return 2;
  }
  const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  vantorra::shell::Shell shell;
  shell.game().launch();
  if (shot.size() != shell.fightWindow().size()) {
    std::fprintf(stderr, "%s is not a screenshot of the fight window\n", argv[1]);
    return 2;
  }
  Finder finder(shell);
  const auto places = finder.find(shot);
  if (!places) {
    std::fprintf(stderr, "no two standing fighters match %s\n", argv[1]);
    return 1;
  }
  std::printf("%d %d\n", places->first, places->second);
  return 0;
}
