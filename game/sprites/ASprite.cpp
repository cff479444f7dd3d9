#include "game/sprites/ASprite.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/device/VezirariDevice.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SColor.h"
#include "game/io/AppServices.h"
#include "game/io/FileManager.h"
#include "game/memory/Logger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

using ruv::core::ByteReader;

namespace
{

// Reads words of a block in the order it is stored in: big-endian before its
// conversion, the machine's after it.
struct BlockView
{
	BlockView(const uint8_t* data, size_t size, bool big) : Reader(data, size), Big(big) {}

	uint32_t u32(size_t at)
	{
		Reader.seek(at);
		return Big ? Reader.be32() : Reader.le32();
	}
	uint16_t u16(size_t at)
	{
		Reader.seek(at);
		return Big ? Reader.be16() : Reader.le16();
	}
	uint32_t kept32(size_t at)
	{
		Reader.seek(at);
		return Reader.le32();
	}
	uint8_t u8(size_t at)
	{
		Reader.seek(at);
		return Reader.u8();
	}

	ByteReader Reader;
	bool Big;
};

void reverse2(uint8_t* p) { std::swap(p[0], p[1]); }

void reverse4(uint8_t* p)
{
	std::swap(p[0], p[3]);
	std::swap(p[1], p[2]);
}

// A block whose first word reads above this in the machine's order is still big-endian.
const int32_t ConvertedLimit = 65534;

const int RecordSizes[7] = {ASprite::ImageSize, ASprite::ModuleSize, ASprite::RectSize, ASprite::FrameSize,
	ASprite::FModuleSize, ASprite::AnimSize, ASprite::AFrameSize};

int32_t firstWord(const void* data)
{
	int32_t v;
	std::memcpy(&v, data, 4);
	return v;
}

} // namespace

void ASpriteData::Swap(uint8_t* block)
{
	for (int i = 0; i < WORD_COUNT; ++i)
		reverse4(block + i * 4);
	int32_t w[WORD_COUNT];
	std::memcpy(w, block, sizeof(w));
	for (int i = 0; i < w[IMAGE_COUNT]; ++i)
		for (int k = 0; k < 4; ++k)
			reverse4(block + w[IMAGE_OFFSET] + i * ASprite::ImageSize + k * 4);
	for (int i = 0; i < w[MODULE_COUNT]; ++i)
	{
		uint8_t* m = block + w[MODULE_OFFSET] + i * ASprite::ModuleSize;
		reverse2(m + 6);
		reverse2(m + 8);
		if (m[0] == 0)
		{
			reverse2(m + 2);
			reverse2(m + 4);
		}
		else
			reverse4(m + 1);
	}
	for (int i = 0; i < w[RECT_COUNT] * 4; ++i)
		reverse4(block + w[RECT_OFFSET] + i * 4);
	for (int i = 0; i < w[FRAME_COUNT]; ++i)
	{
		uint8_t* f = block + w[FRAME_OFFSET] + i * ASprite::FrameSize;
		reverse2(f);
		reverse2(f + 2);
		for (int k = 0; k < 4; ++k)
			reverse4(f + 4 + k * 4);
		reverse2(f + 20);
		reverse2(f + 22);
		reverse4(f + 24);
	}
	for (int i = 0; i < w[FMODULE_COUNT]; ++i)
		for (int k = 0; k < 3; ++k)
			reverse2(block + w[FMODULE_OFFSET] + i * ASprite::FModuleSize + k * 2);
	for (int i = 0; i < w[ANIM_COUNT]; ++i)
	{
		uint8_t* a = block + w[ANIM_OFFSET] + i * ASprite::AnimSize;
		reverse2(a);
		reverse2(a + 2);
		reverse4(a + 4);
		reverse4(a + 8);
	}
	for (int i = 0; i < w[AFRAME_COUNT]; ++i)
		for (int k = 0; k < 4; ++k)
			reverse2(block + w[AFRAME_OFFSET] + i * ASprite::AFrameSize + k * 2);
}

