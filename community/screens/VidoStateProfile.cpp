#include "community/screens/VidoStateProfile.h"
