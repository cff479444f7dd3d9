#include "tools/writers/VidoResourceWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

namespace kvtest
{

namespace
{
void le16(std::string& s, uint32_t v)
{
	s += static_cast<char>(v & 0xFF);
	s += static_cast<char>((v >> 8) & 0xFF);
}

void le32(std::string& s, uint32_t v)
{
	le16(s, v & 0xFFFF);
	le16(s, v >> 16);
}
} // namespace

uint32_t vidoNameHash(const std::string& name)
{
	uint32_t h = 0;
	for (unsigned char c : name)
	{
		int v = static_cast<signed char>(std::tolower(c));
		if (v == '/')
			v = '\\';
		h = h * 31u + static_cast<uint32_t>(v);
	}
	return h;
}

void setLE32(std::string& s, size_t offset, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		s[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

VidoPackWriter& VidoPackWriter::add(const std::string& name, const std::string& data)
{
	std::string payload = data;
	if (Method == 1)
	{
		uLongf n = compressBound(static_cast<uLong>(data.size()));
		payload.assign(n, '\0');
		compress(reinterpret_cast<Bytef*>(&payload[0]), &n, reinterpret_cast<const Bytef*>(data.data()),
			static_cast<uLong>(data.size()));
		payload.resize(n);
	}
	return addRaw(vidoNameHash(name), static_cast<uint32_t>(data.size()), payload);
}

VidoPackWriter& VidoPackWriter::addRaw(uint32_t hash, uint32_t unpackedSize, const std::string& payload)
{
	Records.push_back({hash, unpackedSize, payload});
	return *this;
}

std::string VidoPackWriter::build() const
{
	std::vector<Record> sorted = Records;
	std::stable_sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a.hash < b.hash; });
	std::string out;
	le32(out, static_cast<uint32_t>(sorted.size()));
	le32(out, static_cast<uint32_t>(Method));
	uint32_t offset = static_cast<uint32_t>(8 + 8 * (sorted.size() + 1));
	for (const Record& r : sorted)
	{
		le32(out, r.hash);
		le32(out, offset);
		offset += 4 + static_cast<uint32_t>(r.payload.size());
	}
	le32(out, 0xFFFFFFFFu);
	le32(out, offset);
	for (const Record& r : sorted)
	{
		le32(out, r.unpackedSize);
		out += r.payload;
	}
	return out;
}

std::string vidoImageStream(uint16_t format, uint16_t type, uint16_t width, uint16_t height, const std::string& data,
	uint16_t palettes)
{
	std::string out;
	le16(out, format);
	le16(out, type);
	le16(out, width);
	le16(out, height);
	le16(out, palettes);
	le16(out, 0);
	return out + data;
}

std::string vidoPalette(const std::vector<uint16_t>& colours)
{
	std::string out;
	for (uint16_t c : colours)
		le16(out, c);
	return out;
}

int VidoSpriteWriter::module(int16_t x, int16_t y, uint16_t w, uint16_t h)
{
	Modules.push_back({x, y, w, h});
	return static_cast<int>(Modules.size()) - 1;
}

int VidoSpriteWriter::frame(const std::vector<FModule>& modules, int16_t rx, int16_t ry, int16_t rw, int16_t rh)
{
	Frame f;
	f.modules = modules;
	f.rect[0] = rx;
	f.rect[1] = ry;
	f.rect[2] = rw;
	f.rect[3] = rh;
	for (int8_t& c : f.collision)
		c = 0;
	Frames.push_back(f);
	return static_cast<int>(Frames.size()) - 1;
}

int VidoSpriteWriter::animation(const std::vector<AFrame>& frames)
{
	Animations.push_back(frames);
	AnimationShares.push_back({-1, 0});
	return static_cast<int>(Animations.size()) - 1;
}

int VidoSpriteWriter::sharedFrame(int first, int count)
{
	const int f = frame({});
	Frames.back().sharedFirst = first;
	Frames.back().sharedCount = count;
	return f;
}

int VidoSpriteWriter::sharedAnimation(int first, int count)
{
	Animations.emplace_back();
	AnimationShares.push_back({first, count});
	return static_cast<int>(Animations.size()) - 1;
}

void VidoSpriteWriter::collision(int frame, int8_t l, int8_t t, int8_t r, int8_t b)
{
	int8_t* c = Frames.at(static_cast<size_t>(frame)).collision;
	c[0] = l;
	c[1] = t;
	c[2] = r;
	c[3] = b;
}

std::string VidoSpriteWriter::build() const
{
	const bool old = Version == 0x03DF;
	std::string out;
	le16(out, Version);
	le32(out, Flags);
	le16(out, static_cast<uint32_t>(Modules.size()));
	for (const Module& m : Modules)
	{
		if (Pad && !old)
			out += '\0';
		if (Flags & 0x20)
		{
			le16(out, static_cast<uint16_t>(m.x));
			le16(out, static_cast<uint16_t>(m.y));
		}
		if (Flags & 0x10)
		{
			le16(out, m.w);
			le16(out, m.h);
		}
	}
	std::vector<uint16_t> first;
	std::string records;
	int count = 0;
	for (const Frame& f : Frames)
	{
		first.push_back(static_cast<uint16_t>(f.sharedFirst >= 0 ? f.sharedFirst : count));
		for (const FModule& fm : f.modules)
		{
			records += static_cast<char>(fm.module & 0xFF);
			le16(records, static_cast<uint16_t>(fm.ox));
			if (Flags & 0x400)
			{
				le16(records, static_cast<uint16_t>(fm.oy));
				records += static_cast<char>((fm.flags & 0x0F) | (((fm.module >> 8) & 3) << 6));
			}
			else
				records += static_cast<char>(fm.oy & 0xFF);
			++count;
		}
	}
	le16(out, static_cast<uint32_t>(count));
	out += records;
	le16(out, static_cast<uint32_t>(Frames.size()));
	for (size_t i = 0; i < Frames.size(); ++i)
	{
		out += static_cast<char>(Frames[i].sharedFirst >= 0 ? Frames[i].sharedCount : Frames[i].modules.size());
		out += '\0';
		le16(out, first[i]);
	}
	if (!(Flags & 0x1000))
		for (const Frame& f : Frames)
			for (int16_t v : f.rect)
			{
				if (old)
					out += static_cast<char>(v);
				else
					le16(out, static_cast<uint16_t>(v));
			}
	if (Flags & 0x2000)
		for (const Frame& f : Frames)
			for (int8_t c : f.collision)
				out += static_cast<char>(c);
	std::string aframes;
	int acount = 0;
	std::vector<uint16_t> afirst;
	for (size_t k = 0; k < Animations.size(); ++k)
	{
		const std::vector<AFrame>& a = Animations[k];
		const bool shared = k < AnimationShares.size() && AnimationShares[k].first >= 0;
		afirst.push_back(static_cast<uint16_t>(shared ? AnimationShares[k].first : acount));
		for (const AFrame& af : a)
		{
			aframes += static_cast<char>(af.frame);
			aframes += static_cast<char>(af.duration);
			le16(aframes, static_cast<uint16_t>(af.ox));
			le16(aframes, static_cast<uint16_t>(af.oy));
			aframes += static_cast<char>(af.flags);
			++acount;
		}
	}
	le16(out, static_cast<uint32_t>(acount));
	out += aframes;
	le16(out, static_cast<uint32_t>(Animations.size()));
	for (size_t i = 0; i < Animations.size(); ++i)
	{
		const bool shared = i < AnimationShares.size() && AnimationShares[i].first >= 0;
		out += static_cast<char>(shared ? AnimationShares[i].second : Animations[i].size());
		out += '\0';
		le16(out, afirst[i]);
	}
	return out;
}

std::string vidoCrowdedSprite(int count)
{
	VidoSpriteWriter w;
	for (int m = 0; m < count; ++m)
		w.module(1, 1, 4, 4);
	// the records themselves, 255 to a frame; then frames that share them
	const int own = (count + 254) / 255;
	for (int f = 0; f < own; ++f)
	{
		std::vector<VidoSpriteWriter::FModule> records;
		for (int i = f * 255; i < count && i < (f + 1) * 255; ++i)
			records.push_back({i % 1024 % count, 0, 0, 0});
		w.frame(records, 0, 0, 4, 4);
	}
	const int span = count < 255 ? count : 255;
	for (int f = own; f < count; ++f)
		w.sharedFrame(f % (count - span + 1), span);
	const int ownAnimations = (count + 254) / 255;
	for (int a = 0; a < ownAnimations; ++a)
	{
		std::vector<VidoSpriteWriter::AFrame> frames;
		for (int i = a * 255; i < count && i < (a + 1) * 255; ++i)
			frames.push_back({static_cast<uint8_t>(i % 256 % count), 1, 0, 0, 0});
		w.animation(frames);
	}
	for (int a = ownAnimations; a < count; ++a)
		w.sharedAnimation(a % (count - span + 1), span);
	return w.build();
}

VidoGlyph vidoGlyph(int code)
{
	VidoGlyph g;
	g.width = code == 0 ? 3 : 2 + code % 5;
	// a colour of its own for every code below 256
	g.rgba = 0xFF000000u | (static_cast<uint32_t>((code >> 6) & 3) * 64 + 32) << 16 |
		(static_cast<uint32_t>((code >> 3) & 7) * 32 + 16) << 8 | (static_cast<uint32_t>(code & 7) * 32 + 16);
	return g;
}

void vidoGlyphPlace(int code, int& x, int& y)
{
	x = (code % 32) * 8;
	y = (code / 32) * 9;
}

namespace
{
//! RGBA ".gtx" data of a w x h image from a source-space pixel function (row 0
//! of the data is the image's last row, as the UI's textures are drawn).
template <typename F> std::string rgbaImage(int w, int h, F pixel)
{
	std::string data;
	data.reserve(static_cast<size_t>(w * h * 4));
	for (int row = 0; row < h; ++row)
		for (int x = 0; x < w; ++x)
		{
			const uint32_t c = pixel(x, h - 1 - row);
			data += static_cast<char>(c & 0xFF);
			data += static_cast<char>((c >> 8) & 0xFF);
			data += static_cast<char>((c >> 16) & 0xFF);
			data += static_cast<char>((c >> 24) & 0xFF);
		}
	return vidoImageStream(0x1908, 0x1401, static_cast<uint16_t>(w), static_cast<uint16_t>(h), data);
}

//! A sprite of one frame per 16 x 16 cell of a 256 x 256 image: frame f draws module f.
std::string cellSprite(int frames, void (*size)(int, int&, int&))
{
	VidoSpriteWriter w;
	for (int f = 0; f < frames; ++f)
	{
		const int m = w.module(static_cast<int16_t>((f % 16) * 16), static_cast<int16_t>((f / 16) * 16), 16, 16);
		int fw = 16, fh = 16;
		if (size)
			size(f, fw, fh);
		w.frame({{m, 0, 0, 0}}, 0, 0, static_cast<int16_t>(fw), static_cast<int16_t>(fh));
	}
	return w.build();
}

uint32_t rgbaOf(uint32_t argb)
{
	return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
}
} // namespace

std::string vidoFontSprite()
{
	VidoSpriteWriter w;
	std::vector<VidoSpriteWriter::FModule> glyphs;
	for (int code = 0; code < kVidoGlyphCount; ++code)
	{
		int x, y;
		vidoGlyphPlace(code, x, y);
		w.module(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(vidoGlyph(code).width),
			kVidoGlyphHeight);
		glyphs.push_back({code, 0, 0, 0});
	}
	w.frame(glyphs, 0, 0, 8, kVidoGlyphHeight);
	return w.build();
}

std::string vidoFontImage()
{
	return rgbaImage(256, 64, [](int x, int y) -> uint32_t {
		const int code = (y / 9) * 32 + x / 8;
		if (code >= kVidoGlyphCount || y % 9 >= kVidoGlyphHeight || x % 8 >= vidoGlyph(code).width)
			return 0;
		return vidoGlyph(code).rgba;
	});
}

VidoStringTable vidoStringTable(const std::vector<std::string>& strings)
{
	VidoStringTable t;
	le16(t.off, static_cast<uint32_t>(strings.size()));
	for (const std::string& s : strings)
	{
		t.bin += s;
		t.bin += '\0';
		le16(t.off, static_cast<uint32_t>(t.bin.size()));
	}
	return t;
}

std::string vidoStringText(int slot, int id)
{
	static const char* const names[6] = {"EN", "EN", "DE", "FR", "IT", "SP"};
	std::string s = std::string(names[slot]) + " " + std::to_string(id);
	if (id % 10 == 1)
		s += "|line two";
	if (id % 10 == 2)
		s += " \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
	// the texts the screens use as formats carry their conversions
	switch (id)
	{
	case 24:
	case 162:
		s += " %d";
		break;
	case 30:
	case 160:
	case 172:
	case 202:
		s += " %s";
		break;
	case 196:
	case 197:
		s += " %s %s";
		break;
	default:
		break;
	}
	return s;
}

uint32_t vidoMenuColour(int frame)
{
	// red alone tells frames 0 to 199 apart; blue moves by 100 for the next 200
	return 0xFF000000u | static_cast<uint32_t>((frame * 53) % 200 + 40) << 16 |
		static_cast<uint32_t>((frame * 97) % 200 + 40) << 8 |
		static_cast<uint32_t>((frame * 29 + (frame / 200) * 100) % 200 + 40);
}

void vidoMenuFrameSize(int frame, int& w, int& h)
{
	struct Size
	{
		int first, last, w, h;
	};
	// the page, the back and OK buttons, the confirm buttons, the message boxes,
	// the invitation's panel and answers, the chat's side buttons and text
	// field, the keyboard's keys, the friend page's buttons and its add button,
	// the profile's change buttons (and selected) and its password's change button
	static const Size sizes[] = {{0, 0, 480, 320}, {8, 11, 60, 45}, {133, 136, 63, 45}, {20, 20, 280, 150},
		{132, 132, 280, 165}, {103, 103, 282, 200}, {104, 107, 63, 45}, {166, 167, 46, 34}, {169, 176, 42, 44},
		{178, 178, 336, 30}, {300, 301, 44, 36}, {302, 303, 68, 36}, {304, 305, 270, 36}, {306, 309, 68, 36},
		{312, 315, 92, 36}, {37, 76, 165, 64}, {128, 129, 58, 60}, {137, 141, 79, 26}, {142, 146, 93, 40},
		{99, 100, 113, 38}};
	w = h = 16;
	for (const Size& s : sizes)
		if (frame >= s.first && frame <= s.last)
		{
			w = s.w;
			h = s.h;
		}
}

bool vidoMenuFramePlace(int frame, int& x, int& y)
{
	struct Place
	{
		int first, last, x, y;
	};
	// frames that the screens draw at 0, 0 and that carry their place on the page
	static const Place places[] = {{8, 9, 12, 251}, {10, 11, 406, 251}, {20, 20, 99, 85}, {77, 78, 408, 35},
		{86, 87, 408, 250}, {88, 89, 408, 180}, {128, 129, 408, 35}, {130, 130, 107, 65}, {131, 131, 105, 250},
		{132, 132, 99, 75}, {103, 103, 99, 75}, {133, 134, 276, 182}, {135, 136, 141, 182}, {156, 157, 255, 250},
		{158, 159, 332, 250}, {160, 161, 408, 250}, {162, 163, 408, 20}, {25, 26, 174, 250}, {27, 30, 406, 249},
		{104, 105, 107, 223}, {106, 107, 314, 223}, {209, 223, 355, 276}, {295, 296, 12, 90}, {297, 298, 406, 90},
		{273, 274, 78, 187}, {275, 276, 244, 187}, {178, 178, 64, 277}, {99, 100, 368, 277},
		{166, 167, 9, 275}, {169, 170, 12, 88}, {171, 172, 12, 135}, {173, 174, 12, 182}, {175, 176, 12, 228}};
	// the friend detail page's four buttons: eight frames a language from 37 on
	if (frame >= 37 && frame <= 76)
	{
		static const int corners[4][2] = {{105, 175}, {277, 175}, {105, 242}, {277, 242}};
		x = corners[(frame - 37) % 4][0];
		y = corners[(frame - 37) % 4][1];
		return true;
	}
	for (const Place& p : places)
		if (frame >= p.first && frame <= p.last)
		{
			x = p.x;
			y = p.y;
			return true;
		}
	x = y = 0;
	return false;
}

std::string vidoMenuSprite()
{
	VidoSpriteWriter w;
	for (int f = 0; f < kVidoMenuFrames; ++f)
		w.module(static_cast<int16_t>((f % 16) * 16), static_cast<int16_t>((f / 16) * 16), 16, 16);
	// the full-page background is four quarters of one solid block below the cells
	const int quarter = w.module(0, 320, 240, 160);
	for (int f = 0; f < kVidoMenuFrames; ++f)
	{
		int fw, fh, x, y;
		vidoMenuFrameSize(f, fw, fh);
		vidoMenuFramePlace(f, x, y);
		if (f == 0)
		{
			w.frame({{quarter, 0, 0, 0}, {quarter, 240, 0, 0}, {quarter, 0, 160, 0}, {quarter, 240, 160, 0}}, 0, 0,
				static_cast<int16_t>(fw), static_cast<int16_t>(fh));
			continue;
		}
		// a box, a button or a key covers its size: its cell again and again
		std::vector<VidoSpriteWriter::FModule> tiles;
		for (int ty = 0; ty < fh; ty += 16)
			for (int tx = 0; tx < fw; tx += 16)
				tiles.push_back({f, static_cast<int16_t>(x + std::min(tx, fw - 16)),
					static_cast<int16_t>(y + std::min(ty, fh - 16)), 0});
		w.frame(tiles, 0, 0, static_cast<int16_t>(fw), static_cast<int16_t>(fh));
	}
	return w.build();
}

std::string vidoMenuImage()
{
	return rgbaImage(256, 512, [](int x, int y) {
		if (y >= 320)
			return rgbaOf(y < 480 && x < 240 ? vidoMenuColour(0) : 0u);
		return rgbaOf(vidoMenuColour((y / 16) * 16 + x / 16));
	});
}

namespace
{
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

//! The code point a glyph module of the sprite font stands for; 0 for none.
//! Modules 0 to 94 are the printable ASCII characters from the space on; those
//! from 160 on the font's own codes (160 the glyph of characters it lacks).
int moduleCodePoint(int module)
{
	if (module >= 0 && module < 95)
		return 32 + module;
	static const struct
	{
		int first, last, codePoint;
	} kRanges[] = {{160, 160, '?'}, {161, 165, 0xC0}, {166, 173, 0xC8}, {174, 178, 0xD2}, {179, 182, 0xD9},
		{183, 183, 0xD1}, {184, 188, 0xE0}, {189, 196, 0xE8}, {197, 201, 0xF2}, {202, 205, 0xF9}, {206, 206, 0xF1},
		{207, 207, 0xDF}, {209, 209, 0xBF}, {210, 210, 0xC7}, {211, 211, 0xE7}, {212, 212, 0xA1}, {213, 213, 0x20AC},
		{214, 214, 0xA3}, {215, 215, 0xA5}, {216, 216, 0x2122}, {217, 217, 0x2022}, {218, 218, 0xB0}};
	for (const auto& r : kRanges)
		if (module >= r.first && module <= r.last)
			return r.codePoint + module - r.first;
	return 0;
}

struct FreeTypeLibrary
{
	FT_Library library = nullptr;
	FreeTypeLibrary() { FT_Init_FreeType(&library); }
	~FreeTypeLibrary()
	{
		if (library)
			FT_Done_FreeType(library);
	}
};

//! One font's glyphs at a pixel size; false when the face cannot be read.
bool renderFont(FT_Library library, const VidoFontFace& spec, VidoTypeface::Font& font)
{
	FT_Face face = nullptr;
	if (!library || FT_New_Face(library, spec.face, 0, &face) != 0)
		return false;
	std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> owned(face, FT_Done_Face);
	if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixels)) != 0)
		return false;
	const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
	const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
	font.height = ascent + descent;
	font.padding = spec.padding;
	font.glyphs.assign(kVidoGlyphCount, VidoTypeface::Glyph());
	for (int m = 0; m < kVidoGlyphCount; ++m)
	{
		const int cp = moduleCodePoint(m);
		if (cp == 0 || FT_Load_Char(face, static_cast<FT_ULong>(cp), FT_LOAD_RENDER) != 0)
			continue;
		const FT_GlyphSlot slot = face->glyph;
		VidoTypeface::Glyph& g = font.glyphs[static_cast<size_t>(m)];
		g.width = static_cast<int>(slot->advance.x >> 6) + spec.padding;
		g.alpha.assign(static_cast<size_t>(g.width * font.height), 0);
		// the glyph on the baseline, its padding split on both sides
		const int left = slot->bitmap_left + spec.padding / 2, top = ascent - slot->bitmap_top;
		for (unsigned row = 0; row < slot->bitmap.rows; ++row)
			for (unsigned col = 0; col < slot->bitmap.width; ++col)
			{
				const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
				if (x < 0 || x >= g.width || y < 0 || y >= font.height)
					continue;
				const uint8_t a = slot->bitmap.buffer[row * static_cast<unsigned>(slot->bitmap.pitch) + col];
				uint8_t& to = g.alpha[static_cast<size_t>(y * g.width + x)];
				to = std::max(to, a);
			}
	}
	return true;
}
} // namespace

