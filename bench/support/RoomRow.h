#pragma once

// A level's rooms in a row along x for the benchmarks: rooms 100 wide, 60 high and 100 deep, each
// joined to the next by a portal; the program ends when the scene makes another count of rooms.

#include "engine/scene/ISceneNode.h"
#include "game/world/CustomSceneManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kvbench
{

inline void buildRoomRow(CustomSceneManager& scene, int rooms)
{
	using namespace ruv;
	scene::ISceneNode* level = scene.addEmptySceneNode();
	const auto box = [&](const std::string& name, core::vector3df centre, core::vector3df size) {
		scene::ISceneNode* n = scene.addCubeSceneNode(1.f, level, -1, centre, core::vector3df(0, 0, 0), size);
		n->setName(name.c_str());
		n->updateAbsolutePosition(false);
	};
	for (int k = 0; k < rooms; ++k)
		box("room_" + std::to_string(k), core::vector3df(50.f + 100.f * k, 30, 50), core::vector3df(100, 60, 100));
	for (int k = 0; k + 1 < rooms; ++k)
		box("portal_" + std::to_string(k) + "_" + std::to_string(k + 1), core::vector3df(100.f * (k + 1), 30, 50),
			core::vector3df(2, 60, 40));
	scene.CreateRoomsAndPortals(level);
	if (scene.GetNumRooms() != rooms)
	{
		std::fprintf(stderr, "%d rooms made, %d expected\n", scene.GetNumRooms(), rooms);
		std::exit(1);
	}
}

} // namespace kvbench
