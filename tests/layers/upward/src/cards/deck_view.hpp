// Downwards only: the layer check lets it pass.
#include "console/console.hpp"
#include "rules/card.hpp"
