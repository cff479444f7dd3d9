#include "community/graphics/CVidoASprite.h"

#include "community/CVido.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/CVidoImage.h"
#include "community/graphics/CVidoStream.h"
#include "community/graphics/VidoDebugOut.h"
#include "online/port/QuillonByteReader.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
const uint16_t kOldVersion = 0x03DF;
const int kFModuleSize = 6;
const int kAFrameValues = 5;

template <typename T> T* newArray(int n)
{
	return new (std::nothrow) T[n > 0 ? n : 1]();
}
} // namespace

int CVidoASprite::FlagsToTransform(int flags)
{
	static const int kCode[8] = {0, 2, 1, 3, 5, 7, 4, 6};
	return kCode[flags & 7];
}

void CVidoASprite::Init()
{
	m_moduleCount = 0;
	m_moduleX = m_moduleY = nullptr;
	m_moduleW = m_moduleH = nullptr;
	m_frameCount = 0;
	m_frameFModules = nullptr;
	m_frameFirst = nullptr;
	m_frameRect = nullptr;
	m_frameCollision = nullptr;
	m_fmodules = nullptr;
	m_fmoduleCount = 0;
	m_animCount = 0;
	m_animFrames = nullptr;
	m_animFirst = nullptr;
	m_aframes = nullptr;
	m_aframeCount = 0;
	m_palette = 0;
	m_image = nullptr;
	m_ownedImage = nullptr;
	for (Slot& s : m_slots)
		s = Slot{0, 0, 0, false};
	m_imageLoaded = false;
}

void CVidoASprite::Free()
{
	delete[] m_moduleX;
	delete[] m_moduleY;
	delete[] m_moduleW;
	delete[] m_moduleH;
	delete[] m_frameFModules;
	delete[] m_frameFirst;
	delete[] m_frameRect;
	delete[] m_frameCollision;
	delete[] m_fmodules;
	delete[] m_animFrames;
	delete[] m_animFirst;
	delete[] m_aframes;
	vido::CVidoImage* image = m_image;
	vido::CVidoImage* owned = m_ownedImage;
	const int palette = m_palette;
	Init();
	m_image = image;
	m_ownedImage = owned;
	m_palette = palette;
}

CVidoASprite::CVidoASprite(const char* name, const char* imageName, int unused, bool flip)
{
	Init();
	Load(name, imageName, unused, flip);
}

CVidoASprite::CVidoASprite(const char* data, int length, int offset)
{
	Init();
	Load(reinterpret_cast<const unsigned char*>(data), length, offset);
}

CVidoASprite::~CVidoASprite()
{
	Free();
	delete m_ownedImage;
}

void CVidoASprite::Load(const char* name, const char* imageName, int unused, bool flip)
{
	if (m_ownedImage)
	{
		if (m_image == m_ownedImage)
			m_image = nullptr;
		delete m_ownedImage;
		m_ownedImage = nullptr;
	}
	LoadSprite(name);
	LoadImage(imageName ? imageName : name, unused, flip);
}

void CVidoASprite::LoadSprite(const char* name)
{
	char file[MAX_NAME + 9];
	// names are bounded: a longer one is cut, not written past the buffer
	std::snprintf(file, sizeof(file), "%.*s.bsprite", static_cast<int>(MAX_NAME), name ? name : "");
	vido::CVidoMemoryStream stream(file);
	Load(stream.GetBuffer(), stream.GetLength(), 0);
}

void CVidoASprite::LoadImage(const char* name, int, bool flip)
{
	m_imageLoaded = true;
	char file[MAX_NAME + 5];
	std::snprintf(file, sizeof(file), "%.*s.gtx", static_cast<int>(MAX_NAME), name ? name : "");
	if (g_pVidoInstance)
		if (vido::CVidoImage* shared = g_pVidoInstance->GetImageByName(file))
		{
			m_image = shared;
			return;
		}
	vido::CVidoMemoryStream stream(file);
	vido::CGLImage* image = new vido::CGLImage(stream, flip);
	m_ownedImage = image;
	m_image = image;
	if (g_pVidoInstance)
		g_pVidoInstance->RegisterImage(file, image);
}

void CVidoASprite::SetImage(vido::CVidoIndexedImage* image, bool keyed)
{
	m_image = image;
	if (image && keyed)
	{
		image->EnableColorKey(true);
		const unsigned short* palette = image->GetPaletteData();
		image->SetColorKey(palette ? palette[0] : 0);
	}
}

