#ifndef GAME_WORLD_LODSELECTOR_H_INCLUDED
#define GAME_WORLD_LODSELECTOR_H_INCLUDED

namespace ruv
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace ruv

//! The detail levels of a model (nodes named l0_, l1_, ...): shows one level at a time,
//! chosen by number or by squared distance.
class LODSelector
{
public:
	static constexpr int MaxLevels = 8;

	class Level
	{
	public:
		Level(int level, ruv::scene::ISceneNode* root, float distance);
		~Level();
		void Activate();
		void Desactivate();

		int nodeCount;
		ruv::scene::ISceneNode** nodes;
		float switchDistanceSQ;
		//! The asset mesh node ("daem", else "daes") drawing the level, or null.
		ruv::scene::ISceneNode* meshNode;
	};

	//! Distances beyond count (or all, without distances) read as 0.
	LODSelector(ruv::scene::ISceneNode* root, float* distances, int count);
	virtual ~LODSelector();

	int GetNumLevels() const { return m_levelCount; }
	//! Null for a level out of range.
	ruv::scene::ISceneNode* GetMeshForLevel(int level) const;
	ruv::scene::ISceneNode* GetCurrentMeshNode() const;
	int GetCurrentLevel() const { return m_currentLevel; }
	//! -1 selects none; another number out of range changes nothing.
	void SelectLevel(int level);
	void SelectLevelByDistanceSQ(float distanceSQ);

	static bool HasLOD(ruv::scene::ISceneNode* root);
	static int CountNodesForLevel(ruv::scene::ISceneNode* root, int level);
	static ruv::scene::ISceneNode** FindNodesForLevel(ruv::scene::ISceneNode* root, int level, int& count);
	static bool _SearchLevel(ruv::scene::ISceneNode* node, void* search);

private:
	int m_levelCount;
	Level* m_levels[MaxLevels];
	int m_currentLevel;
};

#endif
