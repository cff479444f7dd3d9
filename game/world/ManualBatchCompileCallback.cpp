#include "game/world/ManualBatchCompileCallback.h"

#include "engine/batch/CBatchMesh.h"
#include "engine/scene/ISceneManager.h"

void ManualBatchCompileCallback::operator()(ruv::scene::IBatchList* list, ruv::u32 batch, ruv::u32 segment,
	const ruv::scene::SCompileInfo&)
{
	if (!list || !SceneManager)
		return;
	static_cast<ruv::scene::SNodeSegment*>(list->getSegmentData(batch, segment))->Node =
		SceneManager->getCurrentRenderedNode(nullptr, nullptr);
}
