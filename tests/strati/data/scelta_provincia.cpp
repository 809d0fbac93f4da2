// A window may include anything.
#include "app/interfaccia.h"
#include "engine/stato.h"
