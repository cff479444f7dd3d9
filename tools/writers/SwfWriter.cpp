#include "tools/writers/SwfWriter.h"

#include "tools/writers/AbcWriter.h"
#include "tools/writers/AdpcmTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace kvtest
{

SwfBits& SwfBits::ub(int bits, uint32_t value)
{
	for (int i = bits - 1; i >= 0; --i)
	{
		Partial = (Partial << 1) | ((value >> i) & 1);
		if (++PartialBits == 8)
		{
			Out.push_back(static_cast<char>(Partial));
			Partial = 0;
			PartialBits = 0;
		}
	}
	return *this;
}

SwfBits& SwfBits::sb(int bits, int32_t value) { return ub(bits, static_cast<uint32_t>(value)); }

SwfBits& SwfBits::align()
{
	if (PartialBits > 0)
		ub(8 - PartialBits, 0);
	return *this;
}

SwfBits& SwfBits::u8(unsigned v)
{
	align();
	Out.push_back(static_cast<char>(v & 0xFF));
	return *this;
}

SwfBits& SwfBits::u16(unsigned v) { return u8(v).u8(v >> 8); }
SwfBits& SwfBits::u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

SwfBits& SwfBits::f32(float v)
{
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	return u32(bits);
}

SwfBits& SwfBits::f64(double v)
{
	uint64_t bits;
	std::memcpy(&bits, &v, 8);
	return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
}

SwfBits& SwfBits::str(const std::string& s) { return raw(s).u8(0); }

SwfBits& SwfBits::raw(const std::string& bytes)
{
	align();
	Out += bytes;
	return *this;
}

int signedBits(int32_t value)
{
	int bits = 1;
	while (bits < 32 && (value < -(1 << (bits - 1)) || value >= (1 << (bits - 1))))
		++bits;
	return bits;
}

namespace
{
int widest(std::initializer_list<int32_t> values)
{
	int bits = 1;
	for (int32_t v : values)
		if (signedBits(v) > bits)
			bits = signedBits(v);
	return bits;
}
} // namespace

SwfBits& SwfBits::rect(int x_min, int x_max, int y_min, int y_max)
{
	const int n = widest({x_min, x_max, y_min, y_max});
	align();
	ub(5, static_cast<uint32_t>(n)).sb(n, x_min).sb(n, x_max).sb(n, y_min).sb(n, y_max);
	return align();
}

SwfBits& SwfBits::matrix(bool has_scale, int32_t scale_x, int32_t scale_y, bool has_rotate, int32_t skew0,
                         int32_t skew1, int32_t tx, int32_t ty)
{
	align();
	ub(1, has_scale);
	if (has_scale)
	{
		const int n = widest({scale_x, scale_y});
		ub(5, static_cast<uint32_t>(n)).sb(n, scale_x).sb(n, scale_y);
	}
	ub(1, has_rotate);
	if (has_rotate)
	{
		const int n = widest({skew0, skew1});
		ub(5, static_cast<uint32_t>(n)).sb(n, skew0).sb(n, skew1);
	}
	const int n = (tx == 0 && ty == 0) ? 0 : widest({tx, ty});
	ub(5, static_cast<uint32_t>(n));
	if (n > 0)
		sb(n, tx).sb(n, ty);
	return align();
}

SwfBits& SwfBits::cxform(bool with_alpha, bool has_mult, const int32_t mult[4], bool has_add, const int32_t add[4])
{
	const int channels = with_alpha ? 4 : 3;
	int n = 1;
	for (int c = 0; c < channels; ++c)
	{
		if (has_mult && signedBits(mult[c]) > n)
			n = signedBits(mult[c]);
		if (has_add && signedBits(add[c]) > n)
			n = signedBits(add[c]);
	}
	align();
	ub(1, has_add).ub(1, has_mult).ub(4, static_cast<uint32_t>(n));
	if (has_mult)
		for (int c = 0; c < channels; ++c)
			sb(n, mult[c]);
	if (has_add)
		for (int c = 0; c < channels; ++c)
			sb(n, add[c]);
	return align();
}

std::string SwfBits::bytes() const
{
	std::string out = Out;
	if (PartialBits > 0)
		out.push_back(static_cast<char>(Partial << (8 - PartialBits)));
	return out;
}

std::string swfTag(int type, const std::string& body, bool force_long)
{
	SwfBits b;
	const size_t length = body.size();
	if (length < 63 && !force_long)
		b.u16(static_cast<unsigned>(type << 6) | static_cast<unsigned>(length));
	else
		b.u16(static_cast<unsigned>(type << 6) | 63).u32(static_cast<uint32_t>(length));
	return b.bytes() + body;
}

std::string zlibCompress(const std::string& data)
{
	uLongf size = compressBound(static_cast<uLong>(data.size()));
	std::string out(size, '\0');
	compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
	         static_cast<uLong>(data.size()));
	out.resize(size);
	return out;
}

namespace
{
std::string movieOf(const std::string& tags, bool compressed, int version, int frame_count, unsigned rate_8_8,
                    int width_twips, int height_twips, int64_t length_override)
{
	SwfBits body;
	body.rect(0, width_twips, 0, height_twips).u16(rate_8_8).u16(static_cast<unsigned>(frame_count)).raw(tags);
	const std::string rest = body.bytes();
	const uint32_t length =
	    length_override >= 0 ? static_cast<uint32_t>(length_override) : static_cast<uint32_t>(8 + rest.size());
	SwfBits header;
	header.raw(compressed ? "CWS" : "FWS").u8(static_cast<unsigned>(version)).u32(length);
	return header.bytes() + (compressed ? zlibCompress(rest) : rest);
}
} // namespace

std::string swfMovie(const std::string& tags, bool compressed, int version, int frame_count, unsigned rate_8_8,
                     int64_t length_override)
{
	return movieOf(tags, compressed, version, frame_count, rate_8_8, 6400, 4800, length_override);
}

std::string swfMovieSized(const std::string& tags, bool compressed, int version, int frame_count, unsigned rate_8_8,
                          int width_twips, int height_twips)
{
	return movieOf(tags, compressed, version, frame_count, rate_8_8, width_twips, height_twips, -1);
}

} // namespace kvtest

