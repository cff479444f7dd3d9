// ".bsprite" bytes parsed into a sprite, then every frame, frame module,
// animation and query painted into a recording context: no read outside the
// tables, and every region drawn is a module of the description. A description
// whose frames and animations share their records asks for far more drawing
// than its bytes: the walk is held to a budget that grows with the input.
#include "community/graphics/CVidoASprite.h"
#include "fuzz/VidoFuzzCommon.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// a copy of exactly the input's size: a read past it is caught
	std::vector<char> bytes(data, data + size);
	CVidoASprite s(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), 0);
	kvfuzz::VidoCountingGraphics g;
	const kvfuzz::SpriteWalk w = kvfuzz::WalkSprite(s, g, 4 * static_cast<long>(size) + 65536);
	// each frame module of a painted frame draws at most one region for each of the three flag sets
	if (w.frameRegions > 3 * w.fmodules)
		__builtin_trap();
	return 0;
}
