#ifndef RUV_IMAGE_CCOMPRESSED_IMAGE_H_INCLUDED
#define RUV_IMAGE_CCOMPRESSED_IMAGE_H_INCLUDED

#include "engine/image/IImage.h"

namespace ruv
{
namespace video
{

//! An image in a block-compressed format, held as opaque bytes: it can hand
//! its data out but has no pixel operations.
class CCompressedImage : public IImage
{
public:
	CCompressedImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
		u32 dataSize, u32 value, bool useForeignMemory = false, bool deleteMemory = true);
	//! A deep copy of other (an empty image for null).
	explicit CCompressedImage(CCompressedImage* other);
	virtual ~CCompressedImage();

	void* lock() override { return Data; }
	void unlock() override {}
	const core::dimension2d<s32>& getDimension() const override { return Size; }
	u32 getBitsPerPixel() const override { return 0; }
	u32 getBytesPerPixel() const override { return 0; }
	u32 getImageDataSizeInBytes() const override { return DataSize; }
	u32 getImageDataSizeInPixels() const override { return (u32)Size.width * (u32)Size.height; }
	SColor getPixel(u32, u32) const override { return SColor(0); }
	void setPixel(u32, u32, const SColor&) override {}
	ECOLOR_FORMAT getColorFormat() const override { return Format; }
	u32 getRedMask() const override { return 0; }
	u32 getGreenMask() const override { return 0; }
	u32 getBlueMask() const override { return 0; }
	u32 getAlphaMask() const override { return 0; }
	u32 getPitch() const override { return Pitch; }
	void copyToScaling(void*, s32, s32, ECOLOR_FORMAT = ECF_A8R8G8B8, u32 = 0) override {}
	void copyToScaling(IImage*) override {}
	void copyTo(IImage*, const core::position2d<s32>& = core::position2d<s32>(0, 0)) override {}
	void copyTo(IImage*, const core::position2d<s32>&, const core::rect<s32>&, const core::rect<s32>* = 0) override {}
	void copyToWithAlpha(IImage*, const core::position2d<s32>&, const core::rect<s32>&,
		const SColor&, const core::rect<s32>* = 0) override {}
	void fill(const SColor&) override {}

	u32 getBytesPerBlock() const { return BytesPerBlock; }

	static u32 getBytesPerBlockFromFormat(ECOLOR_FORMAT format);

private:
	void initData();

	void* Data;
	core::dimension2d<s32> Size;
	u32 Pitch;
	u32 BytesPerBlock;
	u32 Value;
	u32 DataSize;
	ECOLOR_FORMAT Format;
	bool DeleteMemory;
	bool OwnsCopy; // a block allocated here is freed whatever DeleteMemory says
};

} // namespace video
} // namespace ruv

#endif
