#ifndef GAME_WORLD_CUSTOMSCENENODEANIMATORFILTER_H_INCLUDED
#define GAME_WORLD_CUSTOMSCENENODEANIMATORFILTER_H_INCLUDED

namespace ruv
{
namespace collada
{
class ISceneNodeAnimator;
}
} // namespace ruv

//! The target indices an animator restricts its work to while the filter is on.
class CustomSceneNodeAnimatorFilter
{
public:
	static constexpr int MaxIndices = 128;

	virtual ~CustomSceneNodeAnimatorFilter();

	//! The targets of animator whose bind URI holds one of the names followed by
	//! "-", once per matching name, at most MaxIndices; their count.
	int CompileFilter(const char** names, int count, ruv::collada::ISceneNodeAnimator* animator);

	bool enabled = false;
	int* indices = nullptr;
	int count = 0;
};

#endif
