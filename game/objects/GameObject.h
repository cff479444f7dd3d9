#ifndef GAME_OBJECTS_GAMEOBJECT_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECT_H_INCLUDED

class SceneObject;
class SceneRoom;
class ScenePortal;

//! A level object, as far as the rooms and the scene manager hold it: its links in the
//! object list, its room and the portal it straddles, its model and its state bits.
class GameObject
{
public:
	// lifecycle bits of the state word
	enum
	{
		STATE_UNSPAWNED = 0x1,
		STATE_INITIALIZED = 0x2,
		STATE_NEEDS_SYNC3D = 0x10
	};

	GameObject();
	virtual ~GameObject();

	//! Called on every object before the manager frees another: drop what points to it.
	virtual void OnObjectDeleted(GameObject* object);

	//! Attached to another object (its model hangs under that object's model).
	bool IsAttached() const { return AttachedTo != nullptr; }
	//! Waits for its first state from a multiplayer match.
	bool IsInNeedOfSync() const { return NeedsSync; }
	bool IsUnspawned() const { return (State & STATE_UNSPAWNED) != 0; }

	GameObject* Previous;
	GameObject* Next;
	SceneRoom* Room;
	ScenePortal* Portal;
	//! The model; not owned here (the level's model cache lends it).
	SceneObject* Model;
	GameObject* AttachedTo;
	//! The current object flag word.
	unsigned Flags;
	//! The lifecycle bits.
	unsigned State;
	bool NeedsSync;
};

#endif