ASprite::ASprite() { defaults(); }

ASprite::ASprite(void* data, int size)
{
	defaults();
	if (data)
		take(data, size);
}

ASprite::ASprite(const ASprite& other)
{
	defaults();
	if (other.Data)
		take(other.Data, other.DataSize);
}

ASprite::~ASprite() {}

void ASprite::defaults()
{
	std::memset(Timing, 0, sizeof(Timing));
	std::memset(Anims, 0, sizeof(Anims));
	std::memset(AFrames, 0, sizeof(AFrames));
	for (Frame& f : Frames)
		f = Frame{};
	std::memset(FModules, 0, sizeof(FModules));
	std::memset(Modules, 0, sizeof(Modules));
	std::memset(Counts, 0, sizeof(Counts));
	Data = nullptr;
	DataSize = 0;
	Valid = false;
	Texture = nullptr;
	Alpha = 255;
	ClipOn = false;
	Clip = ruv::core::rect<int>(0, 0, 0, 0);
}

void ASprite::ForgetData()
{
	Data = nullptr;
	DataSize = 0;
	Valid = false;
	std::memset(Counts, 0, sizeof(Counts));
}

ruv::video::IVideoDriver* ASprite::Driver()
{
	AppServices* app = AppServices::s_instance;
	return app && app->GetDevice() ? app->GetDevice()->getVideoDriver() : nullptr;
}

const char* ASprite::nameAt(uint32_t offset) const
{
	if (!Data || offset >= (uint32_t)DataSize)
		return nullptr;
	const char* p = (const char*)Data + offset;
	return std::memchr(p, 0, (size_t)DataSize - offset) ? p : nullptr;
}

