// A lower layer including a higher one.
#pragma once
#include "data/lettore.h"
#include "sintesi/sintesi.h"
