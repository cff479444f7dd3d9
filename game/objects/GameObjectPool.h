#ifndef GAME_OBJECTS_GAMEOBJECTPOOL_H_INCLUDED
#define GAME_OBJECTS_GAMEOBJECTPOOL_H_INCLUDED

//! How many objects of each metatype a level creates unspawned while it loads.
struct GameObjectPool
{
	static constexpr int Capacity = 256;
	struct Entry
	{
		int count;
		int metatype;
	};

	GameObjectPool() : used(0) {}
	//! The metatype's entry (appended with count 0 when new) takes the larger count; false, with
	//! nothing stored, when the table is full.
	bool Add(int count, int metatype);
	void Clear() { used = 0; }

	Entry entries[Capacity];
	int used;
};

#endif