void ASprite::take(void* data, int size)
{
	Data = data;
	DataSize = size;
	Valid = false;
	std::memset(Counts, 0, sizeof(Counts));
	// The block comes from a file: every table, index and name is checked
	// before the block is converted in place or any record is copied.
	if (size < ASpriteData::WORD_COUNT * 4)
	{
		logger::error("ASprite: a data block of %d bytes holds no header\n", size);
		return;
	}
	uint8_t* block = (uint8_t*)data;
	const bool big = firstWord(block) > ConvertedLimit;
	BlockView v(block, (size_t)size, big);
	int32_t w[ASpriteData::WORD_COUNT];
	for (int i = 0; i < ASpriteData::WORD_COUNT; ++i)
		w[i] = (int32_t)v.u32((size_t)i * 4);
	const int caps[7] = {-1, MaxModules, -1, MaxFrames, -1, MaxAnims, -1};
	for (int t = 0; t < 7; ++t)
	{
		const int32_t count = w[t];
		const int32_t offset = w[ASpriteData::IMAGE_OFFSET + t];
		const bool fits = count >= 0 && (caps[t] < 0 || count <= caps[t]) && offset >= 0
			&& ruv::core::CheckedSize(count, (ruv::u64)size).mul(RecordSizes[t]).add(offset).ok();
		if (!fits)
		{
			logger::error("ASprite: table %d (%d records at %d) does not fit the block or the sprite\n", t, count,
				offset);
			return;
		}
	}
	const size_t anims = (size_t)w[ASpriteData::ANIM_OFFSET], aframes = (size_t)w[ASpriteData::AFRAME_OFFSET];
	const size_t frames = (size_t)w[ASpriteData::FRAME_OFFSET], fmodules = (size_t)w[ASpriteData::FMODULE_OFFSET];
	const size_t modules = (size_t)w[ASpriteData::MODULE_OFFSET];
	for (int a = 0; a < w[ASpriteData::ANIM_COUNT]; ++a)
	{
		const size_t r = anims + (size_t)a * AnimSize;
		const int count = (int16_t)v.u16(r), first = (int16_t)v.u16(r + 2);
		if (count < 0 || count > MaxAFrames || first < 0 || first + count > w[ASpriteData::AFRAME_COUNT]
			|| !nameAt(v.u32(r + 8)))
		{
			logger::error("ASprite: animation %d is out of the block's tables\n", a);
			return;
		}
		for (int i = 0; i < count; ++i)
			if (v.u16(aframes + (size_t)(first + i) * AFrameSize) >= w[ASpriteData::FRAME_COUNT])
			{
				logger::error("ASprite: animation %d shows a frame that does not exist\n", a);
				return;
			}
	}
	for (int f = 0; f < w[ASpriteData::FRAME_COUNT]; ++f)
	{
		const size_t r = frames + (size_t)f * FrameSize;
		const int count = (int16_t)v.u16(r), first = (int16_t)v.u16(r + 20), firstRect = (int16_t)v.u16(r + 22);
		// a frame's bounds place pictures: they stay within what 16-bit module
		// offsets and sizes can reach
		bool bounded = true;
		for (int k = 0; k < 4; ++k)
		{
			const int32_t edge = (int32_t)v.u32(r + 4 + (size_t)k * 4);
			bounded = bounded && edge >= -MaxFrameEdge && edge <= MaxFrameEdge;
		}
		if (count < 0 || count > MaxFModules || first < 0 || first + count > w[ASpriteData::FMODULE_COUNT]
			|| firstRect < 0 || firstRect > w[ASpriteData::RECT_COUNT] || !nameAt(v.u32(r + 24)) || !bounded)
		{
			logger::error("ASprite: frame %d is out of the block's tables\n", f);
			return;
		}
		for (int i = 0; i < count; ++i)
			if (v.u16(fmodules + (size_t)(first + i) * FModuleSize) >= w[ASpriteData::MODULE_COUNT])
			{
				logger::error("ASprite: frame %d uses a module that does not exist\n", f);
				return;
			}
	}
	for (int m = 0; m < w[ASpriteData::MODULE_COUNT]; ++m)
	{
		const size_t r = modules + (size_t)m * ModuleSize;
		if (v.u8(r) == 0 && v.u8(r + 1) >= w[ASpriteData::IMAGE_COUNT])
		{
			logger::error("ASprite: module %d uses an image that does not exist\n", m);
			return;
		}
	}
	if (!v.Reader.ok())
		return;

	// the tables are copied in the order checked, before the conversion: tables
	// that overlap in the block would be converted twice
	std::memcpy(Counts, w, sizeof(Counts));
	for (int a = 0; a < Counts[ASpriteData::ANIM_COUNT]; ++a)
	{
		const size_t r = anims + (size_t)a * AnimSize;
		Anim& anim = Anims[a];
		anim.aframeCount = (int16_t)v.u16(r);
		anim.firstAFrame = (int16_t)v.u16(r + 2);
		anim.nameOffset = v.u32(r + 8);
		Timing[a][0] = anim.aframeCount == 0 ? -1 : anim.aframeCount;
		int sum = 0;
		for (int i = 0; i < anim.aframeCount; ++i)
		{
			const size_t q = aframes + (size_t)(anim.firstAFrame + i) * AFrameSize;
			AFrame& af = AFrames[a][i];
			af.frame = v.u16(q);
			af.duration = v.u16(q + 2);
			af.x = (int16_t)v.u16(q + 4);
			af.y = (int16_t)v.u16(q + 6);
			af.flags = v.u8(q + 8);
			sum += af.duration;
			Timing[a][i + 1] = sum;
		}
	}
	for (int f = 0; f < Counts[ASpriteData::FRAME_COUNT]; ++f)
	{
		const size_t r = frames + (size_t)f * FrameSize;
		Frame& fr = Frames[f];
		fr.fmoduleCount = (int16_t)v.u16(r);
		fr.bounds.left = (int32_t)v.u32(r + 4);
		fr.bounds.right = (int32_t)v.u32(r + 8);
		fr.bounds.top = (int32_t)v.u32(r + 12);
		fr.bounds.bottom = (int32_t)v.u32(r + 16);
		fr.firstFModule = (int16_t)v.u16(r + 20);
		fr.firstRect = (int16_t)v.u16(r + 22);
		fr.nameOffset = v.u32(r + 24);
		for (int i = 0; i < fr.fmoduleCount; ++i)
		{
			const size_t q = fmodules + (size_t)(fr.firstFModule + i) * FModuleSize;
			FModule& fm = FModules[f][i];
			fm.module = v.u16(q);
			fm.x = (int16_t)v.u16(q + 2);
			fm.y = (int16_t)v.u16(q + 4);
			fm.flags = v.u8(q + 7);
		}
	}
	for (int m = 0; m < Counts[ASpriteData::MODULE_COUNT]; ++m)
	{
		const size_t r = modules + (size_t)m * ModuleSize;
		Module& mod = Modules[m];
		mod.type = v.u8(r);
		mod.image = v.u8(r + 1);
		mod.x = (int16_t)v.u16(r + 2);
		mod.y = (int16_t)v.u16(r + 4);
		mod.value = v.u32(r + 1);
		mod.width = (int16_t)v.u16(r + 6);
		mod.height = (int16_t)v.u16(r + 8);
	}
	if (big)
		ASpriteData::Swap(block);
	Valid = true;
}

