#include "engine/batch/IBatchList.h"

#include "engine/core/ruvProcessBuffer.h"
#include "engine/video/CBatchBuffer.h"

namespace ruv
{
namespace scene
{

void IBatchList::setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info)
{
	if (CompileCallback)
		(*CompileCallback)(this, batch, segment, info);
}

void IBatchList::quantizeComponents(bool wideNormals, bool quantizePositions)
{
	const u32 n = getBatchCount();
	for (u32 i = 0; i < n; ++i)
		if (video::CBatchBuffer* b = getBuffer(i))
			b->quantizeComponents(wideNormals, quantizePositions);
}

void IBatchList::transferToHardwareBuffers(E_HARDWARE_MAPPING mapping, u32 maxBytes)
{
	const u32 n = getBatchCount();
	u64 total = 0;
	for (u32 i = 0; i < n; ++i)
		if (const video::CBatchBuffer* b = getBuffer(i))
			total += (u64)b->getVertexCount() * b->getVertexStride();
	if (maxBytes == 0 || maxBytes >= total)
	{
		for (u32 i = 0; i < n; ++i)
			if (video::CBatchBuffer* b = getBuffer(i))
				b->transferToHardwareBuffer(mapping);
		return;
	}
	u64 sum = 0;
	for (u32 i = 0; i < n && sum < maxBytes; ++i)
	{
		video::CBatchBuffer* b = getBuffer(i);
		if (!b)
			continue;
		const u64 bytes = (u64)b->getVertexCount() * b->getVertexStride();
		if (sum + bytes <= maxBytes)
		{
			b->transferToHardwareBuffer(mapping);
			sum += bytes;
		}
	}
}

} // namespace scene
} // namespace ruv
