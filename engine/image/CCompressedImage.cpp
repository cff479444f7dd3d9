#include "engine/image/CCompressedImage.h"

#include "engine/core/ruvMemory.h"

#include <cstring>

namespace ruv
{
namespace video
{

CCompressedImage::CCompressedImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	u32 dataSize, u32 value, bool useForeignMemory, bool deleteMemory)
	: Data(0), Size(size), Pitch(0), BytesPerBlock(0), Value(value), DataSize(dataSize), Format(format),
	  DeleteMemory(deleteMemory), OwnsCopy(false)
{
	if (useForeignMemory)
		Data = data;
	initData();
	if (!useForeignMemory && Data && data)
		std::memcpy(Data, data, DataSize);
}

CCompressedImage::CCompressedImage(CCompressedImage* other)
	: Data(0), Size(0, 0), Pitch(0), BytesPerBlock(0), Value(0), DataSize(0), Format(ECF_UNKNOWN),
	  DeleteMemory(true), OwnsCopy(false)
{
	if (!other)
		return;
	Format = other->Format;
	Size = other->Size;
	Value = other->Value;
	DataSize = other->getImageDataSizeInBytes();
	initData();
	const void* src = other->lock();
	if (Data && src)
		std::memcpy(Data, src, DataSize);
	other->unlock();
}

CCompressedImage::~CCompressedImage()
{
	if (Data && (DeleteMemory || OwnsCopy))
		delete[] (u8*)Data;
}

void CCompressedImage::initData()
{
	BytesPerBlock = getBytesPerBlockFromFormat(Format);
	Pitch = Size.width > 0 ? (u32)(Size.width / 4) * BytesPerBlock : 0;
	if (!Data && DataSize)
	{
		Data = new (ruv::EMH_DEFAULT) u8[DataSize];
		OwnsCopy = Data != 0;
	}
}

u32 CCompressedImage::getBytesPerBlockFromFormat(ECOLOR_FORMAT format)
{
	switch ((s32)format)
	{
	case 6:
		return 8;
	case 8:
	case 9:
		return 16;
	default:
		return 0;
	}
}

} // namespace video
} // namespace ruv
