#include "fluid/flash.h"
