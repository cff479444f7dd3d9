#include "tests/swf/support/Counted.h"

int Counted::Live = 0;
int Counted::Constructed = 0;
int Counted::Destroyed = 0;