bool CVidoASprite::Load(const unsigned char* data, int length, int offset)
{
	Free();
	if (!data || length <= 0 || offset < 0 || offset >= length)
		return false;
	QuillonByteReader r(data + offset, static_cast<size_t>(length - offset));
	const uint16_t version = r.u16le();
	const uint32_t flags = r.u32le();
	const int n = r.u16le();
	bool ok = true;
	if (n > 0)
	{
		if (flags & 0x20)
		{
			m_moduleX = newArray<int16_t>(n);
			m_moduleY = newArray<int16_t>(n);
		}
		if (flags & 0x10)
		{
			m_moduleW = newArray<uint16_t>(n);
			m_moduleH = newArray<uint16_t>(n);
		}
		if (((flags & 0x20) && (!m_moduleX || !m_moduleY)) || ((flags & 0x10) && (!m_moduleW || !m_moduleH)))
			ok = false;
		for (int i = 0; ok && i < n; ++i)
		{
			if (version != kOldVersion && r.left() > 0 && data[offset + r.pos()] == 0)
				r.skip(1);
			if (flags & 0x20)
			{
				m_moduleX[i] = static_cast<int16_t>(r.u16le());
				m_moduleY[i] = static_cast<int16_t>(r.u16le());
			}
			if (flags & 0x10)
			{
				m_moduleW[i] = r.u16le();
				m_moduleH[i] = r.u16le();
			}
		}
		m_moduleCount = n;
	}

	const int m = r.u16le();
	if (ok && m > 0)
	{
		const int bytes = m * ((flags & 0x400) ? 6 : 4);
		m_fmodules = newArray<unsigned char>(bytes);
		ok = m_fmodules != nullptr;
		if (ok)
			r.bytes(m_fmodules, static_cast<size_t>(bytes));
		// painting steps through 6-byte records: only whole ones of those are reachable
		m_fmoduleCount = bytes / kFModuleSize;
	}

	const int f = r.u16le();
	if (ok && f > 0)
	{
		m_frameFModules = newArray<uint8_t>(f + 1);
		m_frameFirst = newArray<uint16_t>(f);
		ok = m_frameFModules && m_frameFirst;
		for (int i = 0; ok && i < f; ++i)
		{
			m_frameFModules[i] = r.u8();
			r.u8();
			m_frameFirst[i] = r.u16le();
		}
		if (ok && !(flags & 0x1000))
		{
			m_frameRect = newArray<int16_t>(4 * f);
			ok = m_frameRect != nullptr;
			for (int i = 0; ok && i < 4 * f; ++i)
				m_frameRect[i] = version == kOldVersion ? static_cast<int8_t>(r.u8()) : static_cast<int16_t>(r.u16le());
		}
		if (ok && (flags & 0x2000))
		{
			m_frameCollision = newArray<int8_t>(4 * f);
			ok = m_frameCollision != nullptr;
			if (ok)
				r.bytes(m_frameCollision, static_cast<size_t>(4 * f));
		}
		m_frameCount = f;
	}

	const int a = r.u16le();
	if (ok && a > 0)
	{
		m_aframes = newArray<int16_t>(kAFrameValues * a);
		ok = m_aframes != nullptr;
		for (int i = 0; ok && i < a; ++i)
		{
			int16_t* rec = m_aframes + kAFrameValues * i;
			rec[0] = r.u8();
			rec[1] = r.u8();
			rec[2] = static_cast<int16_t>(r.u16le());
			rec[3] = static_cast<int16_t>(r.u16le());
			rec[4] = r.u8();
		}
		m_aframeCount = a;
	}

	const int k = r.u16le();
	if (ok && k > 0)
	{
		m_animFrames = newArray<uint8_t>(k);
		m_animFirst = newArray<uint16_t>(k);
		ok = m_animFrames && m_animFirst;
		for (int i = 0; ok && i < k; ++i)
		{
			m_animFrames[i] = r.u8();
			r.u8();
			m_animFirst[i] = r.u16le();
		}
		m_animCount = k;
	}

	const char* problem = !ok ? "cannot be allocated" : !r.ok() ? "is cut short" : nullptr;
	// a description is trusted by every paint and query after this: each frame's
	// modules must lie in the records and name modules, each animation's frames
	// in the table and name frames
	for (int i = 0; !problem && i < m_frameCount; ++i)
	{
		if (m_frameFirst[i] + m_frameFModules[i] > m_fmoduleCount)
			problem = "has a frame outside the frame-module records";
		for (int j = 0; !problem && j < m_frameFModules[i]; ++j)
		{
			const unsigned char* rec = m_fmodules + kFModuleSize * (m_frameFirst[i] + j);
			if (rec[0] + 256 * (rec[5] >> 6) >= m_moduleCount)
				problem = "has a frame module naming no module";
		}
	}
	for (int i = 0; !problem && i < m_animCount; ++i)
	{
		if (m_animFirst[i] + m_animFrames[i] > m_aframeCount)
			problem = "has an animation outside the animation-frame records";
		for (int j = 0; !problem && j < m_animFrames[i]; ++j)
			if (m_aframes[kAFrameValues * (m_animFirst[i] + j)] >= m_frameCount)
				problem = "has an animation frame naming no frame";
	}
	if (problem)
	{
		vido::VidoDebugOut("[CVidoASprite] the sprite description %s: the sprite is left empty\n", problem);
		Free();
		return false;
	}
	return true;
}