const VidoFontFace kVidoPackFonts[14] = {{kBold, 15, 2}, {kBold, 16, 0}, {kBold, 18, 0}, {kSans, 13, 0},
	{kSans, 15, 0}, {kSans, 14, 0}, {kSans, 14, 0}, {kSans, 13, 4}, {kSans, 13, 0}, {kSans, 13, 0}, {kSans, 12, 0},
	{kSans, 13, 3}, {kSans, 15, 0}, {kBold, 13, 0}};

bool vidoTypeface(const VidoFontFace (&faces)[14], VidoTypeface& out, std::string* error)
{
	out = VidoTypeface();
	FreeTypeLibrary ft;
	for (const VidoFontFace& spec : faces)
	{
		out.fonts.emplace_back();
		if (!renderFont(ft.library, spec, out.fonts.back()))
		{
			if (error)
				*error = std::string("the typeface ") + spec.face + " cannot be read";
			return false;
		}
	}
	// every font's glyphs in rows of one image 1,024 pixels wide
	const int side = 1024;
	struct Place
	{
		int x, y;
	};
	std::vector<std::vector<Place>> places(out.fonts.size());
	int x = 0, y = 0, rowHeight = 0;
	for (size_t f = 0; f < out.fonts.size(); ++f)
		for (const VidoTypeface::Glyph& g : out.fonts[f].glyphs)
		{
			if (x + g.width > side)
			{
				x = 0;
				y += rowHeight + 1;
				rowHeight = 0;
			}
			places[f].push_back({x, y});
			x += g.width + 1;
			rowHeight = std::max(rowHeight, out.fonts[f].height);
		}
	int height = 1;
	while (height < y + rowHeight)
		height *= 2;
	std::vector<uint8_t> alpha(static_cast<size_t>(side * height), 0);
	for (size_t f = 0; f < out.fonts.size(); ++f)
	{
		const VidoTypeface::Font& font = out.fonts[f];
		VidoSpriteWriter w;
		std::vector<VidoSpriteWriter::FModule> glyphs;
		for (size_t m = 0; m < font.glyphs.size(); ++m)
		{
			const VidoTypeface::Glyph& g = font.glyphs[m];
			const Place p = places[f][m];
			for (int gy = 0; gy < font.height && g.width > 0; ++gy)
				std::copy_n(&g.alpha[static_cast<size_t>(gy * g.width)], g.width,
					&alpha[static_cast<size_t>((p.y + gy) * side + p.x)]);
			w.module(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), static_cast<uint16_t>(g.width),
				static_cast<uint16_t>(font.height));
			glyphs.push_back({static_cast<int>(m), 0, 0, 0});
		}
		w.frame(glyphs, 0, 0, 8, static_cast<int16_t>(font.height));
		out.sprites.push_back(w.build());
	}
	out.image = rgbaImage(side, height, [&](int px, int py) -> uint32_t {
		const uint32_t a = alpha[static_cast<size_t>(py * side + px)];
		return a ? (a << 24) | 0xFFFFFFu : 0;
	});
	return true;
}

