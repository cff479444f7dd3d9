#include "game/net/cNetwork.h"

int cNetwork::SendData(char*, int, unsigned int, bool) { return 0; }

int cNetwork::AcceptConnection(unsigned int) { return 0; }

void cNetwork::GetDisplayName(unsigned int, char*) {}
