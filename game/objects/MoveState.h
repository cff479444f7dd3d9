#ifndef GAME_OBJECTS_MOVESTATE_H_INCLUDED
#define GAME_OBJECTS_MOVESTATE_H_INCLUDED

#include "engine/core/vector3d.h"
#include "game/objects/GameObjectState.h"

namespace Structs
{

//! A moving state (types 17 to 19): the main animations go forward.
struct MoveState : GameObjectState
{
	int turnStep;
	char* backwardNames;
	char* leftNames;
	char* rightNames;
	int blended;

	bool ReadMovePart(DataStream& in);
	void FreeMovePart();
};

} // namespace Structs

//! A state with one animation set per direction and, optionally, blended diagonals.
class MoveState : public GameObjectState
{
public:
	MoveState(StateAutomat& machine, const Structs::MoveState& record, GameObject& object);
	void FreeData() override;
	void ResolveAnims(GameObject& object) override;

	const Structs::MoveState& GetMoveRecord() const { return *static_cast<const Structs::MoveState*>(Record); }
	bool HasBlendedAnims() const { return Blended[0] != -1; }
	bool HasBackAnims() const { return Backward.GetCount() > 0; }
	//! The animation for a direction in the object's frame (x sideways, z forward).
	int GetAnimFromDir(const ruv::core::vector3df& d, float& factor, float& weightA, float& weightB) const;

	GameObjectStateAnimId Backward;
	GameObjectStateAnimId Left;
	GameObjectStateAnimId Right;
	//! forward-right, forward-left, backward-right, backward-left
	int Blended[4];
};

#endif
