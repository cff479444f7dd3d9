// An object's checkpoint copy and its state in a multiplayer match.
#include "game/memory/MemoryHooks.h"
#include "game/objects/AnimScript.h"
#include "game/objects/GameObject.h"
#include "game/sound/SoundManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"

#include <cmath>

void GameObject::SaveStateOnCheckPoint()
{
	if (Automat)
		Automat->SaveState();
	if (Model)
	{
		SavedAnimTime = Model->animationTime;
		SavedAnimFrame = AnimFrame(Model->animationTime, Model->GetAnimLength());
		if (CurrentAnimScript)
			SavedAnimScriptRow = CurrentAnimScript->GetNextEvent();
		SavedAnim = Model->currentAnimation;
	}
	SavedPosition = Position;
	SavedTarget = Target;
	SavedTargetListIndex = TargetListIndex;
	SavedFlags = Flags;
	SavedTriggerBits = TriggerBits;
	SavedRotation = Rotation;
	SavedModelIndex = ModelIndex;
	SavedLoopSound = LoopSound;
}

void GameObject::RestoreStateToCheckPoint()
{
	if (Automat)
		Automat->RestoreState();
}

void GameObject::OnMCRespawn()
{
	if (!IsAttached() && !IsUnspawned() && !PlacedInLevel)
		Unspawn();
	if (!(DataFlags & FLAG_CHECKPOINT_RESTORED))
		return;
	if (Type == TYPE_OBJECT && IsUnspawned() && SpawnTime == 0 && SavedFlags != 0)
	{
		Respawn();
		SpawnTime = 0;
	}
	TriggerBits = 0;
	Target = SavedTarget;
	Position = SavedPosition;
	TargetListIndex = SavedTargetListIndex;
	const unsigned before = Flags;
	Flags = SavedFlags;
	Rotation = SavedRotation;
	if ((before ^ SavedFlags) & FLAG_VISIBLE)
		NeedsSync();
	RestoreStateToCheckPoint();
	TriggerBits = SavedTriggerBits;
	if (!IsUnspawned())
	{
		InitFloor();
		InitRoom();
	}
	if (Model)
	{
		if (ModelIndex != SavedModelIndex && SavedModelIndex >= 0 && SavedModelIndex < ModelCount)
		{
			ModelIndex = SavedModelIndex;
			Model = Models[ModelIndex];
		}
	}
	if (Model)
	{
		Model->SwitchAnim(SavedAnim, 0, true);
		if (SavedAnimTime >= 0)
			Model->animationTime = SavedAnimTime;
		if (CurrentAnimScript && SavedAnimFrame >= 0 && SavedAnimScriptRow >= 0)
			CurrentAnimScript->ResetTo(SavedAnim, SavedAnimFrame, SavedAnimScriptRow);
		Model->Update(0);
	}
	if (LoopSound != -1)
	{
		const int playing = LoopSound;
		if (SoundManager::s_instance)
			SoundManager::s_instance->Stop(playing, 0);
		if (LoopSound == playing)
			LoopSound = -1;
	}
	if (SavedLoopSound != -1 && !(TheWorld && TheWorld->cutsceneSkip))
	{
		if (SoundManager* sound = SoundManager::s_instance)
		{
			const bool flat = (Flags & FLAG_SOUND_2D) || IsOrIsOwnedByMainCharacter();
			sound->PlayEx(SavedLoopSound, flat ? nullptr : &Position, true, 1, 1, 0, false);
		}
		LoopSound = SavedLoopSound;
	}
}

unsigned char* GameObject::MP_CreateSyncState(int& size)
{
	// a second call replaces the buffer of the first
	CustomFree(SyncState);
	SyncState = (unsigned char*)CustomAlloc(7);
	size = SyncState ? 7 : 0;
	return SyncState;
}

namespace
{

//! Whole degrees of a heading; headings beyond ±32767° lose their whole turns first, so that the
//! 16-bit field keeps the direction.
int headingDegrees(float radians)
{
	double degrees = std::trunc((double)(radians * 57.2957763671875f));
	if (degrees > 32767.0 || degrees < -32767.0)
		degrees = std::fmod(degrees, 360.0);
	return (int)degrees;
}

//! The low 16 bits of a truncated float that may lie outside the int range.
int low16(float v)
{
	const double t = std::trunc((double)v);
	const double wrapped = std::fmod(t, 65536.0);
	return (int)(long long)wrapped;
}

} // namespace

void GameObject::MP_SyncStateTo(unsigned char* out) const
{
	if (!out || !((SyncState && !(Flags & FLAG_REMOTE)) || (State & STATE_FORCE_MP_SYNC)))
		return;
	const int x = low16(Position.X), z = low16(Position.Z), h = headingDegrees(Rotation.Y);
	out[0] = (unsigned char)x;
	out[1] = (unsigned char)(x >> 8);
	out[2] = (unsigned char)z;
	out[3] = (unsigned char)(z >> 8);
	out[4] = (unsigned char)h;
	out[5] = (unsigned char)(h >> 8);
	out[6] = (unsigned char)FloorResult.floor;
}

void GameObject::MP_SyncStateFrom(const unsigned char* in)
{
	if (!in || !IsRemote())
		return;
	if (in != SyncState)
		for (int i = 0; i < 7; ++i)
			SyncState[i] = in[i];
	const float x = (float)(short)(in[0] | (in[1] << 8));
	const float z = (float)(short)(in[2] | (in[3] << 8));
	const short degrees = (short)(in[4] | (in[5] << 8));
	if (NetInterpolation < 1)
	{
		const float dx = x - Position.X, dz = z - Position.Z;
		if (dx * dx + dz * dz > 1000000.0f)
		{
			Position.X = x;
			Position.Z = z;
		}
	}
	else
	{
		Position.X = x;
		Position.Z = z;
	}
	Rotation.Y = (float)degrees * 0.01745329238474369f;
	// the network moves the object outside its own update, which runs only in rooms that are
	// drawn or kept awake: its room follows it here, or one that walked out of a sleeping room
	// into view would stay listed, unseen and frozen, where it was
	UpdateRoom(false);
}
