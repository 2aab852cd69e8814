#include "aqueous/water.h"
