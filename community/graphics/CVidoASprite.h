#ifndef VIDO_GRAPHICS_CVIDO_ASPRITE_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_ASPRITE_H_INCLUDED

// The community UI's sprite: rectangular pieces of one texture image (modules),
// pictures of placed modules (frames) and timed sequences of frames
// (animations), described by a ".bsprite" file and drawn through the drawing
// context's DrawRegion. The description is checked when it is read: a sprite
// whose frames or animations point outside its tables is emptied, and indices
// outside the tables draw nothing and answer 0.

#include <cstdint>
#include <vector>

namespace vido
{
class CVidoGraphics;
class CVidoImage;
class CVidoIndexedImage;
} // namespace vido

class CVidoASprite
{
public:
	enum
	{
		ANIM_SLOTS = 12,
		//! Longest name the sprite and image files are looked up under.
		MAX_NAME = 247
	};

	CVidoASprite(const char* name, const char* imageName, int unused, bool flip);
	//! ".bsprite" bytes in memory from offset on (length bytes in all); no image.
	CVidoASprite(const char* data, int length, int offset);
	~CVidoASprite();

	void Load(const char* name, const char* imageName, int unused, bool flip);
	void LoadSprite(const char* name);
	void LoadImage(const char* name, int unused, bool flip);
	//! Parses a description (replacing the current one); false (and empty) when
	//! it is cut short or points outside its own tables.
	bool Load(const unsigned char* data, int length, int offset);
	void SetImage(vido::CVidoIndexedImage* image, bool keyed);
	vido::CVidoImage* GetImage() const { return m_image; }

	void SetCurrentPalette(int palette) { m_palette = palette; }
	int GetCurrentPalette() const { return m_palette; }

	void PaintModule(vido::CVidoGraphics* g, int module, int x, int y, int flags);
	void PaintFModule(vido::CVidoGraphics* g, int frame, int fmodule, int x, int y, int flags, int, int);
	void PaintFrame(vido::CVidoGraphics* g, int frame, int x, int y, int flags, int hx = 0, int hy = 0);
	void PaintAFrame(vido::CVidoGraphics* g, int anim, int aframe, int x, int y, int flags, int ox, int oy);
	int PaintAndUpdateCurrentAnimation(vido::CVidoGraphics* g, int slot, int x, int y, int flags, int ox, int oy);
	int PaintAndUpdateCurrentAnimation(vido::CVidoGraphics* g, int x, int y, int flags, int ox, int oy)
	{
		return PaintAndUpdateCurrentAnimation(g, 0, x, y, flags, ox, oy);
	}

	void SetCurrentAnimation(int slot, int anim, bool loop);
	void SetCurrentAnimation(int anim, bool loop) { SetCurrentAnimation(0, anim, loop); }
	int GetCurrentAnimation(int slot) const;
	int GetCurrentAnimation() const { return GetCurrentAnimation(0); }
	int GetCurrentAnimationFrame(int slot) const;
	int GetCurrentAnimationFrame() const { return GetCurrentAnimationFrame(0); }
	bool IsAnimationDone(int slot) const;
	bool IsAnimationDone() const { return IsAnimationDone(0); }

	int GetModuleCount() const { return m_moduleCount; }
	int GetFrameCount() const { return m_frameCount; }
	int GetAnimationCount() const { return m_animCount; }
	int GetModuleWidth(int m) const;
	int GetModuleHeight(int m) const;
	int GetFModules(int f) const;
	int GetFrameWidth(int f) const;
	int GetFrameHeight(int f) const;
	int GetFrameCollisionLeft(int f) const { return Collision(f, 0); }
	int GetFrameCollisionTop(int f) const { return Collision(f, 1); }
	int GetFrameCollisionRight(int f) const { return Collision(f, 2); }
	int GetFrameCollisionBottom(int f) const { return Collision(f, 3); }
	int GetFrameModuleX(int f, int i) const;
	int GetFrameModuleY(int f, int i) const;
	int GetFrameModuleWidth(int f, int i) const;
	int GetFrameModuleHeight(int f, int i) const;
	int GetAFrames(int a) const;
	int GetAnimFrame(int a, int i) const;
	int GetAFrameTime(int a, int i) const;
	void GetModuleRect(int* out, int m, int x, int y) const;
	void GetFModuleRect(int* out, int f, int i, int x, int y, int flags, int hx, int hy) const;
	void GetFrameRect(int* out, int f, int x, int y, int flags, int hx, int hy) const;
	void GetAFrameRect(int* out, int a, int i, int x, int y, int flags, int hx, int hy) const;

	//! type < 0: the colours themselves; 0: null; 4: a new grey copy (owned by the caller).
	static int* GenPalette(int type, int* colours, int count);
	//! The DrawRegion transform code of the flag bits 1 flip x, 2 flip y, 4 rotate.
	static int FlagsToTransform(int flags);
	//! Paletted module pixels of an encoding (0x0200, 0x0400, 0x1600, 0x5602,
	//! 0x27F1, 0x56F2, 0x64F0) as a block: bytes 0 and 1 = 8 and 3, width and
	//! height as 16-bit values at 2 and 4, the key 0xF81F at 8, the colour count
	//! at 12, the 0xRRGGBB colours as R5G6B5 from 16, then one index a pixel.
	//! Pixels the data does not reach are 0; empty for another encoding or size.
	static std::vector<unsigned char> DecodeImage(int encoding, const unsigned char* data, int length, int width,
		int height, const int* colours, int count);

private:
	CVidoASprite(const CVidoASprite&) = delete;
	CVidoASprite& operator=(const CVidoASprite&) = delete;
	void Init();
	void Free();
	//! The 6-byte record of frame module i of frame f, or null outside the tables.
	const unsigned char* FModule(int f, int i) const;
	//! The 5-value record of animation frame i of animation a, or null.
	const int16_t* AFrame(int a, int i) const;
	int Collision(int f, int k) const;
	bool ValidFrame(int f) const { return f >= 0 && f < m_frameCount; }
	bool ValidModule(int m) const { return m >= 0 && m < m_moduleCount; }

	int m_moduleCount;
	int16_t* m_moduleX;
	int16_t* m_moduleY;
	uint16_t* m_moduleW;
	uint16_t* m_moduleH;
	int m_frameCount;
	uint8_t* m_frameFModules;
	uint16_t* m_frameFirst;
	int16_t* m_frameRect;
	int8_t* m_frameCollision;
	unsigned char* m_fmodules;
	//! Whole 6-byte records in the frame-module bytes.
	int m_fmoduleCount;
	int m_animCount;
	uint8_t* m_animFrames;
	uint16_t* m_animFirst;
	int16_t* m_aframes;
	int m_aframeCount;
	int m_palette;
	vido::CVidoImage* m_image;
	vido::CVidoImage* m_ownedImage;
	struct Slot
	{
		int anim, frame, timer;
		bool loop;
	} m_slots[ANIM_SLOTS];
	bool m_imageLoaded;
};

#endif
