#include "tools/writers/SwfWriter.h"

#include "tools/writers/AbcWriter.h"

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

std::string swfMovie(const std::string& tags, bool compressed, int version, int frame_count, unsigned rate_8_8,
                     int64_t length_override)
{
	SwfBits body;
	body.rect(0, 6400, 0, 4800).u16(rate_8_8).u16(static_cast<unsigned>(frame_count)).raw(tags);
	const std::string rest = body.bytes();
	const uint32_t length =
	    length_override >= 0 ? static_cast<uint32_t>(length_override) : static_cast<uint32_t>(8 + rest.size());
	SwfBits header;
	header.raw(compressed ? "CWS" : "FWS").u8(static_cast<unsigned>(version)).u32(length);
	return header.bytes() + (compressed ? zlibCompress(rest) : rest);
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
const int kAdpcmSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kAdpcmIndexUpdate[4][16] = {{-1, 2},
                                      {-1, -1, 2, 4},
                                      {-1, -1, -1, -1, 2, 4, 6, 8},
                                      {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16}};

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

} // namespace kvtest
