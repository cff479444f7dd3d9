#include "game/world/LODSelector.h"

#include "engine/os/os.h"
#include "engine/scene/ISceneNode.h"
#include "game/memory/MemoryHooks.h"
#include "game/world/SceneObject.h"

#include <cstdio>
#include <cstring>

using namespace ruv;
using namespace ruv::scene;

namespace
{
const float k_dummyDistances[16] = {0};

struct SLevelSearch
{
	char prefix[16];
	size_t length;
	int count;
	ISceneNode** out;
};

void makePrefix(SLevelSearch& s, int level)
{
	std::snprintf(s.prefix, sizeof(s.prefix), "l%d_", level);
	s.length = std::strlen(s.prefix);
	s.count = 0;
	s.out = nullptr;
}
} // namespace

bool LODSelector::_SearchLevel(ISceneNode* node, void* search)
{
	SLevelSearch& s = *static_cast<SLevelSearch*>(search);
	const char* name = node->getName();
	if (name && std::strncmp(name, s.prefix, s.length) == 0)
	{
		if (s.out)
			s.out[s.count] = node;
		++s.count;
	}
	return true;
}

int LODSelector::CountNodesForLevel(ISceneNode* root, int level)
{
	SLevelSearch s;
	makePrefix(s, level);
	SceneObject::CallRecursively(_SearchLevel, &s, root);
	return s.count;
}

ISceneNode** LODSelector::FindNodesForLevel(ISceneNode* root, int level, int& count)
{
	count = CountNodesForLevel(root, level);
	if (count <= 0)
		return nullptr;
	SLevelSearch s;
	makePrefix(s, level);
	s.out = static_cast<ISceneNode**>(CustomAlloc((unsigned)(sizeof(ISceneNode*) * (size_t)count)));
	if (!s.out)
		return nullptr;
	SceneObject::CallRecursively(_SearchLevel, &s, root);
	return s.out;
}

bool LODSelector::HasLOD(ISceneNode* root)
{
	return CountNodesForLevel(root, 0) > 0;
}

LODSelector::Level::Level(int level, ISceneNode* root, float distance)
	: nodeCount(0), nodes(nullptr), switchDistanceSQ(distance * distance), meshNode(nullptr)
{
	nodes = FindNodesForLevel(root, level, nodeCount);
	if (!nodes)
		nodeCount = 0;
	for (int i = 0; i < nodeCount && !meshNode; ++i)
	{
		ISceneNode* found = nodes[i]->getSceneNodeFromType(ESNT_COLLADA_MESH);
		if (!found)
			found = nodes[i]->getSceneNodeFromType(ESNT_COLLADA_SKIN_MESH);
		meshNode = found;
	}
}

LODSelector::Level::~Level()
{
	CustomFree(nodes);
}

void LODSelector::Level::Activate()
{
	for (int i = 0; i < nodeCount; ++i)
		nodes[i]->setVisible(true);
}

void LODSelector::Level::Desactivate()
{
	for (int i = 0; i < nodeCount; ++i)
		nodes[i]->setVisible(false);
}

LODSelector::LODSelector(ISceneNode* root, float* distances, int count) : m_levelCount(0), m_currentLevel(-1)
{
	for (int i = 0; i < MaxLevels; ++i)
		m_levels[i] = nullptr;
	for (int level = 0; root && CountNodesForLevel(root, level) > 0; ++level)
	{
		// the level table has room for eight levels
		if (level >= MaxLevels)
		{
			os::Printer::log("Model has more detail levels than are kept", ELL_WARNING);
			break;
		}
		// the caller's table holds count distances; the others read as 0
		const float d = (distances && level < count) ? distances[level] : k_dummyDistances[level];
		Level* l = new Level(level, root, d);
		l->Desactivate();
		m_levels[m_levelCount++] = l;
	}
}

LODSelector::~LODSelector()
{
	for (int i = 0; i < m_levelCount; ++i)
		delete m_levels[i];
}

ISceneNode* LODSelector::GetMeshForLevel(int level) const
{
	return (level >= 0 && level < m_levelCount) ? m_levels[level]->meshNode : nullptr;
}

ISceneNode* LODSelector::GetCurrentMeshNode() const
{
	return GetMeshForLevel(m_currentLevel);
}

void LODSelector::SelectLevel(int level)
{
	if (level == m_currentLevel || level < -1 || level >= m_levelCount)
		return;
	if (m_currentLevel != -1)
		m_levels[m_currentLevel]->Desactivate();
	m_currentLevel = level;
	if (level != -1)
		m_levels[level]->Activate();
}

void LODSelector::SelectLevelByDistanceSQ(float distanceSQ)
{
	for (int i = m_levelCount - 1; i >= 0; --i)
	{
		if (m_levels[i]->switchDistanceSQ <= distanceSQ)
		{
			SelectLevel(i);
			return;
		}
	}
}
