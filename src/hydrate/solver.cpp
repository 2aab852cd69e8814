#include "hydrate/solver.h"
