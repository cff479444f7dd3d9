// Mounting a zip archive, looking every entry up by name and reading it whole:
// the engine's zip reader beside libzip and minizip, on three archives generated
// at start-up:
//  - "big": about 2,000 entries, 50 MB, half stored and half deflated, written here;
//  - "small": 3,000 small deflated entries in deep folders, as a program's
//    archive of classes holds them, written by the project's archive writer:
//    the cost of each entry (its lookup, its opening, the inflate set-up) shows;
//  - "tool": 3,000 small text files in 120 folders packed by the system's zip tool
//    into a pipe, as archive tools stream them: folder entries, deflated files and
//    data descriptors after each file's data (skipped when the tool is missing).
// The ratio printed last is the engine's CPU time over each peer's.
#include "bench/support/RatioReporter.h"
#include "bench/support/TextContent.h"
#include "engine/io/CZipReader.h"
#include "engine/io/IReadFile.h"
#include "tools/writers/ArchiveWriter.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
// minizip's include folder also holds a zip.h, so libzip's is named by its path
#include </usr/include/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const int EntryCount = 2000;
const size_t TotalBytes = 50u * 1024u * 1024u;

struct Archive
{
	std::string path;
	std::vector<std::string> names;
	size_t largest = 0;
	size_t totalBytes = 0;
};

void putLE16(std::string& s, unsigned v)
{
	s += static_cast<char>(v & 0xFF);
	s += static_cast<char>((v >> 8) & 0xFF);
}

void putLE32(std::string& s, unsigned v)
{
	putLE16(s, v & 0xFFFF);
	putLE16(s, v >> 16);
}

std::string rawDeflate(const std::string& data)
{
	z_stream zs = z_stream();
	deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
	std::string out(deflateBound(&zs, data.size()), '\0');
	zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
	zs.avail_in = static_cast<uInt>(data.size());
	zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
	zs.avail_out = static_cast<uInt>(out.size());
	deflate(&zs, Z_FINISH);
	out.resize(zs.total_out);
	deflateEnd(&zs);
	return out;
}

Archive makeArchive()
{
	Archive a;
	a.path = "/tmp/kv_bench_zip_archive_" + std::to_string(getpid()) + ".zip";

	std::string out;
	std::string central;
	unsigned seed = 12345;
	const size_t average = TotalBytes / EntryCount;
	for (int i = 0; i < EntryCount; ++i)
	{
		seed = seed * 1664525u + 1013904223u;
		const size_t size = average / 2 + (seed >> 8) % average; // half to one and a half times the average
		const std::string data = kvbench::textContent(size, seed);
		const bool deflated = (i % 2) == 0;
		const std::string payload = deflated ? rawDeflate(data) : data;
		const std::string name = "data/folder" + std::to_string(i % 37) + "/file" + std::to_string(i) + ".bin";
		const unsigned crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
		const unsigned offset = static_cast<unsigned>(out.size());
		const unsigned method = deflated ? 8 : 0;

		putLE32(out, 0x04034b50);
		putLE16(out, 20);
		putLE16(out, 0);
		putLE16(out, method);
		putLE16(out, 0);
		putLE16(out, 0x21);
		putLE32(out, crc);
		putLE32(out, static_cast<unsigned>(payload.size()));
		putLE32(out, static_cast<unsigned>(data.size()));
		putLE16(out, static_cast<unsigned>(name.size()));
		putLE16(out, 0);
		out += name;
		out += payload;

		putLE32(central, 0x02014b50);
		putLE16(central, 20);
		putLE16(central, 20);
		putLE16(central, 0);
		putLE16(central, method);
		putLE16(central, 0);
		putLE16(central, 0x21);
		putLE32(central, crc);
		putLE32(central, static_cast<unsigned>(payload.size()));
		putLE32(central, static_cast<unsigned>(data.size()));
		putLE16(central, static_cast<unsigned>(name.size()));
		putLE16(central, 0);
		putLE16(central, 0);
		putLE16(central, 0);
		putLE16(central, 0);
		putLE32(central, 0);
		putLE32(central, offset);
		central += name;

		a.names.push_back(name);
		a.largest = std::max(a.largest, data.size());
		a.totalBytes += data.size();
	}
	const unsigned dirOffset = static_cast<unsigned>(out.size());
	out += central;
	putLE32(out, 0x06054b50);
	putLE16(out, 0);
	putLE16(out, 0);
	putLE16(out, EntryCount);
	putLE16(out, EntryCount);
	putLE32(out, static_cast<unsigned>(central.size()));
	putLE32(out, dirOffset);
	putLE16(out, 0);

	FILE* f = std::fopen(a.path.c_str(), "wb");
	if (f)
	{
		std::fwrite(out.data(), 1, out.size(), f);
		std::fclose(f);
	}
	return a;
}

