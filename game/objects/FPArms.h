#ifndef GAME_OBJECTS_FPARMS_H_INCLUDED
#define GAME_OBJECTS_FPARMS_H_INCLUDED

#include "game/objects/GameObject.h"

//! The player's first-person arms, as far as the object base uses them: they follow the floor
//! height of the object the player follows.
class FPArms : public GameObject
{
public:
	FPArms(GameObject* owner, World& world) : GameObject(TYPE_FP_ARMS, owner, world) {}
	//! Starts following the floor height of the player's follow object.
	void SetFollowFloorY() { FollowingFloor = true; }
	void UpdateFollowFloorY(float dy) { FollowFloorY += dy; }

	//! Shakes the arms (recorded until the arms' animations land).
	void Shake(int kind)
	{
		++Shakes;
		LastShake = kind;
	}
	int Shakes = 0, LastShake = -1;

	bool FollowingFloor = false;
	float FollowFloorY = 0;
};

#endif
