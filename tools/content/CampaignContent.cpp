#include "tools/content/CampaignContent.h"

#include "tools/writers/TgaWriter.h"

namespace kvcontent
{
namespace campaign
{

const char* const PreloadedTexturePath = "data/textures/preload.tga";

std::vector<kvtest::levelfiles::LevelFile> files()
{
	// a plain grey square: the level's look does not depend on it
	const int side = 8;
	const std::vector<uint8_t> grey((size_t)side * side * 3, 128);
	return {{PreloadedTextureId, PreloadedTexturePath, kvtest::tgaFilePixels(side, side, grey)}};
}

} // namespace campaign
} // namespace kvcontent
