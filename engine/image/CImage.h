#ifndef RUV_IMAGE_CIMAGE_H_INCLUDED
#define RUV_IMAGE_CIMAGE_H_INCLUDED

#include "engine/image/IImage.h"

namespace ruv
{
namespace video
{

//! Blit kinds of the software blitter.
enum eBlitter
{
	BLIT_INVALID = 0,
	BLIT_COLOR = 1,
	BLIT_COLOR_ALPHA = 2,
	BLIT_TEXTURE_COPY = 3,
	BLIT_TEXTURE_BLEND = 4,
	BLIT_TEXTURE_BLEND_COLOR = 5
};

//! The uncompressed software image.
class CImage : public IImage
{
public:
	//! A new zero-filled image.
	CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
	//! Over `data` in place (ownForeignMemory) or over a copy of it.
	CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
		bool ownForeignMemory = true, bool deleteMemory = true);
	//! A copy of the rectangle pos..pos+size of imageToCopy, in its format.
	CImage(IImage* imageToCopy, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);
	//! A copy of imageToCopy converted to `format`.
	CImage(ECOLOR_FORMAT format, IImage* imageToCopy);

	virtual ~CImage();

	void* lock() override { return Data; }
	void unlock() override {}
	const core::dimension2d<s32>& getDimension() const override { return Size; }
	u32 getBitsPerPixel() const override { return BitsPerPixel; }
	u32 getBytesPerPixel() const override { return BytesPerPixel; }
	u32 getImageDataSizeInBytes() const override { return Pitch * (u32)Size.height; }
	u32 getImageDataSizeInPixels() const override { return (u32)Size.width * (u32)Size.height; }
	SColor getPixel(u32 x, u32 y) const override;
	void setPixel(u32 x, u32 y, const SColor& color) override;
	ECOLOR_FORMAT getColorFormat() const override { return Format; }
	u32 getRedMask() const override { return RedMask; }
	u32 getGreenMask() const override { return GreenMask; }
	u32 getBlueMask() const override { return BlueMask; }
	u32 getAlphaMask() const override { return AlphaMask; }
	u32 getPitch() const override { return Pitch; }
	void copyToScaling(void* target, s32 width, s32 height,
		ECOLOR_FORMAT format = ECF_A8R8G8B8, u32 pitch = 0) override;
	void copyToScaling(IImage* target) override;
	void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) override;
	void copyTo(IImage* target, const core::position2d<s32>& pos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0) override;
	void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
		const core::rect<s32>& sourceRect, const SColor& color,
		const core::rect<s32>* clipRect = 0) override;
	void fill(const SColor& color) override;

	void drawRectangle(const core::rect<s32>& rect, const SColor& color);
	void drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color);
	//! Box-filtered downscale into target; every channel is raised by bias.
	void copyToScalingBoxFilter(IImage* target, s32 bias = 0);

	static u32 getBitsPerPixelFromFormat(ECOLOR_FORMAT format);

	//! One blit; dest is required, source is null for the colour kinds.
	//! Returns 1 when it ran, 0 when nothing was done.
	static s32 Blit(eBlitter operation, IImage* dest, const core::rect<s32>* destClipping,
		const core::position2d<s32>* destPos, IImage* source,
		const core::rect<s32>* sourceClipping, u32 argb);

private:
	void initData();
	void setBitMasks();

	void* Data;
	core::dimension2d<s32> Size;
	u32 BitsPerPixel;
	u32 BytesPerPixel;
	u32 Pitch;
	ECOLOR_FORMAT Format;
	bool DeleteMemory;
	// set when Data is a block this image allocated itself: freed whatever
	// DeleteMemory says, so a copied foreign block never leaks
	bool OwnsCopy;
	u32 RedMask;
	u32 GreenMask;
	u32 BlueMask;
	u32 AlphaMask;
};

} // namespace video
} // namespace ruv

#endif
