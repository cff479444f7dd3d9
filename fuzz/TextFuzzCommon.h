#ifndef KV_FUZZ_TEXT_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_TEXT_FUZZ_COMMON_H_INCLUDED

// What the text fuzz targets share: a render handler that reads everything it
// is handed, the font-file hook naming DejaVu Sans for every name, and files
// served from one buffer of memory behind the player's by-path files.

#include "swf/io/vq_file.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "swf/types/vqswf_types.h"

#include <cstring>
#include <string>

namespace kvfuzz
{

class ReadingRenderHandler : public vqswf::render_handler
{
public:
	void set_matrix(const vqswf::matrix& m) override { touch(&m.m_[0][0], 6); }
	void fill_style_color(int, const vqswf::rgba& c) override { Sum += c.r + c.a; }
	void line_style_color(const vqswf::rgba& c) override { Sum += c.g; }
	void line_style_width(float w) override { Sum += w; }
	void draw_mesh_strip(const float* coords, int n) override { touch(coords, 2 * n); }
	void draw_triangle_list(const float* coords, int n) override { touch(coords, 2 * n); }
	void draw_line_strip(const float* coords, int n) override { touch(coords, 2 * n); }
	void draw_bitmap(const vqswf::matrix& m, vqswf::bitmap_info* bi, const vqswf::rect& coords,
	                 const vqswf::rect& uv, const vqswf::rgba& color) override
	{
		touch(&m.m_[0][0], 6);
		Sum += coords.x_min + coords.x_max + coords.y_min + coords.y_max + uv.x_min + uv.y_max + color.a;
		if (bi)
			Sum += bi->get_width() + bi->get_height();
	}
	double Sum = 0;

private:
	void touch(const float* p, int n)
	{
		for (int i = 0; i < n; ++i)
			Sum += p[i];
	}
};

inline bool dejavuFor(const char*, bool, bool, char* buffer, int size)
{
	std::snprintf(buffer, static_cast<size_t>(size), "%s", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	return true;
}

//! Every by-path file reads the bytes of MemoryFile::bytes().
struct MemoryFile
{
	static std::string& bytes()
	{
		static std::string s_bytes;
		return s_bytes;
	}
	struct handle
	{
		size_t pos = 0;
	};
	static void* open(const char*, const char*) { return new handle(); }
	static int read(void* dst, int n, void* h)
	{
		handle* f = static_cast<handle*>(h);
		const std::string& b = bytes();
		const size_t left = f->pos < b.size() ? b.size() - f->pos : 0;
		const size_t take = n > 0 && static_cast<size_t>(n) < left ? static_cast<size_t>(n) : (n > 0 ? left : 0);
		std::memcpy(dst, b.data() + f->pos, take);
		f->pos += take;
		return static_cast<int>(take);
	}
	static int write(const void*, int, void*) { return 0; }
	static int seek(int position, void* h)
	{
		if (position < 0)
			return -1;
		static_cast<handle*>(h)->pos = static_cast<size_t>(position);
		return 0;
	}
	static int seek_to_end(void* h)
	{
		static_cast<handle*>(h)->pos = bytes().size();
		return 0;
	}
	static int tell(const void* h) { return static_cast<int>(static_cast<const handle*>(h)->pos); }
	static bool eof(void* h) { return static_cast<handle*>(h)->pos >= bytes().size(); }
	static int close(void* h)
	{
		delete static_cast<handle*>(h);
		return 0;
	}
	static void install()
	{
		const vqswf::file_functions f = {open, read, write, seek, seek_to_end, tell, eof, close};
		vqswf::register_file_functions(&f);
	}
};

} // namespace kvfuzz

#endif
