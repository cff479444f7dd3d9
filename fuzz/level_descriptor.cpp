// Reads arbitrary bytes as a level descriptor resource. Aborts when a list read holds more
// entries than the bytes could carry, or a checkpoint name is longer than the input.
#include "fuzz/GameContentFuzz.h"
#include "game/world/WorldDescriptor.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	content.write("data/r0", data, size);
	WorldDescriptor d(0);
	const long long cap = (long long)size / 4;
	const int counts[] = {d.failTextCount, d.objectCount, d.objectPoolCount, d.modelCount, d.graphicalPoolCount,
		d.collisionModelCount, d.checkpointCount};
	long long total = 0;
	for (int c : counts)
	{
		if (c < 0 || c > cap)
			std::abort();
		total += c;
	}
	if (total > cap)
		std::abort();
	if (!d.IsValid() && (d.models || d.objects || d.checkpointNames))
		std::abort();
	for (int i = 0; i < d.checkpointCount; ++i)
		if (d.checkpointNames[i] && std::strlen(d.checkpointNames[i]) > size)
			std::abort();
	volatile long long sink = 0;
	for (int i = 0; i < d.objectPoolCount; ++i)
		sink = sink + d.objectPool[i];
	for (int i = 0; i < d.collisionModelCount; ++i)
		sink = sink + d.collisionModels[i];
	return 0;
}