const unsigned char* CVidoASprite::FModule(int f, int i) const
{
	if (!ValidFrame(f) || i < 0 || i >= m_frameFModules[f])
		return nullptr;
	return m_fmodules + kFModuleSize * (m_frameFirst[f] + i);
}

const int16_t* CVidoASprite::AFrame(int a, int i) const
{
	if (a < 0 || a >= m_animCount || i < 0 || i >= m_animFrames[a])
		return nullptr;
	return m_aframes + kAFrameValues * (m_animFirst[a] + i);
}

int CVidoASprite::GetModuleWidth(int m) const { return ValidModule(m) && m_moduleW ? m_moduleW[m] : 0; }

int CVidoASprite::GetModuleHeight(int m) const { return ValidModule(m) && m_moduleH ? m_moduleH[m] & 0xFF : 0; }

int CVidoASprite::GetFModules(int f) const { return ValidFrame(f) ? m_frameFModules[f] : 0; }

int CVidoASprite::GetFrameWidth(int f) const { return ValidFrame(f) && m_frameRect ? m_frameRect[4 * f + 2] & 0xFF : 0; }

int CVidoASprite::GetFrameHeight(int f) const
{
	return ValidFrame(f) && m_frameRect ? m_frameRect[4 * f + 3] & 0xFF : 0;
}

int CVidoASprite::Collision(int f, int k) const
{
	return ValidFrame(f) && m_frameCollision ? m_frameCollision[4 * f + k] : 0;
}

int CVidoASprite::GetFrameModuleX(int f, int i) const
{
	const unsigned char* rec = FModule(f, i);
	return rec ? static_cast<int16_t>(rec[1] | (rec[2] << 8)) : 0;
}

int CVidoASprite::GetFrameModuleY(int f, int i) const
{
	const unsigned char* rec = FModule(f, i);
	return rec ? static_cast<int16_t>(rec[3] | (rec[4] << 8)) : 0;
}

int CVidoASprite::GetFrameModuleWidth(int f, int i) const
{
	const unsigned char* rec = FModule(f, i);
	return rec ? GetModuleWidth(rec[0]) : 0;
}

int CVidoASprite::GetFrameModuleHeight(int f, int i) const
{
	const unsigned char* rec = FModule(f, i);
	return rec ? GetModuleHeight(rec[0]) : 0;
}

int CVidoASprite::GetAFrames(int a) const { return a >= 0 && a < m_animCount ? m_animFrames[a] : 0; }

int CVidoASprite::GetAnimFrame(int a, int i) const
{
	const int16_t* rec = AFrame(a, i);
	return rec ? rec[0] : 0;
}

int CVidoASprite::GetAFrameTime(int a, int i) const
{
	const int16_t* rec = AFrame(a, i);
	return rec ? rec[1] : 0;
}

void CVidoASprite::GetModuleRect(int* out, int m, int x, int y) const
{
	out[0] = x;
	out[1] = y;
	out[2] = x + GetModuleWidth(m) * 256;
	out[3] = y + GetModuleHeight(m) * 256;
}

void CVidoASprite::GetFModuleRect(int* out, int f, int i, int, int, int, int, int) const
{
	out[0] = GetFrameModuleX(f, i) * 256;
	out[1] = GetFrameModuleY(f, i) * 256;
	out[2] = out[0] + GetFrameModuleWidth(f, i) * 256;
	out[3] = out[1] + GetFrameModuleHeight(f, i) * 256;
}

