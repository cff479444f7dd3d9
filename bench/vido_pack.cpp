// 1,000 lookups and whole reads of 4 KiB records from the community UI's resource
// packs (stored and zlib) beside libzip reading the same entries from a zip
// (stored and deflated). Files are generated at start-up; the packs and the zip
// are opened once, outside the timing.
#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoResourceManager.h"
#include "community/graphics/CVidoStream.h"
#include "bench/support/RatioReporter.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/VidoResourceWriter.h"

// minizip's include folder also holds a zip.h, so libzip's is named by its path
#include </usr/include/zip.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const int kRecords = 1000;
const int kRecordSize = 4096;

struct Files
{
	std::vector<std::string> names;
	std::string storedPack, zlibPack, storedZip, deflatedZip;
};

std::string content(unsigned seed)
{
	static const char* const words[] = {"sprite ", "frame ", "module ", "0x1F ", "palette ", "anim ", "font ",
		"12 ", "-3 ", "image\n", "flag ", "menu "};
	std::string s;
	while (s.size() < kRecordSize)
	{
		seed = seed * 1664525u + 1013904223u;
		s += words[(seed >> 24) % 12];
	}
	s.resize(kRecordSize);
	return s;
}

void save(const std::string& path, const std::string& bytes)
{
	if (FILE* f = std::fopen(path.c_str(), "wb"))
	{
		std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
	}
}

const Files& files()
{
	static Files f = [] {
		Files r;
		const std::string base = "/tmp/kv_bench_vido_pack_" + std::to_string(getpid());
		kvtest::VidoPackWriter stored(0), zlib(1);
		kvtest::ZipWriter zipStored, zipDeflated;
		for (int i = 0; i < kRecords; ++i)
		{
			const std::string name = "res/sprite" + std::to_string(i) + ".bsprite";
			const std::string data = content(static_cast<unsigned>(i));
			r.names.push_back(name);
			stored.add(name, data);
			zlib.add(name, data);
			zipStored.stored(name, data);
			zipDeflated.deflated(name, data);
		}
		r.storedPack = base + "_stored.pak";
		r.zlibPack = base + "_zlib.pak";
		r.storedZip = base + "_stored.zip";
		r.deflatedZip = base + "_deflated.zip";
		save(r.storedPack, stored.build());
		save(r.zlibPack, zlib.build());
		save(r.storedZip, zipStored.build());
		save(r.deflatedZip, zipDeflated.build());
		return r;
	}();
	return f;
}

void finish(benchmark::State& state, size_t bytes)
{
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
	if (bytes != static_cast<size_t>(kRecords) * kRecordSize)
		state.SkipWithError("did not read every record whole");
}

void packReads(benchmark::State& state, const std::string& path)
{
	vido::CVidoResFile pack;
	if (!pack.Open(path.c_str()))
	{
		state.SkipWithError("pack does not open");
		return;
	}
	vido::CVidoResourceManager manager;
	manager.AddResFile(&pack);
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		for (const std::string& name : files().names)
		{
			vido::CVidoMemoryStream* s = manager.GetResourceAsStream(name.c_str());
			if (!s)
				continue;
			bytes += static_cast<size_t>(s->GetLength());
			benchmark::DoNotOptimize(s->GetBuffer());
			delete s;
		}
	}
	finish(state, bytes);
}

void zipReads(benchmark::State& state, const std::string& path)
{
	int err = 0;
	zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
	if (!z)
	{
		state.SkipWithError("zip does not open");
		return;
	}
	std::vector<char> buffer(kRecordSize);
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		for (const std::string& name : files().names)
		{
			zip_file_t* f = zip_fopen(z, name.c_str(), 0);
			if (!f)
				continue;
			zip_int64_t n;
			while ((n = zip_fread(f, buffer.data(), buffer.size())) > 0)
				bytes += static_cast<size_t>(n);
			zip_fclose(f);
			benchmark::DoNotOptimize(buffer.data());
		}
	}
	zip_discard(z);
	finish(state, bytes);
}

void BM_StoredVido(benchmark::State& s) { packReads(s, files().storedPack); }
void BM_StoredLibzip(benchmark::State& s) { zipReads(s, files().storedZip); }
void BM_ZlibVido(benchmark::State& s) { packReads(s, files().zlibPack); }
void BM_DeflatedLibzip(benchmark::State& s) { zipReads(s, files().deflatedZip); }

BENCHMARK(BM_StoredVido)->Name("stored_1000x4k/vido")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StoredLibzip)->Name("stored_1000x4k/libzip")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZlibVido)->Name("zlib_1000x4k/vido")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DeflatedLibzip)->Name("zlib_1000x4k/libzip")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
	files(); // generated before any timing starts
	const int rc = kvbench::runWithRatios(argc, argv, "vido");
	for (const std::string* p : {&files().storedPack, &files().zlibPack, &files().storedZip, &files().deflatedZip})
		std::remove(p->c_str());
	return rc;
}
