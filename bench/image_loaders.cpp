// The engine's image loaders beside stb_image and direct use of libpng and
// libjpeg, decoding the same in-memory files in the same run. Jobs are named
// "<job>/engine", "<job>/stb" and "<job>/lib"; after the run the program
// prints engine/stb and engine/lib time ratios. One TGA is written by netpbm at run
// time (scripts/install-deps --bench installs it). The non-power-of-two rescale
// (the engine's point-sampled copy) stands beside stb's box-filter resize.

#include "engine/core/ruvMemory.h"
#include "engine/image/CImage.h"
#include "engine/image/IImageLoader.h"
#include "engine/image/IImageWriter.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include "bench/support/RatioReporter.h"
#include "tools/writers/JpegWriter.h"
#include "tools/writers/PngWriter.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
using namespace ruv;
using namespace ruv::video;
typedef std::vector<u8> Bytes;

// ---- deterministic pictures ----

// A smooth gradient with a little noise, so that files compress as photos do.
Bytes picture(int n, int channels)
{
	Bytes px((size_t)n * n * channels);
	u32 seed = 12345;
	for (int y = 0; y < n; ++y)
		for (int x = 0; x < n; ++x)
			for (int c = 0; c < channels; ++c)
			{
				seed = seed * 1103515245u + 12345u;
				const int noise = (int)((seed >> 16) & 15) - 8;
				int v = (c == 0 ? x * 255 / n : c == 1 ? y * 255 / n : c == 2 ? (x + y) * 127 / n : 128 + x % 64) + noise;
				px[((size_t)y * n + x) * channels + c] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
			}
	return px;
}

Bytes encodePng(int n, int colorType)
{
	const int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
	Bytes px = picture(n, channels);
	kvtest::PngOptions options;
	if (colorType == PNG_COLOR_TYPE_PALETTE)
	{
		for (int i = 0; i < n * n; ++i)
			px[i] = (u8)(((i % n) / 8 + (i / n) / 8) * 37);
		for (int i = 0; i < 256; ++i)
			options.palette.insert(options.palette.end(), {(u8)i, (u8)(255 - i), (u8)(i * 7)});
	}
	const std::string out = kvtest::writePng(n, n, colorType, px, options);
	return Bytes(out.begin(), out.end());
}

Bytes encodeJpeg(int n, int samp)
{
	kvtest::JpegOptions options;
	options.quality = 85;
	options.sampling = samp;
	const std::string out = kvtest::writeJpeg(n, n, 3, picture(n, 3), options);
	return Bytes(out.begin(), out.end());
}

class VectorWriteFile : public io::IWriteFile
{
public:
	s32 write(const void* b, u32 n) override
	{
		Data.insert(Data.end(), (const u8*)b, (const u8*)b + n);
		return (s32)n;
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return (long)Data.size(); }
	const c8* getFileName() const override { return "bench"; }
	Bytes Data;
};

Bytes encodeBmp(int n)
{
	const Bytes px = picture(n, 3);
	CImage* img = new (EMH_DEFAULT) CImage(ECF_R8G8B8, core::dimension2d<s32>(n, n), (void*)px.data(), false, true);
	VectorWriteFile* f = new (EMH_DEFAULT) VectorWriteFile();
	IImageWriter* w = createImageWriterBMP();
	w->writeImage(f, img);
	Bytes out = f->Data;
	w->drop();
	f->drop();
	img->drop();
	return out;
}

// Run-length TGA as image tools write it: bottom row first, 24 or 32 bits, with runs
// where neighbours repeat (the gradient's smooth areas quantised to give runs) and raw
// packets elsewhere.
Bytes encodeTgaRle(int n, int channels)
{
	Bytes px = picture(n, channels);
	for (auto& v : px)
		v &= 0xF0;
	const u8 bits = (u8)(8 * channels);
	Bytes out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, (u8)n, (u8)(n >> 8), (u8)n, (u8)(n >> 8), bits,
		(u8)(channels == 4 ? 0x08 : 0x00)};
	const size_t count = (size_t)n * n;
	const size_t c = (size_t)channels;
	size_t i = 0;
	while (i < count)
	{
		size_t run = 1;
		while (i + run < count && run < 128 && std::memcmp(&px[c * i], &px[c * (i + run)], c) == 0)
			++run;
		if (run > 1)
		{
			out.push_back((u8)(127 + run));
			out.insert(out.end(), &px[c * i], &px[c * i] + c);
			i += run;
			continue;
		}
		size_t raw = 1;
		while (i + raw < count && raw < 128 && std::memcmp(&px[c * (i + raw - 1)], &px[c * (i + raw)], c) != 0)
			++raw;
		out.push_back((u8)(raw - 1));
		out.insert(out.end(), &px[c * i], &px[c * i] + c * raw);
		i += raw;
	}
	return out;
}

