#include "game/objects/MoveState.h"

#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObject.h"
#include "game/world/SceneObject.h"

#include <cmath>

bool Structs::MoveState::ReadMovePart(DataStream& in)
{
	if (in.Remaining() < 4)
		return false;
	turnStep = in.ReadInt();
	const bool ok = in.ReadAndAllocateText(backwardNames) && in.ReadAndAllocateText(leftNames) && in.ReadAndAllocateText(rightNames) &&
		in.Remaining() >= 4;
	if (!ok)
	{
		FreeMovePart();
		return false;
	}
	blended = in.ReadInt();
	return true;
}

void Structs::MoveState::FreeMovePart()
{
	for (char** text : {&backwardNames, &leftNames, &rightNames})
	{
		CustomFree(*text);
		*text = nullptr;
	}
}

MoveState::MoveState(StateAutomat& machine, const Structs::MoveState& record, GameObject& object)
	: GameObjectState(machine, record, object), Blended{-1, -1, -1, -1}
{
}

void MoveState::FreeData()
{
	const_cast<Structs::MoveState&>(GetMoveRecord()).FreeMovePart();
	GameObjectState::FreeData();
}

void MoveState::ResolveAnims(GameObject& object)
{
	GameObjectState::ResolveAnims(object);
	const Structs::MoveState& r = GetMoveRecord();
	Backward.ResolveAnims(r.backwardNames, object);
	Left.ResolveAnims(r.leftNames, object);
	Right.ResolveAnims(r.rightNames, object);
	for (int& b : Blended)
		b = -1;
	SceneObject* model = object.GetModel();
	if (!r.blended || !model || Main.GetAnimId() == -1 || Backward.GetAnimId() == -1 || Right.GetAnimId() == -1 ||
		Left.GetAnimId() == -1)
		return;
	Blended[0] = model->FindMixedAnim(Main.GetAnimId(), Right.GetAnimId());
	Blended[1] = model->FindMixedAnim(Main.GetAnimId(), Left.GetAnimId());
	Blended[2] = model->FindMixedAnim(Backward.GetAnimId(), Right.GetAnimId());
	Blended[3] = model->FindMixedAnim(Backward.GetAnimId(), Left.GetAnimId());
}

int MoveState::GetAnimFromDir(const ruv::core::vector3df& d, float& factor, float& weightA, float& weightB) const
{
	const float ax = std::fabs(d.X), az = std::fabs(d.Z);
	if (!HasBlendedAnims())
	{
		factor = d.getLength();
		if (ax > az)
		{
			if (d.X > 0 && Right.GetCount() > 0)
				return Right.GetAnimId();
			if (d.X < 0 && Left.GetCount() > 0)
				return Left.GetAnimId();
			return Main.GetAnimId();
		}
		return d.Z < 0 && Backward.GetCount() > 0 ? Backward.GetAnimId() : Main.GetAnimId();
	}
	const float sum = ax + az;
	if (sum <= 0)
	{
		// no direction at all would divide 0 by 0: straight ahead on the forward-left blend
		weightA = 1.0f;
		weightB = 0.0f;
		factor = 1.0f;
		return Blended[1];
	}
	weightA = az / sum;
	weightB = ax / sum;
	factor = 1.0f / std::sqrt(weightA * weightA + weightB * weightB);
	return d.Z > 0 ? (d.X > 0 ? Blended[0] : Blended[1]) : (d.X > 0 ? Blended[2] : Blended[3]);
}
