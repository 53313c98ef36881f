// A screen header that reaches up into play/: the layer check must name it.
#include "cards/context.hpp"
#include "play/player_turn.hpp"