std::vector<uint8_t> vidoTypefaceText(const VidoTypeface& face, int font, const std::string& text, int spacing,
	int& width)
{
	width = 0;
	if (font < 0 || static_cast<size_t>(font) >= face.fonts.size())
		return {};
	const VidoTypeface::Font& f = face.fonts[static_cast<size_t>(font)];
	// as the font draws: the pen starts at half the spacing and moves by the spacing and each glyph's width
	int pen = spacing >> 1, end = 0;
	for (unsigned char c : text)
		if (c >= 32 && c < 127)
		{
			end = std::max(end, pen + f.glyphs[c - 32].width);
			pen += spacing + f.glyphs[c - 32].width;
		}
	width = std::max(end, 0);
	std::vector<uint8_t> out(static_cast<size_t>(width * f.height), 0);
	pen = spacing >> 1;
	for (unsigned char c : text)
	{
		if (c < 32 || c >= 127)
			continue;
		const VidoTypeface::Glyph& g = f.glyphs[c - 32];
		for (int y = 0; y < f.height; ++y)
			for (int x = 0; x < g.width; ++x)
				if (pen + x >= 0 && pen + x < width)
				{
					uint8_t& to = out[static_cast<size_t>(y * width + pen + x)];
					to = std::max(to, g.alpha[static_cast<size_t>(y * g.width + x)]);
				}
		pen += spacing + g.width;
	}
	return out;
}