void ASprite::Load(int dataId, int imageId)
{
	FileManager* files = FileManager::s_mgr;
	if (!files)
		return;
	int size = 0;
	void* data = files->_Load(dataId, &size);
	Data = data;
	if (data)
		take(data, size);
	else
	{
		Valid = false;
		std::memset(Counts, 0, sizeof(Counts));
	}

	Texture = nullptr;
	if (imageId == -1)
	{
		const char* name = files->_GetName(dataId);
		const char* mark = name && name[0] ? std::strstr(name + 1, "_sprite") : nullptr;
		if (!mark)
			return;
		char key[80];
		const int prefix = (int)(mark - name);
		// the derived name must fit the buffer whole
		if (std::snprintf(key, sizeof(key), "%.*s_tga", prefix, name) >= (int)sizeof(key))
			return;
		imageId = files->_GetId(key);
		if (imageId == -1)
		{
			key[prefix] = 0;
			imageId = files->_GetId(key);
		}
		if (imageId == -1)
			return;
	}
	const char* imageName = files->_GetName(imageId);
	ruv::video::IVideoDriver* driver = Driver();
	if (!imageName || !driver)
		return;
	const bool mipmaps = driver->getOption(ruv::video::EDO_CREATE_MIP_MAPS);
	driver->setOption(ruv::video::EDO_CREATE_MIP_MAPS, false);
	Texture = driver->getTexture(imageName);
	driver->setOption(ruv::video::EDO_CREATE_MIP_MAPS, mipmaps);
}

int ASprite::GetNumberOfModules() const { return Counts[ASpriteData::MODULE_COUNT]; }

int ASprite::GetNumberOfFrames() const { return Counts[ASpriteData::FRAME_COUNT]; }

int ASprite::GetNumberOfAnims() const { return Counts[ASpriteData::ANIM_COUNT]; }

int ASprite::GetNumberOfAFrames(int anim) const
{
	return anim >= 0 && anim < GetNumberOfAnims() ? Anims[anim].aframeCount : 0;
}

int ASprite::GetNumberOfFModules(int frame) const
{
	return frame >= 0 && frame < GetNumberOfFrames() ? Frames[frame].fmoduleCount : 0;
}

namespace
{
const uint8_t* record(void* data, const int* counts, int table, int index, int size)
{
	if (!data || index < 0 || index >= counts[table])
		return nullptr;
	return (const uint8_t*)data + counts[ASpriteData::IMAGE_OFFSET + table] + (size_t)index * size;
}
} // namespace