namespace kvtest
{

std::string swfTranslation(int32_t tx, int32_t ty) { return SwfBits().matrix(false, 0, 0, false, 0, 0, tx, ty).bytes(); }

std::string swfScaleTranslation(int32_t scale_x, int32_t scale_y, int32_t tx, int32_t ty)
{
	return SwfBits().matrix(true, scale_x, scale_y, false, 0, 0, tx, ty).bytes();
}

std::string swfAddCxform(bool with_alpha, int r, int g, int b, int a)
{
	const int32_t add[4] = {r, g, b, a};
	const int32_t mult[4] = {256, 256, 256, 256};
	return SwfBits().cxform(with_alpha, false, mult, true, add).bytes();
}

std::string swfAction(int code, const std::string& payload)
{
	SwfBits b;
	b.u8(static_cast<unsigned>(code));
	if (code >= 0x80)
		b.u16(static_cast<unsigned>(payload.size())).raw(payload);
	return b.bytes();
}

std::string swfPlaceObject2(const SwfPlace& p)
{
	SwfBits b;
	b.ub(1, p.has_clip_actions).ub(1, p.clip_depth >= 0).ub(1, p.has_name).ub(1, p.ratio >= 0);
	b.ub(1, !p.cxform.empty()).ub(1, !p.matrix.empty()).ub(1, p.character_id >= 0).ub(1, p.move);
	if (p.tag_type == 70)
		b.ub(3, 0).ub(1, 0).ub(1, 0).ub(1, 0).ub(1, p.blend_mode >= 0).ub(1, !p.filters.empty());
	b.u16(static_cast<unsigned>(p.depth));
	if (p.character_id >= 0)
		b.u16(static_cast<unsigned>(p.character_id));
	b.raw(p.matrix).raw(p.cxform);
	if (p.ratio >= 0)
		b.u16(static_cast<unsigned>(p.ratio));
	if (p.has_name)
		b.str(p.name);
	if (p.clip_depth >= 0)
		b.u16(static_cast<unsigned>(p.clip_depth));
	b.raw(p.filters);
	if (p.blend_mode >= 0)
		b.u8(static_cast<unsigned>(p.blend_mode));
	if (p.has_clip_actions)
	{
		const bool wide = p.version >= 6;
		uint32_t all = 0;
		for (const SwfClipAction& a : p.clip_actions)
			all |= a.flags;
		b.u16(0);
		wide ? b.u32(all) : b.u16(all);
		for (const SwfClipAction& a : p.clip_actions)
		{
			wide ? b.u32(a.flags) : b.u16(a.flags);
			const bool key = (a.flags & 0x20000) != 0;
			b.u32(static_cast<uint32_t>(a.actions.size() + (key ? 1 : 0) + a.length_adjust));
			if (key)
				b.u8(a.key_code);
			b.raw(a.actions);
		}
		if (!p.unterminated_clip_actions)
			wide ? b.u32(0) : b.u16(0);
	}
	return swfTag(p.tag_type, b.bytes());
}

std::string swfPlaceObject(int character_id, int depth, const std::string& matrix, const std::string& cxform)
{
	return swfTag(4, SwfBits()
	                     .u16(static_cast<unsigned>(character_id))
	                     .u16(static_cast<unsigned>(depth))
	                     .raw(matrix)
	                     .raw(cxform)
	                     .bytes());
}

std::string swfDefineShape(int id, int x_min, int x_max, int y_min, int y_max)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).rect(x_min, x_max, y_min, y_max);
	// no fill or line styles, no index bits, the end record
	b.u8(0).u8(0).u8(0).ub(6, 0).align();
	return swfTag(2, b.bytes());
}

namespace
{
int bitsFor(size_t count)
{
	int bits = 0;
	while ((size_t(1) << bits) <= count)
		++bits;
	return bits;
}

void color(SwfBits& b, const SwfColor& c, bool alpha)
{
	b.u8(c.r).u8(c.g).u8(c.b);
	if (alpha)
		b.u8(c.a);
}

void styleCount(SwfBits& b, size_t n, int tag_type)
{
	if (n >= 255 && tag_type != 2)
		b.u8(255).u16(static_cast<unsigned>(n));
	else
		b.u8(static_cast<unsigned>(n));
}
} // namespace

SwfShape& SwfShape::solidFill(SwfColor c)
{
	Fill f;
	f.color = c;
	Fills.back().push_back(f);
	return *this;
}

SwfShape& SwfShape::gradientFill(int type, const std::string& matrix,
                                 const std::vector<std::pair<int, SwfColor> >& stops)
{
	Fill f;
	f.type = type;
	f.matrix = matrix;
	f.stops = stops;
	Fills.back().push_back(f);
	return *this;
}

SwfShape& SwfShape::focalGradientFill(const std::string& matrix, const std::vector<std::pair<int, SwfColor> >& stops,
                                      int focal)
{
	gradientFill(0x13, matrix, stops);
	Fills.back().back().focal = focal;
	return *this;
}

SwfShape& SwfShape::bitmapFill(int type, int bitmap_id, const std::string& matrix)
{
	Fill f;
	f.type = type;
	f.bitmap = bitmap_id;
	f.matrix = matrix;
	Fills.back().push_back(f);
	return *this;
}

SwfShape& SwfShape::lineStyle(int width, SwfColor c)
{
	Line l;
	l.width = width;
	l.color = c;
	Lines.back().push_back(l);
	return *this;
}

SwfShape& SwfShape::change(int fill0, int fill1, int line, bool move, int x, int y)
{
	Record r;
	r.fill0 = fill0;
	r.fill1 = fill1;
	r.line = line;
	r.move = move;
	r.x = x;
	r.y = y;
	Records.push_back(r);
	return *this;
}

SwfShape& SwfShape::newStyles()
{
	Record r;
	r.new_table = static_cast<int>(Fills.size());
	Records.push_back(r);
	Fills.push_back({});
	Lines.push_back({});
	return *this;
}

SwfShape& SwfShape::lineTo(int x, int y)
{
	Record r;
	r.kind = 1;
	r.x = x;
	r.y = y;
	Records.push_back(r);
	return *this;
}

SwfShape& SwfShape::curveTo(int cx, int cy, int ax, int ay)
{
	Record r;
	r.kind = 2;
	r.cx = cx;
	r.cy = cy;
	r.x = ax;
	r.y = ay;
	Records.push_back(r);
	return *this;
}

SwfShape& SwfShape::rectangle(int x0, int y0, int x1, int y1)
{
	Record r;
	r.move = true;
	r.x = x0;
	r.y = y0;
	Records.push_back(r);
	return lineTo(x1, y0).lineTo(x1, y1).lineTo(x0, y1).lineTo(x0, y0);
}

