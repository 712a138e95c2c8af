/*
 * Holds the poses drawn for Player 1 facing right and looks them up by exact name. Each row gives
 * a hip position, a lean and two numbers for each limb; some rows add a grip, a sword angle and an
 * effect, and fields left out take Pose's own defaults. A compile-time check requires every row's
 * name to be a catalogue pose, after dropping a trailing "Side", so a misspelt or removed name
 * stops the build. findPose scans the table in order and returns a pointer into its static
 * storage.
 */
#include "tools/artgen/poses.h"

#include <algorithm>

#include "catalogue/poses.h"

namespace vantorra::artgen {
namespace {

// Pairs a name with its pose, so the table can be a constexpr array that is searched by
// string_view.
struct NamedPose {
  std::string_view name;
  Pose pose;
};

// Short names for the grip column keep the rows aligned. Every kBare row in the table also has an
// effect: kBare and a sword angle of 0 only fill the columns needed to reach that effect. Rows
// with a number instead of kOnGround for the hip height are the airborne or lying poses, such as
// Fall2 at 55 and Float1 at 34.
constexpr Grip kSword = Grip::FrontHand;
constexpr Grip kBare = Grip::None;

// Angles in degrees: limbs 0 down, 90 forward, 180 up, -90 back; lean forward positive.
// Upright pictures are 63 x 70 pixels; the lying ones (falls, flip 2 and 4) 70 x 63.
// clang-format off
constexpr NamedPose kPoses[] = {
  //  name            hipX  hipY       lean  backArm      frontArm      backLeg      frontLeg     grip    sword  effect
  {"Stand",          {30,   kOnGround,   5, {25, 130},   {45, 120},    {-18, -8},   {18, 8}}},
  {"Duck",           {30,   kOnGround,  25, {50, 160},   {70, 170},    {35, -45},   {85, -20}}},
  {"Punch1",         {30,   kOnGround,  -5, {60, 160},   {-50, 80},    {-28, -15},  {25, 12}}},
  {"Punch2",         {24,   kOnGround,  12, {0, 140},    {88, 90},     {-35, -25},  {25, 12}}},
  {"Kick1",          {30,   kOnGround,  -8, {20, 150},   {40, 160},    {-6, -3},    {95, 5}}},
  {"Kick2",          {24,   kOnGround, -30, {-60, -20},  {60, 150},    {-10, -6},   {118, 120}}},
  {"Kick2Side",      {31,   kOnGround, -40, {-40, -10},  {40, 150},    {-12, -8},   {95, 92}}},
  {"Cut1",           {32,   kOnGround,  -5, {10, 140},   {170, -120},  {-18, -8},   {18, 8},     kSword, -75}},
  {"Cut2",           {16,   kOnGround,  15, {-30, 20},   {80, 95},     {-35, -25},  {30, 12},    kSword, 100}},
  {"WeakKick1",      {30,   kOnGround,  -5, {20, 150},   {40, 165},    {-10, -5},   {65, -15}}},
  {"WeakKick2",      {26,   kOnGround, -15, {-20, 140},  {45, 160},    {-12, -6},   {80, 82}}},
  {"LowCut1",        {30,   kOnGround,  20, {50, 160},   {140, -160},  {35, -45},   {85, -20},   kSword, -100}},
  {"LowCut2",        {18,   kOnGround,  30, {-20, 10},   {75, 80},     {35, -45},   {85, -20},   kSword, 85}},
  {"LowKick1",       {32,   kOnGround,  30, {20, -10},   {60, 150},    {55, -45},   {110, 10}}},
  {"LowKick2",       {26,   kOnGround,  30, {30, 10},    {70, 160},    {60, -45},   {60, 65}}},
  {"Hurt",           {30,   kOnGround, -25, {-100, -60}, {60, 110},    {-20, -15},  {30, 10}}},
  {"Block",          {31,   kOnGround, -12, {65, 175},   {85, 180},    {-25, -5},   {30, 0}}},
  {"Power1",         {30,   kOnGround,   0, {-30, 20},   {30, -20},    {-25, -15},  {25, 15},    kBare,  0,     Effect::AuraSmall}},
  {"Power2",         {30,   kOnGround,  -3, {-150, -170},{150, 170},   {-25, -15},  {25, 15},    kBare,  0,     Effect::AuraLarge}},
  {"Fall1",          {40,   30,        -65, {-150, -120},{150, 120},   {70, 90},    {100, 110}}},
  {"Fall2",          {42,   55,        -90, {-120, -95}, {150, 110},   {88, 92},    {92, 95}}},
  {"Fall3",          {40,   55,        -70, {0, -90},    {60, 80},     {90, 90},    {140, 40}}},
  {"Grab1",          {30,   kOnGround,  -3, {120, 170},  {130, 175},   {-18, -8},   {18, 8},     kSword, -100}},
  {"Grab2",          {26,   kOnGround,  30, {170, 175},  {175, 170},   {-55, -60},  {50, 0},     kSword, 100}},
  {"Throw1",         {22,   kOnGround,  35, {70, 60},    {85, 70},     {45, -45},   {90, -30},   kBare,  0,     Effect::SparksFront}},
  {"Throw2",         {30,   kOnGround,  -5, {-40, -20},  {170, 178},   {-20, -5},   {50, -10},   kBare,  0,     Effect::SparksAround}},
  {"KickThrow1",     {30,   kOnGround,   0, {130, 175},  {100, 170},   {-20, -8},   {20, 8}}},
  {"KickThrow2",     {27,   kOnGround, -35, {-70, -30},  {70, 150},    {-10, -6},   {145, 148},  kBare,  0,     Effect::KickTrail}},
  {"Float1",         {28,   34,          0, {-20, 10},   {60, 90},     {-4, 0},     {4, 2},      kSword, 125,   Effect::CloudA}},
  {"Float2",         {28,   34,          0, {-20, 10},   {50, 70},     {-4, 0},     {4, 2},      kSword, 45,    Effect::CloudB}},
  {"Flip1",          {32,   kOnGround,  40, {-130, -110},{-120, -100}, {70, -40},   {85, -30}}},
  {"Flip2",          {40,   28,        -90, {-60, -90},  {-100, -90},  {100, 60},   {110, 80}}},
  {"Flip3",          {31,   36,        180, {60, 30},    {-60, -30},   {155, 165},  {-155, -165}}},
  {"Flip4",          {30,   30,         90, {20, 50},    {35, 60},     {-90, -95},  {-100, -80}}},
  {"Flip5",          {30,   kOnGround,  30, {60, 100},   {80, 110},    {70, -40},   {90, -25}}},
  {"SpinKick1",      {28,   44,         40, {40, 0},     {70, 10},     {125, -15},  {140, -5}}},
  {"SpinKick2",      {31,   42,         20, {-40, -20},  {60, 110},    {-92, -90},  {92, 90}}},
  {"MultiKick1",     {22,   kOnGround, -30, {150, 170},  {170, 180},   {-8, -5},    {60, 62},    kBare,  0,     Effect::MotionLines}},
  {"MultiKick2",     {22,   kOnGround, -30, {150, 170},  {170, 180},   {-8, -5},    {90, 92},    kBare,  0,     Effect::MotionLines}},
  {"MultiKick3",     {22,   kOnGround, -30, {150, 170},  {170, 180},   {-8, -5},    {115, 118},  kBare,  0,     Effect::MotionLines}},
  {"MultiKick4",     {22,   kOnGround, -30, {150, 170},  {170, 180},   {-8, -5},    {140, 145},  kBare,  0,     Effect::MotionLines}},
  {"Projectile1",    {30,   kOnGround, -10, {-45, 20},   {-25, 5},     {-28, -15},  {28, 15},    kBare,  0,     Effect::ChargeSmall}},
  {"Projectile2",    {31,   kOnGround, -15, {-50, 20},   {-30, 0},     {-30, -18},  {30, 18},    kBare,  0,     Effect::ChargeLarge}},
  {"Projectile3",    {24,   kOnGround,  12, {80, 88},    {90, 92},     {-35, -25},  {28, 12},    kBare,  0,     Effect::Blast}},
  {"Fire",           {28,   kOnGround,  20, {-80, -120}, {100, 80},    {-40, -20},  {30, 5}}},
  {"Shock1",         {30,   kOnGround,   0, {-110, -130},{110, 130},   {-25, -18},  {25, 18},    kBare,  0,     Effect::BoltsA}},
  {"Shock2",         {30,   kOnGround,   0, {-100, -80}, {100, 80},    {-22, -15},  {22, 15},    kBare,  0,     Effect::BoltsB}},
  {"SuperSlash1",    {32,   kOnGround,  15, {-20, 20},   {-60, -20},   {-25, -30},  {55, -20},   kSword, -120,  Effect::GlowingBlade}},
  {"SuperSlash2",    {22,   kOnGround,  20, {-60, -40},  {110, 105},   {-45, -40},  {45, 0},     kSword, 110,   Effect::SlashArc}},
  {"Spin1",          {28,   kOnGround,   0, {-90, -90},  {120, 100},   {-10, -5},   {60, 10},    kSword, 135,   Effect::SpinArcs}},
  {"Spin2",          {31,   kOnGround,   0, {-40, -60},  {40, 60},     {-10, -5},   {60, 10},    kSword, 160,   Effect::SpinArcs}},
  {"Stab",           {17,   kOnGround,  20, {-70, -50},  {80, 90},     {-32, -28},  {40, 10},    kSword, 90}},
  {"Win",            {30,   kOnGround,  -3, {-130, -170},{130, 170},   {-12, -6},   {12, 6}}},
};
// clang-format on

// Every drawing is of a pose of the game's catalogue, by the same name, or is
// Player 2's own drawing of one ("Kick2Side" for Kick2).
constexpr bool drawsCataloguedPoses() {
  // Only a trailing "Side" is removed, so "Kick2Side" is checked as "Kick2". A name with "Side"
  // anywhere else is checked whole.
  constexpr std::string_view kOwnDrawing = "Side";
  // Because this runs in a static_assert, all_of and catalogue::isPose must both be usable in a
  // constant expression, or the build fails.
  return std::ranges::all_of(kPoses, [&](const NamedPose& entry) {
    std::string_view name = entry.name;
    if (name.ends_with(kOwnDrawing)) name.remove_suffix(kOwnDrawing.size());
    // A row whose name is not a pose fails the whole check. No row is skipped.
    return catalogue::isPose(name);
  });
}
// A bad row fails compilation, not a test run.
static_assert(drawsCataloguedPoses());

}  // namespace

// Names are compared exactly and with case, and the first match wins. A full name such as
// "LeftPunch2" has no row, so it returns null; the caller must strip the side first.
const Pose* findPose(std::string_view name) {
  for (const NamedPose& entry : kPoses) {
    // The address points into the static table, so it stays valid for the whole program.
    if (entry.name == name) return &entry.pose;
  }
  return nullptr;
}

}  // namespace vantorra::artgen
