#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantorra::training {

// A move's frame data, worked out by playing it in the game: every number is
// in window frames of 1/60 s, the frame of the press being frame 1. A number
// left empty says why in `lands` and `blockable`.
struct FrameData {
  std::string move;  // as the move list names it
  std::string keys;  // by their roles: "back, forward, punch"
  bool lands = false;
  bool blockable = false;
  int gap = 0;                  // Left to Left, in twips, at which it was played
  std::optional<int> startup;   // the first frame at whose end the defender's health has fallen
  std::optional<int> active;    // how many frames it can land in
  std::optional<int> recovery;  // frames from its last active frame until the attacker can start another move
  std::optional<int> onHit;     // the frame the defender can act minus the frame the attacker can, after a hit
  std::optional<int> onBlock;   // the same after a blocked blow
};

// Plays every move a key or a key sequence starts from a standing start,
// against a defender that stands, ducks and blocks, at the nearest distance
// at which it lands.
std::vector<FrameData> computeFrameData();

// The table as CSV: a header line, then one row per move.
std::string frameDataCsv(const std::vector<FrameData>& table);
inline constexpr const char* kFrameDataHeader = "move,keys,startup,active,recovery,on_hit,on_block";

// A cell as the table shows it: the number, or why there is none.
std::string startupText(const FrameData& row);
std::string activeText(const FrameData& row);
std::string recoveryText(const FrameData& row);
std::string onHitText(const FrameData& row);
std::string onBlockText(const FrameData& row);

}  // namespace vantorra::training