const uint8_t* ASprite::GetAnim(int index) const
{
	return record(Data, Counts, ASpriteData::ANIM_COUNT, index, AnimSize);
}

const uint8_t* ASprite::GetAFrame(int index) const
{
	return record(Data, Counts, ASpriteData::AFRAME_COUNT, index, AFrameSize);
}

const uint8_t* ASprite::GetFModule(int index) const
{
	return record(Data, Counts, ASpriteData::FMODULE_COUNT, index, FModuleSize);
}

const uint8_t* ASprite::GetModule(int index) const
{
	return record(Data, Counts, ASpriteData::MODULE_COUNT, index, ModuleSize);
}

const ASprite::Frame* ASprite::GetFrame(int frame) const
{
	return frame >= 0 && frame < GetNumberOfFrames() ? &Frames[frame] : nullptr;
}

const rect* ASprite::GetFrameBoundingRect(int frame) const
{
	const Frame* f = GetFrame(frame);
	return f ? &f->bounds : nullptr;
}

int ASprite::GetFrameFromAFrame(int anim, int aframe) const
{
	if (aframe < 0 || aframe >= GetNumberOfAFrames(anim))
		return -1;
	return AFrames[anim][aframe].frame;
}

const rect* ASprite::GetAnimFrameBoundingRect(int anim, int aframe) const
{
	return GetFrameBoundingRect(GetFrameFromAFrame(anim, aframe));
}

const uint8_t* ASprite::GetFrameRect(int frame, int i) const
{
	const Frame* f = GetFrame(frame);
	return f && i >= 0 ? record(Data, Counts, ASpriteData::RECT_COUNT, f->firstRect + i, RectSize) : nullptr;
}

int ASprite::GetAFrame(int anim, int i) const
{
	const int count = GetNumberOfAFrames(anim);
	return i >= 0 && i < count ? i : -1;
}

int ASprite::GetAFrameTime(int anim, int aframe) const
{
	return aframe >= 0 && aframe < GetNumberOfAFrames(anim) ? AFrames[anim][aframe].duration : 0;
}

int ASprite::GetAnimDuration(int anim) const
{
	const int count = GetNumberOfAFrames(anim);
	return count > 0 ? Timing[anim][count] : 0;
}

int ASprite::GetAnimIdx(const char* name) const
{
	for (int a = 0; name && a < GetNumberOfAnims(); ++a)
	{
		const char* n = nameAt(Anims[a].nameOffset);
		if (n && strcasecmp(n, name) == 0)
			return a;
	}
	return -1;
}

int ASprite::GetFrameIdx(const char* name) const
{
	for (int f = 0; name && f < GetNumberOfFrames(); ++f)
	{
		const char* n = nameAt(Frames[f].nameOffset);
		if (n && strcasecmp(n, name) == 0)
			return f;
	}
	return -1;
}

void ASprite::SetClip(const ruv::core::rect<int>& clip)
{
	Clip = clip;
	ClipOn = true;
}