VidoCanvas::VidoCanvas(int width, int height)
	: W(std::max(width, 0)), H(std::max(height, 0)), Pixels(static_cast<size_t>(W) * static_cast<size_t>(H), 0u)
{
}

void VidoCanvas::blend(int x, int y, uint32_t argb, int coverage16)
{
	if (x < 0 || y < 0 || x >= W || y >= H || coverage16 <= 0)
		return;
	uint32_t& to = Pixels[static_cast<size_t>(y * W + x)];
	const double sa = ((argb >> 24) & 0xFF) / 255.0 * std::min(coverage16, 16) / 16.0;
	const double da = ((to >> 24) & 0xFF) / 255.0;
	const double oa = sa + da * (1 - sa);
	if (oa <= 0)
		return;
	uint32_t out = static_cast<uint32_t>(oa * 255 + 0.5) << 24;
	for (int shift = 0; shift < 24; shift += 8)
	{
		const double sc = (argb >> shift) & 0xFF, dc = (to >> shift) & 0xFF;
		const double c = (sc * sa + dc * da * (1 - sa)) / oa;
		out |= static_cast<uint32_t>(std::min(255.0, c + 0.5)) << shift;
	}
	to = out;
}

template <class Inside> void VidoCanvas::shape(int x0, int y0, int x1, int y1, uint32_t argb, Inside inside)
{
	x0 = std::max(x0, 0);
	y0 = std::max(y0, 0);
	x1 = std::min(x1, W);
	y1 = std::min(y1, H);
	for (int y = y0; y < y1; ++y)
		for (int x = x0; x < x1; ++x)
		{
			int n = 0;
			for (int sy = 0; sy < 4; ++sy)
				for (int sx = 0; sx < 4; ++sx)
					n += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
			blend(x, y, argb, n);
		}
}

