#include "game/objects/GameObjectStateAnimId.h"

#include "game/io/FileManager.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/GameObject.h"
#include "game/world/SceneObject.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

GameObjectStateAnimId::~GameObjectStateAnimId() { CustomFree(Ids); }

int GameObjectStateAnimId::GetAnimId() const
{
	if (Count <= 0)
		return -1;
	return Count == 1 ? Ids[0] : Ids[std::rand() % Count];
}

int GameObjectStateAnimId::GetAnimId(int index) const { return index >= 0 && index < Count ? Ids[index] : -1; }

namespace
{

//! A name cut to its slot would name another animation: it gives none.
bool fits(int written, const char* name)
{
	if (written >= 0 && written < GameObjectStateAnimId::MaxNameLength)
		return true;
	logger::error("GameObjectStateAnimId: animation name \"%.32s...\" is longer than %d bytes; it names none\n",
		name, GameObjectStateAnimId::MaxNameLength - 1);
	return false;
}

} // namespace

bool GameObjectStateAnimId::ResolveAnimNames(const char* text, GameObject& object, AnimNames& out)
{
	out.count = 0;
	if (!text || !*text)
		return false;
	const auto put = [&out](const char* name) {
		if (out.count >= MaxNames)
			return;
		std::snprintf(out.names[out.count++], MaxNameLength, "%s", name);
	};
	if (!std::strcmp(text, "self"))
	{
		put("self");
		return true;
	}
	char name[MaxNameLength];
	if (!std::strcmp(text, "&"))
	{
		if (!object.AnimList || !*object.AnimList)
			put("self");
		else
		{
			if (!fits(std::snprintf(name, sizeof(name), "%s%s_bdae", object.AnimPrefix, object.AnimList), name))
				return false;
			put(name);
		}
		return true;
	}
	if (!fits(std::snprintf(name, sizeof(name), "%s%s", object.AnimPrefix, text), name))
		return false;
	for (char* c = name; *c; ++c)
		*c = (char)std::tolower((unsigned char)*c);
	if (char* star = std::strchr(name, '*'))
	{
		*star = 0;
		FileManager* files = FileManager::s_mgr;
		if (!files)
			return false;
		const int shortest = files->_GetShortestIdFromPrefix(name);
		if (shortest < 0)
			return false;
		char folder[MaxNameLength];
		if (!files->_GetDvdFolder(shortest, folder, sizeof(folder)))
			return false;
		int ids[MaxNames];
		const int n = files->_GetResIdsFromDvdFolderAndPrefix(folder, name, ids, MaxNames);
		for (int i = 0; i < n && i < MaxNames; ++i)
			if (const char* found = files->_GetName(ids[i]))
				put(found);
		return out.count > 0;
	}
	// the suffix is kept whole: a name that leaves it no room is no animation name
	if (!fits((int)std::strlen(name) + 5, name))
		return false;
	std::strcat(name, "_bdae");
	put(name);
	return true;
}

void GameObjectStateAnimId::ResolveAnimIds(GameObject& object, const AnimNames& names, bool keepPositions)
{
	if (Capacity < names.count)
	{
		CustomFree(Ids);
		Ids = names.count > 0 ? (int*)CustomAlloc((unsigned)names.count * sizeof(int)) : nullptr;
		Capacity = Ids ? names.count : 0;
	}
	Count = 0;
	SceneObject* model = object.GetModel();
	for (int i = 0; i < names.count && i < Capacity; ++i)
	{
		const char* n = names.names[i];
		int id = -1;
		if (!std::strcmp(n, "self"))
			id = 0;
		else if (*n && model)
			id = model->FindAndLoadAnim(n);
		if (keepPositions || id != -1)
			Ids[Count++] = id;
	}
}

bool GameObjectStateAnimId::ResolveAnims(const char* text, GameObject& object)
{
	AnimNames names;
	if (!ResolveAnimNames(text, object, names))
		return false;
	ResolveAnimIds(object, names, false);
	return true;
}
