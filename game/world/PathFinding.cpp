#include "game/world/PathFinding.h"

int PathFinding::s_investigatedNodes = 0;
int PathFinding::s_pathRequests = 0;

void PathFinding::ResetDebugStats()
{
	s_investigatedNodes = 0;
	s_pathRequests = 0;
}
