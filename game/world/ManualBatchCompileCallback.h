#ifndef GAME_WORLD_MANUALBATCHCOMPILECALLBACK_H_INCLUDED
#define GAME_WORLD_MANUALBATCHCOMPILECALLBACK_H_INCLUDED

#include "engine/batch/IBatchList.h"

namespace ruv
{
namespace scene
{
class ISceneManager;
}
} // namespace ruv

//! Installed on the room batch mesh while it compiles: each new segment records the scene
//! node that was being drawn (the mesh's records are SNodeSegment).
class ManualBatchCompileCallback : public ruv::scene::IBatchCompileCallback
{
public:
	explicit ManualBatchCompileCallback(ruv::scene::ISceneManager* smgr) : SceneManager(smgr) {}

	void operator()(ruv::scene::IBatchList* list, ruv::u32 batch, ruv::u32 segment,
		const ruv::scene::SCompileInfo& info) override;

private:
	ruv::scene::ISceneManager* SceneManager;
};

#endif