void VidoCanvas::rect(int x, int y, int w, int h, uint32_t argb)
{
	for (int py = std::max(y, 0); py < std::min(y + h, H); ++py)
		for (int px = std::max(x, 0); px < std::min(x + w, W); ++px)
			blend(px, py, argb, 16);
}

namespace
{
//! Whether (px, py) lies in the box with corners rounded by radius.
bool inRoundBox(double px, double py, double x, double y, double w, double h, double r)
{
	if (px < x || py < y || px >= x + w || py >= y + h)
		return false;
	r = std::min({r, w / 2, h / 2});
	const double cx = std::min(std::max(px, x + r), x + w - r), cy = std::min(std::max(py, y + r), y + h - r);
	return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}
} // namespace

void VidoCanvas::box(int x, int y, int w, int h, int radius, uint32_t fill, uint32_t edge, int edgeWidth)
{
	if (edgeWidth > 0)
	{
		const int e = edgeWidth;
		shape(x, y, x + w, y + h, edge, [&](double px, double py) {
			return inRoundBox(px, py, x, y, w, h, radius) &&
				!inRoundBox(px, py, x + e, y + e, w - 2 * e, h - 2 * e, std::max(radius - e, 0));
		});
	}
	const int e = std::max(edgeWidth, 0);
	shape(x + e, y + e, x + w - e, y + h - e, fill,
		[&](double px, double py) { return inRoundBox(px, py, x + e, y + e, w - 2 * e, h - 2 * e, std::max(radius - e, 0)); });
}