// Uncompressed, bottom-left as image tools write them.
Bytes encodeTgaRaw(int n, int channels)
{
	const Bytes px = picture(n, channels);
	const u8 bits = (u8)(8 * channels);
	Bytes out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, (u8)n, (u8)(n >> 8), (u8)n, (u8)(n >> 8), bits,
		(u8)(channels == 4 ? 0x08 : 0x00)};
	out.insert(out.end(), px.begin(), px.end());
	return out;
}

// An illustration with alpha as drawing programs save one: a soft-edged subject of flat
// colour bands round a noisy photo patch, on a transparent ground. Written as PNG here
// and made a TGA by netpbm (pngtopam, pamtotga: 32 bits, run-length packets within
// rows, bottom row first) at run time; empty when netpbm is missing.
Bytes encodeNetpbmTga(int w, int h)
{
	Bytes px((size_t)w * h * 4);
	u32 seed = 777;
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			u8* p = &px[((size_t)y * w + x) * 4];
			const float dx = (x - w / 2.f) / (w * 0.42f), dy = (y - h / 2.f) / (h * 0.45f);
			const float d = dx * dx + dy * dy;
			if (d > 1.f)
				continue;
			if (std::fabs(dx) < 0.35f && std::fabs(dy) < 0.3f)
			{
				seed = seed * 1103515245u + 12345u;
				const int noise = (int)((seed >> 16) & 15) - 8;
				const int v[3] = {x * 255 / w + noise, y * 255 / h + noise, (x + y) * 127 / w + noise};
				for (int c = 0; c < 3; ++c)
					p[c] = (u8)(v[c] < 0 ? 0 : v[c] > 255 ? 255 : v[c]);
			}
			else
			{
				const int band = (int)(d * 8);
				p[0] = (u8)(band * 40);
				p[1] = (u8)(200 - band * 20);
				p[2] = (u8)(x / 64 * 16);
			}
			p[3] = d < 0.97f ? 255 : (u8)(255 * (1 - d) / 0.03f);
		}
	char dir[] = "/tmp/image_loaders_XXXXXX";
	if (!mkdtemp(dir))
		return Bytes();
	const std::string png = std::string(dir) + "/in.png", tga = std::string(dir) + "/out.tga";
	const std::string encoded = kvtest::writePng(w, h, PNG_COLOR_TYPE_RGB_ALPHA, px);
	Bytes out;
	if (FILE* f = std::fopen(png.c_str(), "wb"))
	{
		std::fwrite(encoded.data(), 1, encoded.size(), f);
		std::fclose(f);
		const std::string command = "pngtopam -alphapam '" + png + "' 2>/dev/null | pamtotga > '" + tga + "' 2>/dev/null";
		if (std::system(command.c_str()) == 0)
			if (FILE* t = std::fopen(tga.c_str(), "rb"))
			{
				u8 buffer[65536];
				size_t n;
				while ((n = std::fread(buffer, 1, sizeof(buffer), t)) > 0)
					out.insert(out.end(), buffer, buffer + n);
				std::fclose(t);
			}
	}
	(void)!std::system(("rm -rf '" + std::string(dir) + "'").c_str());
	return out;
}

void packBits(const u8* row, int n, Bytes& out)
{
	int i = 0;
	while (i < n)
	{
		int run = 1;
		while (i + run < n && run < 128 && row[i + run] == row[i])
			++run;
		if (run > 1)
		{
			out.push_back((u8)(1 - run));
			out.push_back(row[i]);
			i += run;
			continue;
		}
		int raw = 1;
		while (i + raw < n && raw < 128 && row[i + raw] != row[i + raw - 1])
			++raw;
		out.push_back((u8)(raw - 1));
		out.insert(out.end(), row + i, row + i + raw);
		i += raw;
	}
}

Bytes encodePsdRle(int n)
{
	Bytes px = picture(n, 3);
	for (auto& v : px)
		v &= 0xF0;
	Bytes out = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, (u8)(n >> 24), (u8)(n >> 16), (u8)(n >> 8), (u8)n,
		(u8)(n >> 24), (u8)(n >> 16), (u8)(n >> 8), (u8)n, 0, 8, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
	std::vector<Bytes> rows;
	Bytes plane(n);
	for (int c = 0; c < 3; ++c)
		for (int y = 0; y < n; ++y)
		{
			for (int x = 0; x < n; ++x)
				plane[x] = px[((size_t)y * n + x) * 3 + c];
			Bytes packed;
			packBits(plane.data(), n, packed);
			rows.push_back(packed);
		}
	for (const Bytes& r : rows)
	{
		out.push_back((u8)(r.size() >> 8));
		out.push_back((u8)r.size());
	}
	for (const Bytes& r : rows)
		out.insert(out.end(), r.begin(), r.end());
	return out;
}