//! size bytes as a compiled class holds them: names from a small vocabulary
//! between short runs of arbitrary bytes; deflate halves them, about.
std::string classContent(size_t size, unsigned& seed)
{
	static const char* const words[] = {"mesh ", "texture ", "node ", "0.125 ", "light ", "portal ", "room ",
		"1024 ", "material ", "anim ", "-3.5 ", "vertex\n", "index ", "bone ", "key ", "frame "};
	std::string s;
	s.reserve(size + 16);
	while (s.size() < size)
	{
		seed = seed * 1664525u + 1013904223u;
		if (seed >> 31)
			s += words[(seed >> 24) & 15];
		else
			for (unsigned n = 1 + ((seed >> 20) & 3); n > 0; --n)
			{
				seed = seed * 1664525u + 1013904223u;
				s += static_cast<char>((seed >> 16) & 0xFF);
			}
	}
	s.resize(size);
	return s;
}

// Many small deflated entries, from 300 bytes to 12 KB (half that deflated), as
// an archive of compiled classes holds them: in deep folders, each folder's own
// entry before its files, the sizes in a data descriptor after each file's data.
Archive makeSmallArchive()
{
	Archive a;
	a.path = "/tmp/kv_bench_zip_small_" + std::to_string(getpid()) + ".zip";
	kvtest::ZipWriter writer;
	unsigned seed = 4242;
	const int folders = 150, perFolder = 20;
	for (int f = 0; f < folders; ++f)
	{
		const std::string folder = "org/kelvara/engine/module" + std::to_string(f / 10) + "/part" + std::to_string(f) + "/";
		writer.stored(folder, "");
		for (int i = 0; i < perFolder; ++i)
		{
			seed = seed * 1664525u + 1013904223u;
			kvtest::ZipEntry e;
			e.name = folder + "GeneratedSceneNode" + std::to_string(f * perFolder + i) + "$Animator.class";
			e.data = classContent(300 + (seed >> 8) % 12000, seed);
			e.method = 8;
			e.dataDescriptor = true;
			writer.add(e);
			a.names.push_back(e.name);
			a.largest = std::max(a.largest, e.data.size());
			a.totalBytes += e.data.size();
		}
	}
	if (!kvtest::writeFileBytes(a.path, writer.build()))
		a.names.clear();
	return a;
}

// Small text files in nested folders, packed by the zip tool writing to a pipe.
Archive makeToolArchive()
{
	Archive a;
	const std::string root = "/tmp/kv_bench_zip_tree_" + std::to_string(getpid());
	a.path = root + ".zip";
	mkdir(root.c_str(), 0700);
	unsigned seed = 777;
	for (int i = 0; i < 3000; ++i)
	{
		const int folder = i % 120;
		const std::string dir = "src/pkg" + std::to_string(folder / 12) + "/mod" + std::to_string(folder);
		std::string path = root;
		for (const std::string& part : {std::string("/src"), "/pkg" + std::to_string(folder / 12), "/mod" + std::to_string(folder)})
		{
			path += part;
			mkdir(path.c_str(), 0700);
		}
		seed = seed * 1664525u + 1013904223u;
		const std::string name = dir + "/Part" + std::to_string(i) + ".txt";
		const std::string data = kvbench::textContent(300 + (seed >> 8) % 6000, seed);
		if (FILE* f = std::fopen((root + "/" + name).c_str(), "wb"))
		{
			std::fwrite(data.data(), 1, data.size(), f);
			std::fclose(f);
		}
		a.names.push_back(name);
		a.largest = std::max(a.largest, data.size());
		a.totalBytes += data.size();
	}
	const std::string command = "cd " + root + " && zip -qr - src | cat > " + a.path + " && cd / && rm -rf " + root;
	if (std::system(command.c_str()) != 0)
	{
		std::fprintf(stderr, "the zip tool did not run: the tool-written archive is left out\n");
		std::system(("rm -rf " + root + " " + a.path).c_str());
		a.names.clear();
	}
	return a;
}

Archive Big, Small, Tool;

void finish(benchmark::State& state, const Archive& a, size_t bytes)
{
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.totalBytes));
	if (bytes != a.totalBytes)
		state.SkipWithError("did not read every byte");
}