std::string SwfShape::styleBytes(size_t table) const
{
	const bool alpha = TagType == 32 || TagType == 83;
	SwfBits b;
	styleCount(b, Fills[table].size(), TagType);
	for (const Fill& f : Fills[table])
	{
		b.u8(static_cast<unsigned>(f.type));
		if (f.type == 0)
			color(b, f.color, alpha);
		else if ((f.type & 0xF0) == 0x10)
		{
			b.raw(f.matrix).u8(static_cast<unsigned>(f.stops.size()));
			for (const auto& stop : f.stops)
			{
				b.u8(static_cast<unsigned>(stop.first));
				color(b, stop.second, alpha);
			}
			if (f.type == 0x13)
				b.u16(static_cast<uint16_t>(f.focal));
		}
		else
			b.u16(static_cast<unsigned>(f.bitmap)).raw(f.matrix);
	}
	styleCount(b, Lines[table].size(), TagType);
	for (const Line& l : Lines[table])
	{
		b.u16(static_cast<unsigned>(l.width));
		if (TagType == 83)
			b.u16(0);
		color(b, l.color, alpha || TagType == 83);
	}
	return b.bytes();
}

std::string SwfShape::recordBytes() const
{
	SwfBits b;
	size_t table = 0;
	int fill_bits = bitsFor(Fills[0].size());
	int line_bits = bitsFor(Lines[0].size());
	b.ub(4, static_cast<uint32_t>(fill_bits)).ub(4, static_cast<uint32_t>(line_bits));
	int px = 0;
	int py = 0;
	for (const Record& r : Records)
	{
		if (r.kind == 0)
		{
			const bool styles = r.new_table >= 0;
			b.ub(1, 0).ub(1, styles).ub(1, r.line >= 0).ub(1, r.fill1 >= 0).ub(1, r.fill0 >= 0).ub(1, r.move);
			if (r.move)
			{
				const int n = std::max(signedBits(r.x), signedBits(r.y));
				b.ub(5, static_cast<uint32_t>(n)).sb(n, r.x).sb(n, r.y);
				px = r.x;
				py = r.y;
			}
			if (r.fill0 >= 0)
				b.ub(fill_bits, static_cast<uint32_t>(r.fill0));
			if (r.fill1 >= 0)
				b.ub(fill_bits, static_cast<uint32_t>(r.fill1));
			if (r.line >= 0)
				b.ub(line_bits, static_cast<uint32_t>(r.line));
			if (styles)
			{
				table = static_cast<size_t>(r.new_table);
				b.raw(styleBytes(table));
				fill_bits = bitsFor(Fills[table].size());
				line_bits = bitsFor(Lines[table].size());
				b.ub(4, static_cast<uint32_t>(fill_bits)).ub(4, static_cast<uint32_t>(line_bits));
			}
		}
		else if (r.kind == 1)
		{
			const int dx = r.x - px;
			const int dy = r.y - py;
			const int n = std::max(2, std::max(signedBits(dx), signedBits(dy)));
			b.ub(1, 1).ub(1, 1).ub(4, static_cast<uint32_t>(n - 2)).ub(1, 1).sb(n, dx).sb(n, dy);
			px = r.x;
			py = r.y;
		}
		else
		{
			const int cdx = r.cx - px, cdy = r.cy - py, adx = r.x - r.cx, ady = r.y - r.cy;
			const int n = std::max(2, std::max(std::max(signedBits(cdx), signedBits(cdy)),
			                                   std::max(signedBits(adx), signedBits(ady))));
			b.ub(1, 1).ub(1, 0).ub(4, static_cast<uint32_t>(n - 2)).sb(n, cdx).sb(n, cdy).sb(n, adx).sb(n, ady);
			px = r.x;
			py = r.y;
		}
	}
	b.ub(1, 0).ub(5, 0);
	return b.align().bytes();
}

std::string SwfShape::tag(int id, int x_min, int x_max, int y_min, int y_max) const
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).rect(x_min, x_max, y_min, y_max);
	if (TagType == 83)
		b.rect(x_min, x_max, y_min, y_max).u8(0);
	b.raw(styleBytes(0)).raw(recordBytes());
	return swfTag(TagType, b.bytes());
}

std::string swfDefineMorphShape(int id, const std::vector<std::pair<SwfColor, SwfColor> >& fills,
                                const std::vector<std::pair<SwfColor, SwfColor> >& lines, int line_width,
                                const SwfShape& start, const SwfShape& end, const int bounds_start[4],
                                const int bounds_end[4])
{
	SwfBits styles;
	styles.u8(static_cast<unsigned>(fills.size()));
	for (const auto& f : fills)
	{
		styles.u8(0);
		color(styles, f.first, true);
		color(styles, f.second, true);
	}
	styles.u8(static_cast<unsigned>(lines.size()));
	for (const auto& l : lines)
	{
		styles.u16(static_cast<unsigned>(line_width)).u16(static_cast<unsigned>(line_width));
		color(styles, l.first, true);
		color(styles, l.second, true);
	}
	const std::string start_edges = start.recordBytes();
	SwfBits b;
	b.u16(static_cast<unsigned>(id))
	    .rect(bounds_start[0], bounds_start[1], bounds_start[2], bounds_start[3])
	    .rect(bounds_end[0], bounds_end[1], bounds_end[2], bounds_end[3]);
	b.u32(static_cast<uint32_t>(styles.bytes().size() + start_edges.size()));
	b.raw(styles.bytes()).raw(start_edges).raw(end.recordBytes());
	return swfTag(46, b.bytes());
}

std::string swfDefineButton2(int id, const std::vector<SwfButtonRecord>& records,
                             const std::vector<std::pair<int, std::string> >& conditions)
{
	SwfBits b;
	const int32_t none[4] = {0, 0, 0, 0};
	for (const SwfButtonRecord& r : records)
	{
		b.u8(static_cast<unsigned>(r.states)).u16(static_cast<unsigned>(r.character_id)).u16(static_cast<unsigned>(r.depth));
		b.raw(r.matrix.empty() ? swfTranslation(0, 0) : r.matrix);
		b.cxform(true, false, none, false, none).align();
	}
	b.u8(0);
	const std::string pictures = b.bytes();
	SwfBits actions;
	for (size_t i = 0; i < conditions.size(); ++i)
	{
		// each record's size counts from its own size field; the last one's is 0
		const std::string& code = conditions[i].second;
		const unsigned size = i + 1 < conditions.size() ? static_cast<unsigned>(4 + code.size()) : 0;
		actions.u16(size).u16(static_cast<unsigned>(conditions[i].first)).raw(code);
	}
	// the offset counts from its own field to the first condition
	const unsigned offset = conditions.empty() ? 0 : static_cast<unsigned>(2 + pictures.size());
	SwfBits head;
	head.u16(static_cast<unsigned>(id)).u8(0).u16(offset);
	return swfTag(34, head.bytes() + pictures + actions.bytes());
}

std::string swfShowFrame() { return swfTag(1, ""); }
std::string swfFrameLabel(const std::string& label) { return swfTag(43, SwfBits().str(label).bytes()); }
std::string swfRemoveObject2(int depth) { return swfTag(28, SwfBits().u16(static_cast<unsigned>(depth)).bytes()); }
std::string swfBackground(int r, int g, int b) { return swfTag(9, SwfBits().u8(r).u8(g).u8(b).bytes()); }