// the size of the drawing the slow file was measured on
const int NetpbmWidth = 1175, NetpbmHeight = 1370;

const Bytes& input(const std::string& kind, int n)
{
	static std::map<std::string, Bytes> cache;
	const std::string key = kind + std::to_string(n);
	auto it = cache.find(key);
	if (it != cache.end())
		return it->second;
	Bytes b;
	if (kind == "png_rgb")
		b = encodePng(n, PNG_COLOR_TYPE_RGB);
	else if (kind == "png_rgba")
		b = encodePng(n, PNG_COLOR_TYPE_RGB_ALPHA);
	else if (kind == "png_palette")
		b = encodePng(n, PNG_COLOR_TYPE_PALETTE);
	else if (kind == "jpeg_420")
		b = encodeJpeg(n, 2);
	else if (kind == "jpeg_444")
		b = encodeJpeg(n, 1);
	else if (kind == "bmp_24")
		b = encodeBmp(n);
	else if (kind == "tga_rle")
		b = encodeTgaRle(n, 4);
	else if (kind == "tga_rle24")
		b = encodeTgaRle(n, 3);
	else if (kind == "tga_raw")
		b = encodeTgaRaw(n, 4);
	else if (kind == "tga_raw24")
		b = encodeTgaRaw(n, 3);
	else if (kind == "psd_rle")
		b = encodePsdRle(n);
	else if (kind == "tga_netpbm")
		b = encodeNetpbmTga(NetpbmWidth, NetpbmHeight);
	return cache[key] = b;
}

// ---- the three decoders ----

IImageLoader* loaderFor(const std::string& kind)
{
	if (kind.compare(0, 3, "png") == 0)
		return createImageLoaderPNG();
	if (kind.compare(0, 4, "jpeg") == 0)
		return createImageLoaderJPG();
	if (kind == "bmp_24")
		return createImageLoaderBMP();
	if (kind.compare(0, 4, "tga_") == 0)
		return createImageLoaderTGA();
	return createImageLoaderPSD();
}

// only the file netpbm writes can be missing
bool haveInput(benchmark::State& state, const Bytes& data)
{
	if (data.empty())
		state.SkipWithError("no input: netpbm is missing (scripts/install-deps --bench)");
	return !data.empty();
}

