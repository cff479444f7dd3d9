#include "game/memory/Constantmgr.h"

ConstantTable* g_constants = nullptr;
ConstantMap* g_constantmap = nullptr;

void LoadConstants()
{
	if (!g_constants)
		g_constants = new ConstantTable();
	if (!g_constantmap)
		g_constantmap = new ConstantMap();
}

void FreeConstants() {}

int GetConstant(int row, int column)
{
	if (!g_constants || row < 0 || column < 0 || (size_t)row >= g_constants->size())
		return 0;
	const std::vector<int>& r = (*g_constants)[(size_t)row];
	return (size_t)column < r.size() ? r[(size_t)column] : 0;
}

int GetConstant(const char* section, const char* key)
{
	if (!g_constantmap || !section || !key)
		return 0;
	ConstantMap::const_iterator s = g_constantmap->find(section);
	if (s == g_constantmap->end())
		return 0;
	std::map<std::string, int>::const_iterator k = s->second.find(key);
	return k == s->second.end() ? 0 : k->second;
}