std::string swfDefineSprite(int id, int frame_count, const std::string& tags)
{
	return swfTag(39, SwfBits().u16(static_cast<unsigned>(id)).u16(static_cast<unsigned>(frame_count)).raw(tags).bytes());
}

std::string swfDefineFont2(int tag_type, int id, int flags, const std::string& name)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).u8(static_cast<unsigned>(flags)).u8(0);
	b.u8(static_cast<unsigned>(name.size())).raw(name);
	b.u16(0); // no glyphs
	return swfTag(tag_type, b.bytes());
}

std::string swfSquareGlyph(int size)
{
	SwfShape s(22);
	s.solidFill(SwfColor{}).change(1, -1, -1).rectangle(0, -size, size, 0);
	return s.recordBytes();
}

std::string swfDefineFont(const SwfFont& font)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(font.id));
	if (font.tag_type == 10)
	{
		const size_t n = font.glyphs.size();
		size_t at = n * 2;
		std::string shapes;
		for (size_t i = 0; i < n; ++i)
		{
			b.u16(static_cast<unsigned>(at));
			at += font.glyphs[i].size();
			shapes += font.glyphs[i];
		}
		b.raw(shapes);
		return swfTag(10, b.bytes());
	}
	b.ub(1, font.has_layout).ub(1, font.shift_jis).ub(1, font.small_text).ub(1, font.ansi);
	b.ub(1, font.wide_offsets).ub(1, font.wide_codes).ub(1, font.italic).ub(1, font.bold);
	b.u8(0).u8(static_cast<unsigned>(font.name.size())).raw(font.name);
	const size_t n = font.glyphs.size();
	b.u16(static_cast<unsigned>(n));
	const size_t offset_size = font.wide_offsets ? 4 : 2;
	size_t at = (n + 1) * offset_size;
	std::string shapes;
	for (size_t i = 0; i < n; ++i)
	{
		if (font.wide_offsets)
			b.u32(static_cast<uint32_t>(at));
		else
			b.u16(static_cast<unsigned>(at));
		at += font.glyphs[i].size();
		shapes += font.glyphs[i];
	}
	const int code_table = static_cast<int>(at) + font.code_table_offset_adjust;
	if (font.wide_offsets)
		b.u32(static_cast<uint32_t>(code_table));
	else
		b.u16(static_cast<unsigned>(code_table));
	b.raw(shapes);
	for (size_t i = 0; i < n; ++i)
	{
		const int code = i < font.codes.size() ? font.codes[i] : 0;
		if (font.wide_codes)
			b.u16(static_cast<unsigned>(code));
		else
			b.u8(static_cast<unsigned>(code));
	}
	if (font.has_layout)
	{
		b.u16(static_cast<uint16_t>(font.ascent)).u16(static_cast<uint16_t>(font.descent));
		b.u16(static_cast<uint16_t>(font.leading));
		for (size_t i = 0; i < n; ++i)
			b.u16(static_cast<uint16_t>(i < font.advances.size() ? font.advances[i] : 0));
		for (size_t i = 0; i < n; ++i)
			b.rect(0, 0, 0, 0);
		b.u16(static_cast<unsigned>(font.kerning.size()));
		for (const SwfKerning& k : font.kerning)
		{
			if (font.wide_codes)
				b.u16(static_cast<unsigned>(k.left)).u16(static_cast<unsigned>(k.right));
			else
				b.u8(static_cast<unsigned>(k.left)).u8(static_cast<unsigned>(k.right));
			b.u16(static_cast<uint16_t>(k.adjustment));
		}
	}
	return swfTag(font.tag_type, b.bytes());
}

std::string swfDefineFontInfo(int tag_type, int id, const std::string& name, int flags, const std::vector<int>& codes)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).u8(static_cast<unsigned>(name.size())).raw(name).u8(static_cast<unsigned>(flags));
	if (tag_type == 62)
		b.u8(1);
	for (int code : codes)
	{
		if (flags & 1)
			b.u16(static_cast<unsigned>(code));
		else
			b.u8(static_cast<unsigned>(code));
	}
	return swfTag(tag_type, b.bytes());
}

std::string swfDefineFontAlignZones(int id, int hint, const std::vector<SwfZoneRecord>& records)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).ub(2, static_cast<uint32_t>(hint)).ub(6, 0);
	for (const SwfZoneRecord& r : records)
	{
		b.u8(static_cast<unsigned>(r.zones.size()));
		for (const auto& z : r.zones)
			b.u16(z.first).u16(z.second);
		b.ub(6, 0).ub(1, r.mask_y).ub(1, r.mask_x);
	}
	return swfTag(73, b.bytes());
}

std::string swfDefineText(int tag_type, int id, const std::string& bounds_rect, const std::string& matrix,
                          int glyph_bits, int advance_bits, const std::vector<SwfTextRecord>& records,
                          bool unterminated)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).raw(bounds_rect).raw(matrix);
	b.u8(static_cast<unsigned>(glyph_bits)).u8(static_cast<unsigned>(advance_bits));
	for (const SwfTextRecord& r : records)
	{
		int style = 0x80 | (r.font_id >= 0 ? 0x08 : 0) | (r.has_color ? 0x04 : 0) | (r.has_y ? 0x02 : 0) |
		            (r.has_x ? 0x01 : 0);
		if (r.style_override >= 0)
			style = r.style_override;
		b.u8(static_cast<unsigned>(style));
		if (style & 0x08)
			b.u16(static_cast<unsigned>(r.font_id));
		if (style & 0x04)
		{
			b.u8(static_cast<unsigned>(r.color.r)).u8(static_cast<unsigned>(r.color.g)).u8(static_cast<unsigned>(r.color.b));
			if (tag_type != 11)
				b.u8(static_cast<unsigned>(r.color.a));
		}
		if (style & 0x01)
			b.u16(static_cast<uint16_t>(r.x));
		if (style & 0x02)
			b.u16(static_cast<uint16_t>(r.y));
		if (style & 0x08)
			b.u16(static_cast<unsigned>(r.height));
		b.u8(static_cast<unsigned>(r.glyphs.size()));
		for (const auto& g : r.glyphs)
		{
			// fields wider than 32 bits carry their value in the low 32
			if (glyph_bits > 32)
				b.ub(glyph_bits - 32, 0).ub(32, static_cast<uint32_t>(g.first));
			else
				b.ub(glyph_bits, static_cast<uint32_t>(g.first));
			if (advance_bits > 32)
				b.ub(advance_bits - 32, 0).sb(32, g.second);
			else
				b.sb(advance_bits, g.second);
		}
		b.align();
	}
	if (!unterminated)
		b.u8(0);
	return swfTag(tag_type, b.bytes());
}

