#ifndef RUV_IMAGE_IIMAGE_H_INCLUDED
#define RUV_IMAGE_IIMAGE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/image/EColorFormat.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace video
{

//! A block of pixels in one colour format.
class IImage : public virtual IReferenceCounted
{
public:
	//! The pixel block; images carry no lock state.
	virtual void* lock() = 0;
	virtual void unlock() = 0;

	virtual const core::dimension2d<s32>& getDimension() const = 0;
	virtual u32 getBitsPerPixel() const = 0;
	virtual u32 getBytesPerPixel() const = 0;
	virtual u32 getImageDataSizeInBytes() const = 0;
	virtual u32 getImageDataSizeInPixels() const = 0;

	//! Out-of-range coordinates read the colour 0.
	virtual SColor getPixel(u32 x, u32 y) const = 0;
	//! Out-of-range coordinates write nothing.
	virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;

	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual u32 getRedMask() const = 0;
	virtual u32 getGreenMask() const = 0;
	virtual u32 getBlueMask() const = 0;
	virtual u32 getAlphaMask() const = 0;
	virtual u32 getPitch() const = 0;

	//! Point-sampled copy into caller memory (a pitch of 0 means packed rows).
	virtual void copyToScaling(void* target, s32 width, s32 height,
		ECOLOR_FORMAT format = ECF_A8R8G8B8, u32 pitch = 0) = 0;
	//! Copy into another image, scaled to its size.
	virtual void copyToScaling(IImage* target) = 0;
	virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) = 0;
	virtual void copyTo(IImage* target, const core::position2d<s32>& pos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0) = 0;
	virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
		const core::rect<s32>& sourceRect, const SColor& color,
		const core::rect<s32>* clipRect = 0) = 0;
	virtual void fill(const SColor& color) = 0;
};

} // namespace video
} // namespace ruv

#endif