void BM_EngineZipReader(benchmark::State& state, const Archive* archive)
{
	const Archive& a = *archive;
	std::vector<char> buffer(a.largest);
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		ruv::io::IReadFile* file = ruv::io::createReadFile(a.path.c_str());
		ruv::io::CZipReader* zip = new ruv::io::CZipReader(file, false, false);
		file->drop();
		for (const std::string& name : a.names)
		{
			ruv::io::IReadFile* f = zip->openFile(name.c_str());
			if (!f)
				continue;
			bytes += static_cast<size_t>(f->read(buffer.data(), static_cast<ruv::u32>(f->getSize())));
			f->drop();
		}
		zip->drop();
		benchmark::DoNotOptimize(buffer.data());
	}
	finish(state, a, bytes);
}

void BM_Libzip(benchmark::State& state, const Archive* archive)
{
	const Archive& a = *archive;
	std::vector<char> buffer(a.largest);
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		int err = 0;
		zip_t* z = zip_open(a.path.c_str(), ZIP_RDONLY, &err);
		if (!z)
			break;
		for (const std::string& name : a.names)
		{
			zip_file_t* f = zip_fopen(z, name.c_str(), 0);
			if (!f)
				continue;
			zip_int64_t n;
			while ((n = zip_fread(f, buffer.data() , buffer.size())) > 0)
				bytes += static_cast<size_t>(n);
			zip_fclose(f);
		}
		zip_discard(z);
		benchmark::DoNotOptimize(buffer.data());
	}
	finish(state, a, bytes);
}

// minizip finds a name by walking its central directory from the start.
void BM_MinizipByName(benchmark::State& state, const Archive* archive)
{
	const Archive& a = *archive;
	std::vector<char> buffer(a.largest);
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		unzFile z = unzOpen(a.path.c_str());
		if (!z)
			break;
		for (const std::string& name : a.names)
		{
			if (unzLocateFile(z, name.c_str(), 1) != UNZ_OK || unzOpenCurrentFile(z) != UNZ_OK)
				continue;
			int n;
			while ((n = unzReadCurrentFile(z, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
				bytes += static_cast<size_t>(n);
			unzCloseCurrentFile(z);
		}
		unzClose(z);
		benchmark::DoNotOptimize(buffer.data());
	}
	finish(state, a, bytes);
}

// minizip reading the entries in archive order, without name lookups.
void BM_MinizipInOrder(benchmark::State& state, const Archive* archive)
{
	const Archive& a = *archive;
	std::vector<char> buffer(a.largest);
	size_t bytes = 0;
	for (auto _ : state)
	{
		bytes = 0;
		unzFile z = unzOpen(a.path.c_str());
		if (!z)
			break;
		for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z))
		{
			if (unzOpenCurrentFile(z) != UNZ_OK)
				continue;
			int n;
			while ((n = unzReadCurrentFile(z, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
				bytes += static_cast<size_t>(n);
			unzCloseCurrentFile(z);
		}
		unzClose(z);
		benchmark::DoNotOptimize(buffer.data());
	}
	finish(state, a, bytes);
}

void registerCases(const char* label, const Archive* a, bool byName)
{
	const std::string l(label);
	benchmark::RegisterBenchmark((l + "/engine").c_str(), BM_EngineZipReader, a)->Unit(benchmark::kMillisecond)->MinTime(3.0);
	benchmark::RegisterBenchmark((l + "/libzip").c_str(), BM_Libzip, a)->Unit(benchmark::kMillisecond)->MinTime(3.0);
	// one pass is enough: its name lookups make it two orders of magnitude slower
	// (on thousands of entries, minutes: left out there)
	if (byName)
		benchmark::RegisterBenchmark((l + "/minizip_by_name").c_str(), BM_MinizipByName, a)
			->Unit(benchmark::kMillisecond)
			->Iterations(1);
	benchmark::RegisterBenchmark((l + "/minizip_in_order").c_str(), BM_MinizipInOrder, a)
		->Unit(benchmark::kMillisecond)
		->MinTime(3.0);
}

} // namespace

int main(int argc, char** argv)
{
	// generated before any timing starts
	Big = makeArchive();
	Small = makeSmallArchive();
	Tool = makeToolArchive();
	registerCases("big", &Big, true);
	if (!Small.names.empty())
		registerCases("small", &Small, false);
	if (!Tool.names.empty())
		registerCases("tool", &Tool, false);
	const int result = kvbench::runWithRatios(argc, argv, "engine");
	std::remove(Big.path.c_str());
	std::remove(Small.path.c_str());
	std::remove(Tool.path.c_str());
	return result;
}