std::string swfDefineEditText(const SwfEditText& e)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(e.id)).rect(e.x_min, e.x_max, e.y_min, e.y_max);
	b.ub(1, e.has_text).ub(1, e.word_wrap).ub(1, e.multiline).ub(1, e.password);
	b.ub(1, e.readonly).ub(1, e.has_color).ub(1, e.has_max_length).ub(1, e.has_font);
	b.ub(1, e.has_font_class).ub(1, e.auto_size).ub(1, e.has_layout).ub(1, e.no_select);
	b.ub(1, e.border).ub(1, e.was_static).ub(1, e.html).ub(1, e.use_outlines);
	if (e.has_font)
		b.u16(static_cast<unsigned>(e.font_id)).u16(static_cast<unsigned>(e.font_height));
	if (e.has_color)
		b.u8(static_cast<unsigned>(e.color.r)).u8(static_cast<unsigned>(e.color.g)).u8(static_cast<unsigned>(e.color.b)).u8(static_cast<unsigned>(e.color.a));
	if (e.has_max_length)
		b.u16(static_cast<unsigned>(e.max_length));
	if (e.has_layout)
	{
		b.u8(static_cast<unsigned>(e.align)).u16(static_cast<unsigned>(e.left_margin));
		b.u16(static_cast<unsigned>(e.right_margin)).u16(static_cast<uint16_t>(e.indent)).u16(static_cast<uint16_t>(e.leading));
	}
	b.str(e.variable);
	if (e.has_text)
		b.str(e.text);
	return swfTag(37, b.bytes());
}

std::string swfCSMTextSettings(int id, int use_flashtype, int grid_fit, int32_t thickness_16_16,
                               int32_t sharpness_16_16)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).ub(2, static_cast<uint32_t>(use_flashtype)).ub(3, static_cast<uint32_t>(grid_fit)).ub(3, 0);
	b.u32(static_cast<uint32_t>(thickness_16_16)).u32(static_cast<uint32_t>(sharpness_16_16)).u8(0);
	return swfTag(74, b.bytes());
}

std::string swfExportAssets(const std::vector<std::pair<int, std::string> >& entries)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(entries.size()));
	for (const auto& e : entries)
		b.u16(static_cast<unsigned>(e.first)).str(e.second);
	return swfTag(56, b.bytes());
}

std::string swfImportAssets(const std::string& url, const std::vector<std::pair<int, std::string> >& entries)
{
	SwfBits b;
	b.str(url).u16(static_cast<unsigned>(entries.size()));
	for (const auto& e : entries)
		b.u16(static_cast<unsigned>(e.first)).str(e.second);
	return swfTag(57, b.bytes());
}

std::string swfDefineBitsLossless(int tag_type, int id, int format, int width, int height,
                                  const std::string& uncompressed, int table_size)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).u8(static_cast<unsigned>(format));
	b.u16(static_cast<unsigned>(width)).u16(static_cast<unsigned>(height));
	if (format == 3)
		b.u8(static_cast<unsigned>(table_size - 1));
	b.raw(zlibCompress(uncompressed));
	return swfTag(tag_type, b.bytes(), true);
}

std::string swfNativeImage(int id, int width, int height, bool compressed, const std::string& image_file,
                           int64_t length_override)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id)).u16(static_cast<unsigned>(width)).u16(static_cast<unsigned>(height));
	b.u8(compressed ? 1 : 0);
	b.u32(length_override >= 0 ? static_cast<uint32_t>(length_override) : static_cast<uint32_t>(image_file.size()));
	b.raw(compressed ? zlibCompress(image_file) : image_file);
	return swfTag(200, b.bytes(), true);
}

std::string swfDefineSound(int id, int format, int rate_index, bool is_16bit, bool stereo, uint32_t sample_count,
                           const std::string& data)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(id));
	b.ub(4, static_cast<uint32_t>(format)).ub(2, static_cast<uint32_t>(rate_index)).ub(1, is_16bit).ub(1, stereo);
	b.u32(sample_count).raw(data);
	return swfTag(14, b.bytes(), true);
}

namespace
{
struct AdpcmChannel
{
	int sample = 0;
	int index = 0;
};

// What a decoder makes of one code.
AdpcmChannel adpcmStep(AdpcmChannel c, int code, int bits)
{
	const int sign = 1 << (bits - 1);
	const int magnitude = code & (sign - 1);
	const int delta = ((2 * magnitude + 1) * kAdpcmSteps[c.index]) >> (bits - 1);
	c.sample = (code & sign) ? c.sample - delta : c.sample + delta;
	c.sample = c.sample > 32767 ? 32767 : (c.sample < -32768 ? -32768 : c.sample);
	c.index += kAdpcmIndexUpdate[bits - 2][magnitude];
	c.index = c.index < 0 ? 0 : (c.index > 88 ? 88 : c.index);
	return c;
}
} // namespace

std::string swfAdpcm(const std::vector<int16_t>& samples, bool stereo, int code_bits, std::vector<int16_t>* decoded)
{
	const int channels = stereo ? 2 : 1;
	const size_t count = samples.size() / channels;
	SwfBits b;
	b.ub(2, static_cast<uint32_t>(code_bits - 2));
	if (decoded)
		decoded->clear();
	for (size_t start = 0; start < count; start += 4096)
	{
		const size_t n = count - start < 4096 ? count - start : 4096;
		AdpcmChannel state[2];
		for (int c = 0; c < channels; ++c)
		{
			state[c].sample = samples[start * channels + c];
			b.sb(16, state[c].sample).ub(6, 0);
			if (decoded)
				decoded->push_back(static_cast<int16_t>(state[c].sample));
		}
		for (size_t k = 1; k < n; ++k)
			for (int c = 0; c < channels; ++c)
			{
				const int target = samples[(start + k) * channels + c];
				int best = 0;
				int best_error = 1 << 30;
				for (int code = 0; code < (1 << code_bits); ++code)
				{
					const int error = std::abs(adpcmStep(state[c], code, code_bits).sample - target);
					if (error < best_error)
					{
						best_error = error;
						best = code;
					}
				}
				state[c] = adpcmStep(state[c], best, code_bits);
				b.ub(code_bits, static_cast<uint32_t>(best));
				if (decoded)
					decoded->push_back(static_cast<int16_t>(state[c].sample));
			}
	}
	return b.bytes();
}

