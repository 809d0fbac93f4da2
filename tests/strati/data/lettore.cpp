// A core file including a window of its own folder.
#include "data/scelta_provincia.h"
