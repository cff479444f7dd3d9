#include "game/hud/DudodeZU.h"

int DudodeZU::s_uploads = 0;

void DudodeZU::ForceTexturesToVRAM(bool, vqswf::player_context*) { ++s_uploads; }