void runEngine(benchmark::State& state, const std::string& kind)
{
	const Bytes& data = input(kind, (int)state.range(0));
	if (!haveInput(state, data))
		return;
	IImageLoader* loader = loaderFor(kind);
	for (auto _ : state)
	{
		io::IReadFile* f = io::createMemoryReadFile((void*)data.data(), (long)data.size(), "bench", false);
		IImage* img = loader->loadImage(f);
		if (!img)
			state.SkipWithError("engine decode failed");
		else
			img->drop();
		f->drop();
	}
	loader->drop();
	state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void runStb(benchmark::State& state, const std::string& kind)
{
	const Bytes& data = input(kind, (int)state.range(0));
	if (!haveInput(state, data))
		return;
	for (auto _ : state)
	{
		int w, h, c;
		stbi_uc* px = stbi_load_from_memory(data.data(), (int)data.size(), &w, &h, &c, 0);
		if (!px)
			state.SkipWithError("stb decode failed");
		stbi_image_free(px);
	}
	state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

struct PngSource
{
	const u8* data;
	size_t size, pos;
};
void pngRead(png_structp png, png_bytep out, png_size_t len)
{
	PngSource* s = (PngSource*)png_get_io_ptr(png);
	if (s->size - s->pos < len)
		png_error(png, "short");
	std::memcpy(out, s->data + s->pos, len);
	s->pos += len;
}

// libpng with the same transformations, into one block of rows.
bool decodePngDirect(const Bytes& data)
{
	png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, 0, 0, 0);
	png_infop info = png_create_info_struct(p);
	PngSource src = {data.data(), data.size(), 0};
	u8* volatile block = 0;
	png_bytep* volatile rows = 0;
	if (setjmp(png_jmpbuf(p)))
	{
		std::free(block);
		std::free(rows);
		png_destroy_read_struct(&p, &info, 0);
		return false;
	}
	png_set_read_fn(p, &src, pngRead);
	png_read_info(p, info);
	png_set_expand(p);
	png_set_strip_16(p);
	png_read_update_info(p, info);
	const size_t rowBytes = png_get_rowbytes(p, info);
	const u32 h = png_get_image_height(p, info);
	block = (u8*)std::malloc(rowBytes * h);
	rows = (png_bytep*)std::malloc(sizeof(png_bytep) * h);
	for (u32 i = 0; i < h; ++i)
		rows[i] = block + i * rowBytes;
	png_read_image(p, rows);
	png_read_end(p, 0);
	std::free(rows);
	std::free(block);
	png_destroy_read_struct(&p, &info, 0);
	return true;
}

// libjpeg's memory source, RGB output, fancy upsampling off as the engine has it.
bool decodeJpegDirect(const Bytes& data)
{
	jpeg_decompress_struct c;
	jpeg_error_mgr err;
	c.err = jpeg_std_error(&err);
	jpeg_create_decompress(&c);
	jpeg_mem_src(&c, data.data(), data.size());
	jpeg_read_header(&c, TRUE);
	c.out_color_space = JCS_RGB;
	c.do_fancy_upsampling = FALSE;
	jpeg_start_decompress(&c);
	const size_t span = (size_t)c.output_width * 3;
	u8* block = (u8*)std::malloc(span * c.output_height);
	while (c.output_scanline < c.output_height)
	{
		JSAMPROW r = block + span * c.output_scanline;
		jpeg_read_scanlines(&c, &r, 1);
	}
	jpeg_finish_decompress(&c);
	jpeg_destroy_decompress(&c);
	std::free(block);
	return true;
}

void runLib(benchmark::State& state, const std::string& kind)
{
	const Bytes& data = input(kind, (int)state.range(0));
	const bool png = kind.compare(0, 3, "png") == 0;
	for (auto _ : state)
	{
		if (!(png ? decodePngDirect(data) : decodeJpegDirect(data)))
			state.SkipWithError("library decode failed");
	}
	state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void registerAll()
{
	const char* withLib[] = {"png_rgb", "png_rgba", "png_palette", "jpeg_420", "jpeg_444"};
	const char* own[] = {"bmp_24", "tga_rle", "tga_rle24", "tga_raw", "tga_raw24", "psd_rle"};
	auto reg = [](const std::string& kind, const char* side, void (*fn)(benchmark::State&, const std::string&)) {
		for (int n : {256, 1024, 2048})
		{
			const std::string name = kind + "_" + std::to_string(n) + "/" + side;
			benchmark::RegisterBenchmark(name.c_str(), [fn, kind](benchmark::State& s) { fn(s, kind); })
				->Arg(n)
				->Unit(benchmark::kMicrosecond);
		}
	};
	for (const char* k : withLib)
	{
		reg(k, "engine", runEngine);
		reg(k, "stb", runStb);
		reg(k, "lib", runLib);
	}
	for (const char* k : own)
	{
		reg(k, "engine", runEngine);
		reg(k, "stb", runStb);
	}
	// one size: the drawing's
	for (auto side : {std::make_pair("engine", runEngine), std::make_pair("stb", runStb)})
	{
		const std::string name = "tga_netpbm_1175x1370/" + std::string(side.first);
		auto fn = side.second;
		benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& s) { fn(s, "tga_netpbm"); })
			->Arg(0)
			->Unit(benchmark::kMicrosecond);
	}
}

// ---- the non-power-of-two rescale ----

void BM_Rescale_Engine(benchmark::State& state)
{
	const Bytes px = picture(1000, 3);
	CImage* src = new (EMH_DEFAULT) CImage(ECF_R8G8B8, core::dimension2d<s32>(1000, 600), (void*)px.data(), false, true);
	CImage* dst = new (EMH_DEFAULT) CImage(ECF_A8R8G8B8, core::dimension2d<s32>(1024, 1024));
	for (auto _ : state)
		src->copyToScaling(dst);
	dst->drop();
	src->drop();
}
BENCHMARK(BM_Rescale_Engine)->Name("rescale_1000x600/engine")->Unit(benchmark::kMicrosecond);

void BM_Rescale_Stb(benchmark::State& state)
{
	const Bytes px = picture(1000, 3);
	Bytes out((size_t)1024 * 1024 * 3);
	for (auto _ : state)
		stbir_resize_uint8_generic(px.data(), 1000, 600, 0, out.data(), 1024, 1024, 0, 3, STBIR_ALPHA_CHANNEL_NONE, 0,
			STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, 0);
}
BENCHMARK(BM_Rescale_Stb)->Name("rescale_1000x600/stb")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
	registerAll();
	return kvbench::runWithRatios(argc, argv, "engine");
}
