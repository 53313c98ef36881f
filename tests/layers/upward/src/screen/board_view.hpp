// A screen header that reaches up into play/: the layer check must name it.
#include "screen/context.hpp"
#include "play/player_turn.hpp"