std::string swfAbcBlock(const SwfAbc& abc)
{
	AbcFile f;
	f.namespaces.push_back(std::make_pair(0x16, 0)); // one package namespace
	for (const std::string& s : abc.strings)
	{
		f.strings.push_back(s);
		AbcMultiname mn;
		mn.ns = 1;
		mn.name = static_cast<int>(f.strings.size());
		f.multinames.push_back(mn);
	}
	for (int i = 0; i < abc.method_count; ++i)
	{
		f.methods.push_back(AbcMethod());
		AbcBody body;
		body.method = i;
		body.max_stack = body.local_count = body.init_scope_depth = body.max_scope_depth = 1;
		body.code = "\x47"; // returnvoid
		f.bodies.push_back(body);
	}
	for (const std::vector<SwfAbcTrait>& traits : abc.instances)
	{
		AbcInstance in;
		in.name = 1;
		for (const SwfAbcTrait& t : traits)
		{
			AbcTrait trait;
			trait.name = t.name;
			trait.kind = t.kind;
			if (t.kind != 0 && t.kind != 6)
				trait.index = t.method;
			in.traits.push_back(trait);
		}
		f.instances.push_back(in);
	}
	return f.bytes();
}

std::string swfDoAbc(const std::string& name, const std::string& block)
{
	return swfTag(82, SwfBits().u32(1).str(name).raw(block).bytes(), true);
}

SwfAsm& SwfAsm::op(int code, const std::string& payload)
{
	Code += swfAction(code, payload);
	return *this;
}

SwfAsm& SwfAsm::raw(const std::string& bytes)
{
	Code += bytes;
	return *this;
}

SwfAsm& SwfAsm::pushString(const std::string& s) { return op(0x96, SwfBits().u8(0).str(s).bytes()); }
SwfAsm& SwfAsm::pushFloat(float v) { return op(0x96, SwfBits().u8(1).f32(v).bytes()); }
SwfAsm& SwfAsm::pushNull() { return op(0x96, SwfBits().u8(2).bytes()); }
SwfAsm& SwfAsm::pushUndefined() { return op(0x96, SwfBits().u8(3).bytes()); }
SwfAsm& SwfAsm::pushRegister(int r) { return op(0x96, SwfBits().u8(4).u8(static_cast<unsigned>(r)).bytes()); }
SwfAsm& SwfAsm::pushBool(bool b) { return op(0x96, SwfBits().u8(5).u8(b ? 1 : 0).bytes()); }

SwfAsm& SwfAsm::pushDouble(double v)
{
	uint64_t bits;
	std::memcpy(&bits, &v, 8);
	return op(0x96, SwfBits().u8(6).u32(static_cast<uint32_t>(bits >> 32)).u32(static_cast<uint32_t>(bits)).bytes());
}

SwfAsm& SwfAsm::pushInt(int32_t v) { return op(0x96, SwfBits().u8(7).u32(static_cast<uint32_t>(v)).bytes()); }

SwfAsm& SwfAsm::pushConst(int index)
{
	if (index < 256)
		return op(0x96, SwfBits().u8(8).u8(static_cast<unsigned>(index)).bytes());
	return op(0x96, SwfBits().u8(9).u16(static_cast<unsigned>(index)).bytes());
}

SwfAsm& SwfAsm::constantPool(const std::vector<std::string>& strings)
{
	SwfBits b;
	b.u16(static_cast<unsigned>(strings.size()));
	for (const std::string& s : strings)
		b.str(s);
	return op(0x88, b.bytes());
}

SwfAsm& SwfAsm::label(const std::string& name)
{
	Labels.emplace_back(name, Code.size());
	return *this;
}

SwfAsm& SwfAsm::jump(const std::string& target)
{
	Fixups.push_back({Code.size() + 3, Code.size() + 5, target});
	return op(0x99, std::string(2, '\0'));
}

SwfAsm& SwfAsm::ifTrue(const std::string& target)
{
	Fixups.push_back({Code.size() + 3, Code.size() + 5, target});
	return op(0x9D, std::string(2, '\0'));
}

SwfAsm& SwfAsm::defineFunction(const std::string& name, const std::vector<std::string>& params, const SwfAsm& body)
{
	const std::string code = body.bytes(false);
	SwfBits b;
	b.str(name).u16(static_cast<unsigned>(params.size()));
	for (const std::string& p : params)
		b.str(p);
	b.u16(static_cast<unsigned>(code.size()));
	return op(0x9B, b.bytes()).raw(code);
}

SwfAsm& SwfAsm::defineFunction2(const std::string& name, int register_count, int flags,
                                const std::vector<std::pair<int, std::string> >& params, const SwfAsm& body)
{
	const std::string code = body.bytes(false);
	SwfBits b;
	b.str(name).u16(static_cast<unsigned>(params.size())).u8(static_cast<unsigned>(register_count));
	b.u16(static_cast<unsigned>(flags));
	for (const auto& p : params)
		b.u8(static_cast<unsigned>(p.first)).str(p.second);
	b.u16(static_cast<unsigned>(code.size()));
	return op(0x8E, b.bytes()).raw(code);
}

SwfAsm& SwfAsm::with(const SwfAsm& body)
{
	const std::string code = body.bytes(false);
	return op(0x94, SwfBits().u16(static_cast<unsigned>(code.size())).bytes()).raw(code);
}

SwfAsm& SwfAsm::getUrl(const std::string& url, const std::string& target)
{
	return op(0x83, SwfBits().str(url).str(target).bytes());
}

SwfAsm& SwfAsm::gotoFrame(int frame) { return op(0x81, SwfBits().u16(static_cast<unsigned>(frame)).bytes()); }
SwfAsm& SwfAsm::gotoLabel(const std::string& label) { return op(0x8C, SwfBits().str(label).bytes()); }
SwfAsm& SwfAsm::setTarget(const std::string& target) { return op(0x8B, SwfBits().str(target).bytes()); }

std::string SwfAsm::bytes(bool with_end) const
{
	std::string out = Code;
	for (const Fixup& f : Fixups)
	{
		size_t target = f.next;
		for (const auto& l : Labels)
			if (l.first == f.target)
				target = l.second;
		const int offset = static_cast<int>(target) - static_cast<int>(f.next);
		out[f.at] = static_cast<char>(offset & 0xFF);
		out[f.at + 1] = static_cast<char>((offset >> 8) & 0xFF);
	}
	if (with_end)
		out += '\0';
	return out;
}

std::string swfDoAction(const std::string& actions) { return swfTag(12, actions); }

std::string swfDoInitAction(int sprite_id, const std::string& actions)
{
	return swfTag(59, SwfBits().u16(static_cast<unsigned>(sprite_id)).bytes() + actions);
}

namespace
{
const int kTwips = 20;

// Builds the definitions of a menu movie, giving each its character id.
class MenuBuilder
{
public:
	explicit MenuBuilder(const SwfMenuMovie& movie)
	    : Movie(movie)
	{
	}

