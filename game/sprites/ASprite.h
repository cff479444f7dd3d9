#ifndef GAME_SPRITES_ASPRITE_H_INCLUDED
#define GAME_SPRITES_ASPRITE_H_INCLUDED

#include "engine/core/rect.h"
#include "game/memory/rect.h"

#include <cstdint>

namespace ruv
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace ruv

//! The header of a sprite data block: counts, then table offsets.
struct ASpriteData
{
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
		AFRAME_OFFSET,
		WORD_COUNT
	};
	//! Converts a whole big-endian block to the machine's order in place (the
	//! block must have passed the check of ASprite first).
	static void Swap(uint8_t* block);
};

//! The 2D sprite: pieces of one texture (modules) arranged into frames and
//! frames sequenced into animations, read from a data resource. Painting reads
//! only the tables copied into the object.
class ASprite
{
public:
	static constexpr int MaxAnims = 30;
	static constexpr int MaxAFrames = 49;
	static constexpr int MaxFrames = 30;
	static constexpr int MaxFModules = 50;
	static constexpr int MaxModules = 50;
	//! Frame bounds lie within this many pixels of the frame's origin.
	static constexpr int MaxFrameEdge = 0x10000;

	// Record sizes in the block (packed).
	static constexpr int ImageSize = 20;
	static constexpr int ModuleSize = 10;
	static constexpr int RectSize = 16;
	static constexpr int FrameSize = 28;
	static constexpr int FModuleSize = 8;
	static constexpr int AnimSize = 12;
	static constexpr int AFrameSize = 9;

	struct Module
	{
		uint8_t type;
		uint8_t image;
		int16_t x, y;
		uint32_t value;
		int16_t width, height;
	};
	struct FModule
	{
		uint16_t module;
		int16_t x, y;
		uint8_t flags;
	};
	struct Frame
	{
		int16_t fmoduleCount;
		rect bounds;
		int16_t firstFModule;
		int16_t firstRect;
		uint32_t nameOffset;
	};
	struct Anim
	{
		int16_t aframeCount;
		int16_t firstAFrame;
		uint32_t nameOffset;
	};
	struct AFrame
	{
		uint16_t frame;
		uint16_t duration;
		int16_t x, y;
		uint8_t flags;
	};

	ASprite();
	//! Takes a block of size bytes (null: none).
	ASprite(void* data, int size);
	//! Shares the other sprite's block (no reference of its own); the texture is not copied.
	ASprite(const ASprite& other);
	ASprite& operator=(const ASprite&) = delete;
	~ASprite();

	//! Loads the data resource (shared through the resource manager) and the
	//! texture: the image resource, or with -1 the one named after the data.
	void Load(int dataId, int imageId);

	int GetNumberOfModules() const;
	int GetNumberOfFrames() const;
	int GetNumberOfAnims() const;
	int GetNumberOfAFrames(int anim) const;
	int GetNumberOfFModules(int frame) const;
	//! Records in the block's tables; null outside them.
	const uint8_t* GetAnim(int index) const;
	const uint8_t* GetAFrame(int index) const;
	const uint8_t* GetFModule(int index) const;
	const uint8_t* GetModule(int index) const;
	//! The object's copy of a frame; null outside the table.
	const Frame* GetFrame(int frame) const;
	const rect* GetFrameBoundingRect(int frame) const;
	const rect* GetAnimFrameBoundingRect(int anim, int aframe) const;
	int GetFrameFromAFrame(int anim, int aframe) const;
	//! The (first rectangle + i)-th record of the block's rectangle table; null outside it.
	const uint8_t* GetFrameRect(int frame, int i) const;
	//! i while it is below the animation's animation frame count, else -1.
	int GetAFrame(int anim, int i) const;
	int GetAnimFrame(int anim, int i) const { return GetAFrame(anim, i); }
	int GetAFrameTime(int anim, int aframe) const;
	//! Length in ticks; 0 without frames or outside the table.
	int GetAnimDuration(int anim) const;
	int GetAnimIdx(const char* name) const;
	int GetFrameIdx(const char* name) const;
	int GetModuleIdx(const char*) const { return -1; }
	int GetTransformFromFlags(unsigned) const { return 0; }

	void SetAlpha(int alpha) { Alpha = alpha; }
	int GetAlpha() const { return Alpha; }
	void SetClip(const ruv::core::rect<int>& clip);
	bool HasClip() const { return ClipOn; }
	const ruv::core::rect<int>& GetClip() const { return Clip; }

	void PaintModule(int module, int x, int y, int flags) const;
	void PaintFModule(int frame, int i, int x, int y, int flags) const;
	void PaintFrame(int frame, int x, int y, int flags) const;
	void PaintAFrame(int anim, int aframe, int x, int y, int flags) const;
	//! The first image module of the frame under the point: its frame-module
	//! index and palette colour. False (outputs unchanged) when none is hit.
	bool GetPixelInfoInFrame(int frame, int x, int y, int& fmodule, int& color) const;

	//! Drops the block pointer (its owner releases it); the sprite then draws nothing.
	void ForgetData();
	void* GetData() const { return Data; }
	int GetDataSize() const { return DataSize; }
	ruv::video::ITexture* GetTexture() const { return Texture; }
	//! Whether the block was taken (it passed the check).
	bool IsValid() const { return Valid; }

	//! The driver that sprites draw through: the application's.
	static ruv::video::IVideoDriver* Driver();

private:
	void defaults();
	//! Checks, converts when needed, and copies the tables; a block that fails
	//! the check is refused: the sprite then draws nothing.
	void take(void* data, int size);
	const char* nameAt(uint32_t offset) const;

	int Timing[MaxAnims][MaxAFrames + 1];
	Anim Anims[MaxAnims];
	AFrame AFrames[MaxAnims][MaxAFrames];
	Frame Frames[MaxFrames];
	FModule FModules[MaxFrames][MaxFModules];
	Module Modules[MaxModules];
	int Counts[ASpriteData::WORD_COUNT];
	void* Data;
	int DataSize;
	bool Valid;
	ruv::video::ITexture* Texture;
	int Alpha;
	bool ClipOn;
	ruv::core::rect<int> Clip;
};

#endif
