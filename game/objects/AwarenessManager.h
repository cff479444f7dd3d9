#ifndef GAME_OBJECTS_AWARENESSMANAGER_H_INCLUDED
#define GAME_OBJECTS_AWARENESSMANAGER_H_INCLUDED

class Character;
class World;

//! Runs the characters' awareness: four levels from unaware to fighting, each with its own
//! perception passes and timer, and the alarm spread to the allies of a room. The player and at
//! most one other character run their passes in a frame.
class AwarenessManager
{
public:
	explicit AwarenessManager(World& world) : TheWorld(world) {}
	AwarenessManager(const AwarenessManager&) = delete;
	AwarenessManager& operator=(const AwarenessManager&) = delete;

	//! Once per frame, before the objects update.
	void Update(int dt);
	//! One step of c's awareness when its timer has run out; false when nothing was done.
	bool UpdateAwareness(Character* c);
	//! Sets c's level and raises the allies in its room to it.
	void UpdateRoomAwareness(Character* c, int level);

private:
	World& TheWorld;
};

#endif
