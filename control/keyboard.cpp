/*
 * Binds, for each player, a MoveStarter to every cell of the key tables on that player's side, and
 * routes the text box's key events to them. keyDown looks the key code up in both players' sets,
 * so it acts for every player whose set holds it. Direction keys first feed the key sequences and
 * then walk or duck. Move, block and power keys read the detectors to choose which column's move
 * to start.
 */
#include "control/keyboard.h"

#include <memory>

namespace vantorra::control {

Keyboard::Player Keyboard::makePlayer(const fight::Side& side, const KeySet& keys) {
  // The starters begin empty and are filled below, with moveKeys[i] taken from kMoveKeys row i.
  Player player{side, keys, KeySequences(side), {}, {}, {}, {}, {}};
  for (std::size_t i = 0; i < std::size(kMoveKeys); ++i) {
    const MoveKeyRow& row = kMoveKeys[i];
    player.moveKeys[i] = MoveKey{row.key,
                                 MoveStarter(side, row.super),
                                 MoveStarter(side, row.special),
                                 MoveStarter(side, row.forward),
                                 MoveStarter(side, row.standing),
                                 MoveStarter(side, row.ducking)};
  }
  player.block = MoveStarter(side, kBlockKey.standing);
  player.power = MoveStarter(side, kPowerKey.standing);
  // Both floats open on the side's floatStartPose rather than on the catalogue's first pose.
  player.floatBackward = MoveStarter(side, kBlockKey.special, side.floatStartPose);
  player.floatForward = MoveStarter(side, kPowerKey.special, side.floatStartPose);
  return player;
}

Keyboard::Keyboard(fight::Fight& fight)
    : players_{makePlayer(fight.left, kPlayer1Keys), makePlayer(fight.right, kPlayer2Keys)} {}

void Keyboard::install(fight::Fight& fight) {
  // Once install returns, the two handlers hold the only copies of this pointer, so the Keyboard
  // lives as long as they stay installed.
  auto keyboard = std::make_shared<Keyboard>(fight);
  auto& textBox = fight.screen.get<stage::TextBox>("KeyEnterText");
  // The shift state plays no part: a key with Shift, Ctrl or Alt acts as the key alone.
  textBox.onKeyDown = [keyboard](int keyCode, int) { keyboard->keyDown(keyCode); };
  textBox.onKeyUp = [keyboard](int keyCode, int) { keyboard->keyUp(keyCode); };
  for (const Player& player : keyboard->players_) player.sequences.installExpiry();
}

void Keyboard::keyDown(int keyCode) {
  for (const Player& player : players_) {
    const auto role = roleOf(player.keys, keyCode);
    if (!role) continue;
    switch (*role) {
      case KeyRole::Back:
      case KeyRole::Forward:
      case KeyRole::Duck: direction(player, *role); break;
      case KeyRole::Block: blockKey(player); break;
      case KeyRole::Power: powerKey(player); break;
      default:
        // Punch, Cut, WeakKick and StrongKick reach this branch and find their row by role.
        for (const MoveKey& key : player.moveKeys) {
          if (key.key == *role) moveKey(player, key);
        }
    }
  }
}

void Keyboard::keyUp(int keyCode) {
  for (const Player& player : players_) {
    // Standing up again only from the duck pose: a low move under way is left alone.
    if (roleOf(player.keys, keyCode) == KeyRole::Duck && player.side.ducks()) player.side.show(player.side.stand);
  }
}

void Keyboard::direction(const Player& player, KeyRole role) {
  const fight::Side& side = player.side;
  switch (role) {
    // The sequences are fed before the stand test, so keys typed during a move still build a
    // sequence.
    case KeyRole::Back: player.sequences.backPressed(); break;
    case KeyRole::Forward: player.sequences.forwardPressed(); break;
    default: player.sequences.duckPressed(); break;
  }
  if (!side.stands()) return;
  switch (role) {
    case KeyRole::Back: side.stepBack(); break;
    case KeyRole::Forward: side.closeIn(); break;
    // Here only Duck remains, since keyDown sends just the three direction roles.
    default: side.show(side.duck); break;
  }
}

void Keyboard::moveKey(const Player& player, const MoveKey& key) {
  const fight::Side& side = player.side;
  // Columns are tried in the order super, special, forward, then basic. A matching detector
  // returns even when its move cannot start: with superState 3 and energy below full, the key
  // starts nothing at all.
  if (side.superState == 3) {
    // While the super sequence is complete these keys start nothing else.
    if (side.energy >= fight::kFull && side.stands()) {
      key.super.start();
      side.energy = 0;
    }
    return;
  }
  if (side.backForward == 2) {
    if (side.stands()) key.special.start();
    return;
  }
  // Only Cut and StrongKick have a forward move, so for the other keys the flag is passed over.
  if (side.forwardFlag == 1 && key.forward.exists()) {
    if (side.stands()) key.forward.start();
    return;
  }
  if (side.stands()) {
    key.standing.start();
  } else if (side.ducks()) {
    key.ducking.start();
  }
}

void Keyboard::blockKey(const Player& player) {
  const fight::Side& side = player.side;
  if (side.backForward == 2) {
    // After back then forward, the block key floats backward or does nothing; it never blocks in
    // that case.
    if (side.insideBackEdge() && side.stands()) player.floatBackward.start();
  } else if (side.stands()) {
    player.block.start();
  }
}

void Keyboard::powerKey(const Player& player) {
  const fight::Side& side = player.side;
  if (side.backForward == 2) {
    // Likewise, the power key floats forward or does nothing, but never powers up.
    if (side.roomAhead() && side.stands()) player.floatForward.start();
  } else if (side.stands()) {
    player.power.start();
  }
}

}  // namespace vantorra::control