void CVidoASprite::GetFrameRect(int* out, int f, int x, int y, int flags, int hx, int hy) const
{
	int fx = 0, fy = 0, fw = 0, fh = 0;
	if (ValidFrame(f) && m_frameRect)
	{
		fx = m_frameRect[4 * f];
		fy = m_frameRect[4 * f + 1];
		fw = m_frameRect[4 * f + 2] & 0xFF;
		fh = m_frameRect[4 * f + 3] & 0xFF;
	}
	hx = (flags & 1) ? hx + fx + fw : hx - fx;
	hy = (flags & 2) ? hy + fy + fh : hy - fy;
	out[0] = x - 256 * hx;
	out[1] = y - 256 * hy;
	out[2] = out[0] + 256 * fw;
	out[3] = out[1] + 256 * fh;
}

void CVidoASprite::GetAFrameRect(int* out, int a, int i, int x, int y, int flags, int hx, int hy) const
{
	const int16_t* rec = AFrame(a, i);
	if (!rec)
	{
		out[0] = out[1] = out[2] = out[3] = 0;
		return;
	}
	if (flags & 0x20)
	{
		hx = (flags & 1) ? hx + rec[2] : hx - rec[2];
		hy = (flags & 2) ? hy + rec[3] : hy - rec[3];
	}
	GetFrameRect(out, rec[0], x, y, flags ^ (rec[4] & 0x0F), hx, hy);
}

void CVidoASprite::PaintModule(vido::CVidoGraphics* g, int module, int x, int y, int flags)
{
	const int w = GetModuleWidth(module);
	const int h = GetModuleHeight(module);
	if (!g || w == 0 || h == 0)
		return;
	const int sx = m_moduleX ? m_moduleX[module] : 0;
	const int sy = m_moduleY ? m_moduleY[module] : 0;
	g->DrawRegion(m_image, sx, sy, w, h, FlagsToTransform(flags), x, y, static_cast<unsigned>(m_palette));
}

void CVidoASprite::PaintFModule(vido::CVidoGraphics* g, int frame, int fmodule, int x, int y, int flags, int, int)
{
	const unsigned char* rec = FModule(frame, fmodule);
	if (!rec)
		return;
	const int module = rec[0] + 256 * (rec[5] >> 6);
	const int ox = static_cast<int16_t>(rec[1] | (rec[2] << 8));
	const int oy = static_cast<int16_t>(rec[3] | (rec[4] << 8));
	x = (flags & 1) ? x - ox : x + ox;
	y = (flags & 2) ? y - oy : y + oy;
	if (flags & 1)
		x -= GetModuleWidth(module);
	if (flags & 2)
		y -= GetModuleHeight(module);
	PaintModule(g, module, x, y, flags ^ (rec[5] & 0x0F));
}

void CVidoASprite::PaintFrame(vido::CVidoGraphics* g, int frame, int x, int y, int flags, int hx, int hy)
{
	const int count = GetFModules(frame);
	for (int i = 0; i < count; ++i)
		PaintFModule(g, frame, i, x, y, flags, hx, hy);
}

void CVidoASprite::PaintAFrame(vido::CVidoGraphics* g, int anim, int aframe, int x, int y, int flags, int ox, int oy)
{
	const int16_t* rec = AFrame(anim, aframe);
	if (!rec)
		return;
	ox = (flags & 1) ? ox + rec[2] : ox - rec[2];
	oy = (flags & 2) ? oy + rec[3] : oy - rec[3];
	PaintFrame(g, rec[0], x - ox, y - oy, flags ^ (rec[4] & 0x0F), 0, 0);
}

int CVidoASprite::PaintAndUpdateCurrentAnimation(vido::CVidoGraphics* g, int slot, int x, int y, int flags, int ox,
	int oy)
{
	if (slot < 0 || slot >= ANIM_SLOTS)
		return 0;
	Slot& s = m_slots[slot];
	const int16_t* rec = AFrame(s.anim, s.frame);
	if (!rec)
		return 0;
	PaintAFrame(g, s.anim, s.frame, x, y, flags, ox, oy);
	s.timer += 1;
	if (s.timer >= rec[1])
	{
		if (s.frame + 1 < GetAFrames(s.anim))
		{
			s.frame += 1;
			s.timer = 0;
		}
		else if (s.loop)
		{
			s.frame = 0;
			s.timer = 0;
		}
	}
	return s.frame;
}