	std::string build()
	{
		FontIds.push_back(font(Movie.font));
		for (const SwfFont& f : Movie.fonts)
			FontIds.push_back(font(f));
		for (const SwfMenuBitmap& b : Movie.bitmaps)
			BitmapIds.push_back(bitmap(b));
		BitmapShapes.assign(Movie.bitmaps.size(), 0);

		std::string main;
		int depth = 1;
		for (const SwfMenuPage& p : Movie.pages)
			main += placed(page(p), depth++, p.name, 0, 0);
		for (const SwfMenuClip& c : Movie.clips)
			main += placed(clip(c), depth++, c.name, c.x, c.y);
		const std::string tags = swfBackground(Movie.background.r, Movie.background.g, Movie.background.b) + Defs +
		                         main + swfShowFrame() + swfTag(0, "");
		return swfMovieSized(tags, Movie.compressed, 8, 1, static_cast<unsigned>(Movie.frameRate) << 8,
		                     Movie.width * kTwips, Movie.height * kTwips);
	}

private:
	// One animation of a timeline: its frames, the body shapes put at depth 1
	// from given frames on, and the actions of its last frame.
	struct Span
	{
		std::string label;
		int frames = 1;
		std::vector<std::pair<int, int> > bodies;
		SwfAsm atEnd;
		SwfMenuVisibility visibility = SwfMenuVisibility::Kept;
	};

	int next() { return NextId++; }

	static std::string placed(int id, int depth, const std::string& name, int x, int y)
	{
		SwfPlace p;
		p.depth = depth;
		p.character_id = id;
		p.matrix = swfTranslation(x * kTwips, y * kTwips);
		p.has_name = !name.empty();
		p.name = name;
		return swfPlaceObject2(p);
	}

	int bitmap(const SwfMenuBitmap& b)
	{
		// DefineBitsLossless2 format 5: alpha, red, green, blue, alpha premultiplied
		std::string argb;
		argb.reserve(b.rgba.size());
		for (size_t i = 0; i + 3 < b.rgba.size(); i += 4)
		{
			const unsigned a = b.rgba[i + 3];
			argb += static_cast<char>(a);
			for (int c = 0; c < 3; ++c)
				argb += static_cast<char>(b.rgba[i + c] * a / 255);
		}
		const int id = next();
		Defs += swfDefineBitsLossless(36, id, 5, b.width, b.height, argb);
		return id;
	}

	int rectangle(int width, int height, SwfColor color)
	{
		SwfShape s(32);
		s.solidFill(color).change(1, -1, -1).rectangle(0, 0, width * kTwips, height * kTwips);
		const int id = next();
		Defs += s.tag(id, 0, width * kTwips, 0, height * kTwips);
		return id;
	}

	int picture(int index)
	{
		if (index < 0 || index >= static_cast<int>(BitmapIds.size()))
			return 0;
		if (!BitmapShapes[index])
		{
			const SwfMenuBitmap& b = Movie.bitmaps[index];
			SwfShape s(32);
			// a clipped bitmap fill scaled from pixels to twips
			s.bitmapFill(0x41, BitmapIds[index], swfScaleTranslation(kTwips << 16, kTwips << 16, 0, 0));
			s.change(1, -1, -1).rectangle(0, 0, b.width * kTwips, b.height * kTwips);
			BitmapShapes[index] = next();
			Defs += s.tag(BitmapShapes[index], 0, b.width * kTwips, 0, b.height * kTwips);
		}
		return BitmapShapes[index];
	}

	int font(SwfFont f)
	{
		f.id = next();
		Defs += swfDefineFont(f);
		return f.id;
	}

	int text(const SwfMenuText& t)
	{
		SwfEditText e;
		e.id = next();
		e.x_min = 0;
		e.x_max = t.width * kTwips;
		e.y_min = 0;
		e.y_max = t.height * kTwips;
		e.has_text = true;
		e.text = t.text;
		e.readonly = e.no_select = true;
		e.has_font = true;
		e.font_id = FontIds.at(static_cast<size_t>(t.font));
		e.font_height = t.fontHeight * kTwips;
		e.has_color = true;
		e.color = t.color;
		e.has_layout = true;
		e.align = t.align;
		e.html = t.html;
		e.variable = t.variable;
		Defs += swfDefineEditText(e);
		return e.id;
	}

	std::string nameOf(const SwfMenuText& t)
	{
		if (!t.name.empty() || t.id.empty())
			return t.name;
		return "txt" + std::to_string(++Unnamed);
	}

	// this.<child>.<member> = value
	static void setChildMember(SwfAsm& a, const std::string& child, const std::string& member)
	{
		a.pushString("this").getVariable().pushString(child).getMember().pushString(member);
	}

	// Places the texts from depth on, and adds the actions that set their ids
	// and hide the hidden ones.
	std::string texts(const std::vector<SwfMenuText>& list, int& depth, SwfAsm& actions)
	{
		std::string tags;
		for (const SwfMenuText& t : list)
		{
			const std::string name = nameOf(t);
			tags += placed(text(t), depth++, name, t.x, t.y);
			if (name.empty())
				continue;
			if (!t.id.empty())
			{
				setChildMember(actions, name, "ID");
				actions.pushString(t.id).setMember();
			}
			if (!t.visible)
			{
				// the player takes only numbers for a clip's standard properties
				setChildMember(actions, name, "_visible");
				actions.pushDouble(0).setMember();
			}
		}
		return tags;
	}

	static void command(SwfAsm& a, const SwfMenuCommand& c)
	{
		if (c.argumentField.empty())
		{
			a.getUrl("FSCommand:" + c.command, c.argument);
			return;
		}
		a.pushString("FSCommand:" + c.command);
		setChildMember(a, c.argumentField, "text");
		a.getMember().getUrl2();
	}

	static void members(SwfAsm& a, const std::vector<SwfMenuMember>& list)
	{
		for (const SwfMenuMember& m : list)
		{
			a.pushString("this").getVariable().pushString(m.name);
			if (m.isNumber)
				a.pushDouble(m.number);
			else
				a.pushString(m.text);
			a.setMember();
		}
	}

