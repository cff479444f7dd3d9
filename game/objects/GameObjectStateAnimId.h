#ifndef GAME_OBJECTS_GAMEOBJECTSTATEANIMID_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTSTATEANIMID_H_INCLUDED

class GameObject;

//! A small set of animation ids of an object's model, picked at random for variation.
class GameObjectStateAnimId
{
public:
	static constexpr int MaxNames = 32;
	static constexpr int MaxNameLength = 256;

	//! A working list of resource names.
	struct AnimNames
	{
		char names[MaxNames][MaxNameLength];
		int count = 0;
	};

	GameObjectStateAnimId() {}
	~GameObjectStateAnimId();
	GameObjectStateAnimId(const GameObjectStateAnimId&) = delete;
	GameObjectStateAnimId& operator=(const GameObjectStateAnimId&) = delete;

	//! -1 without ids, else one at random.
	int GetAnimId() const;
	//! The id at the index, -1 outside.
	int GetAnimId(int index) const;
	int GetCount() const { return Count; }
	//! Names to ids of the object's current model; the set is unchanged when no name results.
	bool ResolveAnims(const char* text, GameObject& object);
	static bool ResolveAnimNames(const char* text, GameObject& object, AnimNames& out);
	//! With keepPositions entry i belongs to name i (-1 when unresolved); else only found ids.
	void ResolveAnimIds(GameObject& object, const AnimNames& names, bool keepPositions);

private:
	int* Ids = nullptr;
	int Count = 0;
	int Capacity = 0;
};

#endif