void CVidoASprite::SetCurrentAnimation(int slot, int anim, bool loop)
{
	if (slot < 0 || slot >= ANIM_SLOTS)
		return;
	m_slots[slot] = Slot{anim, 0, 0, loop};
}

int CVidoASprite::GetCurrentAnimation(int slot) const
{
	return slot >= 0 && slot < ANIM_SLOTS ? m_slots[slot].anim : 0;
}

int CVidoASprite::GetCurrentAnimationFrame(int slot) const
{
	if (slot < 0 || slot >= ANIM_SLOTS)
		return 0;
	return GetAnimFrame(m_slots[slot].anim, m_slots[slot].frame);
}

bool CVidoASprite::IsAnimationDone(int slot) const
{
	if (slot < 0 || slot >= ANIM_SLOTS)
		return false;
	const Slot& s = m_slots[slot];
	const int16_t* rec = AFrame(s.anim, s.frame);
	return rec && !s.loop && s.frame == GetAFrames(s.anim) - 1 && s.timer >= rec[1];
}

int* CVidoASprite::GenPalette(int type, int* colours, int count)
{
	if (type < 0)
		return colours;
	if (type != 4 || !colours || count <= 0)
		return nullptr;
	int* grey = new (std::nothrow) int[count];
	if (!grey)
		return nullptr;
	for (int i = 0; i < count; ++i)
	{
		const unsigned c = static_cast<unsigned>(colours[i]);
		const unsigned v = (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
		grey[i] = static_cast<int>((c & 0xFF000000u) | (v << 16) | (v << 8) | v);
	}
	return grey;
}

std::vector<unsigned char> CVidoASprite::DecodeImage(int encoding, const unsigned char* data, int length, int width,
	int height, const int* colours, int count)
{
	std::vector<unsigned char> block;
	// a module is at most 0xFFFF x 0xFF pixels; the palette at most 256 colours
	if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFF || count < 0 || count > 256 || length < 0 ||
		(length > 0 && !data) || (count > 0 && !colours))
		return block;
	const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
	const size_t head = 16 + 2 * static_cast<size_t>(count);
	block.assign(head + pixels, 0);
	block[0] = 8;
	block[1] = 3;
	auto put16 = [&block](size_t at, unsigned v) {
		block[at] = static_cast<unsigned char>(v);
		block[at + 1] = static_cast<unsigned char>(v >> 8);
	};
	put16(2, static_cast<unsigned>(width));
	put16(4, static_cast<unsigned>(height));
	put16(8, 0xF81F);
	put16(12, static_cast<unsigned>(count));
	for (int i = 0; i < count; ++i)
	{
		const unsigned c = static_cast<unsigned>(colours[i]);
		put16(16 + 2 * static_cast<size_t>(i), ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
	}
	unsigned char* out = block.data() + head;
	size_t o = 0;
	int in = 0;
	auto next = [&](unsigned& v) {
		if (in >= length)
			return false;
		v = data[in++];
		return true;
	};
	auto emit = [&](unsigned v, size_t times) {
		for (; times > 0 && o < pixels; --times)
			out[o++] = static_cast<unsigned char>(v);
	};
	unsigned b = 0, v = 0;
	switch (encoding)
	{
	case 0x0200:
	case 0x0400:
	case 0x1600:
	case 0x5602:
	{
		const int bits = encoding == 0x0200 ? 1 : encoding == 0x0400 ? 2 : encoding == 0x1600 ? 4 : 8;
		while (o < pixels && next(b))
			for (int shift = 8 - bits; shift >= 0 && o < pixels; shift -= bits)
				out[o++] = static_cast<unsigned char>((b >> shift) & ((1u << bits) - 1));
		break;
	}
	case 0x27F1:
		while (o < pixels && next(b))
		{
			if (b < 128)
				emit(b, 1);
			else if (next(v))
				emit(v, b - 128);
		}
		break;
	case 0x56F2:
		while (o < pixels && next(b))
		{
			if (b >= 128)
				for (unsigned n = b - 128; n > 0 && next(v); --n)
					emit(v, 1);
			else if (next(v))
				emit(v, b);
		}
		break;
	case 0x64F0:
	{
		// the value takes the bits the palette needs, the rest counts the repeats
		int bits = 1;
		while (bits < 8 && (1 << bits) < count)
			++bits;
		while (o < pixels && next(b))
			emit(b & ((1u << bits) - 1), (b >> bits) + 1);
		break;
	}
	default:
		block.clear();
	}
	return block;
}
