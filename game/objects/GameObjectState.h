#ifndef GAME_OBJECTS_GAMEOBJECTSTATE_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTSTATE_H_INCLUDED

#include "game/objects/GameObjectStateAnimId.h"
#include "game/state/StateAutomat.h"

class GameObject;

namespace Structs
{

//! A state that plays an animation and runs an instruction when entered (types 13 and 20).
struct GameObjectState : SA_State
{
	char* animNames;
	int speedPercent;
	int blendTime;
	int instructionArg;
	int instructionCode;
	char* crouchAnimNames;
	char* targetName;

	//! Reads the part after the state-machine part; false (its texts released) when a text runs
	//! past the data.
	bool ReadObjectPart(DataStream& in);
	void FreeObjectPart();
};

} // namespace Structs

//! The state object of a GameObjectState record: its main and secondary (crouched) animations.
class GameObjectState : public StateAutomat::State
{
public:
	GameObjectState(StateAutomat& machine, const Structs::GameObjectState& record, GameObject& object);
	void FreeData() override;
	virtual void ResolveAnims(GameObject& object);

	const Structs::GameObjectState& GetRecord() const { return *static_cast<const Structs::GameObjectState*>(Record); }
	bool HasAnim() const { return Main.GetCount() > 0; }
	int GetAnimId() const { return Main.GetAnimId(); }
	int GetSecAnimId() const { return Secondary.GetAnimId(); }

	GameObjectStateAnimId Main;
	GameObjectStateAnimId Secondary;
};


#endif
