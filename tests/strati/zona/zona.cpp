// A folder the table does not know.
#include "common/testo.h"
