#include "game/world/World.h"

#include "game/objects/Character.h"

World::World(int worldId)
	: WorldId(worldId), Started(false), ReallyStarted(false), FrameCounter(0), AmbientMusicStarted(false),
	  Player(new Character())
{
}

World::~World() { delete Player; }

void World::Update(int)
{
	++FrameCounter;
	// the HUD's start-up phases take the first few updates
	if (Started && FrameCounter > 3)
		ReallyStarted = true;
}

void World::StartAmbientMusic() { AmbientMusicStarted = true; }
