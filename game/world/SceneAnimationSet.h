#ifndef GAME_WORLD_SCENEANIMATIONSET_H_INCLUDED
#define GAME_WORLD_SCENEANIMATIONSET_H_INCLUDED

#include "engine/core/ruvArray.h"

#include <map>
#include <string>
#include <vector>

namespace ruv
{
namespace collada
{
class CAnimationSet;
class CSceneNodeAnimatorBlender;
} // namespace collada
} // namespace ruv

class CustomSceneNodeAnimatorSet;
class CustomSceneNodeAnimatorSnapShot;

//! The animation files of one resource folder (short names holding "_bdae"),
//! loaded on first use, with mixed entries of two animations and the scratch
//! memory that the blenders of every model sharing the set blend in.
class SceneAnimationSet
{
public:
	struct Anim
	{
		int resourceId;
		char name[128];
		int firstAnimation;
		int secondAnimation;
		//! 0 not loaded, 1 loaded (also "self"), 2 mixed.
		int kind;
		float length;
		int master;
		int slave;
	};

	static SceneAnimationSet* GetAnimationSetFromAnimName(const char* animName);
	static void CompileAnimationSets();
	static void ClearAnimationSets();

	explicit SceneAnimationSet(const char* folder);
	virtual ~SceneAnimationSet();

	int FindAnim(const char* name) const;
	void LoadAnim(int index);
	//! -1 (logged) when the joined name does not fit an entry's name.
	int FindMixedAnim(int a, int b);
	//! Null out of range.
	Anim* GetAnim(int index);
	const Anim* GetAnim(int index) const;
	//! Null out of range.
	const char* GetAnimName(int index) const;
	//! 0 out of range.
	int GetAnimLength(int index) const;
	int GetNumAnims() const { return (int)anims.size(); }
	void Compile();
	bool IsCompiled() const { return compiled; }

	CustomSceneNodeAnimatorSet* CreateSceneNodeAnimatorSet();
	CustomSceneNodeAnimatorSnapShot* CreateSceneNodeAnimatorSnapShot();
	//! Scratch memory i (0 or 1), sized by the first blender that asks for it.
	ruv::core::array<ruv::u8>* GetBlendingBuffer(int i, ruv::collada::CSceneNodeAnimatorBlender* blender);

	ruv::collada::CAnimationSet* GetEngineSet() const { return animationSet; }

	static std::map<std::string, SceneAnimationSet*> s_animationSets;

private:
	std::vector<Anim> anims;
	ruv::collada::CAnimationSet* animationSet;
	bool compiled = false;
	ruv::core::array<ruv::u8> blendingBuffers[2];
};

#endif