void ASprite::PaintModule(int module, int x, int y, int flags) const
{
	if (!Texture || Alpha <= 0 || module < 0 || module >= GetNumberOfModules())
		return;
	ruv::video::IVideoDriver* driver = Driver();
	if (!driver)
		return;
	const Module& m = Modules[module];
	const float fx = (float)AppServices::s_instance->GetViewPortWidth() / 480.0f;
	const float fy = (float)AppServices::s_instance->GetViewPortHeight() / 320.0f;
	const ruv::core::rect<int> dest((int)((float)x * fx), (int)((float)y * fy), (int)((float)(x + m.width) * fx),
		(int)((float)(y + m.height) * fy));
	ruv::core::rect<int> source(m.x, m.y, m.x + m.width, m.y + m.height);
	if (flags & 0x10)
		std::swap(source.topLeft.X, source.bottomRight.X);
	if (flags & 0x20)
		std::swap(source.topLeft.Y, source.bottomRight.Y);
	ruv::core::rect<int> clip = dest;
	if (ClipOn)
	{
		clip.bottomRight.X = std::min(clip.bottomRight.X, Clip.bottomRight.X);
		clip.bottomRight.Y = std::min(clip.bottomRight.Y, Clip.bottomRight.Y);
		clip.topLeft.X = std::max(clip.topLeft.X, Clip.topLeft.X);
		clip.topLeft.Y = std::max(clip.topLeft.Y, Clip.topLeft.Y);
		if (clip.topLeft.Y > clip.bottomRight.Y)
			clip.topLeft.Y = clip.bottomRight.Y;
		if (clip.topLeft.X > clip.bottomRight.X)
			clip.topLeft.X = clip.bottomRight.X;
	}
	const ruv::video::SColor white((ruv::u32)(Alpha & 0xFF), 255, 255, 255);
	const ruv::video::SColor colors[4] = {white, white, white, white};
	driver->set2DUseVertexAlpha(true);
	driver->draw2DImage(Texture, dest, source, &clip, colors, true);
}

void ASprite::PaintFModule(int frame, int i, int x, int y, int flags) const
{
	if (i < 0 || i >= GetNumberOfFModules(frame))
		return;
	const FModule& fm = FModules[frame][i];
	if (fm.module >= GetNumberOfModules())
		return;
	const Module& m = Modules[fm.module];
	const int px = (flags & 0x10) ? x - fm.x - m.width : x + fm.x;
	const int py = (flags & 0x20) ? y - fm.y - m.height : y + fm.y;
	PaintModule(fm.module, px, py, flags ^ ((fm.flags << 4) & 0xFF));
}

void ASprite::PaintFrame(int frame, int x, int y, int flags) const
{
	const int count = GetNumberOfFModules(frame);
	for (int i = 0; i < count; ++i)
		PaintFModule(frame, i, x, y, flags);
}

void ASprite::PaintAFrame(int anim, int aframe, int x, int y, int flags) const
{
	if (aframe < 0 || aframe >= GetNumberOfAFrames(anim))
		return;
	const AFrame& af = AFrames[anim][aframe];
	PaintFrame(af.frame, x, y, flags ^ (af.flags & 0x0F));
}

bool ASprite::GetPixelInfoInFrame(int frame, int x, int y, int& fmodule, int& color) const
{
	if (!Valid || frame < 0 || frame >= GetNumberOfFrames())
		return false;
	const Frame& fr = Frames[frame];
	BlockView v((const uint8_t*)Data, (size_t)DataSize, false);
	for (int i = 0; i < fr.fmoduleCount; ++i)
	{
		const int g = fr.firstFModule + i;
		const FModule& fm = FModules[frame][i];
		const Module& m = Modules[fm.module];
		if (m.type != 0)
			continue;
		rect r;
		r.left = fm.x;
		r.right = fm.x + m.width;
		r.top = fm.y;
		r.bottom = fm.y + m.height;
		if (!r.IsPointInside(x, y))
			continue;
		const size_t image = (size_t)Counts[ASpriteData::IMAGE_OFFSET] + (size_t)m.image * ImageSize;
		const int64_t rowLength = v.u32(image);
		const int64_t palette = v.u32(image + 12);
		const int64_t pixels = v.kept32(image + 16);
		const int64_t at = pixels + ((int64_t)y - fm.y + m.y) * rowLength + ((int64_t)x - fm.x + m.x);
		// the offsets come from the file: the pixel, the palette header and the
		// entry must lie inside the block
		if (at < 0 || at >= DataSize || palette < 0 || palette + 8 > DataSize)
			return false;
		const int64_t entries = v.kept32((size_t)palette + 4);
		const int64_t entry = entries + (int64_t)v.u8((size_t)at) * 4;
		if (entry + 4 > DataSize)
			return false;
		fmodule = g;
		color = (int)(v.kept32((size_t)entry) & 0xFFFFFF);
		return true;
	}
	return false;
}
