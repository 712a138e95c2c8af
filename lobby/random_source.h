#pragma once

namespace vantorra::lobby {

// Readies libsodium's random source (the system's own, getrandom) once per process.
void readyRandomSource();

}  // namespace vantorra::lobby
