#ifndef KV_TOOLS_WRITERS_SPRITEWRITER_H_INCLUDED
#define KV_TOOLS_WRITERS_SPRITEWRITER_H_INCLUDED

// The 2D sprite data block: modules (pieces of one texture), frames of frame
// modules, animations of animation frames, and palette images for the pixel
// query; written big-endian as stored in resources, or already converted.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

class SpriteWriter
{
public:
	struct Module
	{
		uint8_t type = 0;
		uint8_t image = 0;
		int16_t x = 0, y = 0, width = 0, height = 0;
	};
	struct FModule
	{
		uint16_t module = 0;
		int16_t x = 0, y = 0;
		//! bit 0 mirrors horizontally, bit 1 vertically
		uint8_t flags = 0;
	};
	struct Frame
	{
		std::vector<FModule> fmodules;
		//! the bounding rectangle; computed from the modules when all are 0
		int32_t left = 0, right = 0, top = 0, bottom = 0;
		std::string name;
	};
	struct AFrame
	{
		uint16_t frame = 0;
		uint16_t duration = 1;
		int16_t x = 0, y = 0;
		uint8_t flags = 0;
	};
	struct Anim
	{
		std::vector<AFrame> aframes;
		std::string name;
	};
	//! One byte per pixel into a palette of colours (0xRRGGBB).
	struct Image
	{
		int width = 0, height = 0;
		std::vector<uint8_t> pixels;
		std::vector<uint32_t> palette;
	};

	std::vector<Image> images;
	std::vector<Module> modules;
	std::vector<Frame> frames;
	std::vector<Anim> anims;

	//! Big-endian as in a resource, or in the machine's order as a block already taken.
	std::string build(bool bigEndian = true) const;

	//! A sprite of one animation per colour cell: cell i of the atlas is module
	//! i, frame i shows it centred on the origin, animation i plays frame i.
	static SpriteWriter cells(int count, int cell);
	//! The TGA atlas of such cells, side by side in one row.
	static std::string cellAtlas(const std::vector<std::array<uint8_t, 3>>& colours, int cell);
	//! Header word offsets in a built block (for lying data).
	enum Word
	{
		IMAGE_COUNT,
		MODULE_COUNT,
		RECT_COUNT,
		FRAME_COUNT,
		FMODULE_COUNT,
		ANIM_COUNT,
		AFRAME_COUNT,
		IMAGE_OFFSET,
		MODULE_OFFSET,
		RECT_OFFSET,
		FRAME_OFFSET,
		FMODULE_OFFSET,
		ANIM_OFFSET,
		AFRAME_OFFSET
	};
};

} // namespace kvtest

#endif