	// A sprite: its first frame places the content and runs the actions; with
	// animations, the second frame goes back to the first and stops there, and
	// each animation then plays from its label and stops on its last frame.
	// A clip runs its first frame's actions at its first advance, after its
	// first step: a stop there would also stop an animation started before.
	int sprite(const std::string& content, const SwfAsm& first, const std::vector<Span>& spans)
	{
		std::string tags = content;
		if (first.size())
			tags += swfDoAction(first.bytes());
		tags += swfShowFrame();
		int frames = 1;
		if (!spans.empty())
		{
			tags += swfDoAction(SwfAsm().gotoFrame(0).op(0x07).bytes()) + swfShowFrame();
			++frames;
		}
		for (const Span& s : spans)
		{
			for (int f = 0; f < s.frames; ++f)
			{
				if (f == 0)
					tags += swfFrameLabel(s.label);
				for (const auto& body : s.bodies)
					if (body.first == f)
					{
						SwfPlace p;
						p.move = true;
						p.depth = 1;
						p.character_id = body.second;
						tags += swfPlaceObject2(p);
					}
				SwfAsm look = visibilityStep(s, f);
				if (f == s.frames - 1)
				{
					look.raw(s.atEnd.bytes(false));
					look.op(0x07);
				}
				if (look.size())
					tags += swfDoAction(look.bytes());
				tags += swfShowFrame();
			}
			frames += s.frames;
		}
		const int id = next();
		Defs += swfDefineSprite(id, frames, tags + swfTag(0, ""));
		return id;
	}

	// this.<property> = value, a number as the player takes for standard properties
	static void setOwnProperty(SwfAsm& a, const char* property, double value)
	{
		a.pushString("this").getVariable().pushString(property).pushDouble(value).setMember();
	}

	// The actions of a frame of an animation that shows or hides its clip. Every
	// frame of a showing animation sets the look, since a jump back to its label
	// runs none of the label's actions; a hiding one fades to nothing and hides.
	static SwfAsm visibilityStep(const Span& s, int frame)
	{
		SwfAsm a;
		if (s.visibility == SwfMenuVisibility::Shown)
		{
			setOwnProperty(a, "_alpha", 100);
			setOwnProperty(a, "_visible", 1);
		}
		else if (s.visibility == SwfMenuVisibility::Hidden)
		{
			setOwnProperty(a, "_alpha", 100.0 * (s.frames - 1 - frame) / s.frames);
			if (frame == s.frames - 1)
				setOwnProperty(a, "_visible", 0);
		}
		return a;
	}

	std::vector<Span> labelSpans(const std::vector<SwfMenuLabel>& labels)
	{
		std::vector<Span> spans;
		for (const SwfMenuLabel& l : labels)
		{
			Span s;
			s.label = l.name;
			s.frames = l.frames < 1 ? 1 : l.frames;
			s.visibility = l.visibility;
			for (const SwfMenuCommand& c : l.atEnd)
				command(s.atEnd, c);
			spans.push_back(s);
		}
		return spans;
	}

	int button(const SwfMenuButton& b)
	{
		const int up = rectangle(b.width, b.height, b.up);
		const int focus = rectangle(b.width, b.height, b.focus);
		const int pressed = rectangle(b.width, b.height, b.pressed);
		const int disabled = rectangle(b.width, b.height, b.disabled);
		std::string content = placed(up, 1, "", 0, 0);
		SwfAsm first;
		int depth = 2;
		SwfMenuText label = b.label;
		if (label.name.empty())
			label.name = "label";
		if (label.width == SwfMenuText().width && label.height == SwfMenuText().height)
		{
			label.width = b.width;
			label.height = b.height;
		}
		std::vector<SwfMenuText> all(1, label);
		all.insert(all.end(), b.texts.begin(), b.texts.end());
		content += texts(all, depth, first);
		SwfAsm clicked;
		for (const SwfMenuCommand& c : b.onClicked)
			command(clicked, c);
		first.pushString("this").getVariable().pushString("on_clicked").defineFunction("", {}, clicked).setMember();
		first.raw(b.actions);

		const int click = b.clickFrames < 1 ? 1 : b.clickFrames;
		std::vector<Span> spans;
		const char* const names[7] = {"focus_in", "focus_out", "pressed", "released", "clicked", "activated", "disabled"};
		const int looks[7] = {focus, up, pressed, pressed, pressed, up, disabled};
		for (int i = 0; i < 7; ++i)
		{
			const bool click_animation = i == 3 || i == 4;
			if (click_animation && !b.clickAnimations)
				continue;
			Span span;
			span.label = names[i];
			span.bodies.push_back({0, looks[i]});
			if (click_animation)
			{
				span.frames = click;
				span.bodies.push_back({click - 1, focus});
			}
			spans.push_back(span);
		}
		return sprite(content, first, spans);
	}

	int clip(const SwfMenuClip& c)
	{
		std::string content;
		int depth = 1;
		if (c.color.a && c.width > 0 && c.height > 0)
			content += placed(rectangle(c.width, c.height, c.color), depth++, "", 0, 0);
		for (const SwfMenuPicture& p : c.pictures)
			content += placed(picture(p.bitmap), depth++, "", p.x, p.y);
		SwfAsm first;
		content += texts(c.texts, depth, first);
		for (const SwfMenuClip& child : c.clips)
			content += placed(clip(child), depth++, child.name, child.x, child.y);
		members(first, c.members);
		first.raw(c.actions);
		return sprite(content, first, labelSpans(c.labels));
	}

	int page(const SwfMenuPage& p)
	{
		std::string content;
		int depth = 1;
		if (p.background.a && p.width > 0 && p.height > 0)
			content += placed(rectangle(p.width, p.height, p.background), depth++, "", p.x, p.y);
		for (const SwfMenuPicture& pic : p.pictures)
			content += placed(picture(pic.bitmap), depth++, "", pic.x, pic.y);
		SwfAsm first;
		content += texts(p.texts, depth, first);
		for (const SwfMenuButton& b : p.buttons)
			content += placed(button(b), depth++, b.name, b.x, b.y);
		for (const SwfMenuClip& c : p.clips)
			content += placed(clip(c), depth++, c.name, c.x, c.y);

		members(first, p.members);
		first.raw(p.actions);

		std::vector<Span> spans;
		const char* const names[4] = {"show", "hide", "focus_in", "focus_out"};
		const bool present[4] = {p.showAnimation, p.hideAnimation, p.focusInAnimation, p.focusOutAnimation};
		for (int i = 0; i < 4; ++i)
		{
			if (!present[i])
				continue;
			Span span;
			span.label = names[i];
			span.frames = p.animationFrames < 1 ? 1 : p.animationFrames;
			if (i == 0 || i == 2)
				for (const SwfMenuCommand& c : p.afterShow)
					command(span.atEnd, c);
			spans.push_back(span);
		}
		const std::vector<Span> more = labelSpans(p.labels);
		spans.insert(spans.end(), more.begin(), more.end());
		return sprite(content, first, spans);
	}

	const SwfMenuMovie& Movie;
	std::string Defs;
	int NextId = 1;
	std::vector<int> FontIds;
	int Unnamed = 0;
	std::vector<int> BitmapIds;
	std::vector<int> BitmapShapes;
};
} // namespace

std::string SwfMenuMovie::build() const { return MenuBuilder(*this).build(); }

} // namespace kvtest