void VidoCanvas::gradient(int x, int y, int w, int h, int radius, uint32_t top, uint32_t bottom)
{
	for (int row = 0; row < h; ++row)
	{
		const double t = h > 1 ? static_cast<double>(row) / (h - 1) : 0;
		uint32_t c = 0;
		for (int shift = 0; shift < 32; shift += 8)
		{
			const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
			c |= static_cast<uint32_t>(a + (b - a) * t + 0.5) << shift;
		}
		const int py = y + row;
		shape(x, py, x + w, py + 1, c, [&](double px, double qy) { return inRoundBox(px, qy, x, y, w, h, radius); });
	}
}

void VidoCanvas::polygon(const std::vector<std::pair<double, double>>& points, uint32_t argb)
{
	if (points.size() < 3)
		return;
	double x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
	for (const auto& p : points)
	{
		x0 = std::min(x0, p.first);
		x1 = std::max(x1, p.first);
		y0 = std::min(y0, p.second);
		y1 = std::max(y1, p.second);
	}
	// even-odd rule
	shape(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1) + 1, static_cast<int>(y1) + 1, argb,
		[&](double px, double py) {
			bool in = false;
			for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
			{
				const auto& a = points[i];
				const auto& b = points[j];
				if ((a.second > py) != (b.second > py) &&
					px < (b.first - a.first) * (py - a.second) / (b.second - a.second) + a.first)
					in = !in;
			}
			return in;
		});
}

