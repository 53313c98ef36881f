#pragma once

namespace telva {

// How the terminal back end sounds a tone: pitched when a sound device opens (else the bell),
// always the bell, or not at all.
enum class ToneMode { Auto, Bell, Off };

}  // namespace telva
