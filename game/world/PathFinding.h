#ifndef GAME_WORLD_PATHFINDING_H_INCLUDED
#define GAME_WORLD_PATHFINDING_H_INCLUDED

//! The path finder's debug statistics.
class PathFinding
{
public:
	static void ResetDebugStats();

	static int s_investigatedNodes;
	static int s_pathRequests;
};

#endif