void VidoCanvas::disc(double cx, double cy, double radius, uint32_t argb) { ring(cx, cy, radius, -1, argb); }

void VidoCanvas::ring(double cx, double cy, double outer, double inner, uint32_t argb)
{
	shape(static_cast<int>(cx - outer), static_cast<int>(cy - outer), static_cast<int>(cx + outer) + 1,
		static_cast<int>(cy + outer) + 1, argb, [&](double px, double py) {
			const double d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
			return d <= outer * outer && (inner < 0 || d >= inner * inner);
		});
}

void VidoCanvas::line(double x1, double y1, double x2, double y2, double thickness, uint32_t argb)
{
	const double r = thickness / 2, dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
	shape(static_cast<int>(std::min(x1, x2) - r), static_cast<int>(std::min(y1, y2) - r),
		static_cast<int>(std::max(x1, x2) + r) + 1, static_cast<int>(std::max(y1, y2) + r) + 1, argb,
		[&](double px, double py) {
			const double t = len2 > 0 ? std::min(1.0, std::max(0.0, ((px - x1) * dx + (py - y1) * dy) / len2)) : 0;
			const double qx = x1 + t * dx - px, qy = y1 + t * dy - py;
			return qx * qx + qy * qy <= r * r;
		});
}

void VidoCanvas::text(const VidoTypeface& face, int font, const std::string& text, int x, int y, uint32_t argb)
{
	if (font < 0 || static_cast<size_t>(font) >= face.fonts.size())
		return;
	int w = 0;
	const std::vector<uint8_t> alpha = vidoTypefaceText(face, font, text, -face.fonts[font].padding, w);
	const int h = face.fonts[font].height;
	for (int py = 0; py < h; ++py)
		for (int px = 0; px < w; ++px)
		{
			const uint32_t a = alpha[static_cast<size_t>(py * w + px)];
			const uint32_t c = (argb & 0xFFFFFFu) | (((argb >> 24) * a / 255) << 24);
			blend(x + px, y + py, c, 16);
		}
}

int VidoCanvas::textWidth(const VidoTypeface& face, int font, const std::string& text)
{
	if (font < 0 || static_cast<size_t>(font) >= face.fonts.size())
		return 0;
	int w = 0;
	vidoTypefaceText(face, font, text, -face.fonts[font].padding, w);
	return w;
}

void VidoSheetWriter::piece(int frame, int x, int y, int w, int h, const Paint& paint)
{
	if (frame < 0 || static_cast<size_t>(frame) >= Frames.size() || w < 1 || h < 1)
		return;
	VidoCanvas whole(w, h);
	paint(whole);
	// a sprite keeps a module's height in a byte: a taller picture is cut into bands
	for (int top = 0; top < h; top += kMaxModuleHeight)
	{
		const int rows = std::min(kMaxModuleHeight, h - top);
		Piece p{x, y + top, VidoCanvas(w, rows)};
		for (int row = 0; row < rows; ++row)
			for (int col = 0; col < w; ++col)
				p.picture.rect(col, row, 1, 1, whole.at(col, top + row));
		Frames[static_cast<size_t>(frame)].push_back(std::move(p));
	}
}

void VidoSheetWriter::build(std::string& sprite, std::string& image) const
{
	// one module for every distinct picture, packed in rows of an image 1,024
	// wide, the tallest first; 2 clear pixels between them keep a scaled
	// drawing from taking its neighbours' edges
	struct Module
	{
		const VidoCanvas* picture;
		int x = 0, y = 0;
	};
	std::vector<Module> modules;
	std::vector<std::vector<int>> used(Frames.size());
	for (size_t f = 0; f < Frames.size(); ++f)
		for (const Piece& p : Frames[f])
		{
			int found = -1;
			for (size_t m = 0; m < modules.size() && found < 0; ++m)
			{
				const VidoCanvas& q = *modules[m].picture;
				if (q.width() == p.picture.width() && q.height() == p.picture.height() &&
					q.pixels() == p.picture.pixels())
					found = static_cast<int>(m);
			}
			if (found < 0)
			{
				modules.push_back({&p.picture});
				found = static_cast<int>(modules.size()) - 1;
			}
			used[f].push_back(found);
		}
	std::vector<size_t> order(modules.size());
	for (size_t i = 0; i < order.size(); ++i)
		order[i] = i;
	std::stable_sort(order.begin(), order.end(),
		[&](size_t a, size_t b) { return modules[a].picture->height() > modules[b].picture->height(); });
	// rows of pieces, each piece in the first row it fits
	const int side = 1024, gap = 2;
	struct Shelf
	{
		int y, height, used;
	};
	std::vector<Shelf> shelves;
	int bottom = 0;
	for (size_t i : order)
	{
		Module& m = modules[i];
		const int w = m.picture->width(), h = m.picture->height();
		Shelf* into = nullptr;
		for (Shelf& shelf : shelves)
			if (h <= shelf.height && shelf.used + w <= side)
			{
				into = &shelf;
				break;
			}
		if (!into)
		{
			shelves.push_back({bottom, h, 0});
			bottom += h + gap;
			into = &shelves.back();
		}
		m.x = into->used;
		m.y = into->y;
		into->used += w + gap;
	}
	int height = 1;
	while (height < bottom)
		height *= 2;
	std::vector<uint32_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(height), 0u);
	VidoSpriteWriter w;
	for (const Module& m : modules)
	{
		const VidoCanvas& c = *m.picture;
		for (int py = 0; py < c.height(); ++py)
			std::copy_n(&c.pixels()[static_cast<size_t>(py * c.width())], c.width(),
				&pixels[static_cast<size_t>((m.y + py) * side + m.x)]);
		w.module(static_cast<int16_t>(m.x), static_cast<int16_t>(m.y), static_cast<uint16_t>(c.width()),
			static_cast<uint16_t>(c.height()));
	}
	for (size_t f = 0; f < Frames.size(); ++f)
	{
		std::vector<VidoSpriteWriter::FModule> placed;
		int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
		for (size_t i = 0; i < Frames[f].size(); ++i)
		{
			const Piece& p = Frames[f][i];
			placed.push_back({used[f][i], static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), 0});
			if (i == 0)
			{
				x0 = p.x;
				y0 = p.y;
				x1 = p.x + p.picture.width();
				y1 = p.y + p.picture.height();
			}
			x0 = std::min(x0, p.x);
			y0 = std::min(y0, p.y);
			x1 = std::max(x1, p.x + p.picture.width());
			y1 = std::max(y1, p.y + p.picture.height());
		}
		// a frame's size is that of what it draws (the back button's is its touch area)
		w.frame(placed, static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1 - x0),
			static_cast<int16_t>(y1 - y0));
	}
	sprite = w.build();
	image = rgbaImage(side, height, [&](int px, int py) { return rgbaOf(pixels[static_cast<size_t>(py * side + px)]); });
}

std::map<std::string, std::string> vidoCommunityPacks(const VidoTypeface* face, const VidoSlotTexts& texts,
	const VidoSheetWriter* menu, const VidoSheetWriter* flags)
{
	std::map<std::string, std::string> packs;
	VidoPackWriter font(1);
	const std::string fontSprite = vidoFontSprite();
	for (int i = 1; i <= 14; ++i)
		font.add("font" + std::to_string(i) + ".bsprite", face ? face->sprites[static_cast<size_t>(i - 1)] : fontSprite);
	font.add("font.gtx", face ? face->image : vidoFontImage());
	packs["kvo_font.pak"] = font.build();

	VidoPackWriter res(1);
	// the pack's drawn sheets, when given; else the tests' blocks of colour
	const auto addSheet = [&res](const char* name, const VidoSheetWriter& sheet) {
		std::string sprite, image;
		sheet.build(sprite, image);
		res.add(std::string(name) + ".bsprite", sprite).add(std::string(name) + ".gtx", image);
	};
	if (menu)
		addSheet("menu", *menu);
	else
		res.add("menu.bsprite", vidoMenuSprite()).add("menu.gtx", vidoMenuImage());
	if (flags)
		addSheet("flag", *flags);
	else
		res.add("flag.bsprite", cellSprite(84, nullptr))
			.add("flag.gtx",
				rgbaImage(256, 256, [](int x, int y) { return rgbaOf(vidoMenuColour(255 - (y / 16) * 16 - x / 16)); }));
	packs["kvo_res.pak"] = res.build();

	VidoPackWriter str(1);
	static const char* const names[6] = {"EN", "EN", "DE", "FR", "IT", "SP"};
	for (int slot = 1; slot < 6; ++slot)
	{
		auto own = texts.find(slot);
		if (own == texts.end() || !own->second)
			own = texts.find(1);
		const std::vector<std::string>* given = own == texts.end() ? nullptr : own->second;
		std::vector<std::string> table;
		for (int id = 0; id < 245; ++id)
			table.push_back(given && static_cast<size_t>(id) < given->size() ? (*given)[static_cast<size_t>(id)]
																		   : vidoStringText(slot, id));
		const VidoStringTable t = vidoStringTable(table);
		str.add(std::string(names[slot]) + ".off", t.off).add(std::string(names[slot]) + ".bin", t.bin);
	}
	packs["kvo_str.pak"] = str.build();
	return packs;
}

} // namespace kvtest
